#pragma once

// A window that shows every control of the platform layer at once, in the
// states a user meets them in: a menu bar, default, focused and disabled
// buttons, fields with Latin and Japanese text, radio buttons, boxes of each
// border, string views of each alignment, a colour control, a scrolled view,
// and a copy of the program's control panel. Its buttons open an alert and
// the file panels.

#include <Window.h>

class BMenuBar;

class GalleryWindow : public BWindow {
public:
    static constexpr uint32 kShowAlert = 'galr';

    GalleryWindow();

    bool QuitRequested() override;
    void MessageReceived(BMessage* message) override;
    void MenusBeginning() override;

    BMenuBar* MenuBar() const { return fMenuBar; }

private:
    void AddMenuBar();
    void AddButtons(BView* parent, BRect frame);
    void AddFields(BView* parent, BRect frame);
    void AddChoices(BView* parent, BRect frame);
    void AddTexts(BView* parent, BRect frame);
    void AddColors(BView* parent, BRect frame);
    void AddWindowButtons(BView* parent, BRect frame);
    void AddScrolled(BView* parent, BRect frame);
    void AddControlPanel(BView* parent, BRect frame);
    void ShowAlert();

    BMenuBar* fMenuBar = nullptr;
};
