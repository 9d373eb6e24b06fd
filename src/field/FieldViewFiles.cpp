#include "FieldView.h"

#include "Common.h"
#include "ExtraMsg.h"
#include "FieldGeometry.h"
#include "FieldImage.h"
#include "FieldViewShared.h"
#include "LifeReader.h"
#include "MessageCodes.h"
#include "NativeFormat.h"
#include "PatternFileReader.h"
#include "PatternText.h"
#include "ReadProgress.h"
#include "RecentFiles.h"
#include "RleWriter.h"
#include "SafeSaveFile.h"
#include "SettingLimits.h"
#include "TOVFile.h"
#include "TOVString.h"

#include <Alert.h>
#include <AppDefs.h>
#include <Button.h>
#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <FilePanel.h>
#include <Message.h>
#include <Messenger.h>
#include <Path.h>
#include <PngWriter.h>
#include <Window.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

using namespace FieldViewShared;

namespace {

// A Life or pattern text file larger than this is refused without being read: even a
// field of ten thousand by ten thousand cells written one character a cell stays below
// it. A native file needs no such bound: its header says how much of it is read.
constexpr off_t kMaxPatternFile = off_t(128) << 20;

// The name a progress window gives the file.
BString LeafName(const BEntry* entry)
{
    BPath path;
    entry->GetPath(&path);
    return BString(path.Leaf() != nullptr ? path.Leaf() : "");
}

// What is said of a compressed file whose text ended early.
int32 DamageText(TPatternFileReader::Damage damage)
{
    switch (damage) {
    case TPatternFileReader::kInflatedTooLarge:
        return XM::ErrFileTooLarge;
    case TPatternFileReader::kCompressedTruncated:
        return XM::ErrGzipTruncated;
    case TPatternFileReader::kCompressedCorrupt:
    case TPatternFileReader::kWhole:
        break;
    }
    return XM::ErrGzipCorrupt;
}

// What is said of a Macrocell tree that cannot be imported; -1 for any other refusal.
int32 TreeRefusalText(TPatternText::Result result)
{
    if (result == TPatternText::kBadTree)
        return XM::ErrBadMacrocell;
    if (result == TPatternText::kMultiState)
        return XM::ErrMultiState;
    return -1;
}

std::string SizeText(int32 width, int32 height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A pattern is read against the largest field, so that one larger than this field can
// be offered a larger field rather than refused.
constexpr int32 kLargestField = TSettingLimits::kMaxBlocks;

} // namespace

// ---------------------------------------------------------------------------
// A field that grows to the pattern

bool TFieldView::OfferToEnlarge(int32 width, int32 height)
{
    if (MapArray == nullptr || gxCustomSet == nullptr || width < 1 || height < 1
        || width > kLargestField || height > kLargestField)
        return false;
    int32 columns = std::max(width, fColumns);
    int32 rows = std::max(height, fRows);
    std::string question = Extra(XM::AskEnlarge);
    ReplaceAll(question, "{pattern}", SizeText(width, height));
    ReplaceAll(question, "{field}", SizeText(fColumns, fRows));
    ReplaceAll(question, "{new}", SizeText(columns, rows));
    BString text(Caption());
    text += question.c_str();
    // Enlarge is the last button, the default one that Return presses; Escape cancels.
    auto* alert = new BAlert("Title", text.String(), Msg(LL::Cancel), Extra(XM::EnlargeButton),
        nullptr, B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_INFO_ALERT);
    if (alert->Go() != 1)
        return false;
    RememberField();
    ResizeField(columns, rows);
    return fColumns == columns && fRows == rows;
}

// In the settings' order: the maps are freed while the settings still give their size,
// and made again once the new size is in them.
void TFieldView::ResizeField(int32 columns, int32 rows)
{
    if (MapArray == nullptr || gxCustomSet == nullptr || columns < 1 || rows < 1)
        return;
    int32 oldColumns = fColumns;
    int32 oldRows = fRows;
    int32 keptColumns = std::min(columns, oldColumns);
    int32 keptRows = std::min(rows, oldRows);
    std::vector<uint8> kept(static_cast<size_t>(keptColumns) * static_cast<size_t>(keptRows));
    uint8** map = CurrentMap();
    for (int32 x = 0; x < keptColumns; x++)
        std::memcpy(
            &kept[static_cast<size_t>(x) * keptRows], map[x], static_cast<size_t>(keptRows));
    DestroyMapArray();
    gxCustomSet->XBlocks = columns;
    gxCustomSet->YBlocks = rows;
    CreateMapArray();
    map = CurrentMap();
    if (map == nullptr || fColumns != columns || fRows != rows)
        return;
    for (int32 x = 0; x < keptColumns; x++)
        std::memcpy(
            map[x], &kept[static_cast<size_t>(x) * keptRows], static_cast<size_t>(keptRows));
    fStats.Changed();
    RedrawMap();
}

bool TFieldView::MakeRoomFor(const TPatternText& pattern)
{
    if (pattern.Width() <= fColumns && pattern.Height() <= fRows)
        return true;
    return OfferToEnlarge(pattern.Width(), pattern.Height());
}

void TFieldView::NoteFile(const BEntry* entry)
{
    fFileName = LeafName(entry).String();
    if (CtrlView != nullptr)
        CtrlView->ShowFileName(fFileName);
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
    file.SetInflatedLimit(kMaxPatternFile);
    char line[26];
    int32 length = file.ReadLine(line, sizeof line);
    if (file.Stopped())
        return;
    const bool native = TNativeFormat::IsHeader(line, length);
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
        else if (file.GetDamage() != TPatternFileReader::kWhole)
            ReportFileText(Extra(DamageText(file.GetDamage())), entry);
        else if (!file.Stopped())
            ReportFileError(LL::ErrOpen, entry);
        return;
    }

