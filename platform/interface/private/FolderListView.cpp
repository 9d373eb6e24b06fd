/*
 * Shows folder entries as a scrolling list in which the rows share one height, so finding,
 * painting and scrolling to a row are plain arithmetic. Mouse presses, cursor keys and typed names
 * change the selection through Select, which repaints the rows concerned, scrolls and posts a
 * message to the window. SetEntries instead resets the selection silently. The scroll bar is
 * refreshed when the rows, the size, the window or the scroll view change.
 */
#include "FolderListView.h"

#include "ControlLook.h"
#include "ScrollBar.h"
#include "Window.h"

#include <AppDefs.h>
#include <Message.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr float kIconSize = 16;
constexpr float kIndent = 4;

constexpr rgb_color kFolderFill = make_color(236, 196, 92);
constexpr rgb_color kFolderEdge = make_color(160, 120, 40);
constexpr rgb_color kPageFill = make_color(255, 255, 255);
constexpr rgb_color kPageEdge = make_color(110, 110, 110);

} // namespace

FolderListView::FolderListView(BRect frame)
    : BView(frame, "FolderList", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS)
{
    SetViewColor(ControlLook::FieldColor());
}

void FolderListView::SetEntries(std::vector<FolderEntry> entries, bool withParent)
{
    fRows.clear();
    fWithParent = withParent;
    if (withParent)
        fRows.push_back(FolderEntry { "..", true });
    for (FolderEntry& entry : entries)
        fRows.push_back(std::move(entry));
    // Set directly rather than through Select, so no kSelectionChanged is posted; the caller must
    // update what depends on the selection.
    fSelection = -1;
    fTyped.clear();
    // The range is set for the new rows before scrolling. ScrollToRow takes a vertical offset, not
    // a row index.
    UpdateScrollBar();
    ScrollToRow(0);
    Invalidate();
}

int32 FolderListView::IndexOf(const std::string& name) const
{
    for (int32 i = fWithParent ? 1 : 0; i < CountRows(); i++) {
        if (fRows[i].name == name)
            return i;
    }
    return -1;
}

void FolderListView::Select(int32 index)
{
    if (index < -1 || index >= CountRows())
        index = -1;
    if (index == fSelection)
        return;
    if (fSelection >= 0)
        Invalidate(RowFrame(fSelection));
    fSelection = index;
    if (fSelection >= 0) {
        Invalidate(RowFrame(fSelection));
        ScrollToSelection();
    }
    Notify(kSelectionChanged);
}

float FolderListView::RowHeight() const
{
    return std::max(ControlLook::LineHeight(this), kIconSize) + 4;
}

// BRect edges are inclusive, hence the - 1: with a height of 20, row 1 runs from 20 to 39 and row
// 2 starts at 40.
BRect FolderListView::RowFrame(int32 index) const
{
    float height = RowHeight();
    return BRect(Bounds().left, index * height, Bounds().right, (index + 1) * height - 1);
}

int32 FolderListView::RowAt(BPoint where) const
{
    if (where.y < 0)
        return -1;
    int32 index = static_cast<int32>(std::floor(where.y / RowHeight()));
    // A press below the last row gives -1, which MouseDown passes to Select to clear the
    // selection.
    return index < CountRows() ? index : -1;
}

void FolderListView::Draw(BRect updateRect)
{
    float height = RowHeight();
    int32 first = std::max(0, static_cast<int32>(std::floor(updateRect.top / height)));
    // An empty list makes last -1, so the loop does not run. The focus ring comes after the rows,
    // which would otherwise paint over it.
    int32 last
        = std::min(CountRows() - 1, static_cast<int32>(std::floor(updateRect.bottom / height)));
    for (int32 i = first; i <= last; i++)
        DrawRow(i);
    if (IsFocus())
        ControlLook::DrawFocusRing(this, Bounds());
}

