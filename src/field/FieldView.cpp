#include "FieldView.h"

#include "Common.h"
#include "CtrlView.h"
#include "MessageCodes.h"

#include <AppDefs.h>
#include <Application.h>
#include <Bitmap.h>
#include <Entry.h>
#include <FilePanel.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

TCtrlView::RunEnd ShownEnd(TFieldStats::RunEnd end)
{
    switch (end) {
    case TFieldStats::RunEnd::kSettled:
        return TCtrlView::RunEnd::kSettled;
    case TFieldStats::RunEnd::kDead:
        return TCtrlView::RunEnd::kDead;
    case TFieldStats::RunEnd::kNone:
        break;
    }
    return TCtrlView::RunEnd::kNone;
}

} // namespace

TFieldView::TFieldView(BRect frame)
    : BView(frame, "FieldView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS)
{
    srand(static_cast<unsigned>(clock()));
    SetViewColor(make_color(0, 0, 0, 0));
    GeneCount = 0;
    GeneTarget = 0;
    CurMap = 0;
    CreateMapArray();
}

TFieldView::~TFieldView()
{
    DestroyMapArray();
    KeepPanelFolders();
    delete fExportPngPanel;
    delete fExportRlePanel;
    delete SavePanel;
    delete OpenPanel;
}

// ---------------------------------------------------------------------------
// Cell maps and generations

void TFieldView::CreateMapArray()
{
    if (MapArray != nullptr)
        DestroyMapArray();
    int32 columns = gxCustomSet != nullptr ? std::max<int32>(gxCustomSet->XBlocks, 0) : 0;
    int32 rows = gxCustomSet != nullptr ? std::max<int32>(gxCustomSet->YBlocks, 0) : 0;
    MapArray = new uint8**[2];
    for (int32 m = 0; m < 2; m++) {
        MapArray[m] = new uint8*[columns];
        for (int32 x = 0; x < columns; x++)
            MapArray[m][x] = new uint8[rows]();
    }
    fColumns = columns;
    fRows = rows;
    // A field made anew starts its generations again.
    fStats.Restart();
    fEngine.ForgetChanges();
}

void TFieldView::DestroyMapArray()
{
    if (MapArray == nullptr)
        return;
    for (int32 m = 0; m < 2; m++) {
        if (MapArray[m] == nullptr)
            continue;
        for (int32 x = 0; x < fColumns; x++)
            delete[] MapArray[m][x];
        delete[] MapArray[m];
    }
    delete[] MapArray;
    MapArray = nullptr;
    fColumns = 0;
    fRows = 0;
}

void TFieldView::CreateMapArrayRqtd()
{
    CreateMapArray();
}

void TFieldView::DestroyMapArrayRqtd()
{
    // The settings remake the field at its new size: the old one can be had back.
    RememberField();
    DestroyMapArray();
}

uint8** TFieldView::CurrentMap() const
{
    return MapArray != nullptr ? MapArray[CurMap] : nullptr;
}

void TFieldView::NextGeneration()
{
    int32 next = 1 - CurMap;
    int64 population = 0;
    bool stepped = MapArray != nullptr
        && (fStatsShown
                ? fEngine.Step(MapArray[CurMap], MapArray[next], fColumns, fRows, population)
                : fEngine.Step(MapArray[CurMap], MapArray[next], fColumns, fRows));
    if (!stepped) {
        // Nothing was written, so there is nothing to show; a run that cannot advance
        // ends rather than pulse on.
        if (gxAppPrivacy != nullptr && gxAppPrivacy->GeneShifting)
            StopGeneShift();
        return;
    }
    CurMap = next;
    GeneCount = static_cast<int32>(static_cast<uint32>(GeneCount) + 1u);
    bool running = gxAppPrivacy != nullptr && gxAppPrivacy->GeneShifting;
    if (fStats.Generated(MapArray[1 - CurMap], MapArray[CurMap], fColumns, fRows, population,
            fStatsShown, running)) {
        StopGeneShift();
        return;
    }
    if (fGenesLeft > 0 && --fGenesLeft == 0)
        StopGeneShift();
}

int64 TFieldView::Population()
{
    return fStats.Population(CurrentMap(), fColumns, fRows);
}

// With each drawing of the field. During a run the population comes from the
// generation itself; a count of the cells happens only after an edit.
void TFieldView::ReportStats()
{
    if (CtrlView == nullptr || !fStatsShown)
        return;
    bool running = gxAppPrivacy != nullptr && gxAppPrivacy->GeneShifting;
    CtrlView->ShowStats(fStats.Generation(), Population(), running, ShownEnd(fStats.End()));
}

void TFieldView::MenuRandomClicked()
{
    if (MapArray != nullptr && fColumns > 0 && fRows > 0) {
        RememberField();
        uint8** map = CurrentMap();
        int64 count = static_cast<int64>(fColumns) * fRows / 5;
        for (int64 i = 0; i < count; i++) {
            int32 x = static_cast<int32>(random() % fColumns);
            int32 y = static_cast<int32>(random() % fRows);
            map[x][y] = 1;
        }
    }
    DrawMap();
}

// ---------------------------------------------------------------------------
// Runs and field commands

void TFieldView::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case MessageCode::kNew:
        MenuNewClicked();
        break;
    case MessageCode::kOpen:
        MenuOpenClicked();
        break;
    case MessageCode::kSave:
        MenuSaveClicked();
        break;
    case MessageCode::kSaveAs:
        MenuSaveAsClicked();
        break;
    case B_CUT:
        MenuCutClicked();
        break;
    case B_COPY:
        MenuCopyClicked();
        break;
    case B_PASTE:
        MenuPasteClicked();
        break;
    case B_SELECT_ALL:
        MenuSelAllClicked();
        break;
    case MessageCode::kGoStop:
        MenuGoStopClicked();
        break;
    case MessageCode::kStep:
        MenuStepClicked();
        break;
    case MessageCode::kEnbloc:
        MenuEnblocClicked();
        break;
    case MessageCode::kRandom:
        MenuRandomClicked();
        break;
    case MessageCode::kCreateMaps:
        CreateMapArrayRqtd();
        break;
    case MessageCode::kDestroyMaps:
        DestroyMapArrayRqtd();
        break;
    case MessageCode::kRedrawMap:
        RedrawMapRqtd();
        break;
    case B_SAVE_REQUESTED:
        SaveRequested(message);
        break;
    case B_REFS_RECEIVED:
        RefsReceived(message);
        break;
    case MessageCode::kOpenSample:
        OpenSample(message);
        break;
    case MessageCode::kPastePatternText:
        MenuPastePatternTextClicked();
        break;
    case MessageCode::kExportRle:
        MenuExportRleClicked();
        break;
    case MessageCode::kExportPng:
        MenuExportPngClicked();
        break;
    case MessageCode::kExportRleTo:
    case MessageCode::kExportPngTo:
        ExportRequested(message);
        break;
    case MessageCode::kUndo:
        MenuUndoClicked();
        break;
    case MessageCode::kRedo:
        MenuRedoClicked();
        break;
    case B_SIMPLE_DATA: {
        entry_ref ref;
        if (message->FindRef("refs", 1, &ref) == B_OK && be_app != nullptr) {
            // Several files dropped at once go the way several handed over from outside
            // do: the application opens the first here and each further one in a copy.
            BMessage refs(*message);
            refs.what = B_REFS_RECEIVED;
            be_app->PostMessage(&refs);
        } else if (message->FindRef("refs", &ref) == B_OK) {
            RefsReceived(message);
        } else {
            BView::MessageReceived(message);
        }
        break;
    }
    case B_MOUSE_WHEEL_CHANGED:
        // Without Ctrl the turn goes on to the scroll view, which scrolls.
        if (!ZoomByWheel(message))
            BView::MessageReceived(message);
        break;
    case B_KEY_DOWN: {
        // The window hands the scrolling keys here while the focus is elsewhere.
        const char* bytes = nullptr;
        if (message->FindString("bytes", &bytes) == B_OK && bytes != nullptr)
            KeyDown(bytes, static_cast<int32>(std::strlen(bytes)));
        break;
    }
    default:
        BView::MessageReceived(message);
        break;
    }
}

