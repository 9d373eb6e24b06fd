#pragma once

#include <Window.h>

#include <atomic>
#include <memory>

class BMessage;
class BStringView;
class BTextControl;

// The small modal dialog Random Fill asks its density in: a field for a percentage from
// 1 to 100, OK (the default button) and Cancel. OK with anything else in the field says
// so in the dialog and leaves it open. Used once: Go() shows it and waits in the calling
// thread, as the settings dialog does, and the dialog is gone when it returns. Escape
// and the close box cancel.
class TDensityWindow : public BWindow {
public:
    // Opens centred on owner, the frame of the window it belongs to, with density in
    // its field.
    TDensityWindow(BRect owner, int32 density);
    ~TDensityWindow() override;

    void MessageReceived(BMessage* message) override;
    void DispatchMessage(BMessage* message, BHandler* target) override;
    bool QuitRequested() override;

    // The density OK took, from 1 to 100; 0 when the dialog was cancelled.
    int32 Go();

    // The field's text as OK reads it: a whole number from 1 to 100, blanks and a
    // percent sign after it allowed; 0 for any other text.
    static int32 ParseDensity(const char* text);

    BTextControl* DensityField() const { return fDensity; }
    BStringView* ErrorLine() const { return fError; }

private:
    void OkClicked();

    BTextControl* fDensity = nullptr;
    BStringView* fError = nullptr;
    // 0 while open, -1 once cancelled, else the density taken; shared with Go(), which
    // may outlive the window.
    std::shared_ptr<std::atomic<int32>> fResult;
};