    // Kept as one step back once the file has been read, and put back if the read is
    // cancelled.
    TFieldSnapshot before = Snapshot();
    TPatternInfo infoBefore = fPatternInfo;
    bool loaded = true;
    bool otherRule = false;
    std::optional<LifeRule> rule;
    if (native)
        loaded = LoadQVMD1(file);
    else
        LoadLife(file, &otherRule, &rule);
    progress.Close();
    if (file.Stopped()) {
        if (loaded)
            RestoreField(before);
        fPatternInfo = infoBefore;
        return;
    }
    // Half a compressed field is no field: it is put back, as a cancelled one is.
    if (file.GetDamage() != TPatternFileReader::kWhole) {
        if (loaded)
            RestoreField(before);
        ReportFileText(Extra(DamageText(file.GetDamage())), entry);
        return;
    }
    if (!loaded) {
        ReportFileError(LL::ErrNotPattern, entry);
        return;
    }
    if (!before.Empty())
        fHistory.Record(std::move(before));
    NoteRecent(entry);
    NoteFile(entry);
    // Save writes plain text, which must not go over a compressed file under its name.
    if (gxAppPrivacy != nullptr && file.Compressed()) {
        gxAppPrivacy->Untitled = true;
        gxAppPrivacy->DataEntry.Unset();
    } else if (gxAppPrivacy != nullptr) {
        gxAppPrivacy->Untitled = false;
        gxAppPrivacy->DataEntry = *entry;
    }
    if (rule.has_value())
        SetRule(*rule);
    RedrawMap();
    if (otherRule)
        ReportFileText(Extra(XM::WarnOtherRule), entry);
}

// Reads the text as RLE, Macrocell or plaintext and places it around the field's centre
// on a dead field, as a Life file is. Anything it cannot take leaves the field as it was;
// a pattern larger than the field is offered a larger one.
void TFieldView::ImportPatternText(const std::vector<char>& text, BEntry* entry)
{
    TPatternText pattern;
    TPatternText::Result result
        = pattern.Read(text.data(), text.size(), kLargestField, kLargestField, false);
    if (result == TPatternText::kTooLarge) {
        ReportFileText(Extra(XM::ErrTooLarge), entry);
        return;
    }
    if (result == TPatternText::kBadNumber) {
        ReportFileText(Extra(XM::ErrBadNumber), entry);
        return;
    }
    if (int32 refusal = TreeRefusalText(result); refusal >= 0) {
        ReportFileText(Extra(refusal), entry);
        return;
    }
    if (result != TPatternText::kOk) {
        ReportFileError(LL::ErrNotPattern, entry);
        return;
    }
    // An enlarged field is already the step back.
    bool enlarged = pattern.Width() > fColumns || pattern.Height() > fRows;
    if (!MakeRoomFor(pattern))
        return;

    if (!enlarged)
        RememberField();
    DestroyMapArray();
    CreateMapArray();
    int32 left = TLifeReader::Centred(-(pattern.Width() / 2), fColumns);
    int32 top = TLifeReader::Centred(-(pattern.Height() / 2), fRows);
    if (fColumns > 0 && fRows > 0)
        pattern.Place(CurrentMap(), fColumns, fRows, left, top, false);
    // The file is not in our format, so Save must ask for a name rather than offer
    // to write over it.
    if (gxAppPrivacy != nullptr) {
        gxAppPrivacy->Untitled = true;
        gxAppPrivacy->DataEntry.Unset();
    }
    fPatternInfo = pattern.Info();
    // A rule the program runs is taken with the cells; a file that names none leaves
    // the rule as it was.
    if (pattern.Rule().has_value())
        SetRule(*pattern.Rule());
    // The pattern lies round the field's middle, which may be far from what the view
    // shows of a large field.
    if (!CentreRect(left, top, pattern.Width(), pattern.Height()))
        RedrawMap();
    NoteRecent(entry);
    NoteFile(entry);
    if (!pattern.Rule().has_value() && !pattern.ConwayRule())
        ReportFileText(Extra(XM::WarnOtherRule), entry);
}

