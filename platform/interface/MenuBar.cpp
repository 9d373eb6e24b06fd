#include "MenuBar.h"

#include "MenuItem.h"
#include "MenuTracker.h"
#include "Window.h"

#include <algorithm>

BMenuBar::BMenuBar(
    BRect frame, const char* title, uint32 resizingMode, menu_layout layout, bool resizeToFit)
    : BMenu(frame, title, resizingMode, 0, layout)
    , fMenuTracker(std::make_unique<MenuTracker>(this))
    , fResizeToFit(resizeToFit)
{
    fTracker = fMenuTracker.get();
}

// The menus close while the bar is still whole.
BMenuBar::~BMenuBar()
{
    fMenuTracker->End();
    fTracker = nullptr;
}

void BMenuBar::AttachedToWindow()
{
    if (fResizeToFit && Layout() == B_ITEMS_IN_ROW)
        ResizeToFit();
    LayoutItems();
}

void BMenuBar::DetachedFromWindow()
{
    fMenuTracker->End();
}

void BMenuBar::WindowActivated(bool active)
{
    if (!active)
        fMenuTracker->End();
}

void BMenuBar::ResizeToFit()
{
    float width = Window()->Bounds().Width();
    if (Parent() != nullptr)
        width = Parent()->Bounds().Width();
    ResizeTo(std::max(width - Frame().left, 0.0f), ItemHeight() - 1);
}

void BMenuBar::MouseDown(BPoint where)
{
    if (fMenuTracker->IsTracking())
        fMenuTracker->MouseDown(ConvertToScreen(where));
    else
        fMenuTracker->Start(IndexAt(where), false);
}

// The window's MenusBeginning runs only when some item has the shortcut,
// so that keys the menus do not know stay cheap; a shortcut whose items are
// all disabled is still taken, and does nothing.
bool BMenuBar::HandleShortcut(uint32 character, uint32 modifiers)
{
    if (FindShortcut(this, character, modifiers, false) == nullptr)
        return false;
    if (Window() != nullptr)
        Window()->MenusBeginning();
    if (BMenuItem* item = FindShortcut(this, character, modifiers, true))
        item->Invoke();
    return true;
}

BMenuItem* BMenuBar::FindShortcut(
    const BMenu* menu, uint32 character, uint32 modifiers, bool enabledOnly) const
{
    for (int32 i = 0; i < menu->CountItems(); i++) {
        BMenuItem* item = menu->ItemAt(i);
        if (enabledOnly && !item->IsEnabled())
            continue;
        if (item->MatchesShortcut(character, modifiers))
            return item;
        if (item->Submenu() != nullptr) {
            if (BMenuItem* found = FindShortcut(item->Submenu(), character, modifiers, enabledOnly))
                return found;
        }
    }
    return nullptr;
}
