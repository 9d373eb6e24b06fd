#pragma once

#include <Window.h>

#include <atomic>
#include <memory>

class BMessage;
class TSettingView;
struct TCustomSet;

// The modal settings dialog. It edits the record it is given and is used once: Go()
// shows it, waits in the calling thread until the user has pressed OK or Cancel,
// closes it and answers 1 (OK) or 2 (Cancel). A dialog that goes away without either
// (it agrees to any request to quit, as when the application quits) counts as
// cancelled.
class TSettingWindow : public BWindow {
public:
    // The frame gives the dialog's left-top corner; its size follows from the controls.
    // The record must outlive the dialog.
    TSettingWindow(BRect frame, TCustomSet* customSet);
    ~TSettingWindow() override;

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

    // While it waits, the window whose thread calls it goes on drawing what needs it.
    // The dialog is gone when it returns.
    int32 Go();

    TSettingView* SettingView;

private:
    std::shared_ptr<std::atomic<int32>> fResult;
};
