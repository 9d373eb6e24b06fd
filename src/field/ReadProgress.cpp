/*
 * Turns the reader's calls into a cancel check, a delayed window and its updates, all on the
 * reading thread. Continue opens the window after the delay and posts it each new percentage;
 * Close takes it away. The window answers only through the shared flag.
 */
#include "ReadProgress.h"

#include "MessageCodes.h"
#include "ReadProgressWindow.h"

#include <Application.h>
#include <Message.h>
#include <Window.h>

namespace {

// How often the owner window shows what it has drawn while the read goes on.
constexpr bigtime_t kUpdatePeriod = 20000;

} // namespace

TReadProgress::TReadProgress(BWindow* owner, const char* title, bigtime_t delay)
    : fOwner(owner)
    , fTitle(title != nullptr ? title : "")
    , fStart(system_time())
    , fDelay(delay)
    , fCancelled(std::make_shared<std::atomic<bool>>(false))
{
}

TReadProgress::~TReadProgress()
{
    Close();
}

bool TReadProgress::Continue(off_t done, off_t total)
{
    // Tested before the flag, because the window sets the flag as it is destroyed, and Close
    // itself would otherwise look like a cancellation.
    if (fClosed)
        return true;
    if (fCancelled->load())
        return false;
    bigtime_t now = system_time();
    if (!fShown) {
        if (now - fStart < fDelay || fOwner == nullptr || be_app == nullptr)
            return true;
        Show();
    }
    int32 percent = total > 0 ? static_cast<int32>(done * 100 / total) : 0;
    if (percent != fPercent) {
        fPercent = percent;
        BMessage progress(MessageCode::kReadProgress);
        progress.AddInt32("percent", percent);
        fWindow.SendMessage(&progress);
    }
    if (now - fLastUpdate >= kUpdatePeriod) {
        fLastUpdate = now;
        fOwner->UpdateIfNeeded();
    }
    return !fCancelled->load();
}

void TReadProgress::Show()
{
    fShown = true;
    auto* window = new TReadProgressWindow(fTitle.c_str(), fCancelled);
    // Taken before Show starts the window's thread, after which the window may be deleted at any
    // time.
    fWindow = BMessenger(window);
    window->Show();
}

void TReadProgress::Close()
{
    fClosed = true;
    if (!fShown)
        return;
    fShown = false;
    // The window may have gone already, closed by the user or by the application.
    if (fWindow.LockTarget()) {
        BLooper* looper = nullptr;
        fWindow.Target(&looper);
        looper->Quit();
    }
}
