#pragma once

#include <String.h>
#include <SupportDefs.h>

class BDirectory;
class TTOVFile;

namespace XM {
// The texts of the commands beyond the main catalogue, in the line order of their file.
enum Entry : int32 {
    PatternMenu,
    Undo,
    Redo,
    PastePatternText,
    ExportRle,
    ExportPng,
    SamplesMenu,
    RecentMenu,
    RecentNone,
    StopWhenSettled,
    ViewMenu,
    ZoomIn,
    ZoomOut,
    ErrTooLarge,
    WarnOtherRule,
    ErrNoPatternText,
    ErrBadNumber,
    ExportRleTitle,
    ExportPngTitle,
    ExportButton,
    StatGeneration,
    StatPopulation,
    StatSpeed,
    StatSettled,
    StatDead,
    ErrImageTooLarge,
    ErrClipNotPrivate,
    ErrClipBusy,
    ErrClipFull,
    ErrClipUnusable,
    ErrFileTooLarge,
    ErrBadPosition,
    ReadingFile,
    PanelHome,
    ErrBadMacrocell,
    ErrMultiState,
    ErrGzipTruncated,
    ErrGzipCorrupt,
    FitPattern,
    FitSelection,
    ShowGrid,
    StatZoom,
    AskEnlarge,
    EnlargeButton,
    SelectionMenu,
    SelClear,
    SelClearOutside,
    SelFlipH,
    SelFlipV,
    SelRotateCw,
    SelRotateCcw,
    SelRandomFill,
    ErrRotateTooLarge,
    DensityTitle,
    DensityLabel,
    DensityBad,
    PatternInfo,
    InfoFile,
    InfoName,
    InfoNone,
    InfoNoFile,
    InfoMore,
    Faster,
    Slower,
    JumpToGeneration,
    StatStep,
    StatFullSpeed,
    StatJump,
    JumpTitle,
    JumpPrompt,
    JumpButton,
    ErrJumpNotNumber,
    ErrJumpPassed,
    ErrJumpTooFar,
    RuleItem,
    RuleTitle,
    RuleLabel,
    RulePresets,
    ErrBadRule,
    Count
};
}

// The texts of the added commands: the built-in English ones, replaced by those of a
// second language file ("QuelvoEnMore.llm", "QuelvoJpMore.llm") beside the executable
// when it is there and complete. The file has the form of the main language file: one
// text a valid line, "\n" for a line break, "@End" after the last text. A file that is
// missing, short or without its end mark changes nothing, so no command is ever left
// without a label or given another's.
struct TExtraMsg {
    TExtraMsg();

    BString Entry[XM::Count];
    const char* Text(int32 n) const;
    // The text of gxExtraMsg, or the built-in English one while none is loaded.
    static const char* Shown(int32 n);

    static const char kFileName[2][32];
    static const char* const kEnglish[XM::Count];

    void Load(int32 language);
    void Load(int32 language, const BDirectory& folder);
    // Reads every text and the end mark; takes them only when the end mark is exactly
    // "@End".
    bool ReadAll(TTOVFile& file);
};

extern TExtraMsg* gxExtraMsg;