void TFieldView::StartGeneShift(int32 count)
{
    if (count < 0)
        return;
    // A whole run is one step back.
    RecordField();
    fStats.ClearEnd();
    NotifyNow(MessageCode::kDisableControls, CtrlView);
    if (gxAppPrivacy != nullptr)
        gxAppPrivacy->GeneShifting = true;
    GeneTarget
        = count == 0 ? 0 : static_cast<int32>(static_cast<uint32>(GeneCount) + uint32(count));
    fGenesLeft = static_cast<uint32>(count);
    if (Window() != nullptr) {
        int32 interval = gxCustomSet != nullptr ? std::max<int32>(gxCustomSet->Interval, 1) : 500;
        Window()->SetPulseRate(static_cast<bigtime_t>(interval) * 1000);
    }
    SetFlags(Flags() | B_PULSE_NEEDED);
    NextGeneration();
    DrawMap();
}

void TFieldView::StopGeneShift()
{
    if (gxAppPrivacy != nullptr)
        gxAppPrivacy->GeneShifting = false;
    fGenesLeft = 0;
    SetFlags(Flags() & ~uint32(B_PULSE_NEEDED));
    NotifyNow(MessageCode::kEnableControls, CtrlView);
    NotifyNow(MessageCode::kMenuBarState, Window());
    // The speed goes with the run, also when it ends between two drawings.
    ReportStats();
}

void TFieldView::Pulse()
{
    NextGeneration();
    DrawMap();
}

void TFieldView::MenuGoStopClicked()
{
    if (gxAppPrivacy != nullptr && gxAppPrivacy->GeneShifting)
        StopGeneShift();
    else
        StartGeneShift(0);
}

void TFieldView::MenuStepClicked()
{
    NotifyNow(MessageCode::kDisableControls, CtrlView);
    StartGeneShift(1);
}

void TFieldView::MenuEnblocClicked()
{
    int32 count = CtrlView != nullptr ? CtrlView->EnblocNum() : 0;
    if (count >= 1)
        StartGeneShift(count);
}

void TFieldView::MenuNewClicked()
{
    if (!AskQuestion(LL::AskNew, nullptr))
        return;
    RememberField();
    DestroyMapArray();
    CreateMapArray();
    if (gxAppPrivacy != nullptr)
        gxAppPrivacy->Untitled = true;
    DrawMap();
}
