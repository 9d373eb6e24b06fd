#pragma once

#include <Window.h>

class BMenu;
class BMenuBar;
class BMenuItem;
class TCtrlView;
class TFieldKeyFilter;
class TFieldView;
class TPulseFilter;

// The program's one document window: a menu bar of five menus and the added Pattern
// and View menus over the control panel and the field. The window routes commands rather than
// carrying them out: menu items address the field view or the application directly, and the window
// itself handles only the settings dialog, resize to fit, zoom and the request to refresh its
// menus. The scrolling keys go to the field unless a text field is being typed in.
//
// Menu states are not kept current all the time: they are computed when the user opens
// the menu bar and when the field view reports that a run has ended.
class TQuelvoWindow : public BWindow {
public:
    // The frame is the content area in screen coordinates, as stored at the last exit.
    explicit TQuelvoWindow(BRect frame);
    // Stores the window's frame for the next start.
    ~TQuelvoWindow() override;

    void MessageReceived(BMessage* message) override;
    // Always agrees and asks the application to quit: a run or an unsaved pattern
    // does not hold the window open.
    bool QuitRequested() override;
    void MenusBeginning() override;

    void ChangeMenuEditState();
    void ChangeMenuGeneState();
    void ChangeMenuToolState();
    void ChangeMenuFileState();
    void ChangeMenuPatternState();
    // Faster and Slower while the step can move that way, Jump only while idle.
    void ChangeMenuViewState();
    // The five above for the menus that are open.
    void ChangeMBarStateRqtd();
    void ChangeMBarState();

    // Fits the window to the whole field, within the main screen.
    void MenuResizeToFitClicked();
    // Runs the settings dialog on a copy of the settings and applies a confirmed one.
    void MenuSettingClicked();
    // Recolours the control panel and redraws the field for the current settings.
    void ReflectSetting();

    TFieldView* FieldView() const { return fFieldView; }

private:
    void BuildFileMenu();
    void BuildEditMenu();
    void BuildGeneMenu();
    void BuildToolMenu();
    void BuildPatternMenu();
    void BuildSamplesMenu(BMenu* menu);
    // The edits of the selection, a submenu of the Pattern menu.
    BMenu* BuildSelectionMenu();
    // The recent files as they are when the menu opens.
    void BuildRecentMenu();
    void BuildViewMenu();
    void BuildHelpMenu();
    // However small the user makes the window, the menu bar shows every title and the
    // control panel all its controls (the statistics below them may be cut, as when
    // Resize To Fit gives a small field a window as high as the panel's optimum).
    void LimitSize();
    // Around the message's kZoomAnchor, else around the middle of the view.
    void ZoomClicked(int32 step, const BMessage* message);
    void MenuStopWhenSettledClicked();
    void MenuShowGridClicked();
    // Asks for the rule of the generations and gives a confirmed one to the field.
    void MenuRuleClicked();
    BMenuItem* AddItem(BMenu* menu, int32 label, uint32 command, char shortcut);

    BMenu* fEditMenu = nullptr;
    BMenu* fFileMenu = nullptr;
    BMenu* fGeneMenu = nullptr;
    BMenu* fToolMenu = nullptr;
    BMenu* fPatternMenu = nullptr;
    BMenu* fSamplesMenu = nullptr;
    BMenu* fRecentMenu = nullptr;
    BMenu* fViewMenu = nullptr;
    BMenuItem* fUndoItem = nullptr;
    BMenuItem* fRedoItem = nullptr;
    BMenuItem* fPastePatternItem = nullptr;
    BMenuItem* fExportRleItem = nullptr;
    BMenuItem* fExportPngItem = nullptr;
    BMenuItem* fSettledItem = nullptr;
    BMenuItem* fFitSelectionItem = nullptr;
    BMenuItem* fShowGridItem = nullptr;
    BMenu* fSelectionMenu = nullptr;
    BMenuItem* fPatternInfoItem = nullptr;
    BMenuItem* fFasterItem = nullptr;
    BMenuItem* fSlowerItem = nullptr;
    BMenuItem* fJumpItem = nullptr;
    BMenuItem* fRuleItem = nullptr;
    BMenuBar* fMenuBar = nullptr;
    BMenuItem* fCopyItem = nullptr;
    BMenuItem* fCutItem = nullptr;
    BMenuItem* fEnblocItem = nullptr;
    BMenuItem* fGoItem = nullptr;
    BMenuItem* fNewItem = nullptr;
    BMenuItem* fOpenItem = nullptr;
    BMenuItem* fPasteItem = nullptr;
    BMenuItem* fRandomItem = nullptr;
    BMenuItem* fSaveItem = nullptr;
    BMenuItem* fSaveAsItem = nullptr;
    BMenuItem* fSelectAllItem = nullptr;
    BMenuItem* fSettingItem = nullptr;
    BMenuItem* fStepItem = nullptr;
    BMenuItem* fStopItem = nullptr;
    TCtrlView* fCtrlView = nullptr;
    TFieldView* fFieldView = nullptr;
    TPulseFilter* fPulseFilter = nullptr;
    TFieldKeyFilter* fFieldKeyFilter = nullptr;
};
