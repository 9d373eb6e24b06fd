#include "FieldView.h"

#include "CellText.h"
#include "Common.h"
#include "ExtraMsg.h"
#include "FieldGeometry.h"
#include "FieldViewShared.h"
#include "PatternText.h"
#include "RleWriter.h"

#include <AppDefs.h>
#include <Clipboard.h>
#include <DesktopClipboard.h>
#include <Message.h>
#include <OS.h>
#include <TextControl.h>
#include <Window.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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
