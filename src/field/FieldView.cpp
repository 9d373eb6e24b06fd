#include "FieldView.h"

#include "CellText.h"
#include "Common.h"
#include "CtrlView.h"
#include "ExtraMsg.h"
#include "FieldImage.h"
#include "PatternFileReader.h"
#include "PatternText.h"
#include "ReadProgress.h"
#include "RecentFiles.h"
#include "RleWriter.h"
#include "SafeSaveFile.h"
#include "TOVFile.h"
#include "TOVString.h"

#include <Alert.h>
#include <AppDefs.h>
#include <Application.h>
#include <Bitmap.h>
#include <Clipboard.h>
#include <Directory.h>
#include <DesktopClipboard.h>
#include <Entry.h>
#include <File.h>
#include <FilePanel.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <PngWriter.h>
#include <Path.h>
#include <ScrollBar.h>
#include <TextControl.h>
#include <Window.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace {

const char kClipField[] = "QuelvoFieldData";
const char kNativeHeader[] = "QVMD$1";

// Native files may declare from 1 to this many columns or rows; the settings dialog
// allows four digits.
constexpr long kMaxBlocks = 10000;
// Rows of cells drawn together, and rows of a native file read or written together, so
// that the column-wise maps are visited a few cache lines at a time rather than one
// byte per column.
constexpr int32 kRowBand = 64;
constexpr int32 kFileBand = 256;
// A Life or pattern text file larger than this is refused without being read: even a
// field of ten thousand by ten thousand cells written one character a cell stays below
// it. A native file needs no such bound: its header says how much of it is read.
constexpr off_t kMaxPatternFile = off_t(128) << 20;
// From this many cells a save turns its bands into rows on several threads.
constexpr int64 kParallelSaveCells = 4 << 20;
// How many columns ahead drawing asks for the band of the next columns.
constexpr int32 kPrefetchColumns = 16;
// Pointer positions are clamped to this many pixels either way before they become
// cells, which keeps every product and difference of them inside 64 bits.
constexpr double kFarPixel = 1 << 30;
// A pointer that jumps further than this many cells between two polls toggles only
// where it lands; no real drag comes near it.
constexpr int64 kLongestLine = 1 << 16;
constexpr bigtime_t kMousePoll = 20000;
constexpr bigtime_t kFlashStep = 25000;

const char* Msg(int32 entry)
{
    return gxLLMsg != nullptr ? gxLLMsg->Text(entry) : "";
}

const char* Extra(int32 entry)
{
    return TExtraMsg::Shown(entry);
}

const char* Caption()
{
    const char* caption = AlertCaption();
    return caption != nullptr ? caption : "";
}

// (value + size / 2) wrapped into 0 .. size - 1.
int32 Centred(int64 value, int32 size)
{
    int64 shifted = value + size / 2;
    int64 wrapped = shifted % size;
    return static_cast<int32>(wrapped < 0 ? wrapped + size : wrapped);
}

// Reads a decimal integer as strtol does (white space, an optional sign, digits) and
// gives the cell it names on a ring of `size` cells counted from the centre. The number
// is taken modulo size digit by digit, so one of any length keeps its exact place and
// far-off cells stay where they are relative to each other. False, with the cursor
// left alone, when there are no digits.
bool ReadCentred(const char** cursor, int32 size, int32* cell)
{
    const char* p = *cursor;
    while (std::isspace(static_cast<unsigned char>(*p)))
        p++;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        p++;
    if (*p < '0' || *p > '9')
        return false;
    int64 residue = 0;
    for (; *p >= '0' && *p <= '9'; p++)
        residue = (residue * 10 + (*p - '0')) % size;
    if (negative)
        residue = (size - residue) % size;
    *cell = static_cast<int32>((residue + size / 2) % size);
    *cursor = p;
    return true;
}

// A cell given as two integers x y; false when the text does not start with two.
bool ReadCentredCell(const char** cursor, int32 columns, int32 rows, int32* x, int32* y)
{
    const char* p = *cursor;
    if (!ReadCentred(&p, columns, x) || !ReadCentred(&p, rows, y))
        return false;
    *cursor = p;
    return true;
}

// A "#R" line's rule, as Life 1.05 gives it ("23/3", survival before birth) or as RLE
// does ("B3/S23"); a line with no rule on it names none.
bool NamesOtherRule(const char* rule)
{
    const char* end = rule + std::strlen(rule);
    while (std::isspace(static_cast<unsigned char>(*rule)))
        rule++;
    while (end > rule && std::isspace(static_cast<unsigned char>(end[-1])))
        end--;
    return rule != end && !TPatternText::IsConwayRule(rule, end);
}

// The name a progress window gives the file.
BString LeafName(const BEntry* entry)
{
    BPath path;
    entry->GetPath(&path);
    return BString(path.Leaf() != nullptr ? path.Leaf() : "");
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
    fGeneration = 0;
    FieldChanged();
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
    int64 populationBefore = fPopulation;
    bool knownBefore = fPopulationKnown;
    CurMap = next;
    GeneCount = static_cast<int32>(static_cast<uint32>(GeneCount) + 1u);
    fGeneration++;
    fPopulation = population;
    fPopulationKnown = fStatsShown;
    if (Settled(MapArray[1 - CurMap], populationBefore, knownBefore)) {
        StopGeneShift();
        return;
    }
    if (fGenesLeft > 0 && --fGenesLeft == 0)
        StopGeneShift();
}

// Only during a run with the option on. A generation that changed the number of live
// cells changed the field, so the maps are compared only when the count stayed; cells
// are compared as live or dead, since a surviving cell keeps whatever byte it had.
bool TFieldView::Settled(const uint8* const* before, int64 populationBefore, bool populationKnown)
{
    if (!fStopWhenSettled || !fPopulationKnown || gxAppPrivacy == nullptr
        || !gxAppPrivacy->GeneShifting)
        return false;
    if (fPopulation == 0) {
        fRunEnd = TCtrlView::RunEnd::kDead;
        return true;
    }
    if (populationKnown && populationBefore != fPopulation)
        return false;
    // The search starts at the column where the last one found a change: an oscillator
    // or a spaceship changes there again, so a field that goes on changing is usually
    // told after a column or two rather than the whole field.
    const uint8* const* after = MapArray[CurMap];
    int32 start = fChangedColumn < fColumns ? fChangedColumn : 0;
    for (int32 i = 0; i < fColumns; i++) {
        int32 x = start + i < fColumns ? start + i : start + i - fColumns;
        if (std::memcmp(before[x], after[x], static_cast<size_t>(fRows)) == 0)
            continue;
        for (int32 y = 0; y < fRows; y++) {
            if ((before[x][y] != 0) != (after[x][y] != 0)) {
                fChangedColumn = x;
                return false;
            }
        }
    }
    fRunEnd = TCtrlView::RunEnd::kSettled;
    return true;
}

int64 TFieldView::Population()
{
    if (!fPopulationKnown) {
        int64 population = 0;
        for (int32 x = 0; MapArray != nullptr && x < fColumns; x++) {
            const uint8* column = MapArray[CurMap][x];
            for (int32 y = 0; y < fRows; y++)
                population += column[y] != 0;
        }
        fPopulation = population;
        fPopulationKnown = true;
    }
    return fPopulation;
}

void TFieldView::FieldChanged()
{
    fPopulationKnown = false;
    fRunEnd = TCtrlView::RunEnd::kNone;
}

