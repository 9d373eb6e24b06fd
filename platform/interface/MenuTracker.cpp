#include "MenuTracker.h"

#include "Menu.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "Screen.h"
#include "Window.h"

#include <AppDefs.h>
#include <Message.h>

#include <algorithm>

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
            return { static_cast<int32>(level), menu->IndexAt(where) };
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
    menu->LayoutItems();
    Place(menu);
    menu->ScrollTo(0, 0);
    menu->Show();
    window->AddOverlay(menu);
    menu->FitScreen();
    fLevels.push_back(menu);
}

// A menu opens below its title in a row and beside its item in a column, on
// the screen wherever the window stands, and is moved back inside the screen
// where it would stick out. A menu below a title stays below it, so it never
// covers the title the pointer is on; one too tall for the room it has is cut
// off at the screen's bottom, and the keys and the wheel scroll it.
void MenuTracker::Place(BMenu* menu) const
{
    BWindow* window = fBar->Window();
    BMenu* parent = fLevels.back();
    BMenuItem* item = HighlightedItem(static_cast<int32>(fLevels.size()) - 1);
    BRect itemFrame = parent->ConvertToScreen(item->Frame());
    BRect parentFrame = parent->ConvertToScreen(parent->Bounds());
    BRect screen = BScreen().Frame();
    float width = menu->Frame().Width();
    float height = menu->Frame().Height();

    bool column = parent->Layout() == B_ITEMS_IN_COLUMN;
    BPoint where(itemFrame.left, itemFrame.bottom + 1);
    if (column)
        where = BPoint(parentFrame.right, itemFrame.top - 3);
    if (where.x + width > screen.right)
        where.x = column ? parentFrame.left - width + 1 : screen.right - width;
    if (column && where.y + height > screen.bottom)
        where.y = screen.bottom - height;
    where.x = std::max(where.x, screen.left);
    where.y = std::max(where.y, screen.top);
    BPoint origin = window->Frame().LeftTop();
    menu->MoveTo(where.x - origin.x, where.y - origin.y);
}

void MenuTracker::CloseDeeperThan(int32 level)
{
    while (static_cast<int32>(fLevels.size()) > level + 1) {
        BMenu* menu = fLevels.back();
        fLevels.pop_back();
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
    Hit hit = HitAt(screen);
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