void FolderListView::DrawRow(int32 index)
{
    BRect frame = RowFrame(index);
    bool selected = index == fSelection;
    rgb_color background = selected
        ? (IsFocus() ? ControlLook::HighlightColor()
                     : ControlLook::Mix(ControlLook::HighlightColor(), ViewColor(), 0.6f))
        : ViewColor();
    SetHighColor(background);
    FillRect(frame);
    BRect icon(frame.left + kIndent, 0, frame.left + kIndent + kIconSize - 1, kIconSize - 1);
    // In a row 20 high the icon starts (19 + 1 - 16) / 2 = 2 below the row's top; floor keeps it
    // on whole coordinates.
    icon.OffsetBy(0, std::floor(frame.top + (frame.Height() + 1 - kIconSize) / 2));
    if (fRows[index].isFolder)
        DrawFolderIcon(icon);
    else
        DrawDocumentIcon(icon);
    BRect text(icon.right + 6, frame.top, frame.right - kIndent, frame.bottom);
    ControlLook::DrawLabel(this, fRows[index].name.c_str(), text, background,
        selected && IsFocus() ? ControlLook::kHighlighted : 0);
}

void FolderListView::DrawFolderIcon(BRect r)
{
    SetHighColor(kFolderFill);
    FillRect(BRect(r.left + 1, r.top + 4, r.right - 1, r.bottom - 2));
    FillRect(BRect(r.left + 1, r.top + 2, r.left + 6, r.top + 3));
    SetHighColor(kFolderEdge);
    StrokeRect(BRect(r.left, r.top + 4, r.right, r.bottom - 1));
    StrokeLine(BPoint(r.left, r.top + 2), BPoint(r.left, r.top + 4));
    StrokeLine(BPoint(r.left, r.top + 1), BPoint(r.left + 6, r.top + 1));
    StrokeLine(BPoint(r.left + 7, r.top + 2), BPoint(r.left + 7, r.top + 4));
}

void FolderListView::DrawDocumentIcon(BRect r)
{
    BRect page(r.left + 2, r.top, r.right - 3, r.bottom);
    SetHighColor(kPageFill);
    FillRect(page);
    SetHighColor(kPageEdge);
    StrokeLine(BPoint(page.left, page.top), BPoint(page.right - 4, page.top));
    StrokeLine(BPoint(page.right - 4, page.top), BPoint(page.right, page.top + 4));
    StrokeLine(BPoint(page.right, page.top + 4), BPoint(page.right, page.bottom));
    StrokeLine(BPoint(page.right, page.bottom), BPoint(page.left, page.bottom));
    StrokeLine(BPoint(page.left, page.bottom), BPoint(page.left, page.top));
    StrokeLine(BPoint(page.right - 4, page.top), BPoint(page.right - 4, page.top + 4));
    StrokeLine(BPoint(page.right - 4, page.top + 4), BPoint(page.right, page.top + 4));
    // In the 16-pixel icon this gives three text lines, 7, 10 and 13 below the top.
    for (float y = page.top + 7; y < page.bottom - 1; y += 3)
        StrokeLine(BPoint(page.left + 3, y), BPoint(page.right - 3, y));
}

// The second press of a double click on the row just selected opens it.
void FolderListView::MouseDown(BPoint where)
{
    MakeFocus(true);
    int32 clicks = 1;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("clicks", &clicks);
    int32 index = RowAt(where);
    // Fast presses on different rows may also count as a double click, so the row must be the one
    // already selected; otherwise the press only selects.
    if (clicks >= 2 && index >= 0 && index == fSelection) {
        Notify(kRowOpened);
        return;
    }
    Select(index);
}

void FolderListView::KeyDown(const char* bytes, int32 numBytes)
{
    int32 modifiers = 0;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("modifiers", &modifiers);
    bool command = (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) != 0;
    if (bytes == nullptr || numBytes <= 0 || CountRows() == 0 || command) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    // The unsigned cast makes UTF-8 lead bytes count as text even where char is signed. Cursor
    // keys lie below 0x20 and go on to the switch.
    auto lead = static_cast<uint8>(bytes[0]);
    if (lead >= 0x20 && lead != 0x7F) {
        TypeAhead(bytes, numBytes);
        return;
    }
    if (numBytes != 1) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    // One row less than fits, but at least 1, so paging keeps a row of context: a height of 200
    // with rows of 20 gives 9.
    int32 page = std::max(1, static_cast<int32>((Bounds().Height() + 1) / RowHeight()) - 1);
    int32 last = CountRows() - 1;
    switch (bytes[0]) {
    case B_UP_ARROW:
        // With nothing selected, fSelection is -1, and both Up and Down land on row 0.
        Select(fSelection <= 0 ? 0 : fSelection - 1);
        break;
    case B_DOWN_ARROW:
        Select(std::min(fSelection + 1, last));
        break;
    case B_HOME:
        Select(0);
        break;
    case B_END:
        Select(last);
        break;
    case B_PAGE_UP:
        Select(std::max(0, fSelection - page));
        break;
    case B_PAGE_DOWN:
        Select(std::min(last, std::max(0, fSelection) + page));
        break;
    default:
        BView::KeyDown(bytes, numBytes);
        break;
    }
}

