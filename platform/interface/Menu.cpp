#include "Menu.h"

#include "ControlLook.h"
#include "MenuItem.h"
#include "MenuTracker.h"
#include "SeparatorItem.h"
#include "Window.h"

#include <AppDefs.h>
#include <Message.h>
#include <Messenger.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Above and below the line of text in an item.
constexpr float kItemPadding = 3;
// From the edge of an open menu to its first and last item: the border and
// a little air.
constexpr float kPanelInset = 3;
constexpr float kMinimumWidth = 60;
// The band at each end of a scrolling menu that holds its arrow, and how far
// the menu scrolls for each step of the pointer resting on the arrow.
constexpr float kScrollArrowHeight = 14;
constexpr float kScrollStep = 8;
// Before the first title of a row.
constexpr float kRowInset = 2;

} // namespace

BMenu::BMenu(const char* title, menu_layout layout)
    : BView(BRect(0, 0, 0, 0), title, B_FOLLOW_NONE, B_WILL_DRAW)
    , fLayout(layout)
{
    Init();
    // Balanced by the Show() in the tracker's Open and restored by the Hide() when it closes.
    Hide();
}

BMenu::BMenu(BRect frame, const char* title, uint32 resizingMode, uint32 flags, menu_layout layout)
    : BView(frame, title, resizingMode, flags | B_WILL_DRAW)
    , fLayout(layout)
{
    Init();
}

void BMenu::Init()
{
    SetViewColor(ControlLook::MenuColor());
}

// The items go before the view does, and without asking this menu to let
// them go, since it is no longer whole.
BMenu::~BMenu()
{
    // Lets the tracker drop this menu and those opened from it from its list of levels, which
    // holds plain pointers.
    if (fTracker != nullptr)
        fTracker->Closing(this);
    // The item's unique_ptr gives up this menu, which is already being destroyed and must not be
    // deleted a second time. When the item is what deletes the menu, it has cleared fSuperitem
    // first and this is skipped.
    if (fSuperitem != nullptr)
        fSuperitem->fSubmenu.release();
    for (auto& item : fItems)
        item->fMenu = nullptr;
    fItems.clear();
}

// Items.

bool BMenu::AddItem(BMenuItem* item)
{
    return Insert(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index)
{
    return Insert(item, index);
}

bool BMenu::AddItem(BMenu* submenu)
{
    return AddItem(submenu, CountItems());
}

bool BMenu::AddItem(BMenu* submenu, int32 index)
{
    // A submenu hangs from one item at most, and a menu cannot be put directly into itself.
    if (submenu == nullptr || submenu->fSuperitem != nullptr || submenu == this)
        return false;
    auto* item = new BMenuItem(submenu);
    if (Insert(item, index))
        return true;
    // The item owns the submenu by now, so both go.
    delete item;
    return false;
}

bool BMenu::AddSeparatorItem()
{
    auto* item = new BSeparatorItem;
    if (Insert(item, CountItems()))
        return true;
    delete item;
    return false;
}

bool BMenu::Insert(BMenuItem* item, int32 index)
{
    if (item == nullptr || item->fMenu != nullptr || index < 0 || index > CountItems())
        return false;
    fItems.insert(fItems.begin() + index, std::unique_ptr<BMenuItem>(item));
    item->fMenu = this;
    if (fHighlighted >= index)
        fHighlighted++;
    Relayout();
    return true;
}

BMenuItem* BMenu::RemoveItem(int32 index)
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    if (index == fHighlighted) {
        if (fTracker != nullptr)
            fTracker->ItemRemoving(this);
        fHighlighted = -1;
    } else if (index < fHighlighted) {
        fHighlighted--;
    }
    BMenuItem* item = fItems[index].release();
    fItems.erase(fItems.begin() + index);
    item->fMenu = nullptr;
    Relayout();
    return item;
}

bool BMenu::RemoveItem(BMenuItem* item)
{
    // An item from elsewhere has index -1, for which RemoveItem returns null, so the comparison
    // gives false.
    return item != nullptr && RemoveItem(IndexOf(item)) == item;
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    return fItems[index].get();
}

