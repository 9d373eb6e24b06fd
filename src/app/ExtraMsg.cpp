/*
 * Supplies the texts of the added commands by number, from a built-in English table that a
 * language file can replace. The constructor copies the table into Entry, so an object has usable
 * texts before Load runs. Load finds the file beside the executable and passes it to ReadAll,
 * which replaces texts only once the end mark has been checked. Callers go through Shown, which
 * reads gxExtraMsg when it is set and the table otherwise.
 */
#include "ExtraMsg.h"

#include "Common.h"
#include "LLMsgFile.h"

#include <Directory.h>
#include <Entry.h>
#include <TOVFile.h>

TExtraMsg* gxExtraMsg = nullptr;

const char TExtraMsg::kFileName[2][32] = { "QuelvoJpMore.llm", "QuelvoEnMore.llm" };

// Matched to XM::Entry by position alone, as are the lines of the file: "Undo" stands at index 1
// because XM::Undo is 1. A text added or moved here needs the same change in the enum and in both
// files, or later labels shift.
const char* const TExtraMsg::kEnglish[XM::Count] = {
    "Pattern",
    "Undo",
    "Redo",
    "Paste Pattern Text",
    "Export RLE…",
    "Export PNG…",
    "Samples",
    "Recent Files",
    "(none)",
    "Stop When Settled",
    "View",
    "Zoom In",
    "Zoom Out",
    "The pattern is larger than the field.",
    ("The pattern was made for a rule this program cannot run (more states or another "
     "neighbourhood). The field keeps its rule."),
    "The desktop clipboard holds no pattern text (RLE, plaintext or Life 1.06).",
    "The pattern holds a size or a run count out of range.",
    "Export RLE",
    "Export PNG",
    "Export",
    "Generation",
    "Population",
    "gen/s",
    "settled",
    "all dead",
    "The image would be too large. Choose a smaller selection or block size.",
    // One text in two lines: the parentheses tell the compiler the joined literals are meant.
    ("The selection was not put on the clipboard: its folder belongs to another user or is "
     "open to others."),
    "The selection was not put on the clipboard: another program is holding it.",
    "The selection was not put on the clipboard: the disk is full.",
    "The selection was not put on the clipboard: its folder could not be written to.",
    "The file is too large to open.",
    "The pattern holds a cell position out of range.",
    "Reading the file…",
    "Home",
    ("The Macrocell file is damaged: a line is no node of its tree, or a node names a child it "
     "cannot have."),
    "The Macrocell file holds cells of more than two states, made for another kind of rule.",
    "The compressed file ends too early: it was cut short.",
    "The compressed file is damaged and cannot be read.",
    "Fit Pattern",
    "Fit Selection",
    "Show Grid",
    "Zoom",
    "The pattern is {pattern} cells, larger than the field of {field} cells.\nEnlarge the field to "
    "{new} cells? The cells on the field stay where they are.",
    "Enlarge",
    "Selection",
    "Clear",
    "Clear Outside",
    "Flip Horizontally",
    "Flip Vertically",
    "Rotate Clockwise",
    "Rotate Anticlockwise",
    "Fill at Random…",
    "The turned selection would be larger than the field.",
    "Fill at Random",
    "Density (%):",
    "Type a whole number from 1 to 100.",
    "Pattern Info…",
    "File:",
    "Name:",
    "The pattern carries no name or comments.",
    "No pattern file has been opened or saved.",
    "(more lines not shown)",
    "Faster",
    "Slower",
    "Jump to Generation…",
    "Step",
    "Full speed",
    "Jump",
    "Jump to Generation",
    "Generation, or +N for N from now:",
    "Jump",
    "Type a generation, such as 5000, or +N to go N generations on.",
    "The field is at that generation or past it already.",
    "A jump goes at most 2147483647 generations.",
    "Rule…",
    "Rule",
    "Rule (B3/S23 or 23/3):",
    "Named rules",
    ("This is no rule the program can run. Write the counts of neighbours, 0 to 8, that "
     "bring a cell to life after B and those that keep it alive after S, as in B36/S23, "
     "or survival first, as in 23/36."),
};

TExtraMsg::TExtraMsg()
{
    for (int32 n = 0; n < XM::Count; n++)
        Entry[n] = kEnglish[n];
}

const char* TExtraMsg::Text(int32 n) const
{
    if (n < 0 || n >= XM::Count)
        return "";
    // The pointer leads into Entry, so it holds only until that text is replaced or the object
    // deleted.
    return Entry[n].String();
}

const char* TExtraMsg::Shown(int32 n)
{
    if (gxExtraMsg != nullptr)
        return gxExtraMsg->Text(n);
    return n >= 0 && n < XM::Count ? kEnglish[n] : "";
}

void TExtraMsg::Load(int32 language)
{
    BDirectory folder;
    if (GetAppFolder(&folder) == B_OK)
        Load(language, folder);
}

// Reports nothing on failure, and does not go back to English first: after an earlier successful
// load, a failed one leaves those texts in place.
void TExtraMsg::Load(int32 language, const BDirectory& folder)
{
    BEntry entry;
    TTOVFile file;
    // 0 picks the Japanese file; any other value, even one out of range such as 7, picks the
    // English one, so the index stays within the two names.
    const char* name = kFileName[language == 0 ? 0 : 1];
    if (entry.SetTo(&folder, name) != B_OK || file.SetTo(&entry, B_READ_ONLY) != B_OK)
        return;
    ReadAll(file);
    file.Unset();
}

bool TExtraMsg::ReadAll(TTOVFile& file)
{
    // Read into a separate array first, so that a file rejected below has not touched Entry.
    BString texts[XM::Count];
    for (BString& text : texts)
        TLLMsgFile::ReadLLMsg(file, text);
    BString end;
    TLLMsgFile::ReadLLMsg(file, end);
    // Checks the number of texts too. With one text too few, "@End" lands in the last element of
    // texts and end stays empty; with one too many, end holds that extra text.
    if (end != "@End")
        return false;
    for (int32 n = 0; n < XM::Count; n++) {
        if (texts[n].Length() > 0)
            Entry[n] = texts[n];
    }
    return true;
}
