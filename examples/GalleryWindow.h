#pragma once

// A window that shows every control of the platform layer at once, in the
// states a user meets them in: a menu bar, default, focused and disabled
// buttons, fields with Latin and Japanese text, radio buttons, boxes of each
// border, string views of each alignment, a colour control, a scrolled view,
// and a copy of the program's control panel. Its buttons open an alert and
// the file panels.

#include <Window.h>

#include <memory>
#include <string>

class BFilePanel;
class BMenuBar;
class BStringView;

class GalleryWindow : public BWindow {
public:
    static constexpr uint32 kShowAlert = 'galr';
    static constexpr uint32 kShowOpenPanel = 'gopn';
    static constexpr uint32 kShowSavePanel = 'gsav';

    GalleryWindow();
    ~GalleryWindow() override;

    bool QuitRequested() override;
    void MessageReceived(BMessage* message) override;
    void MenusBeginning() override;

    BMenuBar* MenuBar() const { return fMenuBar; }
    // The folder the file panels open in; the home folder unless set.
    void SetPanelFolder(const char* path) { fPanelFolder = path != nullptr ? path : ""; }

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
    void ShowPanel(std::unique_ptr<BFilePanel>& panel, bool save);
    void ShowAnswer(BMessage* message);

    BMenuBar* fMenuBar = nullptr;
    BStringView* fAnswer = nullptr;
    std::string fPanelFolder;
    std::unique_ptr<BFilePanel> fOpenPanel;
    std::unique_ptr<BFilePanel> fSavePanel;
};