// With each drawing of the field. During a run the population comes from the
// generation itself; a count of the cells happens only after an edit.
void TFieldView::ReportStats()
{
    if (CtrlView == nullptr || !fStatsShown)
        return;
    bool running = gxAppPrivacy != nullptr && gxAppPrivacy->GeneShifting;
    CtrlView->ShowStats(fGeneration, Population(), running, fRunEnd);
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
    case 'new':
        MenuNewClicked();
        break;
    case 'open':
        MenuOpenClicked();
        break;
    case 'save':
        MenuSaveClicked();
        break;
    case 'svas':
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
    case 'gost':
        MenuGoStopClicked();
        break;
    case 'step':
        MenuStepClicked();
        break;
    case 'bloc':
        MenuEnblocClicked();
        break;
    case 'rndm':
        MenuRandomClicked();
        break;
    case 'cmar':
        CreateMapArrayRqtd();
        break;
    case 'dmar':
        DestroyMapArrayRqtd();
        break;
    case 'rdmp':
        RedrawMapRqtd();
        break;
    case B_SAVE_REQUESTED:
        SaveRequested(message);
        break;
    case B_REFS_RECEIVED:
        RefsReceived(message);
        break;
    case kOpenSample:
        OpenSample(message);
        break;
    case kPastePatternText:
        MenuPastePatternTextClicked();
        break;
    case kExportRle:
        MenuExportRleClicked();
        break;
    case kExportPng:
        MenuExportPngClicked();
        break;
    case kExportRleTo:
    case kExportPngTo:
        ExportRequested(message);
        break;
    case kUndo:
        MenuUndoClicked();
        break;
    case kRedo:
        MenuRedoClicked();
        break;
    case B_SIMPLE_DATA: {
        entry_ref ref;
        if (message->FindRef("refs", &ref) == B_OK)
            RefsReceived(message);
        else
            BView::MessageReceived(message);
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
    fRunEnd = TCtrlView::RunEnd::kNone;
    Notify('dctl', CtrlView);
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
    Notify('ectl', CtrlView);
    Notify('cmnb', Window());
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
    Notify('dctl', CtrlView);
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
    if (!Ask(LL::AskNew, nullptr))
        return;
    RememberField();
    DestroyMapArray();
    CreateMapArray();
    if (gxAppPrivacy != nullptr)
        gxAppPrivacy->Untitled = true;
    DrawMap();
}

// Hands a data-less message to its receiver in this thread; the receiver has acted
// when this returns.
void TFieldView::Notify(uint32 what, BHandler* target)
{
    if (target == nullptr || be_app == nullptr)
        return;
    BMessage message(what);
    be_app->DispatchMessage(&message, target);
}

// A question with the declining button first; true only for the accepting one, so an
// alert that goes away unanswered changes nothing.
bool TFieldView::Ask(int32 question, const char* path)
{
    BString text(Caption());
    text += Msg(question);
    if (path != nullptr) {
        text += "\n";
        text += path;
    }
    BAlert* alert = new BAlert("Title", text.String(), Msg(LL::No), Msg(LL::Yes), nullptr,
        B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_WARNING_ALERT);
    return alert->Go() == 1;
}

// ---------------------------------------------------------------------------
// Pattern files

void TFieldView::OpenData(BEntry* entry)
{
    if (entry == nullptr)
        return;
    BFile file;
    if (file.SetTo(entry, B_READ_ONLY) != B_OK) {
        ReportFileError(LL::ErrOpen, entry);
        return;
    }
    ReadData(file, entry);
}

void TFieldView::ReadData(BFile& source, BEntry* entry)
{
    if (entry == nullptr)
        return;
    TReadProgress progress(Window(), LeafName(entry).String(), fReadProgressDelay);
    TPatternFileReader file(
        source, [&progress](off_t done, off_t total) { return progress.Continue(done, total); });
    char line[26];
    int32 length = file.ReadLine(line, sizeof line);
    if (file.Stopped())
        return;
    const bool native = length == static_cast<int32>(sizeof kNativeHeader - 1)
        && std::strcmp(line, kNativeHeader) == 0;
    const bool life = !native && instr(line, "#Life", 1) != 0;
    if (!native && file.Size() > kMaxPatternFile) {
        progress.Close();
        ReportFileText(Extra(XM::ErrFileTooLarge), entry);
        return;
    }
    if (!native && !life) {
        // Files in the other programs' text forms are imported, not opened as ours.
        std::vector<char> text;
        bool read = file.ReadWhole(&text);
        progress.Close();
        if (read)
            ImportPatternText(text, entry);
        else if (!file.Stopped())
            ReportFileError(LL::ErrOpen, entry);
        return;
    }

    // Kept as one step back once the file has been read, and put back if the read is
    // cancelled.
    TFieldSnapshot before = Snapshot();
    bool loaded = true;
    bool otherRule = false;
    if (native)
        loaded = LoadQVMD1(file);
    else
        LoadLife(file, &otherRule);
    progress.Close();
    if (file.Stopped()) {
        if (loaded)
            RestoreField(before);
        return;
    }
    if (!loaded) {
        ReportFileError(LL::ErrNotPattern, entry);
        return;
    }
    if (!before.Empty())
        fHistory.Record(std::move(before));
    NoteRecent(entry);
    if (gxAppPrivacy != nullptr) {
        gxAppPrivacy->Untitled = false;
        gxAppPrivacy->DataEntry = *entry;
    }
    RedrawMap();
    if (otherRule)
        ReportFileText(Extra(XM::WarnOtherRule), entry);
}

// Reads the text as RLE or plaintext and places it around the field's centre on a dead
// field, as a Life file is. Anything it cannot take leaves the field as it was.
void TFieldView::ImportPatternText(const std::vector<char>& text, BEntry* entry)
{
    TPatternText pattern;
    TPatternText::Result result = pattern.Read(text.data(), text.size(), fColumns, fRows, false);
    if (result == TPatternText::kTooLarge) {
        ReportFileText(Extra(XM::ErrTooLarge), entry);
        return;
    }
    if (result == TPatternText::kBadNumber) {
        ReportFileText(Extra(XM::ErrBadNumber), entry);
        return;
    }
    if (result != TPatternText::kOk) {
        ReportFileError(LL::ErrNotPattern, entry);
        return;
    }

    RememberField();
    DestroyMapArray();
    CreateMapArray();
    if (fColumns > 0 && fRows > 0) {
        pattern.Place(CurrentMap(), fColumns, fRows, Centred(-(pattern.Width() / 2), fColumns),
            Centred(-(pattern.Height() / 2), fRows), false);
    }
    // The file is not in our format, so Save must ask for a name rather than offer
    // to write over it.
    if (gxAppPrivacy != nullptr) {
        gxAppPrivacy->Untitled = true;
        gxAppPrivacy->DataEntry.Unset();
    }
    RedrawMap();
    NoteRecent(entry);
    if (!pattern.ConwayRule())
        ReportFileText(Extra(XM::WarnOtherRule), entry);
}

bool TFieldView::LoadQVMD1(TPatternFileReader& file)
{
    char number[24];
    file.ReadLine(number, sizeof number);
    long columns = std::strtol(number, nullptr, 10);
    file.ReadLine(number, sizeof number);
    long rows = std::strtol(number, nullptr, 10);
    if (columns < 1 || columns > kMaxBlocks || rows < 1 || rows > kMaxBlocks || gxCustomSet == nullptr)
        return false;

    DestroyMapArray();
    gxCustomSet->XBlocks = static_cast<int32>(columns);
    gxCustomSet->YBlocks = static_cast<int32>(rows);
    CreateMapArray();

    uint8** map = CurrentMap();
    int32 lineSize = fColumns + 20;
    std::vector<char> band(static_cast<size_t>(kFileBand) * lineSize);
    int32 lengths[kFileBand];
    for (int32 top = 0; top < fRows; top += kFileBand) {
        int32 count = std::min(kFileBand, fRows - top);
        for (int32 j = 0; j < count; j++)
            lengths[j] = file.ReadLine(band.data() + static_cast<size_t>(j) * lineSize, lineSize);
        TCellText::ReadRows(band.data(), lineSize, lengths, count, map, fColumns, top);
    }
    return true;
}

void TFieldView::LoadLife(TPatternFileReader& file, bool* otherRule)
{
    DestroyMapArray();
    CreateMapArray();
    if (fColumns < 1 || fRows < 1)
        return;
    uint8** map = CurrentMap();
    char mode = ' ';
    int32 px = 0;
    int32 py = 0;
    char line[121];
    while (!file.Eof()) {
        int32 length = file.ReadLine(line, sizeof line);
        if (line[0] == '#') {
            mode = line[1];
            if (mode == 'R' && otherRule != nullptr && NamesOtherRule(line + 2))
                *otherRule = true;
            if (mode != 'P')
                continue;
            // "#P x y"; a bare "#P" (as Life 1.05 files may have) places the block
            // at the centre.
            const char* cursor = line;
            while (*cursor != '\0' && !std::isspace(static_cast<unsigned char>(*cursor)))
                cursor++;
            if (!ReadCentredCell(&cursor, fColumns, fRows, &px, &py)) {
                px = Centred(0, fColumns);
                py = Centred(0, fRows);
            }
        } else if (mode == 'P') {
            for (int32 i = 0, x = px; i < length; i++, x = x + 1 == fColumns ? 0 : x + 1)
                map[x][py] = line[i] == '*' ? 1 : 0;
            py = (py + 1) % fRows;
        } else {
            const char* cursor = line;
            int32 x, y;
            if (ReadCentredCell(&cursor, fColumns, fRows, &x, &y))
                map[x][y] = 1;
        }
    }
}

void TFieldView::LoadLifeCvtCdn(int32& x, int32& y)
{
    // Worked in 64 bits so that a position near the limits of 32 bits cannot
    // overflow on its way into the field.
    x = fColumns > 0 ? Centred(x, fColumns) : 0;
    y = fRows > 0 ? Centred(y, fRows) : 0;
}

void TFieldView::SaveData(BEntry* entry)
{
    if (entry == nullptr)
        return;
    TSafeSaveFile file;
    if (file.SetToReplace(entry) != B_OK || !WriteRows(file) || file.Commit() != B_OK) {
        // Gone before the alert, which may wait long, or for ever if the program is
        // ended meanwhile.
        file.Discard();
        ReportFileError(LL::ErrWrite, entry);
        return;
    }
    if (gxAppPrivacy != nullptr) {
        gxAppPrivacy->Untitled = false;
        gxAppPrivacy->DataEntry = *entry;
    }
    NoteRecent(entry);
}

// Writes the header and every row; false as soon as a write falls short.
bool TFieldView::WriteRows(TTOVFile& file)
{
    auto put = [&file](const char* text) {
        return file.WriteLine(text) == static_cast<int32>(std::strlen(text)) + 1;
    };
    char number[16];
    if (!put(kNativeHeader))
        return false;
    std::snprintf(number, sizeof number, "%d", fColumns);
    if (!put(number))
        return false;
    std::snprintf(number, sizeof number, "%d", fRows);
    if (!put(number))
        return false;

    uint8** map = CurrentMap();
    const int32 lineSize = fColumns + 1;
    // Turning the column-wise cells into rows costs more than writing them, so a large
    // field has several bands turned at once, one a thread, the next group of bands
    // while the group before is written.
    const bool large = int64(fColumns) * fRows >= kParallelSaveCells;
    const int32 threads =
        large ? static_cast<int32>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)) : 1;
    const int32 step = kFileBand * threads;
    using Bands = std::vector<std::vector<char>>;
    Bands groups[2] = { Bands(threads), Bands(threads) };
    for (Bands& group : groups)
        for (std::vector<char>& band : group)
            band.resize(static_cast<size_t>(kFileBand) * lineSize);
    auto turn = [&](int32 top, Bands& group) {
        auto convert = [&](int32 t) {
            const int32 first = top + t * kFileBand;
            if (first < fRows)
                TCellText::WriteRows(map, fColumns, first, std::min(kFileBand, fRows - first),
                    group[t].data(), lineSize);
        };
        std::vector<std::thread> workers;
        for (int32 t = 1; t < threads; t++) {
            try {
                workers.emplace_back(convert, t);
            } catch (const std::system_error&) {
                convert(t); // no thread to be had: turned here instead
            }
        }
        convert(0);
        for (std::thread& worker : workers)
            worker.join();
    };
    // Each band is its lines with their line feeds, the bytes WriteLine would give them
    // one by one, written at once.
    auto write = [&](int32 top, Bands& group) {
        for (int32 t = 0; t < threads && top + t * kFileBand < fRows; t++) {
            const int32 count = std::min(kFileBand, fRows - (top + t * kFileBand));
            for (int32 j = 0; j < count; j++)
                group[t][static_cast<size_t>(j) * lineSize + fColumns] = '\n';
            const size_t size = static_cast<size_t>(count) * lineSize;
            if (file.Write(group[t].data(), size) != static_cast<ssize_t>(size))
                return false;
        }
        return true;
    };
    turn(0, groups[0]);
    for (int32 top = 0, k = 0; top < fRows; top += step, k ^= 1) {
        const bool more = top + step < fRows;
        std::thread ahead;
        if (more && large) {
            try {
                ahead = std::thread(turn, top + step, std::ref(groups[k ^ 1]));
            } catch (const std::system_error&) {
            }
        }
        const bool written = write(top, groups[k]);
        if (ahead.joinable())
            ahead.join();
        else if (more && written)
            turn(top + step, groups[k ^ 1]);
        if (!written)
            return false;
    }
    return true;
}