int32 BMenu::IndexOf(const BMenuItem* item) const
{
    for (int32 i = 0; i < CountItems(); i++) {
        if (fItems[i].get() == item)
            return i;
    }
    return -1;
}

BMenuItem* BMenu::FindItem(uint32 command) const
{
    for (const auto& item : fItems) {
        if (item->Message() != nullptr && item->Command() == command)
            return item.get();
    }
    // A second pass, so that a match in this menu wins over one inside a submenu that stands
    // earlier in the list.
    for (const auto& item : fItems) {
        if (item->Submenu() == nullptr)
            continue;
        if (BMenuItem* found = item->Submenu()->FindItem(command))
            return found;
    }
    return nullptr;
}

BMenuItem* BMenu::FindItem(const char* label) const
{
    if (label == nullptr)
        return nullptr;
    for (const auto& item : fItems) {
        // The whole label must match, case included.
        if (std::strcmp(item->Label(), label) == 0)
            return item.get();
    }
    for (const auto& item : fItems) {
        if (item->Submenu() == nullptr)
            continue;
        if (BMenuItem* found = item->Submenu()->FindItem(label))
            return found;
    }
    return nullptr;
}

BMenuItem* BMenu::FindMarked() const
{
    for (const auto& item : fItems) {
        if (item->IsMarked())
            return item.get();
    }
    return nullptr;
}

status_t BMenu::SetTargetForItems(BHandler* target)
{
    status_t result = B_OK;
    for (auto& item : fItems) {
        status_t status = item->SetTarget(target);
        // A failure does not stop the loop; the last one is what the caller gets.
        if (status != B_OK)
            result = status;
    }
    return result;
}

status_t BMenu::SetTargetForItems(BMessenger messenger)
{
    for (auto& item : fItems)
        item->SetTarget(messenger);
    return B_OK;
}

BMenu* BMenu::Supermenu() const
{
    return fSuperitem != nullptr ? fSuperitem->Menu() : nullptr;
}

void BMenu::ItemChanged(BMenuItem* item, bool resized)
{
    if (resized) {
        Relayout();
    } else {
        InvalidateItem(IndexOf(item));
    }
}

// Layout.

float BMenu::ItemHeight() const
{
    return ControlLook::LineHeight(this) + 2 * kItemPadding;
}

void BMenu::LayoutItems()
{
    if (fLayout == B_ITEMS_IN_ROW)
        LayoutRow();
    else
        LayoutColumn();
}

void BMenu::LayoutRow()
{
    // Items stand side by side without gaps: a first title 40 wide covers 2 to 41 and the next
    // starts at 42. The max keeps the bottom from going negative in a bar without height.
    float x = kRowInset;
    float bottom = std::max(Frame().Height() - 1, 0.0f);
    for (auto& item : fItems) {
        float width;
        float height;
        item->GetContentSize(&width, &height);
        item->fFrame = BRect(x, 0, x + width - 1, bottom);
        x += width;
    }
}

void BMenu::Relayout()
{
    LayoutItems();
    Invalidate();
    if (fTracker != nullptr)
        fTracker->MenuChanged(this);
}

// A column holds its widest label beside its widest shortcut (or arrow), so
// the labels start and the shortcuts end on one line each, and every item
// (and the title it opens from) fits. It is as tall as its items together,
// or as the height it is limited to, with room for the scroll arrows then.
void BMenu::LayoutColumn()
{
    float width = kMinimumWidth;
    if (fSuperitem != nullptr && Supermenu() != nullptr
        && Supermenu()->Layout() == B_ITEMS_IN_ROW) {
        width = std::max(width, fSuperitem->Frame().Width() + 1);
    }
    float arrow = fScrolls ? kScrollArrowHeight : 0;
    float y = kPanelInset + arrow;
    float widestLabel = 0;
    float widestEnd = 0;
    for (auto& item : fItems) {
        float itemWidth;
        float height;
        item->GetContentSize(&itemWidth, &height);
        width = std::max(width, itemWidth + 2);
        float label;
        float end;
        item->GetColumnWidths(&label, &end);
        widestLabel = std::max(widestLabel, label);
        widestEnd = std::max(widestEnd, end);
        item->fFrame = BRect(1, y, 1, y + height - 1);
        y += height;
    }
    width = std::max(width, BMenuItem::ColumnWidth(widestLabel, widestEnd) + 2);
    for (auto& item : fItems)
        item->fFrame.right = width - 2;
    fItemsHeight = y - kPanelInset - arrow;
    fContentHeight = y + arrow + kPanelInset + ControlLook::kMenuShadow;
    float height = fContentHeight - 1;
    if (fScrolls)
        height = std::min(height, fShownHeight);
    ResizeTo(width - 1 + ControlLook::kMenuShadow, height);
    ScrollWithin(Bounds().top);
}

