#include "QuelvoWindow.h"

#include "CtrlView.h"
#include "EnblocLabel.h"
#include "FieldKeyFilter.h"
#include "MessageCodes.h"
#include "PulseFilter.h"
#include "QuelvoView.h"
#include "RuleWindow.h"

#include <Common.h>
#include <ExtraMsg.h>
#include <FieldView.h>
#include <RecentFiles.h>
#include <SampleList.h>
#include <SettingWindow.h>

#include <AppDefs.h>
#include <Application.h>
#include <Entry.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <Screen.h>

#include <cmath>
#include <memory>
#include <utility>

namespace {
// Fixed sizes of the layout: the control panel's width and the scroll bars.
constexpr int32 kPanelWidth = 100;
constexpr float kScrollBarSize = 14;
// The least room beside the panel: the field's scroll bars keep their arrows and a
// thumb between them.
constexpr float kLeastFieldWidth = 4 * kScrollBarSize;

const char* Text(int32 entry)
{
    return TLLMsg::Shown(entry);
}

const char* Extra(int32 entry)
{
    return TExtraMsg::Shown(entry);
}
}

TQuelvoWindow::TQuelvoWindow(BRect frame)
    : BWindow(frame, Text(LL::AppName), B_DOCUMENT_WINDOW, 0, B_CURRENT_WORKSPACE)
{
    fMenuBar = new BMenuBar(
        BRect(0, 0, 0, 0), "MenuBar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);
    AddChild(fMenuBar);

    BRect content = frame.OffsetToCopy(0, 0);
    BRect bar = fMenuBar->Frame();
    content.top = bar.bottom - bar.top + 1;
    auto* background = new TQuelvoView(content);
    AddChild(background);
    fCtrlView = dynamic_cast<TCtrlView*>(background->FindView("CtrlView"));
    fFieldView = dynamic_cast<TFieldView*>(background->FindView("FieldView"));

    BuildFileMenu();
    BuildEditMenu();
    BuildGeneMenu();
    BuildToolMenu();
    BuildPatternMenu();
    BuildViewMenu();
    BuildHelpMenu();
    LimitSize();

    ReflectSetting();

    fPulseFilter = new TPulseFilter;
    AddCommonFilter(fPulseFilter);
    fFieldKeyFilter = new TFieldKeyFilter(fFieldView);
    AddCommonFilter(fFieldKeyFilter);
}

TQuelvoWindow::~TQuelvoWindow()
{
    // The looper would delete an installed filter; this one is the window's own.
    RemoveCommonFilter(fPulseFilter);
    delete fPulseFilter;
    RemoveCommonFilter(fFieldKeyFilter);
    delete fFieldKeyFilter;
    if (gxExitState != nullptr)
        gxExitState->WindowFrame = Frame();
}

BMenuItem* TQuelvoWindow::AddItem(BMenu* menu, int32 label, uint32 command, char shortcut)
{
    // The item owns its message. Until a caller sets another target, the command goes to the
    // window that holds the menu.
    auto* item = new BMenuItem(Text(label), new BMessage(command), shortcut, 0);
    menu->AddItem(item);
    return item;
}

void TQuelvoWindow::BuildFileMenu()
{
    fFileMenu = new BMenu(Text(LL::FileMenu), B_ITEMS_IN_COLUMN);
    fNewItem = AddItem(fFileMenu, LL::FileMenu + 1, MessageCode::kNew, 'N');
    fNewItem->SetTarget(fFieldView);
    fOpenItem = AddItem(fFileMenu, LL::FileMenu + 2, MessageCode::kOpen, 'O');
    fOpenItem->SetTarget(fFieldView);
    fFileMenu->AddSeparatorItem();
    fSaveItem = AddItem(fFileMenu, LL::FileMenu + 3, MessageCode::kSave, 'S');
    fSaveItem->SetTarget(fFieldView);
    fSaveAsItem = AddItem(fFileMenu, LL::FileMenu + 4, MessageCode::kSaveAs, '2');
    fSaveAsItem->SetTarget(fFieldView);
    fFileMenu->AddSeparatorItem();
    AddItem(fFileMenu, LL::FileMenu + 5, B_QUIT_REQUESTED, 'Q');
    fMenuBar->AddItem(fFileMenu);
}

void TQuelvoWindow::BuildEditMenu()
{
    fEditMenu = new BMenu(Text(LL::EditMenu), B_ITEMS_IN_COLUMN);
    fCutItem = AddItem(fEditMenu, LL::EditMenu + 1, B_CUT, 'X');
    fCopyItem = AddItem(fEditMenu, LL::EditMenu + 2, B_COPY, 'C');
    fPasteItem = AddItem(fEditMenu, LL::EditMenu + 3, B_PASTE, 'V');
    fEditMenu->AddSeparatorItem();
    fSelectAllItem = AddItem(fEditMenu, LL::EditMenu + 4, B_SELECT_ALL, 'A');
    // This reaches only the items already in the menu, so it follows the last AddItem.
    fEditMenu->SetTargetForItems(fFieldView);
    fMenuBar->AddItem(fEditMenu);
}

void TQuelvoWindow::BuildGeneMenu()
{
    fGeneMenu = new BMenu(Text(LL::GeneMenu), B_ITEMS_IN_COLUMN);
    fGoItem = AddItem(fGeneMenu, LL::GeneMenu + 1, MessageCode::kGoStop, 'G');
    // Go and Stop send the same command; the field view knows which one it is.
    fStopItem = AddItem(fGeneMenu, LL::GeneMenu + 2, MessageCode::kGoStop, 'N');
    fStepItem = AddItem(fGeneMenu, LL::GeneMenu + 3, MessageCode::kStep, 'T');
    fEnblocItem = AddItem(fGeneMenu, LL::GeneMenu + 4, MessageCode::kEnbloc, 'E');
    fGeneMenu->SetTargetForItems(fFieldView);
    fMenuBar->AddItem(fGeneMenu);
}

void TQuelvoWindow::BuildToolMenu()
{
    fToolMenu = new BMenu(Text(LL::ToolMenu), B_ITEMS_IN_COLUMN);
    fSettingItem = AddItem(fToolMenu, LL::ToolMenu + 1, MessageCode::kSettings, 'P');
    AddItem(fToolMenu, LL::ToolMenu + 2, MessageCode::kResizeToFit, 'F');
    fToolMenu->AddSeparatorItem();
    fRandomItem = AddItem(fToolMenu, LL::ToolMenu + 3, MessageCode::kRandom, 'R');
    fRandomItem->SetTarget(fFieldView);
    fMenuBar->AddItem(fToolMenu);
}

void TQuelvoWindow::BuildPatternMenu()
{
    fPatternMenu = new BMenu(Extra(XM::PatternMenu), B_ITEMS_IN_COLUMN);
    auto add = [this](int32 label, uint32 command, char shortcut, uint32 modifiers) {
        auto* item = new BMenuItem(Extra(label), new BMessage(command), shortcut, modifiers);
        fPatternMenu->AddItem(item);
        return item;
    };
    fUndoItem = add(XM::Undo, MessageCode::kUndo, 'Z', 0);
    fRedoItem = add(XM::Redo, MessageCode::kRedo, 'Z', B_SHIFT_KEY);
    fPatternMenu->AddSeparatorItem();
    fPastePatternItem = add(XM::PastePatternText, MessageCode::kPastePatternText, 'V', B_SHIFT_KEY);
    fPatternMenu->AddSeparatorItem();
    fExportRleItem = add(XM::ExportRle, MessageCode::kExportRle, 0, 0);
    fExportPngItem = add(XM::ExportPng, MessageCode::kExportPng, 0, 0);
    fPatternMenu->AddSeparatorItem();
    fSamplesMenu = new BMenu(Extra(XM::SamplesMenu), B_ITEMS_IN_COLUMN);
    BuildSamplesMenu(fSamplesMenu);
    fPatternMenu->AddItem(fSamplesMenu);
    fRecentMenu = new BMenu(Extra(XM::RecentMenu), B_ITEMS_IN_COLUMN);
    fPatternMenu->AddItem(fRecentMenu);
    BuildRecentMenu();
    fPatternMenu->SetTargetForItems(fFieldView);
    // After the items above, which keep their places.
    fPatternMenu->AddSeparatorItem();
    fSelectionMenu = BuildSelectionMenu();
    fPatternMenu->AddItem(fSelectionMenu);
    fPatternInfoItem = add(XM::PatternInfo, MessageCode::kPatternInfo, 'I', 0);
    fPatternInfoItem->SetTarget(fFieldView);
    fPatternMenu->AddSeparatorItem();
    // The window asks for the rule, so the item goes to the window.
    fRuleItem = new BMenuItem(Extra(XM::RuleItem), new BMessage(MessageCode::kRule), 'U', 0);
    fPatternMenu->AddItem(fRuleItem);
    fPatternMenu->AddSeparatorItem();
    // The window keeps the item's mark, so it goes to the window.
    fSettledItem
        = new BMenuItem(Extra(XM::StopWhenSettled), new BMessage(MessageCode::kStopWhenSettled));
    fPatternMenu->AddItem(fSettledItem);
    fMenuBar->AddItem(fPatternMenu);
}

// Delete and Backspace clear the selection too, from the field view; the items take
// no Ctrl shortcuts.
BMenu* TQuelvoWindow::BuildSelectionMenu()
{
    auto* menu = new BMenu(Extra(XM::SelectionMenu), B_ITEMS_IN_COLUMN);
    const std::pair<int32, uint32> items[] = {
        { XM::SelClear, MessageCode::kSelClear },
        { XM::SelClearOutside, MessageCode::kSelClearOutside },
        { XM::SelFlipH, MessageCode::kSelFlipHorizontally },
        { XM::SelFlipV, MessageCode::kSelFlipVertically },
        { XM::SelRotateCw, MessageCode::kSelRotateClockwise },
        { XM::SelRotateCcw, MessageCode::kSelRotateAnticlockwise },
        { XM::SelRandomFill, MessageCode::kSelRandomFill },
    };
    for (const auto& [label, command] : items) {
        if (command == MessageCode::kSelFlipHorizontally || command == MessageCode::kSelRandomFill)
            menu->AddSeparatorItem();
        menu->AddItem(new BMenuItem(Extra(label), new BMessage(command)));
    }
    menu->SetTargetForItems(fFieldView);
    return menu;
}

// One item a sample installed with the program; one disabled item when there is none.
void TQuelvoWindow::BuildSamplesMenu(BMenu* menu)
{
    for (const TSampleList::Sample& sample : TSampleList::Installed()) {
        auto* message = new BMessage(MessageCode::kOpenSample);
        message->AddString("path", sample.path.c_str());
        auto* item = new BMenuItem(sample.label.c_str(), message);
        item->SetTarget(fFieldView);
        menu->AddItem(item);
    }
    if (menu->CountItems() == 0) {
        auto* none = new BMenuItem(Extra(XM::RecentNone), nullptr);
        none->SetEnabled(false);
        menu->AddItem(none);
    }
}

void TQuelvoWindow::BuildRecentMenu()
{
    // RemoveItem hands the item back to the caller, who must delete it. The cast selects the
    // overload that takes an index, since a bare 0 could also be a null pointer.
    while (fRecentMenu->CountItems() > 0)
        delete fRecentMenu->RemoveItem(static_cast<int32>(0));
    TRecentFiles recent(TRecentFiles::DefaultPath());
    recent.Load();
    for (const std::string& path : recent.Existing()) {
        entry_ref ref;
        // A path that gives no entry_ref is left out. If that happens to all of them, the menu is
        // still empty below and gets the disabled item.
        if (BEntry(path.c_str()).GetRef(&ref) != B_OK)
            continue;
        auto* message = new BMessage(B_REFS_RECEIVED);
        message->AddRef("refs", &ref);
        auto* item = new BMenuItem(path.c_str(), message);
        // The items are new each time the menu is rebuilt, so each needs its target set again.
        item->SetTarget(fFieldView);
        fRecentMenu->AddItem(item);
    }
    if (fRecentMenu->CountItems() == 0) {
        auto* none = new BMenuItem(Extra(XM::RecentNone), nullptr);
        none->SetEnabled(false);
        fRecentMenu->AddItem(none);
    }
}

void TQuelvoWindow::BuildViewMenu()
{
    fViewMenu = new BMenu(Extra(XM::ViewMenu), B_ITEMS_IN_COLUMN);
    // Ctrl and '+' zoom in as well (TFieldKeyFilter), with Shift or without.
    fViewMenu->AddItem(
        new BMenuItem(Extra(XM::ZoomIn), new BMessage(MessageCode::kZoomIn), '=', 0));
    fViewMenu->AddItem(
        new BMenuItem(Extra(XM::ZoomOut), new BMessage(MessageCode::kZoomOut), '-', 0));
    fViewMenu->AddSeparatorItem();
    fViewMenu->AddItem(new BMenuItem(
        Extra(XM::FitPattern), new BMessage(MessageCode::kFitPattern), 'F', B_SHIFT_KEY));
    fFitSelectionItem = new BMenuItem(
        Extra(XM::FitSelection), new BMessage(MessageCode::kFitSelection), 'B', B_SHIFT_KEY);
    fViewMenu->AddItem(fFitSelectionItem);
    fViewMenu->AddSeparatorItem();
    // The window keeps the item's mark, so it goes to the window.
    fShowGridItem
        = new BMenuItem(Extra(XM::ShowGrid), new BMessage(MessageCode::kShowGrid), 'L', 0);
    fViewMenu->AddItem(fShowGridItem);
    // The step of runs and the jump belong to the field view, which runs the field.
    fViewMenu->AddSeparatorItem();
    fFasterItem = new BMenuItem(Extra(XM::Faster), new BMessage(MessageCode::kFaster), ']', 0);
    fFasterItem->SetTarget(fFieldView);
    fViewMenu->AddItem(fFasterItem);
    fSlowerItem = new BMenuItem(Extra(XM::Slower), new BMessage(MessageCode::kSlower), '[', 0);
    fSlowerItem->SetTarget(fFieldView);
    fViewMenu->AddItem(fSlowerItem);
    fJumpItem
        = new BMenuItem(Extra(XM::JumpToGeneration), new BMessage(MessageCode::kJump), 'J', 0);
    fJumpItem->SetTarget(fFieldView);
    fViewMenu->AddItem(fJumpItem);
    fMenuBar->AddItem(fViewMenu);
}

// The bar's titles stand from its left inset on; the same inset is kept at the right.
void TQuelvoWindow::LimitSize()
{
    float barWidth = 0;
    if (int32 count = fMenuBar->CountItems(); count > 0)
        barWidth = fMenuBar->ItemAt(count - 1)->Frame().right + fMenuBar->ItemAt(0)->Frame().left;
    float width = Max(barWidth, static_cast<float>(kPanelWidth) + kLeastFieldWidth);
    float panelHeight = fCtrlView != nullptr ? static_cast<float>(fCtrlView->OptimumHeight()) : 0;
    // As Resize To Fit counts it: the background starts one pixel below the bar.
    float height = fMenuBar->Frame().bottom + 1 + panelHeight;
    float maxWidth = 0;
    float maxHeight = 0;
    GetSizeLimits(nullptr, &maxWidth, nullptr, &maxHeight);
    SetSizeLimits(width, maxWidth, height, maxHeight);
}

// Harmless during a run: the option is read after each generation.
void TQuelvoWindow::MenuStopWhenSettledClicked()
{
    if (fFieldView == nullptr)
        return;
    fFieldView->SetStopWhenSettled(!fFieldView->StopsWhenSettled());
    // The mark is read back from the field view instead of being flipped, so the two cannot drift
    // apart.
    fSettledItem->SetMarked(fFieldView->StopsWhenSettled());
}

// The grid is a setting, drawn from the next drawing on.
void TQuelvoWindow::MenuShowGridClicked()
{
    gxCustomSet->ShowGrid = gxCustomSet->ShowGrid != 0 ? 0 : 1;
    fShowGridItem->SetMarked(gxCustomSet->ShowGrid != 0);
    ReflectSetting();
}

// Offered only between runs, as the settings are: the dialog holds up the window's
// pulses. The rule is no change to the cells, so it leaves the undo history alone.
void TQuelvoWindow::MenuRuleClicked()
{
    if (fFieldView == nullptr || gxAppPrivacy->GeneShifting)
        return;
    auto* dialog = new TRuleWindow(Frame(), fFieldView->Rule());
    std::optional<LifeRule> rule = dialog->Go();
    if (rule.has_value()) {
        fFieldView->SetRule(*rule);
        fFieldView->DrawMap();
    }
}

// A new block size goes the settings dialog's way: into the settings, then reflected.
void TQuelvoWindow::ZoomClicked(int32 step, const BMessage* message)
{
    if (fFieldView == nullptr)
        return;
    BPoint anchor;
    if (message->FindPoint(MessageCode::kZoomAnchor, &anchor) != B_OK || !std::isfinite(anchor.x)
        || !std::isfinite(anchor.y)) {
        anchor = fFieldView->VisibleCentre();
    }
    if (fFieldView->Zoom(step, anchor))
        ReflectSetting();
}

void TQuelvoWindow::BuildHelpMenu()
{
    auto* helpMenu = new BMenu(Text(LL::HelpMenu), B_ITEMS_IN_COLUMN);
    AddItem(helpMenu, LL::HelpMenu + 1, MessageCode::kHelp, 'H')->SetTarget(be_app);
    helpMenu->AddSeparatorItem();
    AddItem(helpMenu, LL::HelpMenu + 2, B_ABOUT_REQUESTED, 0)->SetTarget(be_app);
    fMenuBar->AddItem(helpMenu);
}

void TQuelvoWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case MessageCode::kMenuBarState:
        ChangeMBarStateRqtd();
        break;
    case MessageCode::kSettings:
        MenuSettingClicked();
        break;
    case MessageCode::kResizeToFit:
        MenuResizeToFitClicked();
        break;
    case MessageCode::kZoomIn:
        ZoomClicked(1, message);
        break;
    case MessageCode::kZoomOut:
        ZoomClicked(-1, message);
        break;
    case MessageCode::kStopWhenSettled:
        MenuStopWhenSettledClicked();
        break;
    case MessageCode::kFitPattern:
        if (fFieldView != nullptr)
            fFieldView->FitPattern();
        break;
    case MessageCode::kFitSelection:
        if (fFieldView != nullptr)
            fFieldView->FitSelection();
        break;
    case MessageCode::kShowGrid:
        MenuShowGridClicked();
        break;
    case MessageCode::kRule:
        MenuRuleClicked();
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

bool TQuelvoWindow::QuitRequested()
{
    // Posting only queues the request, so this method returns before the application acts on it.
    be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}

void TQuelvoWindow::MenusBeginning()
{
    // Rebuilt only here, never while a menu is open.
    BuildRecentMenu();
    ChangeMBarState();
}

void TQuelvoWindow::ChangeMenuFileState()
{
    bool idle = !gxAppPrivacy->GeneShifting;
    fNewItem->SetEnabled(idle);
    fOpenItem->SetEnabled(idle);
    fSaveItem->SetEnabled(idle);
    fSaveAsItem->SetEnabled(idle);
}

void TQuelvoWindow::ChangeMenuEditState()
{
    bool idle = !gxAppPrivacy->GeneShifting;
    fCutItem->SetEnabled(idle);
    fCopyItem->SetEnabled(idle);
    // While a run lasts the clipboard is not even looked at.
    fPasteItem->SetEnabled(idle && ClipHasData());
    fSelectAllItem->SetEnabled(idle);
}

void TQuelvoWindow::ChangeMenuGeneState()
{
    bool idle = !gxAppPrivacy->GeneShifting;
    fGoItem->SetEnabled(idle);
    fStopItem->SetEnabled(!idle);
    fStepItem->SetEnabled(idle);
    // The count is read from the panel each time, so the label follows what was typed last: 50 in
    // a format of "Enbloc %d" gives "Enbloc 50". Without a panel it shows 0.
    int32 count = fCtrlView != nullptr ? fCtrlView->EnblocNum() : 0;
    fEnblocItem->SetLabel(TEnblocLabel::Format(Text(LL::EnblocMenuFormat), count).c_str());
    fEnblocItem->SetEnabled(idle);
}

void TQuelvoWindow::ChangeMenuToolState()
{
    bool idle = !gxAppPrivacy->GeneShifting;
    fSettingItem->SetEnabled(idle);
    fRandomItem->SetEnabled(idle);
}

// Every added command changes the cells or reads them, so none is offered during a run;
// Stop When Settled, which only changes when a run ends, stays offered. Rule... waits in
// a dialog, which would hold up the run.
void TQuelvoWindow::ChangeMenuPatternState()
{
    bool idle = !gxAppPrivacy->GeneShifting;
    fUndoItem->SetEnabled(idle && fFieldView != nullptr && fFieldView->CanUndo());
    fRedoItem->SetEnabled(idle && fFieldView != nullptr && fFieldView->CanRedo());
    fPastePatternItem->SetEnabled(idle);
    // The selection's edits need more than one selected cell.
    bool editable = idle && fFieldView != nullptr && fFieldView->CanEditSelection();
    fSelectionMenu->Superitem()->SetEnabled(editable);
    for (int32 index = 0; BMenuItem* item = fSelectionMenu->ItemAt(index); index++)
        item->SetEnabled(editable);
    fPatternInfoItem->SetEnabled(idle);
    fExportRleItem->SetEnabled(idle);
    fExportPngItem->SetEnabled(idle);
    fSamplesMenu->Superitem()->SetEnabled(idle);
    fRecentMenu->Superitem()->SetEnabled(idle);
    fSettledItem->SetMarked(fFieldView != nullptr && fFieldView->StopsWhenSettled());
    fRuleItem->SetEnabled(idle);
}

// The zoom and the grid are open to a run, as the wheel is; Faster and Slower while the
// step can move that way, Jump only while idle.
void TQuelvoWindow::ChangeMenuViewState()
{
    fFitSelectionItem->SetEnabled(fFieldView != nullptr && fFieldView->HasSelectionToFit());
    fShowGridItem->SetMarked(gxCustomSet->ShowGrid != 0);
    if (fFieldView == nullptr)
        return;
    const TRunStep& step = fFieldView->RunStep();
    fFasterItem->SetEnabled(!step.FullSpeed());
    fSlowerItem->SetEnabled(step.Level() > 0);
    fJumpItem->SetEnabled(!gxAppPrivacy->GeneShifting);
}

void TQuelvoWindow::ChangeMBarState()
{
    ChangeMenuFileState();
    ChangeMenuEditState();
    ChangeMenuGeneState();
    ChangeMenuToolState();
    ChangeMenuPatternState();
    ChangeMenuViewState();
}

void TQuelvoWindow::ChangeMBarStateRqtd()
{
    // A closed menu gets its states when it next opens.
    if (!fFileMenu->IsHidden())
        ChangeMenuFileState();
    if (!fEditMenu->IsHidden())
        ChangeMenuEditState();
    if (!fGeneMenu->IsHidden())
        ChangeMenuGeneState();
    if (!fToolMenu->IsHidden())
        ChangeMenuToolState();
    if (!fPatternMenu->IsHidden())
        ChangeMenuPatternState();
    if (!fViewMenu->IsHidden())
        ChangeMenuViewState();
}

void TQuelvoWindow::MenuResizeToFitClicked()
{
    BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
    // Zoomed out below one pixel a cell, the field is as many pixels as it has squares.
    int32 square = fFieldView != nullptr ? fFieldView->CellsPerPixel() : 1;
    int32 columns = (gxCustomSet->XBlocks + square - 1) / square;
    int32 rows = (gxCustomSet->YBlocks + square - 1) / square;
    float width
        = static_cast<float>(columns * gxCustomSet->XBlockSize + kPanelWidth) + kScrollBarSize;
    if (width > screen.right)
        width = screen.right;
    float fieldHeight = static_cast<float>(rows * gxCustomSet->YBlockSize) + kScrollBarSize;
    float panelHeight = fCtrlView != nullptr ? static_cast<float>(fCtrlView->OptimumHeight()) : 0;
    float height = fMenuBar->Frame().bottom + 1 + Max(panelHeight, fieldHeight);
    if (height > screen.bottom)
        height = screen.bottom;
    ResizeTo(width, height);

    BRect frame = Frame();
    float x = frame.left;
    float y = frame.top;
    if (screen.right < frame.right)
        x = screen.right - frame.Width();
    if (screen.bottom < frame.bottom)
        y = screen.bottom - frame.Height();
    MoveTo(x, y);
}

void TQuelvoWindow::MenuSettingClicked()
{
    auto edited = std::make_unique<TCustomSet>(*gxCustomSet);
    auto* dialog = new TSettingWindow(Frame(), edited.get());
    if (dialog->Go() != 1)
        return;
    if (edited->XBlocks != gxCustomSet->XBlocks || edited->YBlocks != gxCustomSet->YBlocks) {
        // The old map is freed while the record still gives its size.
        NotifyNow(MessageCode::kDestroyMaps, fFieldView);
        *gxCustomSet = *edited;
        NotifyNow(MessageCode::kCreateMaps, fFieldView);
    } else {
        *gxCustomSet = *edited;
    }
    ReflectSetting();
}

void TQuelvoWindow::ReflectSetting()
{
    NotifyNow(MessageCode::kControlColours, fCtrlView);
    NotifyNow(MessageCode::kRedrawMap, fFieldView);
}
