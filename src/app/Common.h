#pragma once

#include <Entry.h>
#include <GraphicsDefs.h>
#include <Rect.h>
#include <String.h>
#include <SupportDefs.h>

#include <functional>

class BWindow;

class BDirectory;
class BHandler;

// The text of a Life-like rule in its canonical form ("B36/S23"); the longest one,
// every count for both parts, has 22 characters.
struct TRuleText {
    static constexpr size_t kSize = 32;
    char Text[kSize] = "B3/S23";
};

// The user's settings. A plain value record: the settings dialog works on a copy
// and the whole record is copied back when the dialog is confirmed. The field
// names are also the keys of the settings file.
struct TCustomSet {
    int32 Interval = 500; // milliseconds between two generations of a run
    int32 Language = 1; // 0 Japanese, 1 English
    int32 XBlockSize = 10;
    int32 YBlockSize = 10;
    int32 XBlocks = 20;
    int32 YBlocks = 20;
    rgb_color CtrlViewColor = { 255, 255, 204, 0 };
    rgb_color EmptyColor = { 204, 204, 255, 0 };
    rgb_color LifeColor = { 255, 153, 153, 0 };
    int32 ShowGrid = 0; // 1: lines between cells of 4 pixels or more (View menu)
    // The generation rule, chosen with Pattern > Rule... or taken from a pattern file.
    TRuleText Rule;
};

// What the program remembers between runs besides the settings.
struct TExitState {
    BRect WindowFrame = BRect(100, 100, 500, 400);
    char OPanelPath[B_PATH_NAME_LENGTH] = {};
    char SPanelPath[B_PATH_NAME_LENGTH] = {};
};

// Run-time state that is never stored.
struct TAppPrivacy {
    bool GeneShifting = false;
    bool Untitled = true;
    BEntry DataEntry;
    // Selected cells, corners inclusive; never empty, so it starts on cell (0, 0).
    BRect SelRect = BRect(0, 0, 0, 0);
};

// The three records exist once, on the heap; main creates and deletes them.
extern TCustomSet* gxCustomSet;
extern TExitState* gxExitState;
extern TAppPrivacy* gxAppPrivacy;

void Swap(float& a, float& b);
// Converts at most the first len characters of text as strtol does in base 10;
// a number beyond the range of int gives the nearest limit.
int StrToInt(const char* text, int len);
float Max(float a, float b);

// ---------------------------------------------------------------------------
// The language catalogue: every text the user sees, loaded once at start from
// the language file beside the executable. Entries are numbered 0 to 64.

namespace LL {
// Entry numbers, named after the role of each text.
enum Entry : int32 {
    CaptionHead = 0, // alert caption: before the application name
    CaptionTail = 1, // alert caption: after the application name
    AppName = 2,
    AboutText = 3,
    SetCellSizeBox = 4,
    SetColorBox = 5,
    SetFieldSizeBox = 6,
    SetLanguageBox = 7,
    Cancel = 8,
    SetEmptyColor = 9,
    EnblocButton = 10,
    GoButton = 11,
    SetHelpButton = 12,
    SetLifeColor = 13,
    No = 14, // question alerts: the declining first button
    Ok = 15,
    OpenButton = 16,
    SetCtrlColor = 17,
    SaveButton = 18,
    StepButton = 19,
    StopButton = 20,
    Yes = 21, // question alerts: the accepting second button
    ErrNotPattern = 22,
    EnblocInitial = 23,
    HelpErrHead = 24,
    HelpErrTail = 25,
    EnblocAfter = 26,
    SetSecondRow = 27,
    SetInterval = 28,
    SetFirstRow = 29,
    ErrLanguageFile = 30,
    EditMenu = 31, // title, Cut, Copy, Paste, Select All
    FileMenu = 36, // title, New, Open, Save, Save As, Quit
    GeneMenu = 42, // title, Go, Stop, Step, Enbloc
    HelpMenu = 47, // title, Help, About
    ToolMenu = 50, // title, Setting, Resize To Fit, Random
    EnblocMenuFormat = 54,
    AskNew = 55,
    ErrOpen = 56,
    ErrWrite = 57,
    OpenPanelTitle = 58,
    AskOverwrite = 59,
    Japanese = 60,
    English = 61,
    IniComment = 62,
    SettingTitle = 63,
    SavePanelTitle = 64,
    Count = 65
};
}

// The 65 texts, empty until loaded; entry n is Entry[n]. Nothing changes them after
// loading.
struct TLLMsg {
    BString Entry[LL::Count];

    // The text of entry n; the empty string for a text never set or a number out of range.
    const char* Text(int32 n) const;
    // The text of entry n of the loaded catalogue (gxLLMsg); "" while there is none.
    static const char* Shown(int32 n);
};

extern TLLMsg* gxLLMsg;

// The language file names, indexed by Language (0 Japanese, 1 English).
extern const char LLMsgFName[2][32];

// The folder that holds the running executable, where the language files and the help
// document stand; B_NO_INIT without an application object.
status_t GetAppFolder(BDirectory* folder);

// The caption that starts every alert text: entries 0, 2 and 1, built on first use.
const char* AlertCaption();
// An error alert of the caption followed by message, with one OK button; returns when
// the user has closed it.
void AlertErr(BString& message);
// A question alert of the caption, the question's entry and a line of detail (none when
// null), with the declining button first; true only for the accepting one, so an alert
// that goes away unanswered changes nothing.
bool AskQuestion(int32 question, const char* detail);
// Hands a data-less message to its target in this thread; the target has acted when
// this returns. Nothing happens without a target or an application object.
void NotifyNow(uint32 what, BHandler* target);
// Shows a dialog and waits until stillOpen answers false, polled every poll
// microseconds, while the window of the calling thread goes on drawing; then quits the
// dialog unless it has quit itself. False, showing nothing, when called from the
// dialog's own thread, which would wait for itself.
bool RunModal(BWindow* dialog, const std::function<bool()>& stillOpen, bigtime_t poll);
// Opens "Quelvo.htm" beside the executable in the desktop's viewer; an alert when that fails.
void ShowHelp();
// True when the clipboard holds a "QuelvoFieldData" string.
bool ClipHasData();
