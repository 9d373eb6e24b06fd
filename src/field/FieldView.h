#pragma once

#include "CellPainter.h"
#include "CtrlView.h"
#include "FieldStats.h"
#include "LifeEngine.h"
#include "PatternInfo.h"
#include "RunStep.h"
#include "SelectionTransform.h"
#include "SliceBudget.h"
#include "UndoHistory.h"

#include <View.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

class BBitmap;
class TFieldGeometry;
class BEntry;
class BFile;
class BFilePanel;
class BMessage;
class BScrollBar;
class BScrollView;
class TPatternFileReader;
class TPatternText;
class TTOVFile;

// The Life field: the two cell maps and their generations, runs on the window's pulse,
// pattern files, drawing, mouse editing, selection and the clipboard. The field's size
// and block size are read from gxCustomSet by every operation.
//
// The two maps are a double buffer. Each is XBlocks pointers to columns of YBlocks
// bytes, so cell (x, y) is map[x][y]; 0 is a dead cell and any other byte a live one.
// The current map (CurMap) is the one shown, edited, saved and copied; a generation is
// computed from it into the other one by LifeEngine, and then the two change roles by
// flipping CurMap, so a generation copies and allocates nothing. The maps are remade
// as a whole (destroy, then create) when the field's size changes; the view keeps the
// size they were made with, and every access stays within it even if gxCustomSet
// was changed behind the view's back.
class TFieldView : public BView {
public:
    explicit TFieldView(BRect frame);
    ~TFieldView() override;

    void MessageReceived(BMessage* message) override;
    void AttachedToWindow() override;
    void AllAttached() override;
    void Draw(BRect update) override;
    void MouseDown(BPoint where) override;
    // The arrow keys scroll by the scroll bars' small step, Page Up and Page Down by a page;
    // the step keys change the run's step, and Escape ends a jump.
    void KeyDown(const char* bytes, int32 numBytes) override;
    // The arrow keys and Page Up and Page Down, which scroll the field.
    static bool IsScrollKey(char key);
    void Pulse() override;
    void FrameResized(float width, float height) override;
    void TargetedByScrollView(BScrollView* scrollView) override;

    // Cell maps and generations.
    void CreateMapArray();
    void DestroyMapArray();
    void CreateMapArrayRqtd();
    void DestroyMapArrayRqtd();
    void NextGeneration();
    void MenuRandomClicked();

    // Runs and field commands.
    void StartGeneShift(int32 count);
    void StopGeneShift();
    void MenuGoStopClicked();
    void MenuStepClicked();
    void MenuEnblocClicked();
    void MenuNewClicked();

    // The step of runs: 1, 2, 4 ... 2^16 generations a pulse, then full speed, where
    // generations follow one another in slices between the window's other messages and
    // the field is drawn at most 60 times a second. The step stays from run to run.
    void MenuFasterClicked();
    void MenuSlowerClicked();
    const TRunStep& RunStep() const { return fStep; }
    // '+' and '=' go faster, '-' slower; false for any other key.
    static bool IsStepKey(char key);
    // Asks for a generation and goes there: a run of that many generations in slices,
    // undone as one step, drawn only when it ends; the panel shows how far it came.
    // Stop or Escape ends it at the generation reached.
    void MenuJumpClicked();
    void StartJump(uint32 count);
    bool Jumping() const { return fJumping; }

    // Pattern files.
    void OpenData(BEntry* entry);
    // Reads an opened file as OpenData does; the entry names it in messages and in the
    // recent files. A read that takes longer than a moment shows how far it has come
    // and can be cancelled, which leaves the field as it was.
    void ReadData(BFile& file, BEntry* entry);
    // False, changing nothing, when the file's dimensions are not from 1 to 10000.
    bool LoadQVMD1(TPatternFileReader& file);
    // A "#R" line's Life-like rule is given in *rule; one the program cannot run sets
    // *otherRule. The cells are read all the same.
    void LoadLife(TPatternFileReader& file, bool* otherRule = nullptr,
        std::optional<LifeRule>* rule = nullptr);
    void LoadLifeCvtCdn(int32& x, int32& y);
    // RLE, Macrocell and plaintext text, imported around the centre of a dead field.
    void ImportPatternText(const std::vector<char>& text, BEntry* entry);
    // How long a read goes on before it shows its progress; tests have it shown at once.
    void SetReadProgressDelayForTesting(bigtime_t delay) { fReadProgressDelay = delay; }
    void SaveData(BEntry* entry);
    void SaveRequested(BMessage* message);
    void RefsReceived(BMessage* message);
    // Imports a file named by path, as a file opened from the panel is.
    void OpenSample(BMessage* message);
    void MenuOpenClicked();
    void MenuSaveAsClicked();
    void MenuSaveClicked();

