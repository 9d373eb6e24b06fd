#include "FieldView.h"

#include "CellText.h"
#include "Common.h"
#include "DensityWindow.h"
#include "ExtraMsg.h"
#include "FieldGeometry.h"
#include "FieldViewShared.h"
#include "PatternText.h"
#include "RleWriter.h"
#include "SelectionTransform.h"
#include "SettingLimits.h"

#include <Alert.h>
#include <AppDefs.h>
#include <Clipboard.h>
#include <DesktopClipboard.h>
#include <Message.h>
#include <OS.h>
#include <Screen.h>
#include <TextControl.h>
#include <Window.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

using namespace FieldViewShared;

namespace {

const char kClipField[] = "QuelvoFieldData";
// A pointer that jumps further than this many cells between two polls toggles only
// where it lands; no real drag comes near it.
constexpr int64 kLongestLine = 1 << 16;
constexpr bigtime_t kMousePoll = 20000;
constexpr bigtime_t kFlashStep = 25000;

} // namespace

// ---------------------------------------------------------------------------
// Mouse editing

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
        fStats.ClearEnd();
    }
    uint8& cell = CurrentMap()[x][y];
    bool wasLive = cell != 0;
    cell ^= 1;
    fEngine.ForgetChanges();
    // A toggle keeps the population exact, so a drag never counts the whole field.
    fStats.Toggled(wasLive, cell != 0);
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
        int32 x
            = static_cast<int32>(fromX + (2 * dx * i + (dx < 0 ? -steps : steps)) / (2 * steps));
        int32 y
            = static_cast<int32>(fromY + (2 * dy * i + (dy < 0 ? -steps : steps)) / (2 * steps));
        if (i == steps) {
            x = toX;
            y = toY;
        }
        ToggleCell(x, y, lastX, lastY, toggled);
    }
}

void TFieldView::ManageLife()
{
    // Zoomed out a pixel shows many cells, whichever of them are live, so a click could
    // not show what it changed: the mouse edits nothing until the zoom is 1:1 or more.
    if (ZoomedOut())
        return;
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
        int32 x = TFieldGeometry::CellOf(point.x, blockWidth);
        int32 y = TFieldGeometry::CellOf(point.y, blockHeight);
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

bool TFieldView::SelectionInField(int32* left, int32* top, int32* right, int32* bottom) const
{
    return gxAppPrivacy != nullptr && MapArray != nullptr
        && Geometry().SelectionInField(gxAppPrivacy->SelRect, left, top, right, bottom);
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
    int32 left = TFieldGeometry::CellOf(point.x, blockWidth);
    int32 top = TFieldGeometry::CellOf(point.y, blockHeight);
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

    int32 right = TFieldGeometry::CellOf(point.x, blockWidth);
    int32 bottom = TFieldGeometry::CellOf(point.y, blockHeight);
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    // Zoomed out the pixels stand for squares of cells, and the selection takes them all.
    Geometry().CellsOfUnits(&left, &top, &right, &bottom);
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, fColumns - 1);
    bottom = std::min(bottom, fRows - 1);
    if (gxAppPrivacy != nullptr)
        gxAppPrivacy->SelRect = BRect(left, top, right, bottom);
    StrokeRect(Geometry().CellsFrame(left, top, right, bottom), B_SOLID_HIGH);
}

void TFieldView::MenuSelAllClicked()
{
    SetDrawingMode(B_OP_INVERT);
    if (gxAppPrivacy != nullptr)
        gxAppPrivacy->SelRect = BRect(0, 0, fColumns - 1, fRows - 1);
    StrokeRect(Geometry().CellsFrame(0, 0, fColumns - 1, fRows - 1), B_SOLID_HIGH);
}