// The parent row is no name to jump to; a name that matches nothing leaves the
// selection where it was.
void FolderListView::TypeAhead(const char* bytes, int32 numBytes)
{
    bigtime_t now = system_time();
    // The >= makes a pause of 0 clear the text each time, even if two keys get the same time.
    if (now - fLastTyped >= fTypeAheadPause)
        fTyped.clear();
    fLastTyped = now;
    fTyped.append(bytes, static_cast<size_t>(numBytes));
    for (int32 i = fWithParent ? 1 : 0; i < CountRows(); i++) {
        if (BeginsWith(fRows[i].name, fTyped)) {
            Select(i);
            return;
        }
    }
}

bool FolderListView::BeginsWith(const std::string& name, const std::string& typed)
{
    if (name.size() < typed.size())
        return false;
    for (size_t i = 0; i < typed.size(); i++) {
        auto a = static_cast<uint8>(name[i]);
        auto b = static_cast<uint8>(typed[i]);
        // Bytes of 0x80 and up belong to non-ASCII characters and must match exactly; ASCII
        // letters are folded, so "re" matches "README".
        if (a != b && (a >= 0x80 || b >= 0x80 || std::tolower(a) != std::tolower(b)))
            return false;
    }
    return true;
}

void FolderListView::FrameResized(float, float)
{
    UpdateScrollBar();
}

// The scroll bar may come before or after the view joins a window, so attachment, targeting and
// resizing each refresh it.
void FolderListView::AttachedToWindow()
{
    UpdateScrollBar();
}

void FolderListView::TargetedByScrollView(BScrollView*)
{
    UpdateScrollBar();
}

// The window may already have moved the focus when it tells the view, so the
// ring and the selected row are redrawn whatever the view's state was.
void FolderListView::MakeFocus(bool focus)
{
    BView::MakeFocus(focus);
    Invalidate();
}

void FolderListView::UpdateScrollBar()
{
    BScrollBar* bar = ScrollBar(B_VERTICAL);
    if (bar == nullptr)
        return;
    float content = CountRows() * RowHeight();
    float visible = Bounds().Height() + 1;
    // Ten rows of 20 in a view 100 high give a range of 0 to 100, a proportion of 0.5 and steps of
    // 20 and 80. An empty list gets proportion 1 instead of a division by zero.
    bar->SetRange(0, std::max(0.0f, content - visible));
    bar->SetProportion(content > 0 ? std::min(1.0f, visible / content) : 1.0f);
    bar->SetSteps(RowHeight(), std::max(RowHeight(), visible - RowHeight()));
}

// Moves only as far as needed. With Bounds().Height() at 99, a row ending at 219 below the view
// gives a top of 120, so that row becomes the last one shown.
void FolderListView::ScrollToSelection()
{
    BRect row = RowFrame(fSelection);
    BRect bounds = Bounds();
    if (row.top < bounds.top)
        ScrollToRow(row.top);
    else if (row.bottom > bounds.bottom)
        ScrollToRow(row.bottom - bounds.Height());
}

// Through the scroll bar when there is one, so that its thumb follows.
void FolderListView::ScrollToRow(float top)
{
    if (BScrollBar* bar = ScrollBar(B_VERTICAL))
        bar->SetValue(top);
    else
        ScrollTo(Bounds().left, top);
}

// Posts rather than calls, so the window handles it as a later message and must read the row from
// Selection().
void FolderListView::Notify(uint32 what)
{
    if (Window() != nullptr)
        Window()->PostMessage(what);
}
