/*
 * Lays out the progress window and turns each way of cancelling or closing it into a store on the
 * shared flag. Percentages arrive as messages, so the text changes on the window's own thread. The
 * button and Escape only set the flag and leave the window open until it is told to quit; the
 * close box lets it go at once.
 */
#include "ReadProgressWindow.h"

#include "Common.h"
#include "ExtraMsg.h"
#include "MessageCodes.h"

#include <AppDefs.h>
#include <Button.h>
#include <Message.h>
#include <Screen.h>
#include <StringView.h>
#include <View.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr float kWidth = 320;
constexpr float kMargin = 10;
constexpr float kButtonWidth = 70;
constexpr float kButtonHeight = 30;
constexpr float kTextHeight = 20;

const char* CancelLabel()
{
    return gxLLMsg != nullptr ? gxLLMsg->Text(LL::Cancel) : "";
}

} // namespace

// The height is 20 + 20 + 10 + 30 = 80: the text spans 10 to 30 and the button 40 to 70, with a
// margin below.
TReadProgressWindow::TReadProgressWindow(
    const char* title, std::shared_ptr<std::atomic<bool>> cancelled)
    : BWindow(BRect(0, 0, kWidth, 2 * kMargin + kTextHeight + kMargin + kButtonHeight), title,
        B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
        B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE)
    , fCancelled(std::move(cancelled))
{
    BRect bounds = Bounds();
    auto* background = new BView(bounds, "ReadProgress", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    background->SetViewColor(
        gxCustomSet != nullptr ? gxCustomSet->CtrlViewColor : make_color(255, 255, 204, 0));
    AddChild(background);
    fText = new BStringView(
        BRect(kMargin, kMargin, bounds.right - kMargin, kMargin + kTextHeight), "ReadText", "");
    background->AddChild(fText);
    BRect button(bounds.right - kMargin - kButtonWidth, bounds.bottom - kMargin - kButtonHeight,
        bounds.right - kMargin, bounds.bottom - kMargin);
    auto* cancel
        = new BButton(button, "ReadCancel", CancelLabel(), new BMessage(MessageCode::kReadCancel));
    background->AddChild(cancel);
    ShowPercent(0);

    // Centred across, with a third of the spare height above. On a screen lower than the window
    // the spare height is negative, and max keeps the top edge on the screen.
    BRect screen = BScreen().Frame();
    MoveTo(std::floor(screen.left + (screen.Width() - bounds.Width()) / 2),
        std::floor(screen.top + std::max(0.0f, (screen.Height() - bounds.Height()) / 3)));
}

// A window that goes before the read has ended takes the read with it.
TReadProgressWindow::~TReadProgressWindow()
{
    Cancel();
}

void TReadProgressWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case MessageCode::kReadProgress: {
        int32 percent = 0;
        if (message->FindInt32("percent", &percent) == B_OK)
            ShowPercent(percent);
        break;
    }
    case MessageCode::kReadCancel:
        Cancel();
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

void TReadProgressWindow::DispatchMessage(BMessage* message, BHandler* target)
{
    const char* bytes = nullptr;
    // Caught here, before the view with the focus gets the key. The second byte must end the
    // string, so longer sequences that begin with Escape pass through.
    if (message->what == B_KEY_DOWN && message->FindString("bytes", &bytes) == B_OK
        && bytes != nullptr && bytes[0] == B_ESCAPE && bytes[1] == '\0') {
        Cancel();
        return;
    }
    BWindow::DispatchMessage(message, target);
}

bool TReadProgressWindow::QuitRequested()
{
    Cancel();
    return true;
}

const char* TReadProgressWindow::Text() const
{
    return fText->Text();
}

void TReadProgressWindow::Cancel()
{
    fCancelled->store(true);
}

void TReadProgressWindow::ShowPercent(int32 percent)
{
    std::string text = TExtraMsg::Shown(XM::ReadingFile);
    // A figure outside the range is held to it: 130 shows as 100%.
    text += " " + std::to_string(std::clamp(percent, 0, 100)) + "%";
    fText->SetText(text.c_str());
}