    // Drawing and mouse editing.
    void DrawMap();
    void RedrawMap();
    void RedrawMapRqtd();
    void SetScrlBar();
    void ManageLife();

    // Selection and clipboard.
    void SelectField();
    void MenuSelAllClicked();
    void ShineField();
    void FieldDataToClip(bool cut);
    void FieldDataFromClip();
    void MenuCutClicked();
    void MenuCopyClicked();
    void MenuPasteClicked();
    void MenuPastePatternTextClicked();

    // Edits of the selection, each one step of undo: offered while no run goes on and
    // more than one cell is selected (CanEditSelection), and doing nothing otherwise.
    // The turns go about the selection's top-left cell, and the selection follows the
    // turned block, which may then run across the field's edges as a paste does.
    bool CanEditSelection() const;
    void MenuClearClicked();
    void MenuClearOutsideClicked();
    void MenuFlipClicked(bool horizontally);
    void MenuRotateClicked(bool clockwise);
    // Asks the density in a dialog, then fills the selection at random.
    void MenuRandomFillClicked();
    void RandomFill(int32 percent);
    // The keys the field takes while it has the focus: Delete and Backspace clear the
    // selection, Space steps and Return goes or stops. False for any other key.
    bool EditingKey(char key);

    // A pattern larger than the field: asks whether to enlarge the field to hold it
    // (up to the largest field); true once it has been enlarged, keeping every cell at
    // its place. The field as it was is one step of undo.
    bool OfferToEnlarge(int32 width, int32 height);
    // The field remade at columns x rows, as a new size from the settings is, with its
    // cells kept where they were; a smaller size keeps those that still fit.
    void ResizeField(int32 columns, int32 rows);

    // Where the user is: the cell under the pointer on the control panel, and the
    // pattern last read with the name of the file last opened or saved.
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    const TPatternInfo& PatternInfo() const { return fPatternInfo; }
    const std::string& FileName() const { return fFileName; }
    // The text Pattern Info shows, and the dialog that shows it.
    std::string PatternInfoText() const;
    void MenuPatternInfoClicked();

    // Exports: the selection, or the whole field while the selection is one cell.
    void MenuExportRleClicked();
    void MenuExportPngClicked();
    void ExportRequested(BMessage* message);
    void ExportRle(BEntry* entry);
    void ExportPng(BEntry* entry);

    // Undo and redo of every change to the cells; nothing while a run goes on.
    void MenuUndoClicked();
    void MenuRedoClicked();
    bool CanUndo() const { return fHistory.CanUndo(); }
    bool CanRedo() const { return fHistory.CanRedo(); }

    // Moves the zoom `step` places along the zoom steps (16, 8, 4 and 2 cells a pixel,
    // then block sizes 1, 2, 3, 4, 6, 8, 12, 16, 24, 32) and scrolls so that the cell
    // under `anchor` (view coordinates) stays under it; the caller redraws. A block size
    // goes into gxCustomSet; the cells a pixel below block size 1 are the view's own,
    // and end whenever the block size is set to anything but 1 x 1. False when the zoom
    // does not move.
    bool Zoom(int32 step, BPoint anchor);
    // The middle of what the view shows, in view coordinates.
    BPoint VisibleCentre() const;
    // How many cells a pixel stands for on each axis: 1 unless zoomed out below one
    // pixel a cell. The mouse edits no cell while zoomed out.
    int32 CellsPerPixel() const;
    bool ZoomedOut() const { return CellsPerPixel() > 1; }
    // Fit: the closest zoom of all the steps (square blocks, or cells a pixel) at which
    // the cells from (left, top), width x height of them, fit what the view shows, and
    // the view scrolled to have them in its middle; the field is redrawn. False, and
    // nothing changes, for a rectangle with no cell inside the field.
    bool FitRect(int32 left, int32 top, int32 width, int32 height);
    // Scrolls, at the zoom in use, to have those cells in the middle of what the view
    // shows, as far as the scroll bars go; false for a rectangle with no cell inside.
    bool CentreRect(int32 left, int32 top, int32 width, int32 height);
    // The same for the smallest rectangle that holds every live cell, in the field's own
    // coordinates: a pattern lying across the torus' edges is fitted as the cells at
    // both ends, which may need a far smaller zoom than the pattern itself. False on a
    // dead field.
    bool FitPattern();
    // The same for the selection while it is more than one cell.
    bool FitSelection();
    bool HasSelectionToFit() const;

