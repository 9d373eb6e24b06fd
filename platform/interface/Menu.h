#pragma once

// A menu is a view that lists items, in a column (a menu that opens) or in a
// row (a menu bar). A column menu is not part of any view tree: it stays
// hidden until its menu bar opens it, and then is one of the window's
// overlays until it closes, so IsHidden() is false exactly while it is open.
// An overlay stands in a pop-up window of its own, so an open menu is placed
// on the screen (kept inside it, with a thin shadow) and never cut off by its
// window. While it is open the window's thread goes on as ever: pulses,
// redraws and other messages are handled, and an item that changes is drawn
// again at once.
//
// An open column shorter than its items (the screen has no room for them
// all) scrolls: an arrow at its top and one at its bottom stand over the
// items' ends, the wheel and the pointer resting on an arrow scroll it, and
// the keys scroll the item they highlight into sight.
//
// The menu owns its items. A submenu is owned by the item that opens it.

#include <View.h>

#include <memory>
#include <vector>

class BMenuItem;
class BMessenger;
class MenuTracker;

enum menu_layout {
    B_ITEMS_IN_ROW,
    B_ITEMS_IN_COLUMN,
};

class BMenu : public BView {
public:
    explicit BMenu(const char* title, menu_layout layout = B_ITEMS_IN_COLUMN);
    ~BMenu() override;

    // Each takes ownership of what it is given; false (the item or menu is
    // deleted) when it is null or already stands in a menu.
    bool AddItem(BMenuItem* item);
    bool AddItem(BMenuItem* item, int32 index);
    bool AddItem(BMenu* submenu);
    bool AddItem(BMenu* submenu, int32 index);
    bool AddSeparatorItem();
    // Gives the item back to the caller, who deletes it.
    BMenuItem* RemoveItem(int32 index);
    bool RemoveItem(BMenuItem* item);

    BMenuItem* ItemAt(int32 index) const;
    int32 CountItems() const { return static_cast<int32>(fItems.size()); }
    int32 IndexOf(const BMenuItem* item) const;
    // The first item, this menu's own before its submenus' in order, that
    // sends the command or has the label.
    BMenuItem* FindItem(uint32 command) const;
    BMenuItem* FindItem(const char* label) const;
    BMenuItem* FindMarked() const;
    // Sets the target of every item, submenus left out.
    status_t SetTargetForItems(BHandler* target);
    status_t SetTargetForItems(BMessenger messenger);

    menu_layout Layout() const { return fLayout; }
    BMenuItem* Superitem() const { return fSuperitem; }
    BMenu* Supermenu() const;

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MessageReceived(BMessage* message) override;

protected:
    // A menu that is an ordinary view of its window, as menu bars are.
    BMenu(BRect frame, const char* title, uint32 resizingMode, uint32 flags, menu_layout layout);

    // The item under a point of the menu's coordinates, -1 for none.
    int32 IndexAt(BPoint where) const;
    int32 Highlighted() const { return fHighlighted; }
    void SetHighlighted(int32 index);
    // Places the items and, for a column, sizes the menu to hold them.
    virtual void LayoutItems();
    // The height of a row of the menu's font with the room around it.
    float ItemHeight() const;
    // Scrolls a menu too tall for the screen until the item shows.
    void ScrollToItem(int32 index);

private:
    friend class BMenuBar;
    friend class BMenuItem;
    friend class MenuTracker;

    void Init();
    bool Insert(BMenuItem* item, int32 index);
    void ItemChanged(BMenuItem* item, bool resized);
    // Lays the items out again after a change; an open menu is placed anew.
    void Relayout();
    void LayoutColumn();
    void LayoutRow();
    void InvalidateItem(int32 index);

    // The open column's height on the screen: the height of all its items,
    // or less, and it scrolls. Lays the items out for it.
    void LimitHeight(float height);
    // The frame height that holds every item without scrolling.
    float NaturalHeight() const;
    // The part of the menu that shows items, in its coordinates: the panel
    // less its border, its air and the scroll arrows.
    BRect ItemArea() const;
    // -1 for the arrow at the top at the point, 1 for the one at the bottom,
    // 0 for neither (or a menu that does not scroll).
    int32 ScrollArrowAt(BPoint where) const;
    BRect ScrollArrowFrame(int32 direction) const;
    // Scrolls a step towards the arrow's end; false when it is there already.
    bool ScrollStep(int32 direction);
    void ScrollWithin(float y);
    void DrawScrollArrows(BRect updateRect);
    // Whether the mouse message being handled tells that the pointer has left
    // the display window it was in.
    bool PointerGone() const;

    menu_layout fLayout;
    std::vector<std::unique_ptr<BMenuItem>> fItems;
    BMenuItem* fSuperitem = nullptr;
    MenuTracker* fTracker = nullptr;
    int32 fHighlighted = -1;
    float fItemsHeight = 0;
    float fContentHeight = 0;
    float fShownHeight = 0;
    bool fScrolls = false;
    // An open submenu stands to the left of its menu; its own submenus then
    // open leftwards too.
    bool fLeftward = false;
};