void TFieldView::SaveRequested(BMessage* message)
{
    BEntry entry;
    if (RequestedEntry(message, ".qvf", &entry))
        SaveData(&entry);
}

bool TFieldView::RequestedEntry(BMessage* message, const char* extension, BEntry* entry)
{
    entry_ref folder;
    const char* name = nullptr;
    if (message->FindRef("directory", &folder) != B_OK
        || message->FindString("name", &name) != B_OK || name == nullptr)
        return false;
    if (name[0] == '\0' || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0
        || std::strchr(name, '/') != nullptr)
        return false;
    BString fileName(name);
    int32 length = fileName.Length();
    int32 extensionLength = static_cast<int32>(std::strlen(extension));
    if (length < extensionLength
        || std::strcmp(fileName.String() + length - extensionLength, extension) != 0)
        fileName += extension;

    BDirectory directory(&folder);
    if (entry->SetTo(&directory, fileName.String(), false) != B_OK)
        return false;
    // The panel saw the name before the extension was added, so it could not ask.
    return !entry->Exists() || AskToReplace(entry);
}

// Names the file that would really be replaced, which is not the entry when that is a
// link; a link the save may not follow is reported at once, as a save that failed.
bool TFieldView::AskToReplace(const BEntry* entry)
{
    BPath replaced;
    if (TSafeSaveFile::ReplacedPath(entry, &replaced) != B_OK) {
        ReportFileError(LL::ErrWrite, entry);
        return false;
    }
    return Ask(LL::AskOverwrite, replaced.Path() != nullptr ? replaced.Path() : "");
}

// ---------------------------------------------------------------------------
// Exports