    // For the tests and the window: the current map's cell (x, y), and the counters.
    uint8** CurrentMap() const;
    int32 GetGeneCount() const { return GeneCount; }
    int32 CurrentMapIndex() const { return CurMap; }
    int32 GetGeneTarget() const { return GeneTarget; }
    // Runs that start near the end of 32 bits are tested without 2^31 generations.
    void SetGeneCountForTesting(int32 count) { GeneCount = count; }

    // The rule of the generations: the engine's, kept in gxCustomSet's Rule for the next
    // start and shown on the control panel. The field view starts with the settings'
    // rule. A new rule changes no cell, so it is no step to undo.
    void SetRule(const LifeRule& rule);
    const LifeRule& Rule() const { return fEngine.Rule(); }

    // Stop When Settled: a run ends by itself once the field is dead or a generation
    // left every cell as it was.
    void SetStopWhenSettled(bool on) { fStats.SetStopWhenSettled(on); }
    bool StopsWhenSettled() const { return fStats.StopsWhenSettled(); }
    // What the statistics show: the generations since the field was last made anew (New,
    // a file, a field size), and its live cells.
    int64 Generation() const { return fStats.Generation(); }
    int64 Population();
    // Benchmarks compare a run with and without the statistics.
    void SetStatsForTesting(bool on) { fStatsShown = on; }

private:
    // Cells and pixels.
    bool HasCell(int32 x, int32 y) const;
    int32 XBlockSize() const;
    int32 YBlockSize() const;
    // The selection clamped to the field; false when nothing of it is inside.
    bool SelectionInField(int32* left, int32* top, int32* right, int32* bottom) const;
    bool PasteOrigin(int32* left, int32* top) const;
    // Where the cells lie at the maps' size, the block size of gxCustomSet and the
    // cells a pixel.
    TFieldGeometry Geometry() const;
    // Puts the zoom in gxCustomSet and the view, fitted to the view's size.
    // FitRect with `fit`, CentreRect without it.
    bool ShowRect(int32 left, int32 top, int32 width, int32 height, bool fit);
    void ApplyFit(const TFieldGeometry& fitted, BPoint scroll);
    // Shows the zoom on the control panel.
    void ReportZoom();
    void FillCanvas(int32 x0, int32 y0, int32 x1, int32 y1, BRect pixels);

    // Mouse editing.
    void TakeFocusFromText();
    void FirstMouse(BPoint* point, uint32* buttons);
    void ToggleCell(int32 x, int32 y, int32* lastX, int32* lastY, bool* toggled);
    void ToggleLine(
        int32 fromX, int32 fromY, int32 toX, int32 toY, int32* lastX, int32* lastY, bool* toggled);

    // Scrolling and zooming from the keyboard and the wheel.
    bool ScrollByKey(char key);
    static void Nudge(BScrollBar* bar, float direction, bool page);
    // Ctrl+wheel: asks the window to zoom around the pointer; false without Ctrl.
    bool ZoomByWheel(BMessage* message);

    // Statistics: shown on the control panel with each drawing.
    void ReportStats();

    // Runs beyond a step of 1: a slice of generations within the slice budget, and the
    // message that asks for the next one.
    void RunSlice();
    void PostSlice();
    void LetOthersLock();
    void ReportStep();
    void StepChanged();

