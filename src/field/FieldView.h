#pragma once

#include "LifeEngine.h"

#include <View.h>

class BEntry;
class BFilePanel;
class BMessage;
class BScrollBar;
class BScrollView;
class TCtrlView;
class TTOVFile;

// The Life field: the two cell maps and their generations, runs on the window's pulse,
// pattern files, drawing, mouse editing, selection and the clipboard. The field's size
// and block size are read from gxCustomSet by every operation.
class TFieldView : public BView {
public:
    explicit TFieldView(BRect frame);
    ~TFieldView() override;

    void MessageReceived(BMessage* message) override;
    void AttachedToWindow() override;
    void AllAttached() override;
    void Draw(BRect update) override;
    void MouseDown(BPoint where) override;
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
    void LoadQVMD1(TTOVFile& file);
    void LoadLife(TTOVFile& file);
    void LoadLifeCvtCdn(int32& x, int32& y);
    void SaveData(BEntry* entry);
    void SaveRequested(BMessage* message);
    void RefsReceived(BMessage* message);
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

    // For the tests and the window: the current map's cell (x, y), and the counters.
    uint8** CurrentMap() const;
    int32 GetGeneCount() const { return GeneCount; }
    int32 GetCurMap() const { return CurMap; }

private:
    uint8*** MapArray = nullptr;
    int32 GeneTarget = 0;
    int32 GeneCount = 0;
    int32 CurMap = 0;
    BFilePanel* OpenPanel = nullptr;
    BFilePanel* SavePanel = nullptr;
    BScrollBar* HScrlBar = nullptr;
    BScrollBar* VScrlBar = nullptr;
    TCtrlView* CtrlView = nullptr;

    LifeEngine fEngine;
};