void TFieldView::MenuExportRleClicked()
{
    if (fExportRlePanel != nullptr)
        fExportRlePanel->Show();
}

void TFieldView::MenuExportPngClicked()
{
    if (fExportPngPanel != nullptr)
        fExportPngPanel->Show();
}

void TFieldView::ExportRequested(BMessage* message)
{
    bool png = message->what == kExportPngTo;
    BEntry entry;
    if (!RequestedEntry(message, png ? ".png" : ".rle", &entry))
        return;
    if (png)
        ExportPng(&entry);
    else
        ExportRle(&entry);
}

// A selection of one cell is what every click leaves, so it stands for the whole field.
void TFieldView::ExportRegion(int32* left, int32* top, int32* width, int32* height) const
{
    int32 right, bottom;
    if (!SelectionInField(left, top, &right, &bottom) || (right == *left && bottom == *top)) {
        *left = 0;
        *top = 0;
        right = fColumns - 1;
        bottom = fRows - 1;
    }
    *width = right - *left + 1;
    *height = bottom - *top + 1;
}

void TFieldView::ExportRle(BEntry* entry)
{
    if (MapArray == nullptr || fColumns < 1 || fRows < 1)
        return;
    int32 left, top, width, height;
    ExportRegion(&left, &top, &width, &height);
    std::string text = TRleWriter::Write(CurrentMap(), fColumns, fRows, left, top, width, height);
    if (!WriteSafely(entry, text.data(), text.size()))
        ReportFileError(LL::ErrWrite, entry);
}

void TFieldView::ExportPng(BEntry* entry)
{
    if (MapArray == nullptr || fColumns < 1 || fRows < 1 || gxCustomSet == nullptr)
        return;
    int32 left, top, width, height;
    ExportRegion(&left, &top, &width, &height);
    Framebuffer image;
    if (TFieldImage::Render(CurrentMap(), fColumns, fRows, left, top, width, height,
            XBlockSize(), YBlockSize(), gxCustomSet->LifeColor, gxCustomSet->EmptyColor, image)
        != B_OK) {
        ReportFileText(Extra(XM::ErrImageTooLarge), entry);
        return;
    }
    std::vector<uint8> png;
    if (EncodePng(image, &png) != B_OK || !WriteSafely(entry, png.data(), png.size()))
        ReportFileError(LL::ErrWrite, entry);
}

// Through a new file renamed over the old one, as a field is saved.
bool TFieldView::WriteSafely(BEntry* entry, const void* bytes, size_t size)
{
    TSafeSaveFile file;
    if (file.SetToReplace(entry) != B_OK)
        return false;
    const char* cursor = static_cast<const char*>(bytes);
    size_t left = size;
    while (left > 0) {
        ssize_t written = file.Write(cursor, left);
        if (written <= 0)
            return false;
        cursor += written;
        left -= static_cast<size_t>(written);
    }
    return file.Commit() == B_OK;
}

void TFieldView::RefsReceived(BMessage* message)
{
    entry_ref ref;
    if (message->FindRef("refs", &ref) != B_OK)
        return;
    StopGeneShift();
    BEntry entry;
    if (entry.SetTo(&ref, false) == B_OK)
        OpenData(&entry);
}

void TFieldView::OpenSample(BMessage* message)
{
    const char* path = nullptr;
    if (message->FindString("path", &path) != B_OK || path == nullptr || path[0] == '\0')
        return;
    StopGeneShift();
    BEntry entry(path);
    OpenData(&entry);
}

void TFieldView::MenuOpenClicked()
{
    if (OpenPanel != nullptr)
        OpenPanel->Show();
}

void TFieldView::MenuSaveAsClicked()
{
    if (SavePanel != nullptr)
        SavePanel->Show();
}

void TFieldView::MenuSaveClicked()
{
    if (gxAppPrivacy == nullptr)
        return;
    if (gxAppPrivacy->Untitled) {
        MenuSaveAsClicked();
        return;
    }
    if (AskToReplace(&gxAppPrivacy->DataEntry))
        SaveData(&gxAppPrivacy->DataEntry);
}

// ---------------------------------------------------------------------------
// Zoom

namespace {

constexpr int32 kZoomSteps[] = { 1, 2, 3, 4, 6, 8, 12, 16, 24, 32 };

// The zoom step `step` places from size; a size between steps counts as the step below
// it when zooming in and the step above when zooming out. Stops at the ends.
int32 ZoomedSize(int32 size, int32 step)
{
    int32 result = size;
    for (; step > 0; step--) {
        const int32* next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), result);
        if (next != std::end(kZoomSteps))
            result = *next;
    }
    for (; step < 0; step++) {
        const int32* next = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), result);
        if (next != std::begin(kZoomSteps))
            result = *(next - 1);
    }
    return result;
}

} // namespace

BPoint TFieldView::VisibleCentre() const
{
    BRect frame = Frame();
    float scrollX = HScrlBar != nullptr ? HScrlBar->Value() : 0;
    float scrollY = VScrlBar != nullptr ? VScrlBar->Value() : 0;
    return BPoint(scrollX + (frame.right - frame.left) / 2, scrollY + (frame.bottom - frame.top) / 2);
}

bool TFieldView::Zoom(int32 step, BPoint anchor)
{
    if (gxCustomSet == nullptr)
        return false;
    int32 oldWidth = XBlockSize();
    int32 oldHeight = YBlockSize();
    int32 newWidth = ZoomedSize(oldWidth, step);
    int32 newHeight = ZoomedSize(oldHeight, step);
    if (newWidth == oldWidth && newHeight == oldHeight)
        return false;
    float scrollX = HScrlBar != nullptr ? HScrlBar->Value() : 0;
    float scrollY = VScrlBar != nullptr ? VScrlBar->Value() : 0;
    // The pointer's place in the cell and on the screen stay as they were.
    double cellX = static_cast<double>(anchor.x) / oldWidth;
    double cellY = static_cast<double>(anchor.y) / oldHeight;
    double offsetX = anchor.x - scrollX;
    double offsetY = anchor.y - scrollY;
    gxCustomSet->XBlockSize = newWidth;
    gxCustomSet->YBlockSize = newHeight;
    SetScrlBar();
    if (HScrlBar != nullptr)
        HScrlBar->SetValue(static_cast<float>(std::max(0.0, cellX * newWidth - offsetX)));
    if (VScrlBar != nullptr)
        VScrlBar->SetValue(static_cast<float>(std::max(0.0, cellY * newHeight - offsetY)));
    return true;
}

bool TFieldView::ZoomByWheel(BMessage* message)
{
    int32 modifiers = 0;
    message->FindInt32("modifiers", &modifiers);
    if ((modifiers & B_CONTROL_KEY) == 0)
        return false;
    float delta = 0;
    message->FindFloat("be:wheel_delta_y", &delta);
    // A turn away from the user (towards the top of the field) zooms in.
    if (!std::isfinite(delta) || delta == 0 || Window() == nullptr || be_app == nullptr)
        return true;
    BPoint pointer;
    uint32 buttons = 0;
    GetMouse(&pointer, &buttons, false);
    BMessage zoom(delta < 0 ? kZoomIn : kZoomOut);
    zoom.AddPoint(kZoomAnchor, pointer);
    be_app->DispatchMessage(&zoom, Window());
    return true;
}

void TFieldView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes != 1 || !ScrollByKey(bytes[0]))
        BView::KeyDown(bytes, numBytes);
}

