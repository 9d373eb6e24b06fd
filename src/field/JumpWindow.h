#pragma once

#include <Window.h>

#include <atomic>
#include <memory>

class BButton;
class BStringView;
class BTextControl;

// The modal Jump dialog: asks for the generation to go to, as a generation ("5000") or
// as generations from now ("+250"), read against the generation the field shows. Text
// that is no such number keeps the dialog open with a line that says what is wrong.
// Used once: Go() shows it, waits in the calling thread for Jump or Cancel, closes it
// and answers the generations to compute, 0 when cancelled. Escape and the close box
// cancel; so does a dialog that goes away unanswered.
class TJumpWindow : public BWindow {
public:
    // The frame is that of the window the dialog belongs to; the dialog opens centred
    // on it.
    TJumpWindow(BRect frame, int64 generation);
    ~TJumpWindow() override;

    void MessageReceived(BMessage* message) override;
    // Escape presses Cancel, whichever control has the focus.
    void DispatchMessage(BMessage* message, BHandler* target) override;
    bool QuitRequested() override;

    // While it waits, the window whose thread calls it goes on drawing what needs it.
    uint32 Go();

private:
    void JumpClicked();
    void Answer(int64 result);

    int64 fGeneration;
    BTextControl* fText = nullptr;
    BStringView* fError = nullptr;
    // -1 while open, then the answer; shared with Go(), which outlives the window.
    std::shared_ptr<std::atomic<int64>> fResult;
};