void TFieldView::ShineField()
{
    int32 left, top, right, bottom;
    if (!SelectionInField(&left, &top, &right, &bottom))
        return;
    SetDrawingMode(B_OP_INVERT);
    BRect cells = Geometry().CellsFrame(left, top, right, bottom);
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
            map, fColumns, fRows, left, top, right - left + 1, bottom - top + 1, Rule());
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
    BRect selection = gxAppPrivacy != nullptr ? gxAppPrivacy->SelRect : BRect(0, 0, 0, 0);
    return MapArray != nullptr && Geometry().PasteOrigin(selection, left, top);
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
    // Read against the largest field, so that a larger pattern can be offered more room.
    TPatternText::Result result = pattern.Read(
        text.data(), text.size(), TSettingLimits::kMaxBlocks, TSettingLimits::kMaxBlocks, true);
    int32 refusal = result == TPatternText::kTooLarge ? XM::ErrTooLarge
        : result == TPatternText::kBadNumber          ? XM::ErrBadNumber
        : result == TPatternText::kBadPosition        ? XM::ErrBadPosition
        : result == TPatternText::kBadTree            ? XM::ErrBadMacrocell
        : result == TPatternText::kMultiState         ? XM::ErrMultiState
                                                      : XM::ErrNoPatternText;
    if (result != TPatternText::kOk) {
        BString message(Extra(refusal));
        AlertErr(message);
        return;
    }
    // An enlarged field is already the step back; the paste goes where it would have.
    bool enlarged = pattern.Width() > fColumns || pattern.Height() > fRows;
    if (!MakeRoomFor(pattern))
        return;
    if (!enlarged)
        RememberField();
    pattern.Place(CurrentMap(), fColumns, fRows, left, top, true);
    // The pasted cells bring their rule, as a file does.
    if (pattern.Rule().has_value())
        SetRule(*pattern.Rule());
    DrawMap();
    if (!pattern.Rule().has_value() && !pattern.ConwayRule()) {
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

// ---------------------------------------------------------------------------
// Edits of the selection

// The selection's top-left cell and its own size, so that a turned block running across
// the field's edges keeps its size; never larger than the field. A selection left
// beyond a field that became smaller selects nothing.
bool TFieldView::SelectionBlock(TSelectionTransform::Block* block) const
{
    if (gxAppPrivacy == nullptr || MapArray == nullptr || fColumns < 1 || fRows < 1)
        return false;
    auto whole = [](float value) {
        double floored = std::floor(static_cast<double>(value));
        return static_cast<int64>(floored == floored
                ? std::clamp(floored, -TFieldGeometry::kFarPixel, TFieldGeometry::kFarPixel)
                : 0);
    };
    const BRect& selection = gxAppPrivacy->SelRect;
    int64 width = whole(selection.right) - whole(selection.left) + 1;
    int64 height = whole(selection.bottom) - whole(selection.top) + 1;
    int64 left = whole(selection.left);
    int64 top = whole(selection.top);
    if (width < 1 || height < 1 || left < 0 || left >= fColumns || top < 0 || top >= fRows)
        return false;
    *block = { static_cast<int32>(left), static_cast<int32>(top),
        static_cast<int32>(std::min<int64>(width, fColumns)),
        static_cast<int32>(std::min<int64>(height, fRows)) };
    return static_cast<int64>(block->width) * block->height > 1;
}

bool TFieldView::CanEditSelection() const
{
    TSelectionTransform::Block block;
    return (gxAppPrivacy == nullptr || !gxAppPrivacy->GeneShifting) && SelectionBlock(&block);
}

template <class Edit> void TFieldView::EditSelection(Edit edit)
{
    TSelectionTransform::Block block;
    if (!CanEditSelection() || !SelectionBlock(&block))
        return;
    TSelectionTransform transform(CurrentMap(), fColumns, fRows);
    if (!transform.Fits(block))
        return;
    RememberField();
    edit(transform, block);
    DrawMap();
}

void TFieldView::MenuClearClicked()
{
    EditSelection([](TSelectionTransform& transform, const TSelectionTransform::Block& block) {
        transform.Clear(block);
    });
}

void TFieldView::MenuClearOutsideClicked()
{
    EditSelection([](TSelectionTransform& transform, const TSelectionTransform::Block& block) {
        transform.ClearOutside(block);
    });
}

void TFieldView::MenuFlipClicked(bool horizontally)
{
    EditSelection(
        [horizontally](TSelectionTransform& transform, const TSelectionTransform::Block& block) {
            if (horizontally)
                transform.FlipHorizontally(block);
            else
                transform.FlipVertically(block);
        });
}

// A turn that would not fit is refused before anything is recorded.
void TFieldView::MenuRotateClicked(bool clockwise)
{
    TSelectionTransform::Block block;
    if (!CanEditSelection() || !SelectionBlock(&block))
        return;
    TSelectionTransform probe(CurrentMap(), fColumns, fRows);
    if (!probe.Fits({ block.left, block.top, block.height, block.width })) {
        BString message(Extra(XM::ErrRotateTooLarge));
        AlertErr(message);
        return;
    }
    EditSelection(
        [clockwise](TSelectionTransform& transform, const TSelectionTransform::Block& block) {
            TSelectionTransform::Block turned;
            if (transform.Rotate(block, clockwise, &turned) && gxAppPrivacy != nullptr) {
                gxAppPrivacy->SelRect = BRect(turned.left, turned.top,
                    turned.left + turned.width - 1, turned.top + turned.height - 1);
            }
        });
    OutlineSelection();
}

// The selection changed its shape, so its outline is shown as a mouse selection's is:
// inverted, until the map is drawn again; a block across the edges in up to four parts.
void TFieldView::OutlineSelection()
{
    TSelectionTransform::Block block;
    if (!SelectionBlock(&block))
        return;
    SetDrawingMode(B_OP_INVERT);
    TFieldGeometry geometry = Geometry();
    auto parts = [](int32 first, int32 length, int32 size, int32 spans[2][2]) {
        int32 end = std::min(first + length, size);
        spans[0][0] = first;
        spans[0][1] = end - 1;
        spans[1][0] = 0;
        spans[1][1] = first + length - size - 1;
        return first + length > size ? 2 : 1;
    };
    int32 columns[2][2], rows[2][2];
    int32 columnParts = parts(block.left, block.width, fColumns, columns);
    int32 rowParts = parts(block.top, block.height, fRows, rows);
    for (int32 c = 0; c < columnParts; c++) {
        for (int32 r = 0; r < rowParts; r++) {
            StrokeRect(geometry.CellsFrame(columns[c][0], rows[r][0], columns[c][1], rows[r][1]),
                B_SOLID_HIGH);
        }
    }
}

void TFieldView::MenuRandomFillClicked()
{
    if (!CanEditSelection())
        return;
    BRect owner = Window() != nullptr ? Window()->Frame() : BScreen(B_MAIN_SCREEN_ID).Frame();
    auto* dialog = new TDensityWindow(owner, fFillDensity);
    int32 density = dialog->Go();
    if (density < 1)
        return;
    fFillDensity = density;
    RandomFill(density);
}

void TFieldView::RandomFill(int32 percent)
{
    EditSelection(
        [this, percent](TSelectionTransform& transform, const TSelectionTransform::Block& block) {
            transform.RandomFill(block, percent, fRandom);
        });
}

bool TFieldView::EditingKey(char key)
{
    bool running = gxAppPrivacy != nullptr && gxAppPrivacy->GeneShifting;
    switch (key) {
    case B_DELETE:
    case B_BACKSPACE:
        MenuClearClicked();
        return true;
    case B_SPACE:
        // As the Step button, which a run disables.
        if (!running)
            MenuStepClicked();
        return true;
    case B_ENTER:
        MenuGoStopClicked();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Where the user is

void TFieldView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
    BView::MouseMoved(where, transit, dragMessage);
    if (CtrlView == nullptr)
        return;
    int32 x = TFieldGeometry::CellOf(where.x, XBlockSize());
    int32 y = TFieldGeometry::CellOf(where.y, YBlockSize());
    // Truncation toward zero would count a pixel left of or above the field as its
    // first cell.
    bool over = transit != B_EXITED_VIEW && transit != B_OUTSIDE_VIEW && where.x >= 0
        && where.y >= 0 && HasCell(x, y);
    CtrlView->ShowPointerCell(
        over ? "(" + std::to_string(x) + ", " + std::to_string(y) + ")" : std::string());
}

std::string TFieldView::PatternInfoText() const
{
    std::string text;
    if (fFileName.empty()) {
        text = Extra(XM::InfoNoFile);
    } else {
        text = std::string(Extra(XM::InfoFile)) + " " + fFileName;
    }
    if (!fPatternInfo.Name().empty())
        text += std::string("\n") + Extra(XM::InfoName) + " " + fPatternInfo.Name();
    for (const std::string& line : fPatternInfo.Comments())
        text += "\n" + line;
    if (fPatternInfo.Truncated())
        text += std::string("\n") + Extra(XM::InfoMore);
    if (!fFileName.empty() && fPatternInfo.Empty())
        text += std::string("\n") + Extra(XM::InfoNone);
    return text;
}

void TFieldView::MenuPatternInfoClicked()
{
    BString text(Caption());
    text += PatternInfoText().c_str();
    auto* alert = new BAlert("Title", text.String(), Msg(LL::Ok), nullptr, nullptr,
        B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_INFO_ALERT);
    alert->Go();
}
// ---------------------------------------------------------------------------
// Undo

TFieldSnapshot TFieldView::Snapshot() const
{
    if (MapArray == nullptr)
        return TFieldSnapshot();
    TFieldSnapshot snapshot(CurrentMap(), fColumns, fRows);
    snapshot.SetGeneration(fStats.Generation());
    return snapshot;
}

void TFieldView::RecordField()
{
    TFieldSnapshot before = Snapshot();
    if (!before.Empty())
        fHistory.Record(std::move(before));
}

// Every change of the cells other than a generation is remembered first, so the engine
// hears of it here.
void TFieldView::RememberField()
{
    fEngine.ForgetChanges();
    RecordField();
    fStats.Changed();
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
    fEngine.ForgetChanges();
    fStats.SetGeneration(snapshot.Generation());
    fStats.Changed();
    RedrawMap();
}