namespace {

// The keys that scroll the field, and how.
struct ScrollKey {
    char key;
    bool horizontal;
    float direction;
    bool page;
};

constexpr ScrollKey kScrollKeys[] = {
    { B_LEFT_ARROW, true, -1, false },
    { B_RIGHT_ARROW, true, 1, false },
    { B_UP_ARROW, false, -1, false },
    { B_DOWN_ARROW, false, 1, false },
    { B_PAGE_UP, false, -1, true },
    { B_PAGE_DOWN, false, 1, true },
};

const ScrollKey* FindScrollKey(char key)
{
    for (const ScrollKey& scroll : kScrollKeys) {
        if (scroll.key == key)
            return &scroll;
    }
    return nullptr;
}

} // namespace

bool TFieldView::IsScrollKey(char key)
{
    return FindScrollKey(key) != nullptr;
}

bool TFieldView::ScrollByKey(char key)
{
    const ScrollKey* scroll = FindScrollKey(key);
    if (scroll == nullptr)
        return false;
    Nudge(scroll->horizontal ? HScrlBar : VScrlBar, scroll->direction, scroll->page);
    return true;
}

// Through the bar, which keeps its value in its range and scrolls the view.
void TFieldView::Nudge(BScrollBar* bar, float direction, bool page)
{
    if (bar == nullptr)
        return;
    float smallStep = 0;
    float largeStep = 0;
    bar->GetSteps(&smallStep, &largeStep);
    bar->SetValue(bar->Value() + direction * (page ? largeStep : smallStep));
}

// ---------------------------------------------------------------------------
// Undo

TFieldSnapshot TFieldView::Snapshot() const
{
    if (MapArray == nullptr)
        return TFieldSnapshot();
    TFieldSnapshot snapshot(CurrentMap(), fColumns, fRows);
    snapshot.SetGeneration(fGeneration);
    return snapshot;
}

void TFieldView::RecordField()
{
    TFieldSnapshot before = Snapshot();
    if (!before.Empty())
        fHistory.Record(std::move(before));
}

void TFieldView::RememberField()
{
    RecordField();
    FieldChanged();
}

void TFieldView::MenuUndoClicked()
{
    GoThroughHistory(false);
}

void TFieldView::MenuRedoClicked()
{
    GoThroughHistory(true);
}

void TFieldView::GoThroughHistory(bool forward)
{
    if ((gxAppPrivacy != nullptr && gxAppPrivacy->GeneShifting)
        || !(forward ? fHistory.CanRedo() : fHistory.CanUndo()))
        return;
    TFieldSnapshot current = Snapshot();
    if (current.Empty())
        return;
    TFieldSnapshot restore;
    bool moved = forward ? fHistory.Redo(std::move(current), restore)
                         : fHistory.Undo(std::move(current), restore);
    if (moved)
        RestoreField(restore);
}

// A field of another size is remade at that size first, with the settings saying the
// same size as the maps.
void TFieldView::RestoreField(const TFieldSnapshot& snapshot)
{
    if (snapshot.Empty())
        return;
    if (snapshot.Columns() != fColumns || snapshot.Rows() != fRows) {
        DestroyMapArray();
        if (gxCustomSet != nullptr) {
            gxCustomSet->XBlocks = snapshot.Columns();
            gxCustomSet->YBlocks = snapshot.Rows();
        }
        CreateMapArray();
        if (snapshot.Columns() != fColumns || snapshot.Rows() != fRows)
            return;
    }
    snapshot.Restore(CurrentMap());
    fGeneration = snapshot.Generation();
    FieldChanged();
    RedrawMap();
}

void TFieldView::NoteRecent(const BEntry* entry)
{
    BPath path;
    std::string list = TRecentFiles::DefaultPath();
    if (list.empty() || entry->GetPath(&path) != B_OK || path.Path() == nullptr)
        return;
    TRecentFiles recent(list);
    recent.Load();
    // A list that cannot be written only loses this entry; the file itself is fine.
    recent.Add(path.Path());
}

void TFieldView::ReportFileError(int32 entry, const BEntry* file)
{
    ReportFileText(Msg(entry), file);
}

void TFieldView::ReportFileText(const char* message, const BEntry* file)
{
    BPath path;
    file->GetPath(&path);
    BString text(message);
    text += "\n";
    text += path.Path() != nullptr ? path.Path() : "";
    AlertErr(text);
}

void TFieldView::MakePanels()
{
    BMessenger target(this);
    struct Setup {
        BFilePanel** panel;
        file_panel_mode mode;
        const char* folder;
        int32 action;
        int32 title;
    };
    const Setup setups[] = {
        { &OpenPanel, B_OPEN_PANEL, gxExitState != nullptr ? gxExitState->OPanelPath : "",
            LL::OpenButton, LL::OpenPanelTitle },
        { &SavePanel, B_SAVE_PANEL, gxExitState != nullptr ? gxExitState->SPanelPath : "",
            LL::SaveButton, LL::SavePanelTitle },
    };
    for (const Setup& setup : setups) {
        if (*setup.panel != nullptr)
            continue;
        BFilePanel* panel
            = new BFilePanel(setup.mode, &target, nullptr, 0, false, nullptr, nullptr, true, true);
        panel->SetPanelDirectory(setup.folder);
        LabelPanel(panel, Msg(setup.action), Msg(LL::Cancel), Msg(setup.title));
        *setup.panel = panel;
    }

    // The export panels start in the save panel's folder and send messages of their own.
    struct Export {
        BFilePanel** panel;
        uint32 what;
        int32 title;
    };
    const Export exports[]
        = { { &fExportRlePanel, kExportRleTo, XM::ExportRleTitle },
              { &fExportPngPanel, kExportPngTo, XM::ExportPngTitle } };
    for (const Export& setup : exports) {
        if (*setup.panel != nullptr)
            continue;
        BMessage message(setup.what);
        BFilePanel* panel = new BFilePanel(
            B_SAVE_PANEL, &target, nullptr, 0, false, &message, nullptr, true, true);
        panel->SetPanelDirectory(gxExitState != nullptr ? gxExitState->SPanelPath : "");
        LabelPanel(panel, Extra(XM::ExportButton), Msg(LL::Cancel), Extra(setup.title));
        *setup.panel = panel;
    }
}

void TFieldView::LabelPanel(BFilePanel* panel, const char* action, const char* cancel,
    const char* title)
{
    panel->SetButtonLabel(B_DEFAULT_BUTTON, action);
    panel->SetButtonLabel(B_CANCEL_BUTTON, cancel);
    if (BWindow* window = panel->Window(); window != nullptr && window->Lock()) {
        window->SetTitle(title);
        window->Unlock();
    }
}

void TFieldView::KeepPanelFolders()
{
    if (gxExitState == nullptr)
        return;
    struct Keep {
        BFilePanel* panel;
        char* path;
    };
    const Keep keeps[] = {
        { OpenPanel, gxExitState->OPanelPath },
        { SavePanel, gxExitState->SPanelPath },
    };
    for (const Keep& keep : keeps) {
        entry_ref ref;
        if (keep.panel == nullptr || keep.panel->GetPanelDirectory(&ref) != B_OK)
            continue;
        BPath path(&ref);
        // A folder too long to be kept whole keeps the one remembered before.
        if (path.InitCheck() == B_OK && std::strlen(path.Path()) < B_PATH_NAME_LENGTH)
            std::strcpy(keep.path, path.Path());
    }
}

// ---------------------------------------------------------------------------
// Drawing and mouse editing

void TFieldView::AttachedToWindow()
{
    VScrlBar = ScrollBar(B_VERTICAL);
    HScrlBar = ScrollBar(B_HORIZONTAL);
    SetScrlBar();
    MakePanels();
}

