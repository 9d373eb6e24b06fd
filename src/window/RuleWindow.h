#pragma once

#include <LifeRule.h>

#include <Window.h>

#include <atomic>
#include <memory>
#include <optional>

class BButton;
class BMessage;
class BTextControl;

// The modal dialog of Pattern > Rule...: a field for the rule's text, in B/S or S/B
// notation, a button for each named rule that puts its text in the field, and Cancel
// and OK. OK takes the rule only when the text names one the program runs; otherwise
// an alert says how a rule is written and the dialog stays open. Escape and the
// window's close box cancel, as in the settings dialog.
class TRuleWindow : public BWindow {
public:
    // The frame is that of the window the dialog belongs to, on which it opens
    // centred; the field starts with the rule's text.
    TRuleWindow(BRect frame, const LifeRule& rule);
    ~TRuleWindow() override;

    void MessageReceived(BMessage* message) override;
    // Escape presses Cancel, whichever control has the focus.
    void DispatchMessage(BMessage* message, BHandler* target) override;
    bool QuitRequested() override;

    // Shows the dialog and waits in the calling thread, which goes on drawing what
    // needs it, until the user has answered; the dialog is gone when it returns. The
    // rule chosen with OK, or nothing when the dialog was cancelled.
    std::optional<LifeRule> Go();

    BTextControl* RuleField = nullptr;
    BButton* ButtonOK = nullptr;
    BButton* ButtonCancel = nullptr;
    BButton* PresetButton[LifeRule::kPresets] = {};

private:
    // Shared with Go(), which reads it after the window has gone: 0 while open, 1 after
    // OK, 2 after Cancel; the rule chosen, its birth mask in the high half.
    struct Answer {
        std::atomic<int32> code { 0 };
        std::atomic<uint32> rule { 0 };
    };

    void OkClicked();
    void Finish(int32 code);

    std::shared_ptr<Answer> fAnswer;
};