    // Undo: the field as it is now, recorded before a change to it, and put back.
    TFieldSnapshot Snapshot() const;
    // Records the field in the history; RememberField also notes that it will change.
    void RecordField();
    void RememberField();
    void RestoreField(const TFieldSnapshot& snapshot);
    void GoThroughHistory(bool forward);

    // Selection edits: the selection as a block of the field, false when there is no
    // field or one cell or fewer are selected.
    bool SelectionBlock(TSelectionTransform::Block* block) const;
    // Runs edit on the selection as one step of undo and redraws.
    template <class Edit> void EditSelection(Edit edit);
    void OutlineSelection();
    void NoteFile(const BEntry* entry);
    // A pattern read with the largest field in mind that is larger than the field:
    // refused when the user would not have the field enlarged.
    bool MakeRoomFor(const TPatternText& pattern);

    // Files.
    // Puts the file first in the list of recent files.
    static void NoteRecent(const BEntry* entry);

    void ReportFileError(int32 entry, const BEntry* file);
    void ReportFileText(const char* message, const BEntry* file);
    // The file a save panel's message names, with the extension added when it lacks
    // it; false for a name that names no file in the folder, or when the user would
    // rather not replace the file that stands there.
    bool RequestedEntry(BMessage* message, const char* extension, BEntry* entry);
    // Asks before a save replaces the file entry names; false when the user declines
    // or the save could not go through the entry's links.
    bool AskToReplace(const BEntry* entry);
    // The selection, or the whole field while the selection is one cell.
    void ExportRegion(int32* left, int32* top, int32* width, int32* height) const;
    bool WriteSafely(BEntry* entry, const void* bytes, size_t size);
    bool WriteRows(TTOVFile& file);
    void MakePanels();
    static void LabelPanel(
        BFilePanel* panel, const char* action, const char* cancel, const char* title);
    void KeepPanelFolders();

    uint8*** MapArray = nullptr;
    int32 GeneTarget = 0;
    int32 GeneCount = 0;
    int32 CurMap = 0;
    BFilePanel* OpenPanel = nullptr;
    BFilePanel* SavePanel = nullptr;
    BFilePanel* fExportRlePanel = nullptr;
    BFilePanel* fExportPngPanel = nullptr;
    BScrollBar* HScrlBar = nullptr;
    BScrollBar* VScrlBar = nullptr;
    TCtrlView* CtrlView = nullptr;

    LifeEngine fEngine;
    TUndoHistory fHistory;
    // The size the maps were made with.
    int32 fColumns = 0;
    int32 fRows = 0;
    // Generations still to come in a run with a target, 0 in a run without one:
    // the run stops on the count, so no value of GeneCount can end it early or late.
    uint32 fGenesLeft = 0;
    TRunStep fStep;
    TSliceBudget fBudget;
    // Generations still to come before this pulse's drawing, at a step above 1.
    uint32 fBatchLeft = 0;
    // A slice message waits in the window's queue; there is never more than one.
    bool fSlicePosted = false;
    bool fJumping = false;
    uint32 fJumpTotal = 0;
    bigtime_t fLastDrawn = 0;
    // What the last drawing at full speed took.
    bigtime_t fDrawCost = 0;
    bigtime_t fLastProgress = 0;
    bigtime_t fLastLockPause = 0;
    TFieldStats fStats;
    bool fStatsShown = true;
    // The press that MouseDown is handling, for the loops it calls.
    bool fPressKnown = false;
    BPoint fPressWhere;
    uint32 fPressButtons = 0;
    // Zoomed out: cells a pixel, 2 to 16, while the block size is 1 x 1; 1 otherwise.
    int32 fCellsPerPixel = 1;
    // The pixels of the last drawing, kept for the next one of the same size.
    std::unique_ptr<BBitmap> fCanvas;
    TCellPainter fPainter;
    bigtime_t fReadProgressDelay = 500000;

    // What the last pattern read said of itself, and the leaf name of the file last
    // opened or saved.
    TPatternInfo fPatternInfo;
    std::string fFileName;
    int32 fFillDensity = 20;
    std::mt19937 fRandom { std::random_device {}() };
};