void TFieldView::AllAttached()
{
    BView* parent = Parent();
    BView* background = parent != nullptr ? parent->Parent() : nullptr;
    if (background != nullptr)
        CtrlView = dynamic_cast<TCtrlView*>(background->FindView("CtrlView"));
    ReportStats();
}

void TFieldView::Draw(BRect)
{
    DrawMap();
}

void TFieldView::FrameResized(float, float)
{
    SetScrlBar();
}

void TFieldView::TargetedByScrollView(BScrollView*) { }

int32 TFieldView::XBlockSize() const
{
    return gxCustomSet != nullptr ? std::max<int32>(gxCustomSet->XBlockSize, 1) : 1;
}

int32 TFieldView::YBlockSize() const
{
    return gxCustomSet != nullptr ? std::max<int32>(gxCustomSet->YBlockSize, 1) : 1;
}

bool TFieldView::HasCell(int32 x, int32 y) const
{
    return MapArray != nullptr && x >= 0 && x < fColumns && y >= 0 && y < fRows;
}

// The column or row of a pixel, truncating toward zero as the field always has: a
// position less than a block left of or above the field still counts as 0.
int32 TFieldView::CellOf(float pixel, int32 blockSize)
{
    double whole = std::trunc(static_cast<double>(pixel));
    if (!(whole >= -kFarPixel))
        whole = -kFarPixel;
    if (whole > kFarPixel)
        whole = kFarPixel;
    return static_cast<int32>(static_cast<int64>(whole) / blockSize);
}

void TFieldView::SetScrlBar()
{
    BRect frame = Frame();
    float width = frame.right - frame.left;
    float height = frame.bottom - frame.top;
    float fieldWidth = static_cast<float>(static_cast<int64>(fColumns) * XBlockSize());
    float fieldHeight = static_cast<float>(static_cast<int64>(fRows) * YBlockSize());
    if (HScrlBar != nullptr) {
        HScrlBar->SetRange(0, std::max(0.0f, fieldWidth - width));
        HScrlBar->SetProportion(fieldWidth > 0 ? width / fieldWidth : 1);
    }
    if (VScrlBar != nullptr) {
        VScrlBar->SetRange(0, std::max(0.0f, fieldHeight - height));
        VScrlBar->SetProportion(fieldHeight > 0 ? height / fieldHeight : 1);
    }
}

// Fills every visible cell: cell (x, y) covers the pixels from x * XBlockSize to
// (x + 1) * XBlockSize, edges included, and a cell paints over the edge it shares
// with the one before it. The pixels of all those fills are worked out into one
// bitmap and drawn in one copy, which costs what the pixels cost rather than what a
// call per cell would.
void TFieldView::DrawMap()
{
    ReportStats();
    if (gxCustomSet != nullptr) {
        SetHighColor(gxCustomSet->LifeColor);
        SetLowColor(gxCustomSet->EmptyColor);
    }
    SetDrawingMode(B_OP_COPY);
    if (MapArray == nullptr || Window() == nullptr)
        return;

    int32 blockWidth = XBlockSize();
    int32 blockHeight = YBlockSize();
    BRect frame = Frame();
    float scrollX = HScrlBar != nullptr ? HScrlBar->Value() : Bounds().left;
    float scrollY = VScrlBar != nullptr ? VScrlBar->Value() : Bounds().top;
    int32 x0 = std::max(CellOf(scrollX, blockWidth), 0);
    int32 y0 = std::max(CellOf(scrollY, blockHeight), 0);
    int64 x1 = std::min<int64>(
        static_cast<int64>(CellOf(frame.right - frame.left, blockWidth)) + x0 + 2, fColumns);
    int64 y1 = std::min<int64>(
        static_cast<int64>(CellOf(frame.bottom - frame.top, blockHeight)) + y0 + 2, fRows);
    if (x1 <= x0 || y1 <= y0)
        return;

    // The pixels those fills cover, cut to what the window can show of the view (out
    // to whole pixels: a view scrolled by a fraction shows part of one more).
    BRect shown = Bounds() & ConvertFromScreen(Window()->Frame());
    double left = std::max<double>(static_cast<double>(x0) * blockWidth, std::floor(shown.left));
    double top = std::max<double>(static_cast<double>(y0) * blockHeight, std::floor(shown.top));
    double right = std::min<double>(static_cast<double>(x1) * blockWidth, std::ceil(shown.right));
    double bottom
        = std::min<double>(static_cast<double>(y1) * blockHeight, std::ceil(shown.bottom));
    if (left > right || top > bottom)
        return;
    FillCanvas(x0, y0, static_cast<int32>(x1), static_cast<int32>(y1),
        BRect(left, top, right, bottom));
}

void TFieldView::FillCanvas(int32 x0, int32 y0, int32 x1, int32 y1, BRect pixels)
{
    const int64 left = static_cast<int64>(pixels.left);
    const int64 top = static_cast<int64>(pixels.top);
    const int64 right = static_cast<int64>(pixels.right);
    const int64 bottom = static_cast<int64>(pixels.bottom);
    const int64 blockWidth = XBlockSize();
    const int64 blockHeight = YBlockSize();
    const uint8* const* map = CurrentMap();

    BRect size(0, 0, static_cast<float>(right - left), static_cast<float>(bottom - top));
    if (fCanvas == nullptr || fCanvas->Bounds() != size) {
        fCanvas.reset();
        fCanvas = std::make_unique<BBitmap>(size, B_RGB32);
    }
    if (fCanvas->InitCheck() != B_OK) {
        // No memory for the pixels: the fills themselves, one by one.
        fCanvas.reset();
        for (int32 x = x0; x < x1; x++) {
            for (int32 y = y0; y < y1; y++) {
                FillRect(CellsFrame(x, y, x, y), map[x][y] != 0 ? B_SOLID_HIGH : B_SOLID_LOW);
            }
        }
        return;
    }

    const display_pixel colors[2]
        = { Framebuffer::PixelFor(LowColor()), Framebuffer::PixelFor(HighColor()) };
    display_pixel* bits = static_cast<display_pixel*>(fCanvas->Bits());
    const int64 stride = fCanvas->BytesPerRow() / static_cast<int64>(sizeof(display_pixel));
    const int64 width = right - left + 1;

    // The last cell of each axis keeps its far edge; every other cell's far edge is
    // painted over by the next cell.
    auto cellAt = [](int64 pixel, int64 block, int64 end) {
        return std::min(pixel / block, end - 1);
    };
    const int32 firstX = static_cast<int32>(cellAt(left, blockWidth, x1));
    const int32 lastX = static_cast<int32>(cellAt(right, blockWidth, x1));
    const int32 firstY = static_cast<int32>(cellAt(top, blockHeight, y1));
    const int32 lastY = static_cast<int32>(cellAt(bottom, blockHeight, y1));
    const int32 cellsWide = lastX - firstX + 1;

    // Which cell each pixel column shows.
    fPixelCells.resize(static_cast<size_t>(width));
    for (int64 p = 0; p < width; p++)
        fPixelCells[p] = static_cast<int32>(cellAt(left + p, blockWidth, x1) - firstX);

    // The cells are gathered a band of rows at a time into rows of their own, so that
    // each column is read a cache line at a time, then each pixel row is looked up
    // from its cell row and copied to the other pixel rows of the same cells.
    fBandCells.resize(static_cast<size_t>(kRowBand) * cellsWide);
    int64 pixelRow = top;
    for (int32 bandTop = firstY; bandTop <= lastY; bandTop += kRowBand) {
        int32 bandRows = std::min(kRowBand, lastY - bandTop + 1);
        for (int32 x = firstX; x <= lastX; x++) {
            // Columns lie apart in memory, so nothing fetches the next ones early
            // unless asked.
            if (x + kPrefetchColumns <= lastX)
                __builtin_prefetch(map[x + kPrefetchColumns] + bandTop);
            const uint8* column = map[x] + bandTop;
            uint8* cell = fBandCells.data() + (x - firstX);
            for (int32 j = 0; j < bandRows; j++, cell += cellsWide)
                *cell = column[j] != 0 ? 1 : 0;
        }
        for (int32 j = 0; j < bandRows; j++) {
            int32 y = bandTop + j;
            int64 rowEnd = std::min(y == y1 - 1 ? (y + 1) * blockHeight : (y + 1) * blockHeight - 1,
                bottom);
            if (pixelRow > rowEnd)
                continue;
            const uint8* cells = fBandCells.data() + static_cast<size_t>(j) * cellsWide;
            display_pixel* line = bits + (pixelRow - top) * stride;
            for (int64 p = 0; p < width; p++)
                line[p] = colors[cells[fPixelCells[p]]];
            for (int64 row = pixelRow + 1; row <= rowEnd; row++)
                std::memcpy(bits + (row - top) * stride, line, width * sizeof(display_pixel));
            pixelRow = rowEnd + 1;
        }
    }
    DrawBitmap(fCanvas.get(), BPoint(static_cast<float>(left), static_cast<float>(top)));
}