int32 BMenu::IndexAt(BPoint where) const
{
    if (ScrollArrowAt(where) != 0)
        return -1;
    for (int32 i = 0; i < CountItems(); i++) {
        if (fItems[i]->fFrame.Contains(where))
            return i;
    }
    return -1;
}

void BMenu::SetHighlighted(int32 index)
{
    if (index == fHighlighted)
        return;
    // The old and the new item are both repainted; -1 matches no item and repaints nothing.
    InvalidateItem(fHighlighted);
    fHighlighted = index;
    InvalidateItem(fHighlighted);
}

void BMenu::InvalidateItem(int32 index)
{
    if (BMenuItem* item = ItemAt(index))
        Invalidate(item->fFrame);
}

// Scrolling a menu that the screen cuts off.

float BMenu::NaturalHeight() const
{
    return fItemsHeight + 2 * kPanelInset + ControlLook::kMenuShadow - 1;
}

// The arrows and the items around them need at least a row of room.
void BMenu::LimitHeight(float height)
{
    float natural = NaturalHeight();
    fScrolls = height < natural;
    fShownHeight = std::max(height, 2 * (kPanelInset + kScrollArrowHeight) + ItemHeight());
    LayoutColumn();
}

BRect BMenu::ItemArea() const
{
    BRect area = Bounds();
    area.right -= ControlLook::kMenuShadow + 1;
    area.left += 1;
    area.bottom -= ControlLook::kMenuShadow;
    float arrow = fScrolls ? kScrollArrowHeight : 0;
    area.top += kPanelInset + arrow;
    area.bottom -= kPanelInset + arrow;
    return area;
}

BRect BMenu::ScrollArrowFrame(int32 direction) const
{
    BRect band = Bounds();
    band.right -= ControlLook::kMenuShadow;
    band.bottom -= ControlLook::kMenuShadow;
    if (direction < 0)
        band.bottom = band.top + kPanelInset + kScrollArrowHeight - 1;
    else
        band.top = band.bottom - kPanelInset - kScrollArrowHeight + 1;
    return band;
}

int32 BMenu::ScrollArrowAt(BPoint where) const
{
    if (!fScrolls)
        return 0;
    for (int32 direction : { -1, 1 }) {
        if (ScrollArrowFrame(direction).Contains(where))
            return direction;
    }
    return 0;
}

bool BMenu::ScrollStep(int32 direction)
{
    float before = Bounds().top;
    ScrollWithin(before + direction * kScrollStep);
    return Bounds().top != before;
}

void BMenu::ScrollWithin(float y)
{
    float shown = Bounds().Height() + 1;
    // Content of 300 with 100 showing scrolls to 200 at most; content that fits stays at 0.
    float limit = std::max(0.0f, fContentHeight - shown);
    ScrollTo(0, std::clamp(std::round(y), 0.0f, limit));
}

void BMenu::ScrollToItem(int32 index)
{
    BMenuItem* item = ItemAt(index);
    if (item == nullptr || fLayout != B_ITEMS_IN_COLUMN)
        return;
    BRect area = ItemArea();
    if (item->fFrame.bottom > area.bottom)
        ScrollWithin(Bounds().top + item->fFrame.bottom - area.bottom);
    else if (item->fFrame.top < area.top)
        ScrollWithin(Bounds().top - (area.top - item->fFrame.top));
}

