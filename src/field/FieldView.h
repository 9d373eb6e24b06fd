#pragma once

#include "CellPainter.h"
#include "CtrlView.h"
#include "FieldStats.h"
#include "LifeEngine.h"
#include "UndoHistory.h"

#include <View.h>

#include <memory>
#include <optional>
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
    // The arrow keys scroll by the scroll bars' small step, Page Up and Page Down by a page.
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
    // RLE and plaintext text, imported around the centre of a dead field.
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

    // Moves the block size of both axes `step` places along the zoom steps (1, 2, 3, 4,
    // 6, 8, 12, 16, 24, 32) in gxCustomSet and scrolls so that the cell under `anchor`
    // (view coordinates) stays under it; the caller redraws. False when neither size
    // moves.
    bool Zoom(int32 step, BPoint anchor);
    // The middle of what the view shows, in view coordinates.
    BPoint VisibleCentre() const;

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
    // Where the cells lie at the maps' size and the block size of gxCustomSet.
    TFieldGeometry Geometry() const;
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

    // Undo: the field as it is now, recorded before a change to it, and put back.
    TFieldSnapshot Snapshot() const;
    // Records the field in the history; RememberField also notes that it will change.
    void RecordField();
    void RememberField();
    void RestoreField(const TFieldSnapshot& snapshot);
    void GoThroughHistory(bool forward);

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
    TFieldStats fStats;
    bool fStatsShown = true;
    // The press that MouseDown is handling, for the loops it calls.
    bool fPressKnown = false;
    BPoint fPressWhere;
    uint32 fPressButtons = 0;
    // The pixels of the last drawing, kept for the next one of the same size.
    std::unique_ptr<BBitmap> fCanvas;
    TCellPainter fPainter;
    bigtime_t fReadProgressDelay = 500000;
};
