#pragma once

#include <Window.h>

#include <atomic>
#include <memory>

class BMessage;
class TSettingView;
struct TCustomSet;

// The modal settings dialog. It edits the record it is given and is used once: Go()
// shows it, waits in the calling thread until the user has pressed OK or Cancel,
// closes it and answers 1 (OK) or 2 (Cancel). Escape and the window's close box
// answer Cancel, as the desktop's dialogs do. A dialog that goes away without any
// answer (it agrees to any request to quit, as when the application quits) counts as
// cancelled.
class TSettingWindow : public BWindow {
public:
    // The frame is that of the window the dialog belongs to: the dialog opens centred
    // on it, on the screen; its size follows from the controls. The record must
    // outlive the dialog.
    TSettingWindow(BRect frame, TCustomSet* customSet);
    ~TSettingWindow() override;

    void MessageReceived(BMessage* message) override;
    // Escape presses Cancel, whichever control has the focus.
    void DispatchMessage(BMessage* message, BHandler* target) override;
    // Agrees, and a dialog not yet answered is answered with Cancel.
    bool QuitRequested() override;

    // While it waits, the window whose thread calls it goes on drawing what needs it.
    // The dialog is gone when it returns.
    int32 Go();

    TSettingView* SettingView;

private:
    std::shared_ptr<std::atomic<int32>> fResult;
};