void TFieldView::RedrawMap()
{
    Invalidate();
    DrawMap();
    SetScrlBar();
}

void TFieldView::RedrawMapRqtd()
{
    RedrawMap();
}

// The press itself decides, as the mouse-down message gave it: a click whose release
// is already waiting would otherwise be seen as no press at all.
void TFieldView::MouseDown(BPoint where)
{
    if (gxAppPrivacy != nullptr && gxAppPrivacy->GeneShifting)
        return;
    uint32 buttons = 0;
    BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
    int32 pressed = 0;
    if (current != nullptr && current->what == B_MOUSE_DOWN
        && current->FindInt32("buttons", &pressed) == B_OK) {
        buttons = static_cast<uint32>(pressed);
    } else {
        GetMouse(&where, &buttons, true);
    }
    fPressKnown = true;
    fPressWhere = where;
    fPressButtons = buttons;
    if (buttons == B_PRIMARY_MOUSE_BUTTON) {
        TakeFocusFromText();
        ManageLife();
    } else if (buttons == B_SECONDARY_MOUSE_BUTTON) {
        TakeFocusFromText();
        SelectField();
    }
    fPressKnown = false;
}

// A click on the field ends typing in a text field, so that the arrow keys scroll the
// field again rather than move the caret. A focused button keeps the focus, so Space
// still presses it after the cells were edited.
void TFieldView::TakeFocusFromText()
{
    BWindow* window = Window();
    if (window != nullptr && dynamic_cast<BTextControl*>(window->CurrentFocus()) != nullptr)
        MakeFocus(true);
}

// Where the loop starts: the press MouseDown is handling, else the mouse now.
void TFieldView::FirstMouse(BPoint* point, uint32* buttons)
{
    if (fPressKnown) {
        *point = fPressWhere;
        *buttons = fPressButtons;
        fPressKnown = false;
    } else {
        GetMouse(point, buttons, true);
    }
}

void TFieldView::ToggleCell(int32 x, int32 y, int32* lastX, int32* lastY, bool* toggled)
{
    if ((x == *lastX && y == *lastY) || !HasCell(x, y))
        return;
    // The field before the drag's first toggle; the whole drag is one step.
    if (*lastX < 0) {
        RecordField();
        fRunEnd = TCtrlView::RunEnd::kNone;
    }
    uint8& cell = CurrentMap()[x][y];
    bool wasLive = cell != 0;
    cell ^= 1;
    // A toggle keeps the population exact, so a drag never counts the whole field.
    if (fPopulationKnown)
        fPopulation += (cell != 0) - wasLive;
    *lastX = x;
    *lastY = y;
    *toggled = true;
}

// The cells on the straight line after (fromX, fromY) up to (toX, toY), one per step
// along the longer axis, so a fast drag leaves no gap.
void TFieldView::ToggleLine(
    int32 fromX, int32 fromY, int32 toX, int32 toY, int32* lastX, int32* lastY, bool* toggled)
{
    int64 dx = static_cast<int64>(toX) - fromX;
    int64 dy = static_cast<int64>(toY) - fromY;
    int64 steps = std::max(std::llabs(dx), std::llabs(dy));
    if (steps > kLongestLine)
        steps = 1;
    for (int64 i = 1; i <= steps; i++) {
        // Rounded to the nearest cell, halves away from the start.
        int32 x = static_cast<int32>(fromX + (2 * dx * i + (dx < 0 ? -steps : steps)) / (2 * steps));
        int32 y = static_cast<int32>(fromY + (2 * dy * i + (dy < 0 ? -steps : steps)) / (2 * steps));
        if (i == steps) {
            x = toX;
            y = toY;
        }
        ToggleCell(x, y, lastX, lastY, toggled);
    }
}

void TFieldView::ManageLife()
{
    int32 blockWidth = XBlockSize();
    int32 blockHeight = YBlockSize();
    int32 lastX = -1;
    int32 lastY = -1;
    bool havePrevious = false;
    int32 previousX = 0;
    int32 previousY = 0;
    BPoint point;
    uint32 buttons;
    FirstMouse(&point, &buttons);
    while ((buttons & B_PRIMARY_MOUSE_BUTTON) != 0) {
        int32 x = CellOf(point.x, blockWidth);
        int32 y = CellOf(point.y, blockHeight);
        bool toggled = false;
        if (havePrevious)
            ToggleLine(previousX, previousY, x, y, &lastX, &lastY, &toggled);
        else
            ToggleCell(x, y, &lastX, &lastY, &toggled);
        if (toggled)
            DrawMap();
        havePrevious = true;
        previousX = x;
        previousY = y;
        snooze(kMousePoll);
        GetMouse(&point, &buttons, true);
    }
}

// ---------------------------------------------------------------------------
// Selection and clipboard

BRect TFieldView::CellsFrame(int32 left, int32 top, int32 right, int32 bottom) const
{
    float blockWidth = static_cast<float>(XBlockSize());
    float blockHeight = static_cast<float>(YBlockSize());
    return BRect(left * blockWidth, top * blockHeight, (right + 1.0f) * blockWidth,
        (bottom + 1.0f) * blockHeight);
}

bool TFieldView::SelectionInField(int32* left, int32* top, int32* right, int32* bottom) const
{
    if (gxAppPrivacy == nullptr || MapArray == nullptr)
        return false;
    BRect selection = gxAppPrivacy->SelRect;
    auto whole = [](float value) {
        double floored = std::floor(static_cast<double>(value));
        return static_cast<int64>(floored == floored ? std::clamp(floored, -kFarPixel, kFarPixel) : 0);
    };
    int64 first = std::max<int64>(whole(selection.left), 0);
    int64 last = std::min<int64>(whole(selection.right), fColumns - 1);
    int64 high = std::max<int64>(whole(selection.top), 0);
    int64 low = std::min<int64>(whole(selection.bottom), fRows - 1);
    if (first > last || high > low)
        return false;
    *left = static_cast<int32>(first);
    *right = static_cast<int32>(last);
    *top = static_cast<int32>(high);
    *bottom = static_cast<int32>(low);
    return true;
}