bool TFieldView::LoadQVMD1(TPatternFileReader& file)
{
    int32 columns = 0;
    int32 rows = 0;
    if (!TNativeFormat::ReadSize(file, &columns, &rows) || gxCustomSet == nullptr)
        return false;
    DestroyMapArray();
    gxCustomSet->XBlocks = columns;
    gxCustomSet->YBlocks = rows;
    CreateMapArray();
    TNativeFormat::ReadCells(file, CurrentMap(), fColumns, fRows);
    fPatternInfo.Clear();
    return true;
}

void TFieldView::LoadLife(TPatternFileReader& file, bool* otherRule, std::optional<LifeRule>* rule)
{
    DestroyMapArray();
    CreateMapArray();
    fPatternInfo.Clear();
    if (fColumns >= 1 && fRows >= 1)
        TLifeReader::Read(file, CurrentMap(), fColumns, fRows, otherRule, rule, &fPatternInfo);
}

void TFieldView::LoadLifeCvtCdn(int32& x, int32& y)
{
    // Worked in 64 bits so that a position near the limits of 32 bits cannot
    // overflow on its way into the field.
    x = fColumns > 0 ? TLifeReader::Centred(x, fColumns) : 0;
    y = fRows > 0 ? TLifeReader::Centred(y, fRows) : 0;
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
    NoteFile(entry);
}

// Writes the header and every row; false as soon as a write falls short.
bool TFieldView::WriteRows(TTOVFile& file)
{
    return TNativeFormat::Write(file, CurrentMap(), fColumns, fRows);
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
    if (message->FindRef("directory", &folder) != B_OK || message->FindString("name", &name) != B_OK
        || name == nullptr)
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
    return AskQuestion(LL::AskOverwrite, replaced.Path() != nullptr ? replaced.Path() : "");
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
    bool png = message->what == MessageCode::kExportPngTo;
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
    bool selected = gxAppPrivacy != nullptr && MapArray != nullptr;
    Geometry().ExportRegion(selected ? &gxAppPrivacy->SelRect : nullptr, left, top, width, height);
}

void TFieldView::ExportRle(BEntry* entry)
{
    if (MapArray == nullptr || fColumns < 1 || fRows < 1)
        return;
    int32 left, top, width, height;
    ExportRegion(&left, &top, &width, &height);
    std::string text
        = TRleWriter::Write(CurrentMap(), fColumns, fRows, left, top, width, height, Rule());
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
    if (TFieldImage::Render(CurrentMap(), fColumns, fRows, left, top, width, height, XBlockSize(),
            YBlockSize(), gxCustomSet->LifeColor, gxCustomSet->EmptyColor, image)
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
// ---------------------------------------------------------------------------
// Opening and saving from the menus and panels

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
// Recent files, file messages and panels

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
    const Export exports[] = { { &fExportRlePanel, MessageCode::kExportRleTo, XM::ExportRleTitle },
        { &fExportPngPanel, MessageCode::kExportPngTo, XM::ExportPngTitle } };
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

void TFieldView::LabelPanel(
    BFilePanel* panel, const char* action, const char* cancel, const char* title)
{
    panel->SetButtonLabel(B_DEFAULT_BUTTON, action);
    panel->SetButtonLabel(B_CANCEL_BUTTON, cancel);
    if (BWindow* window = panel->Window(); window != nullptr && window->Lock()) {
        window->SetTitle(title);
        if (auto* home = dynamic_cast<BButton*>(window->FindView("HomeButton")))
            home->SetLabel(Extra(XM::PanelHome));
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
