#pragma once

// A window that shows every control of the platform layer at once, in the
// states a user meets them in: default, focused and disabled buttons, fields
// with Latin and Japanese text, radio buttons, boxes of each border, string
// views of each alignment, a scrolled view, and a copy of the program's
// control panel.

#include <Window.h>

class GalleryWindow : public BWindow {
public:
    GalleryWindow();

    bool QuitRequested() override;
    void MessageReceived(BMessage* message) override;

private:
    void AddButtons(BView* parent, BRect frame);
    void AddFields(BView* parent, BRect frame);
    void AddChoices(BView* parent, BRect frame);
    void AddTexts(BView* parent, BRect frame);
    void AddScrolled(BView* parent, BRect frame);
    void AddControlPanel(BView* parent, BRect frame);
};
