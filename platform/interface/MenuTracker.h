#pragma once

// Runs the menus of one menu bar while the user works in them. Nothing here
// blocks: every mouse and key message the window hands to an open menu (or to
// the bar) is passed on to the tracker, which answers it at once and returns,
// so the window's thread stays free for pulses and redraws between them.
//
// The open menus form a chain of levels: level 0 is the bar, level 1 the menu
// open under one of its titles, deeper levels submenus. The highlighted item
// of each level but the last is the one whose submenu is open below it.
// Points are taken in screen coordinates, the one frame every level shares.

#include <Point.h>
#include <SupportDefs.h>

#include <vector>

class BMenu;
class BMenuBar;
class BMenuItem;

class MenuTracker {
public:
    explicit MenuTracker(BMenuBar* bar);
    ~MenuTracker();
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    bool IsTracking() const { return fTracking; }
    // Highlights the bar's item and opens its menu; the window's
    // MenusBeginning runs first when no menu was open.
    void Start(int32 index, bool fromKeyboard);
    // Closes every open menu.
    void End();

    void MouseDown(BPoint screen);
    void MouseMoved(BPoint screen);
    void MouseUp(BPoint screen);
    void KeyDown(const char* bytes, uint32 modifiers);

    // The menu is going: it and the menus open below it close.
    void Closing(BMenu* menu);
    // The menu's highlighted item is going: the menus open below it close.
    void ItemRemoving(BMenu* menu);

private:
    struct Hit {
        int32 level = -1;
        int32 index = -1;
    };

    Hit HitAt(BPoint screen) const;
    int32 LevelOf(const BMenu* menu) const;
    int32 KeyLevel() const;
    BMenuItem* HighlightedItem(int32 level) const;
    void Select(int32 level, int32 index, bool openSubmenu);
    void Open(BMenu* menu);
    void Place(BMenu* menu) const;
    void CloseDeeperThan(int32 level);
    bool MoveHighlight(int32 level, int32 step);
    void SwitchBarItem(int32 step);
    void Choose(int32 level);
    void Invoke(BMenuItem* item);

    BMenuBar* fBar;
    std::vector<BMenu*> fLevels;
    bool fTracking = false;
};
