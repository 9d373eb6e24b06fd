#include "FieldView.h"

#include "Common.h"
#include "CtrlView.h"
#include "JumpWindow.h"
#include "MessageCodes.h"

#include <AppDefs.h>
#include <Application.h>
#include <Bitmap.h>
#include <CellMapMemory.h>
#include <Entry.h>
#include <FilePanel.h>
#include <Message.h>
#include <OS.h>
#include <Window.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <new>

namespace {

// At full speed the field is drawn no more often than a screen shows it.
constexpr bigtime_t kDrawPeriod = 1000000 / 60;
// ... and, where a drawing costs much, takes at most about one part in this many of the
// time, the rest going to the generations.
constexpr bigtime_t kDrawShare = 20;
// A jump shows how far it has come a few times a second.
constexpr bigtime_t kProgressPeriod = 250000;
// How often slices back to back leave the window's lock to other threads, and for how
// long.
constexpr bigtime_t kLockPeriod = 20000;
constexpr bigtime_t kLockPause = 100;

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
    std::optional<LifeRule> rule
        = gxCustomSet != nullptr ? LifeRule::FromText(gxCustomSet->Rule.Text) : std::nullopt;
    SetRule(rule.value_or(LifeRule()));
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
    MapArray = new uint8**[2]();
    for (int32 m = 0; m < 2; m++) {
        MapArray[m] = CellMapMemory::Allocate(columns, rows);
        if (MapArray[m] == nullptr) {
            // As a column too many of the heap would have ended the program.
            CellMapMemory::Free(MapArray[0]);
            delete[] MapArray;
            MapArray = nullptr;
            throw std::bad_alloc();
        }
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
    for (int32 m = 0; m < 2; m++)
        CellMapMemory::Free(MapArray[m]);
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

void TFieldView::SetRule(const LifeRule& rule)
{
    fEngine.SetRule(rule);
    fStats.SetDeadFieldStays(!rule.BirthOnZero());
    if (gxCustomSet != nullptr) {
        std::snprintf(
            gxCustomSet->Rule.Text, sizeof gxCustomSet->Rule.Text, "%s", rule.Text().c_str());
    }
    if (CtrlView != nullptr && fStatsShown)
        CtrlView->ShowRule(rule.Text());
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
    CtrlView->ShowRule(Rule().Text());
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
    case MessageCode::kFaster:
        MenuFasterClicked();
        break;
    case MessageCode::kSlower:
        MenuSlowerClicked();
        break;
    case MessageCode::kJump:
        MenuJumpClicked();
        break;
    case MessageCode::kRunSlice:
        fSlicePosted = false;
        RunSlice();
        // Last: another thread may have changed the field meanwhile.
        LetOthersLock();
        break;
    case MessageCode::kRedo:
        MenuRedoClicked();
        break;
    case MessageCode::kSelClear:
        MenuClearClicked();
        break;
    case MessageCode::kSelClearOutside:
        MenuClearOutsideClicked();
        break;
    case MessageCode::kSelFlipHorizontally:
    case MessageCode::kSelFlipVertically:
        MenuFlipClicked(message->what == MessageCode::kSelFlipHorizontally);
        break;
    case MessageCode::kSelRotateClockwise:
    case MessageCode::kSelRotateAnticlockwise:
        MenuRotateClicked(message->what == MessageCode::kSelRotateClockwise);
        break;
    case MessageCode::kSelRandomFill:
        MenuRandomFillClicked();
        break;
    case MessageCode::kPatternInfo:
        MenuPatternInfoClicked();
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
    // The field may cost something else than in the last run.
    fBudget.Restart();
    if (fJumping || fStep.Level() > 0) {
        // The first pulse's worth comes at once here too, in slices.
        fBatchLeft = fStep.Generations();
        fLastDrawn = system_time();
        RunSlice();
        return;
    }
    NextGeneration();
    DrawMap();
}

void TFieldView::StopGeneShift()
{
    bool wasRunning = gxAppPrivacy != nullptr && gxAppPrivacy->GeneShifting;
    bool sliced = fJumping || fStep.Level() > 0;
    if (gxAppPrivacy != nullptr)
        gxAppPrivacy->GeneShifting = false;
    fGenesLeft = 0;
    fBatchLeft = 0;
    fJumping = false;
    SetFlags(Flags() & ~uint32(B_PULSE_NEEDED));
    NotifyNow(MessageCode::kEnableControls, CtrlView);
    NotifyNow(MessageCode::kMenuBarState, Window());
    // The speed goes with the run, also when it ends between two drawings.
    ReportStats();
    if (wasRunning && sliced) {
        // A run that draws only now and then, or a jump that never did, shows where it
        // ended.
        ReportStep();
        DrawMap();
    }
}

void TFieldView::Pulse()
{
    if (fJumping || fStep.Level() > 0 || fSlicePosted) {
        // A pulse begins the next step's generations once the last ones are drawn; at
        // full speed and in a jump the slices need no pulse.
        if (!fJumping && !fStep.FullSpeed() && fBatchLeft == 0 && !fSlicePosted) {
            fBatchLeft = fStep.Generations();
            RunSlice();
        }
        return;
    }
    NextGeneration();
    DrawMap();
}

// Computes as many generations as fit in the slice budget, or what is left of the
// pulse's step or of the run's target if less, then lets the window handle what waits
// before the next slice.
void TFieldView::RunSlice()
{
    if (gxAppPrivacy == nullptr || !gxAppPrivacy->GeneShifting)
        return;
    bool continuous = fJumping || fStep.FullSpeed();
    if (!continuous && fBatchLeft == 0)
        return;
    uint32 remaining = continuous ? std::numeric_limits<uint32>::max() : fBatchLeft;
    if (fGenesLeft > 0)
        remaining = std::min(remaining, fGenesLeft);
    uint32 count = fBudget.Next(remaining);
    bigtime_t start = system_time();
    uint32 done = 0;
    bigtime_t now = start;
    // A field that suddenly costs more ends the slice on time all the same.
    while (done < count && gxAppPrivacy->GeneShifting
        && (done == 0 || now - start < TSliceBudget::kBudget)) {
        NextGeneration();
        done++;
        now = system_time();
    }
    fBudget.Took(done, now - start);
    // A run that reached its target or settled has been drawn by StopGeneShift.
    if (!gxAppPrivacy->GeneShifting)
        return;
    if (!continuous) {
        fBatchLeft -= std::min(done, fBatchLeft);
        if (fBatchLeft == 0) {
            DrawMap();
            return;
        }
        // A large step on a large field may take long between drawings; the count
        // goes on meanwhile.
        if (now - fLastProgress >= kProgressPeriod) {
            fLastProgress = now;
            ReportStats();
        }
        PostSlice();
        return;
    }
    if (fJumping) {
        if (now - fLastProgress >= kProgressPeriod) {
            fLastProgress = now;
            ReportStats();
            ReportStep();
        }
    } else if (now - fLastDrawn >= std::max(kDrawPeriod, kDrawShare * fDrawCost)) {
        fLastDrawn = now;
        DrawMap();
        // Handed to the display at once, so that its cost is counted as well.
        Window()->UpdateIfNeeded();
        fDrawCost = system_time() - now;
    }
    PostSlice();
}

// The window's thread takes its lock again as soon as it finds the next slice waiting,
// before a thread that waited for the lock (the application's, handing over a file
// or quitting) has woken up to take it; so now and then it leaves the lock for a
// moment. Only where it holds the lock once, as it does for a message.
void TFieldView::LetOthersLock()
{
    BLooper* looper = Looper();
    bigtime_t now = system_time();
    if (looper == nullptr || looper->CountLocks() != 1 || now - fLastLockPause < kLockPeriod)
        return;
    fLastLockPause = now;
    looper->Unlock();
    snooze(kLockPause);
    looper->Lock();
}

void TFieldView::PostSlice()
{
    if (fSlicePosted || Window() == nullptr)
        return;
    BMessage slice(MessageCode::kRunSlice);
    if (Window()->PostMessage(&slice, this) == B_OK)
        fSlicePosted = true;
}

void TFieldView::ReportStep()
{
    if (CtrlView == nullptr)
        return;
    if (fJumping) {
        uint32 done = fJumpTotal - std::min(fGenesLeft, fJumpTotal);
        CtrlView->ShowJump(done, fJumpTotal);
    } else {
        CtrlView->ShowStep(fStep.Generations());
    }
}

void TFieldView::MenuFasterClicked()
{
    if (fStep.Faster())
        StepChanged();
}

void TFieldView::MenuSlowerClicked()
{
    if (fStep.Slower())
        StepChanged();
}

bool TFieldView::IsStepKey(char key)
{
    return key == '+' || key == '=' || key == '-';
}

// A run goes on at the new step: the generations of a pulse still to come are cut to
// the new step, and full speed starts its slices at once.
void TFieldView::StepChanged()
{
    fBatchLeft = std::min(fBatchLeft, fStep.Generations());
    if (fStep.FullSpeed())
        fBatchLeft = 0;
    bool running = gxAppPrivacy != nullptr && gxAppPrivacy->GeneShifting;
    if (running && fStep.FullSpeed() && !fJumping) {
        fLastDrawn = system_time();
        PostSlice();
    }
    if (!fJumping)
        ReportStep();
    NotifyNow(MessageCode::kMenuBarState, Window());
}

void TFieldView::MenuJumpClicked()
{
    if (gxAppPrivacy == nullptr || gxAppPrivacy->GeneShifting || Window() == nullptr)
        return;
    auto* dialog = new TJumpWindow(Window()->Frame(), fStats.Generation());
    uint32 count = dialog->Go();
    if (count > 0)
        StartJump(count);
}

void TFieldView::StartJump(uint32 count)
{
    if (count == 0 || count > static_cast<uint32>(std::numeric_limits<int32>::max()))
        return;
    if (gxAppPrivacy != nullptr && gxAppPrivacy->GeneShifting)
        return;
    fJumping = true;
    fJumpTotal = count;
    fLastProgress = system_time();
    ReportStep();
    StartGeneShift(static_cast<int32>(count));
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
    fPatternInfo.Clear();
    if (gxAppPrivacy != nullptr)
        gxAppPrivacy->Untitled = true;
    DrawMap();
}