// The bands are drawn over the items that scroll under them, border and all;
// each arrow is greyed once the menu has scrolled as far as it goes its way.
void BMenu::DrawScrollArrows(BRect updateRect)
{
    rgb_color high = HighColor();
    float limit = fContentHeight - (Bounds().Height() + 1);
    for (int32 direction : { -1, 1 }) {
        BRect band = ScrollArrowFrame(direction);
        if (!band.Intersects(updateRect))
            continue;
        SetHighColor(ControlLook::MenuColor());
        FillRect(band);
        SetHighColor(ControlLook::OutlineColor(ControlLook::MenuColor()));
        float edge = direction < 0 ? band.top : band.bottom;
        StrokeLine(band.LeftTop(), band.LeftBottom());
        StrokeLine(band.RightTop(), band.RightBottom());
        StrokeLine(BPoint(band.left, edge), BPoint(band.right, edge));
        BRect arrow = band;
        if (direction < 0)
            arrow.top += kPanelInset;
        else
            arrow.bottom -= kPanelInset;
        float middle = std::floor((band.left + band.right) / 2);
        arrow.left = middle - 7;
        arrow.right = middle + 7;
        bool atEnd = direction < 0 ? Bounds().top <= 0 : Bounds().top >= limit;
        ControlLook::DrawArrow(this, arrow.InsetByCopy(0, 2), ControlLook::MenuColor(),
            direction < 0 ? ControlLook::kArrowUp : ControlLook::kArrowDown,
            atEnd ? ControlLook::kDisabled : 0);
    }
    SetHighColor(high);
}

// Drawing and input.

void BMenu::Draw(BRect updateRect)
{
    if (fLayout == B_ITEMS_IN_ROW) {
        ControlLook::DrawMenuBarBackground(this, Bounds());
    } else {
        BRect panel = Bounds();
        panel.right -= ControlLook::kMenuShadow;
        panel.bottom -= ControlLook::kMenuShadow;
        ControlLook::DrawMenuBackground(this, panel);
        ControlLook::DrawMenuShadow(this, panel);
    }
    for (auto& item : fItems) {
        if (item->fFrame.Intersects(updateRect))
            item->Draw();
    }
    if (fScrolls) {
        DrawScrollArrows(updateRect);
        BRect panel = Bounds();
        panel.right -= ControlLook::kMenuShadow;
        panel.bottom -= ControlLook::kMenuShadow;
        ControlLook::DrawMenuShadow(this, panel);
    }
}

void BMenu::MouseDown(BPoint where)
{
    // One tracker serves several open menus, each with its own coordinates, so points are handed
    // over in the screen's.
    if (fTracker != nullptr)
        fTracker->MouseDown(ConvertToScreen(where));
}

void BMenu::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (fTracker == nullptr)
        return;
    if (PointerGone())
        fTracker->MouseLeft();
    else
        fTracker->MouseMoved(ConvertToScreen(where));
}

// The display says so with a move to (-1, -1) of the window, no button held.
bool BMenu::PointerGone() const
{
    BMessage* message = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
    if (message == nullptr || message->what != B_MOUSE_MOVED)
        return false;
    BPoint where;
    int32 buttons = 0;
    message->FindInt32("buttons", &buttons);
    return message->FindPoint("where", &where) == B_OK && where == BPoint(-1, -1) && buttons == 0;
}

void BMenu::MouseUp(BPoint where)
{
    if (fTracker != nullptr)
        fTracker->MouseUp(ConvertToScreen(where));
}

void BMenu::KeyDown(const char* bytes, int32)
{
    // KeyDown is given only the bytes, so the modifiers are read from the message the window is
    // handling, and stay 0 if there is none.
    int32 modifiers = 0;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("modifiers", &modifiers);
    if (fTracker != nullptr)
        fTracker->KeyDown(bytes, static_cast<uint32>(modifiers));
}

void BMenu::MessageReceived(BMessage* message)
{
    if (fTracker != nullptr && fTracker->TimerFired(message->what))
        return;
    if (message->what == B_MOUSE_WHEEL_CHANGED && fLayout == B_ITEMS_IN_COLUMN) {
        float delta = 0;
        message->FindFloat("be:wheel_delta_y", &delta);
        if (std::isfinite(delta))
            ScrollWithin(Bounds().top + delta * ItemHeight());
        return;
    }
    BView::MessageReceived(message);
}
