#pragma once

// An alert is a small modal window with an icon, a text and one to three
// buttons, the last of them the default one that Enter presses. Go() shows it
// and blocks the calling thread until the user presses a button, then answers
// the button's index; the alert quits itself. While Go() waits in a window's
// thread, that window goes on with its updates: it shows what it draws and
// follows the frame changes the user makes (FrameResized runs), so it is not
// left blank or half drawn behind the alert.
//
// The text breaks at its line feeds and wherever else it must to fit the
// alert's width; a long text makes the alert taller (and wider, if it would not
// fit the screen otherwise). Escape presses the first button when there are two
// or more, since that is the one that declines; an alert with one button is
// answered by that button alone, with the mouse, Space or Enter.
//
// An alert belongs to the window whose thread waits for it (the application's
// first window when another thread does): it opens centred on that window, kept
// on the screen, and the desktop keeps it over it. Alerts carry no visible title
// of their own: on the desktop an alert shows the title of the application's first
// window (the program's name when there is none); Title() stays what it was given.

#include <AlertIcon.h>
#include <Messenger.h>
#include <Window.h>

#include <memory>
#include <string>
#include <vector>

class BButton;
class AlertView;

enum button_width {
    B_WIDTH_AS_USUAL, // at least the usual width, wider for a long label
    B_WIDTH_FROM_WIDEST, // every button as wide as the widest label needs
    B_WIDTH_FROM_LABEL, // each button as wide as its own label needs
};

enum button_spacing {
    B_EVEN_SPACING, // the buttons side by side at the right
    B_OFFSET_SPACING, // the first button apart at the left, the others at the right
};

class BAlert : public BWindow {
public:
    static constexpr int32 kMaxButtons = 3;

    BAlert(const char* title, const char* text, const char* button0, const char* button1 = nullptr,
        const char* button2 = nullptr, button_width width = B_WIDTH_AS_USUAL,
        button_spacing spacing = B_EVEN_SPACING, alert_type type = B_INFO_ALERT);
    BAlert(const char* title, const char* text, const char* button0, const char* button1,
        const char* button2, button_width width, alert_type type);
    ~BAlert() override;

    // Shows the alert and waits for the answer: the index of the pressed button,
    // or -1 when the alert went away unanswered. The alert is gone when Go()
    // returns; do not touch it afterwards.
    int32 Go();

    void MessageReceived(BMessage* message) override;
    void DispatchMessage(BMessage* message, BHandler* target) override;
    // An alert waits for its answer; it does not close on request.
    bool QuitRequested() override;

    int32 CountButtons() const { return static_cast<int32>(fButtons.size()); }
    BButton* ButtonAt(int32 index) const;
    const char* Text() const { return fText.c_str(); }
    alert_type Type() const { return fType; }
    // The text as it is shown, one entry a line.
    const std::vector<std::string>& Lines() const;
    AlertView* TextView() const { return fView; }

    // Messengers to every alert in existence, oldest first, so that another
    // thread can find one and lock it safely (the test drivers answer alerts so).
    static std::vector<BMessenger> Alerts();

private:
    class Answer;

    void Build(const char* const labels[kMaxButtons], button_width width, button_spacing spacing);
    std::vector<float> ButtonWidths(button_width width) const;
    void Press(int32 index);

    std::string fText;
    alert_type fType;
    AlertView* fView = nullptr;
    std::vector<BButton*> fButtons;
    std::shared_ptr<Answer> fAnswer;
};
