#pragma once

#include <Window.h>

#include <atomic>
#include <memory>

class BMessage;
class BStringView;

// The small modal window that a long read of a pattern file shows: what is being read,
// how far it has come, and a Cancel button. The button, Escape and the close box all
// cancel; the reader learns it through the flag it shares with the window, which may
// be gone by the time the reader looks.
class TReadProgressWindow : public BWindow {
public:
    TReadProgressWindow(const char* title, std::shared_ptr<std::atomic<bool>> cancelled);
    ~TReadProgressWindow() override;

    void MessageReceived(BMessage* message) override;
    void DispatchMessage(BMessage* message, BHandler* target) override;
    // Closing the window cancels the read; the window then goes.
    bool QuitRequested() override;

    const char* Text() const;
    // Whether the user has cancelled the read.
    bool Cancelled() const { return fCancelled->load(); }

private:
    void Cancel();
    void ShowPercent(int32 percent);

    BStringView* fText = nullptr;
    std::shared_ptr<std::atomic<bool>> fCancelled;
};
