#include "MenuTracker.h"

#include "ControlLook.h"
#include "Menu.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "MenuPlacement.h"
#include "Screen.h"
#include "Window.h"

#include <AppDefs.h>
#include <Message.h>

#include <algorithm>

namespace {

enum : uint32 {
    kAimTimeout = 'Qmat', // the pointer has rested on another item long enough
    kScrollTick = 'Qmsc', // the pointer still rests on a scroll arrow
};

// A scroll step at each tick, 50 a second; the aim's timer posts once.
constexpr bigtime_t kScrollPeriod = 20000;
constexpr bigtime_t kOnce = 3600000000LL;

float Cross(BPoint origin, BPoint a, BPoint b)
{
    return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

// Edges count as inside.
bool InTriangle(BPoint point, BPoint a, BPoint b, BPoint c)
{
    float ab = Cross(a, b, point);
    float bc = Cross(b, c, point);
    float ca = Cross(c, a, point);
    bool negative = ab < 0 || bc < 0 || ca < 0;
    bool positive = ab > 0 || bc > 0 || ca > 0;
    return !(negative && positive);
}

} // namespace

std::atomic<bigtime_t> MenuTracker::sAimGrace { MenuTracker::kAimGrace };

void MenuTracker::SetAimGraceForTesting(bigtime_t grace)
{
    sAimGrace = grace;
}

MenuTracker::MenuTracker(BMenuBar* bar)
    : fBar(bar)
{
}

MenuTracker::~MenuTracker()
{
    End();
}

void MenuTracker::Start(int32 index, bool fromKeyboard)
{
    BWindow* window = fBar->Window();
    BMenuItem* item = fBar->ItemAt(index);
    if (window == nullptr || item == nullptr || !item->IsEnabled())
        return;
    if (!fTracking) {
        fTracking = true;
        fLevels.assign(1, fBar);
        window->MenusBeginning();
        // The hook may have changed the bar.
        item = fBar->ItemAt(index);
        if (!fTracking || item == nullptr || !item->IsEnabled()) {
            End();
            return;
        }
    }
    Select(0, index, true);
    if (fromKeyboard && fLevels.size() > 1)
        MoveHighlight(1, 1);
}

void MenuTracker::End()
{
    if (!fTracking)
        return;
    fTracking = false;
    DropAim();
    StopScrolling();
    fPointerKnown = false;
    CloseDeeperThan(0);
    fLevels.clear();
    fBar->SetHighlighted(-1);
}

void MenuTracker::Closing(BMenu* menu)
{
    int32 level = LevelOf(menu);
    if (level == 0)
        End();
    else if (level > 0)
        CloseDeeperThan(level - 1);
}

void MenuTracker::ItemRemoving(BMenu* menu)
{
    int32 level = LevelOf(menu);
    if (level == 0)
        End();
    else if (level > 0)
        CloseDeeperThan(level);
}

void MenuTracker::MenuChanged(BMenu* menu)
{
    int32 level = LevelOf(menu);
    if (level < 0)
        return;
    for (int32 deeper = std::max(level, 1); deeper < static_cast<int32>(fLevels.size()); deeper++)
        Place(deeper);
}

// Where things are.

int32 MenuTracker::LevelOf(const BMenu* menu) const
{
    for (size_t level = 0; level < fLevels.size(); level++) {
        if (fLevels[level] == menu)
            return static_cast<int32>(level);
    }
    return -1;
}

// Open menus lie over the bar and over the menus they open from, so the
// deepest one that holds the point is the one the user sees there.
MenuTracker::Hit MenuTracker::HitAt(BPoint screen) const
{
    for (size_t level = fLevels.size(); level-- > 0;) {
        BMenu* menu = fLevels[level];
        BPoint where = menu->ConvertFromScreen(screen);
        if (menu->Bounds().Contains(where) && !menu->IsHidden())
            return { static_cast<int32>(level), menu->IndexAt(where), menu->ScrollArrowAt(where) };
    }
    return {};
}

// The keys work in the deepest menu that has an item highlighted, so a
// submenu the pointer opened in passing takes them only once it is entered.
int32 MenuTracker::KeyLevel() const
{
    int32 level = static_cast<int32>(fLevels.size()) - 1;
    while (level > 1 && fLevels[level]->Highlighted() < 0)
        level--;
    return level;
}

BMenuItem* MenuTracker::HighlightedItem(int32 level) const
{
    return fLevels[level]->ItemAt(fLevels[level]->Highlighted());
}

// Opening and closing.

void MenuTracker::Select(int32 level, int32 index, bool openSubmenu)
{
    BMenu* menu = fLevels[level];
    bool deeperOpen = level + 1 < static_cast<int32>(fLevels.size());
    if (menu->Highlighted() == index && (deeperOpen || !openSubmenu))
        return;
    CloseDeeperThan(level);
    menu->SetHighlighted(index);
    BMenuItem* item = menu->ItemAt(index);
    if (openSubmenu && item != nullptr && item->IsEnabled() && item->Submenu() != nullptr)
        Open(item->Submenu());
}

void MenuTracker::Open(BMenu* menu)
{
    BWindow* window = fBar->Window();
    menu->fTracker = this;
    menu->fHighlighted = -1;
    fLevels.push_back(menu);
    Place(static_cast<int32>(fLevels.size()) - 1);
    menu->ScrollTo(0, 0);
    menu->Show();
    window->AddOverlay(menu);
}

// A menu opens below its title in a row and beside its item in a column, on
// the screen wherever the window stands (MenuPlacement says where), and is
// then as tall as the screen lets it be.
void MenuTracker::Place(int32 level)
{
    BMenu* menu = fLevels[level];
    BMenu* parent = fLevels[level - 1];
    BMenuItem* item = HighlightedItem(level - 1);
    if (item == nullptr)
        return;
    BRect itemFrame = parent->ConvertToScreen(item->Frame());
    BRect screen = BScreen().Frame();
    menu->fScrolls = false;
    menu->LayoutItems();
    float width = menu->Frame().Width();
    float height = menu->NaturalHeight();
    MenuPlacement placement = MenuPlacement::BelowTitle(itemFrame, width, height, screen);
    if (parent->Layout() == B_ITEMS_IN_COLUMN) {
        float inset = menu->CountItems() > 0 ? menu->ItemAt(0)->Frame().top : 0;
        placement = MenuPlacement::BesideItem(itemFrame, parent->ConvertToScreen(parent->Bounds()),
            width, height, ControlLook::kMenuShadow, inset, parent->fLeftward, screen);
    }
    BRect frame = placement.Frame();
    menu->fLeftward = placement.Leftward();
    menu->LimitHeight(frame.Height());
    BPoint origin = fBar->Window()->Frame().LeftTop();
    menu->MoveTo(frame.left - origin.x, frame.top - origin.y);
}

void MenuTracker::CloseDeeperThan(int32 level)
{
    while (static_cast<int32>(fLevels.size()) > level + 1) {
        BMenu* menu = fLevels.back();
        fLevels.pop_back();
        if (menu == fScrolling)
            StopScrolling();
        menu->fTracker = nullptr;
        if (menu->Window() != nullptr)
            menu->Window()->RemoveOverlay(menu);
        menu->Hide();
        menu->fHighlighted = -1;
    }
}

// Moving.

bool MenuTracker::MoveHighlight(int32 level, int32 step)
{
    BMenu* menu = fLevels[level];
    int32 count = menu->CountItems();
    if (count == 0)
        return false;
    int32 from = menu->Highlighted();
    if (from < 0)
        from = step > 0 ? -1 : count;
    for (int32 i = 1; i <= count; i++) {
        int32 index = ((from + step * i) % count + count) % count;
        if (menu->ItemAt(index)->IsEnabled()) {
            menu->SetHighlighted(index);
            menu->ScrollToItem(index);
            return true;
        }
    }
    return false;
}

void MenuTracker::SwitchBarItem(int32 step)
{
    int32 count = fBar->CountItems();
    int32 from = fBar->Highlighted();
    for (int32 i = 1; i <= count; i++) {
        int32 index = ((from + step * i) % count + count) % count;
        BMenuItem* item = fBar->ItemAt(index);
        if (item->IsEnabled() && item->Submenu() != nullptr) {
            Select(0, index, true);
            MoveHighlight(1, 1);
            return;
        }
    }
}

void MenuTracker::Choose(int32 level)
{
    BMenuItem* item = HighlightedItem(level);
    if (item == nullptr || !item->IsEnabled())
        return;
    if (item->Submenu() == nullptr) {
        Invoke(item);
        return;
    }
    Select(level, fLevels[level]->Highlighted(), true);
    if (level + 1 < static_cast<int32>(fLevels.size()))
        MoveHighlight(level + 1, 1);
}

// The menus close before the item sends its message, so whatever its target
// does next finds them closed.
void MenuTracker::Invoke(BMenuItem* item)
{
    End();
    item->Invoke();
}

// Input.

void MenuTracker::MouseDown(BPoint screen)
{
    if (!fTracking)
        return;
    Hit hit = HitAt(screen);
    if (hit.level < 0 || (hit.level == 0 && (hit.index < 0 || hit.index == fBar->Highlighted()))) {
        End();
        return;
    }
    if (hit.index >= 0)
        Select(hit.level, hit.index, true);
}

void MenuTracker::MouseMoved(BPoint screen)
{
    if (!fTracking)
        return;
    BPoint from = fPointer;
    bool known = fPointerKnown;
    fPointer = screen;
    fPointerKnown = true;
    Hit hit = HitAt(screen);
    FollowArrow(hit);
    if (known && AimsAtSubmenu(hit, from, screen)) {
        HoldAim();
        return;
    }
    DropAim();
    Follow(hit);
}

// A pointer that leaves while it aims goes on towards the submenu, or away
// from every menu: either way the submenu stays.
void MenuTracker::MouseLeft()
{
    if (!fTracking)
        return;
    fPointerKnown = false;
    StopScrolling();
    int32 deepest = static_cast<int32>(fLevels.size()) - 1;
    if (deepest > 0 && !fAiming)
        fLevels[deepest]->SetHighlighted(-1);
}

void MenuTracker::Follow(Hit hit)
{
    if (hit.level < 0) {
        int32 deepest = static_cast<int32>(fLevels.size()) - 1;
        if (deepest > 0)
            fLevels[deepest]->SetHighlighted(-1);
        return;
    }
    if (hit.level == 0) {
        BMenuItem* item = fBar->ItemAt(hit.index);
        if (item != nullptr && item->IsEnabled() && item->Submenu() != nullptr)
            Select(0, hit.index, true);
        return;
    }
    if (hit.index >= 0)
        Select(hit.level, hit.index, true);
}

// The pointer moved from 'from' to 'to', off the item whose submenu is open
// but still in its menu, and towards the submenu's near edge.
bool MenuTracker::AimsAtSubmenu(Hit hit, BPoint from, BPoint to) const
{
    int32 level = hit.level;
    if (level < 1 || level + 1 >= static_cast<int32>(fLevels.size()))
        return false;
    BMenu* menu = fLevels[level];
    if (hit.index == menu->Highlighted() || !menu->ConvertToScreen(menu->Bounds()).Contains(from))
        return false;
    BMenu* submenu = fLevels[level + 1];
    BRect target = submenu->ConvertToScreen(submenu->Bounds());
    float edge;
    if (target.left >= from.x)
        edge = target.left;
    else if (target.right <= from.x)
        edge = target.right;
    else
        return false;
    return InTriangle(to, from, BPoint(edge, target.top), BPoint(edge, target.bottom));
}

// Each move on the way starts the delay again.
void MenuTracker::HoldAim()
{
    fAiming = true;
    fAimTimer.Start(fBar->Window(), fBar, kAimTimeout, sAimGrace.load(), kOnce);
}

void MenuTracker::DropAim()
{
    fAiming = false;
    fAimTimer.Stop();
}

void MenuTracker::FollowArrow(Hit hit)
{
    if (hit.arrow == 0) {
        StopScrolling();
        return;
    }
    BMenu* menu = fLevels[hit.level];
    if (menu == fScrolling && hit.arrow == fScrollDirection)
        return;
    StopScrolling();
    if (!menu->ScrollStep(hit.arrow))
        return;
    fScrolling = menu;
    fScrollDirection = hit.arrow;
    fScrollTimer.Start(fBar->Window(), fBar, kScrollTick, kScrollPeriod, kScrollPeriod);
}

void MenuTracker::StopScrolling()
{
    fScrolling = nullptr;
    fScrollDirection = 0;
    fScrollTimer.Stop();
}

// A tick that was posted just before its timer stopped finds nothing to do.
bool MenuTracker::TimerFired(uint32 what)
{
    switch (what) {
    case kAimTimeout:
        if (fAiming) {
            DropAim();
            if (fTracking && fPointerKnown)
                Follow(HitAt(fPointer));
        }
        return true;
    case kScrollTick:
        if (fScrolling != nullptr && !fScrolling->ScrollStep(fScrollDirection))
            StopScrolling();
        return true;
    default:
        return false;
    }
}

// Releasing over an item chooses it; over a title the menu stays open, so a
// click opens a menu as well as a press and drag does.
void MenuTracker::MouseUp(BPoint screen)
{
    if (!fTracking)
        return;
    int32 buttons = 0;
    BMessage* message = fBar->Window() != nullptr ? fBar->Window()->CurrentMessage() : nullptr;
    if (message != nullptr && message->FindInt32("buttons", &buttons) == B_OK && buttons != 0)
        return;
    Hit hit = HitAt(screen);
    if (hit.level < 0) {
        End();
        return;
    }
    BMenuItem* item = fLevels[hit.level]->ItemAt(hit.index);
    if (item != nullptr && item->IsEnabled() && item->Submenu() == nullptr)
        Invoke(item);
}

void MenuTracker::KeyDown(const char* bytes, uint32 modifiers)
{
    if (!fTracking || bytes == nullptr || bytes[0] == '\0')
        return;
    if ((modifiers & B_COMMAND_KEY) != 0) {
        End();
        fBar->HandleShortcut(static_cast<uint8>(bytes[0]), modifiers);
        return;
    }
    int32 level = KeyLevel();
    int32 deepest = static_cast<int32>(fLevels.size()) - 1;
    if (bytes[0] == B_ESCAPE) {
        if (deepest > 1)
            CloseDeeperThan(deepest - 1);
        else
            End();
        return;
    }
    if (level < 1)
        return;
    switch (bytes[0]) {
    case B_UP_ARROW:
    case B_DOWN_ARROW:
        CloseDeeperThan(level);
        MoveHighlight(level, bytes[0] == B_UP_ARROW ? -1 : 1);
        break;
    case B_LEFT_ARROW:
        if (level > 1)
            CloseDeeperThan(level - 1);
        else
            SwitchBarItem(-1);
        break;
    case B_RIGHT_ARROW: {
        BMenuItem* item = HighlightedItem(level);
        if (item != nullptr && item->IsEnabled() && item->Submenu() != nullptr)
            Choose(level);
        else
            SwitchBarItem(1);
        break;
    }
    case B_ENTER:
    case B_SPACE:
        Choose(level);
        break;
    default:
        break;
    }
}
