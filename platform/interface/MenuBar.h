#pragma once

// The row of menu titles along the top of a window. Pressing a title opens
// its menu (the window's MenusBeginning runs first, so the items' states are
// current); releasing over an item chooses it, releasing over the title keeps
// the menu open for a click. Left and Right go from menu to menu, Up and Down
// from item to item, Enter chooses, Escape or a click elsewhere closes.
//
// The bar also takes the shortcuts of its items: Ctrl with an item's
// character chooses the first enabled item with that shortcut.
//
// With resize-to-fit on, the bar takes the width of its parent (the window)
// and the height its font needs when it is attached; following its parent
// sideways, as the usual B_FOLLOW_LEFT_RIGHT makes it, it keeps that width
// when the window is resized.

#include <Menu.h>

#include <memory>

class MenuTracker;

class BMenuBar : public BMenu {
public:
    BMenuBar(BRect frame, const char* title,
        uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
        menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
    ~BMenuBar() override;

    void AttachedToWindow() override;
    void DetachedFromWindow() override;
    void MouseDown(BPoint where) override;
    void WindowActivated(bool active) override;
    bool HandleShortcut(uint32 character, uint32 modifiers) override;

private:
    friend class MenuTracker;

    void ResizeToFit();
    BMenuItem* FindShortcut(
        const BMenu* menu, uint32 character, uint32 modifiers, bool enabledOnly) const;

    std::unique_ptr<MenuTracker> fMenuTracker;
    bool fResizeToFit;
};
