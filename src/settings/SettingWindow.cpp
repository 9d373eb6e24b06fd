#include "SettingWindow.h"

#include "SettingView.h"

#include <Common.h>

#include <AppDefs.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>

#include <cstring>

namespace {

constexpr bigtime_t kPollPeriod = 100000;
constexpr int32 kOpen = 0;
constexpr int32 kCancelled = 2;

const char* DialogTitle()
{
    return TLLMsg::Shown(LL::SettingTitle);
}

} // namespace

// Closable, so that the desktop's close box gives an answer too; neither resizable,
// zoomable nor minimizable, so the desktop gives it a dialog's frame.
TSettingWindow::TSettingWindow(BRect frame, TCustomSet* customSet)
    : BWindow(frame, DialogTitle(), B_TITLED_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
        B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE, B_CURRENT_WORKSPACE)
{
    BRect owner = frame;
    frame.OffsetTo(0, 0);
    SettingView = new TSettingView(frame, customSet);
    fResult = SettingView->ResultCode;
    AddChild(SettingView);
    BRect ok = FindView("ButtonOK")->Frame();
    ResizeTo(ok.right + 10, ok.bottom + 10);
    CenterIn(owner);
}

// A dialog that ends before the user has answered counts as cancelled, so that Go()
// never waits for a window that is gone.
TSettingWindow::~TSettingWindow()
{
    int32 open = kOpen;
    fResult->compare_exchange_strong(open, kCancelled);
}

void TSettingWindow::MessageReceived(BMessage* message)
{
    BWindow::MessageReceived(message);
}

void TSettingWindow::DispatchMessage(BMessage* message, BHandler* target)
{
    const char* bytes = nullptr;
    if (message->what == B_KEY_DOWN && message->FindString("bytes", &bytes) == B_OK
        && bytes != nullptr && std::strcmp(bytes, "\x1b") == 0) {
        SettingView->ButtonCancelClicked();
        return;
    }
    BWindow::DispatchMessage(message, target);
}

bool TSettingWindow::QuitRequested()
{
    int32 open = kOpen;
    fResult->compare_exchange_strong(open, kCancelled);
    return true;
}

int32 TSettingWindow::Go()
{
    // Kept apart from the window, which may quit on its own once it is shown.
    std::shared_ptr<std::atomic<int32>> result = fResult;
    if (!RunModal(
            this, [&] { return result->load() == kOpen; }, kPollPeriod))
        return kCancelled;
    return result->load();
}