void TFieldView::SelectField()
{
    DrawMap();
    SetDrawingMode(B_OP_INVERT);
    int32 blockWidth = XBlockSize();
    int32 blockHeight = YBlockSize();
    BPoint point;
    uint32 buttons;
    FirstMouse(&point, &buttons);
    int32 left = CellOf(point.x, blockWidth);
    int32 top = CellOf(point.y, blockHeight);
    BPoint anchor(static_cast<float>(left) * blockWidth, static_cast<float>(top) * blockHeight);

    // The outline on screen, inverted back away before the next one is drawn. Its
    // corners are put in order so that it shows whichever way the pointer went.
    bool shown = false;
    BRect outline;
    while ((buttons & B_SECONDARY_MOUSE_BUTTON) != 0) {
        if (shown)
            StrokeRect(outline, B_SOLID_HIGH);
        outline = BRect(std::min(anchor.x, point.x), std::min(anchor.y, point.y),
            std::max(anchor.x, point.x), std::max(anchor.y, point.y));
        StrokeRect(outline, B_SOLID_HIGH);
        shown = true;
        snooze(kMousePoll);
        GetMouse(&point, &buttons, true);
    }
    if (shown)
        StrokeRect(outline, B_SOLID_HIGH);

    int32 right = CellOf(point.x, blockWidth);
    int32 bottom = CellOf(point.y, blockHeight);
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, fColumns - 1);
    bottom = std::min(bottom, fRows - 1);
    if (gxAppPrivacy != nullptr)
        gxAppPrivacy->SelRect = BRect(left, top, right, bottom);
    StrokeRect(CellsFrame(left, top, right, bottom), B_SOLID_HIGH);
}

void TFieldView::MenuSelAllClicked()
{
    SetDrawingMode(B_OP_INVERT);
    if (gxAppPrivacy != nullptr)
        gxAppPrivacy->SelRect = BRect(0, 0, fColumns - 1, fRows - 1);
    StrokeRect(BRect(0, 0, static_cast<float>(fColumns) * XBlockSize(),
                   static_cast<float>(fRows) * YBlockSize()),
        B_SOLID_HIGH);
}

void TFieldView::ShineField()
{
    int32 left, top, right, bottom;
    if (!SelectionInField(&left, &top, &right, &bottom))
        return;
    SetDrawingMode(B_OP_INVERT);
    BRect cells = CellsFrame(left, top, right, bottom);
    for (int i = 0; i < 4; i++) {
        FillRect(cells, B_SOLID_HIGH);
        if (Window() != nullptr)
            Window()->UpdateIfNeeded();
        snooze(kFlashStep);
    }
}

namespace {

// Nothing else would show that a Copy or Cut did not reach the clipboard, so the user
// is told why; the store's folder is named where the user can do something about it.
void ReportClipFailure(status_t status)
{
    int32 entry = status == B_NOT_ALLOWED ? XM::ErrClipNotPrivate
        : status == B_TIMED_OUT           ? XM::ErrClipBusy
        : status == B_DEVICE_FULL         ? XM::ErrClipFull
                                          : XM::ErrClipUnusable;
    BString message(Extra(entry));
    std::string folder = be_clipboard->StoreFolder();
    if (entry != XM::ErrClipBusy && !folder.empty()) {
        message += "\n";
        message += folder.c_str();
    }
    AlertErr(message);
}

// Puts the clip text on the clipboard as its only field; B_OK once it is committed.
status_t PutOnClipboard(const char* text)
{
    if (!be_clipboard->Lock())
        return be_clipboard->LockError();
    be_clipboard->Clear();
    BMessage* data = be_clipboard->Data();
    status_t status = data != nullptr ? data->AddString(kClipField, text) : B_NO_INIT;
    if (status == B_OK)
        status = be_clipboard->Commit();
    be_clipboard->Unlock();
    return status;
}

} // namespace

void TFieldView::FieldDataToClip(bool cut)
{
    ShineField();
    int32 left, top, right, bottom;
    if (!SelectionInField(&left, &top, &right, &bottom))
        return;
    uint8** map = CurrentMap();
    std::unique_ptr<char[]> text = TCellText::Copy(map, left, top, right, bottom);
    if (text == nullptr)
        return;
    status_t status = be_clipboard != nullptr ? PutOnClipboard(text.get()) : B_NO_INIT;
    bool taken = status == B_OK;
    // Other programs take the same cells as RLE text from the desktop's clipboard.
    if (taken) {
        std::string rle = TRleWriter::Write(
            map, fColumns, fRows, left, top, right - left + 1, bottom - top + 1);
        DesktopClipboard::SetText(rle);
    }
    // The cells go only once the clipboard holds them.
    if (cut && taken) {
        RememberField();
        for (int32 x = left; x <= right; x++)
            std::memset(map[x] + top, 0, static_cast<size_t>(bottom - top) + 1);
    }
    DrawMap();
    if (!taken && be_clipboard != nullptr)
        ReportClipFailure(status);
}

void TFieldView::FieldDataFromClip()
{
    ShineField();
    if (be_clipboard == nullptr || !be_clipboard->Lock())
        return;
    BMessage* data = be_clipboard->Data();
    const char* text = nullptr;
    if (data == nullptr || data->FindString(kClipField, &text) != B_OK || text == nullptr) {
        be_clipboard->Unlock();
        return;
    }
    ShineField();
    int32 left, top;
    if (PasteOrigin(&left, &top)) {
        RememberField();
        TCellText::Paste(text, CurrentMap(), fColumns, fRows, left, top);
    }
    be_clipboard->Unlock();
    DrawMap();
}

// Where a paste puts its top-left cell: the selection's, and for a selection that
// starts beyond the field its last column or row. False when there is no field.
bool TFieldView::PasteOrigin(int32* left, int32* top) const
{
    if (MapArray == nullptr || fColumns < 1 || fRows < 1)
        return false;
    int32 right, bottom;
    if (!SelectionInField(left, top, &right, &bottom)) {
        BRect selection = gxAppPrivacy != nullptr ? gxAppPrivacy->SelRect : BRect(0, 0, 0, 0);
        *left = std::clamp(CellOf(selection.left, 1), 0, fColumns - 1);
        *top = std::clamp(CellOf(selection.top, 1), 0, fRows - 1);
    }
    return true;
}

// RLE, plaintext or Life 1.06 text from the desktop's clipboard, pasted as Paste does:
// the whole block of the pattern, dead cells included, wrapping at the edges.
void TFieldView::MenuPastePatternTextClicked()
{
    int32 left, top;
    if (!PasteOrigin(&left, &top))
        return;
    std::string text = DesktopClipboard::Text();
    TPatternText pattern;
    TPatternText::Result result = pattern.Read(text.data(), text.size(), fColumns, fRows, true);
    int32 refusal = result == TPatternText::kTooLarge ? XM::ErrTooLarge
        : result == TPatternText::kBadNumber          ? XM::ErrBadNumber
        : result == TPatternText::kBadPosition        ? XM::ErrBadPosition
                                                      : XM::ErrNoPatternText;
    if (result != TPatternText::kOk) {
        BString message(Extra(refusal));
        AlertErr(message);
        return;
    }
    RememberField();
    pattern.Place(CurrentMap(), fColumns, fRows, left, top, true);
    DrawMap();
    if (!pattern.ConwayRule()) {
        BString message(Extra(XM::WarnOtherRule));
        AlertErr(message);
    }
}

void TFieldView::MenuCutClicked()
{
    FieldDataToClip(true);
}

void TFieldView::MenuCopyClicked()
{
    FieldDataToClip(false);
}

void TFieldView::MenuPasteClicked()
{
    FieldDataFromClip();
}
