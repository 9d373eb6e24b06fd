#pragma once

// Runs the menus of one menu bar while the user works in them. Nothing here
// blocks: every mouse and key message the window hands to an open menu (or to
// the bar) is passed on to the tracker, which answers it at once and returns,
// so the window's thread stays free for pulses and redraws between them. The
// two things that wait (a pointer heading for a submenu, a pointer resting on
// a scroll arrow) wait on timers that post to the bar.
//
// The open menus form a chain of levels: level 0 is the bar, level 1 the menu
// open under one of its titles, deeper levels submenus. The highlighted item
// of each level but the last is the one whose submenu is open below it.
// Points are taken in screen coordinates, the one frame every level shares.
//
// A pointer on its way from an item to the item's open submenu crosses the
// items between, as a hand takes the shortest line. While each move keeps
// inside the triangle from where the pointer was to the submenu's near edge,
// it is taken to aim at the submenu: the submenu stays open and the items it
// passes are not highlighted. A move that leaves the triangle, or a pointer
// that rests on another item for kAimGrace, gets the item under it as ever.

#include <Point.h>
#include <RepeatTimer.h>
#include <SupportDefs.h>

#include <atomic>
#include <vector>

class BMenu;
class BMenuBar;
class BMenuItem;

class MenuTracker {
public:
    static constexpr bigtime_t kAimGrace = 300000;

    explicit MenuTracker(BMenuBar* bar);
    ~MenuTracker();
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    // Tests that walk the pointer set a long delay, so that the speed of the
    // machine never decides where a walk ends; every bar shares it.
    static void SetAimGraceForTesting(bigtime_t grace);

    bool IsTracking() const { return fTracking; }
    // Highlights the bar's item and opens its menu; the window's
    // MenusBeginning runs first when no menu was open.
    void Start(int32 index, bool fromKeyboard);
    // Closes every open menu.
    void End();

    void MouseDown(BPoint screen);
    void MouseMoved(BPoint screen);
    // The pointer has left the display window it was in.
    void MouseLeft();
    void MouseUp(BPoint screen);
    void KeyDown(const char* bytes, uint32 modifiers);
    // Answers whether the code is one of the tracker's timers, handled.
    bool TimerFired(uint32 what);

    // The menu is going: it and the menus open below it close.
    void Closing(BMenu* menu);
    // The menu's highlighted item is going: the menus open below it close.
    void ItemRemoving(BMenu* menu);
    // The menu's items were laid out anew: it and the menus open below it
    // are placed again.
    void MenuChanged(BMenu* menu);

private:
    struct Hit {
        int32 level = -1;
        int32 index = -1;
        // The scroll arrow under the point: -1 the top one, 1 the bottom one.
        int32 arrow = 0;
    };

    Hit HitAt(BPoint screen) const;
    int32 LevelOf(const BMenu* menu) const;
    int32 KeyLevel() const;
    BMenuItem* HighlightedItem(int32 level) const;
    void Select(int32 level, int32 index, bool openSubmenu);
    void Open(BMenu* menu);
    void Place(int32 level);
    void CloseDeeperThan(int32 level);
    bool MoveHighlight(int32 level, int32 step);
    void SwitchBarItem(int32 step);
    void Choose(int32 level);
    void Invoke(BMenuItem* item);

    // What the pointer at the hit selects, aim aside.
    void Follow(Hit hit);
    bool AimsAtSubmenu(Hit hit, BPoint from, BPoint to) const;
    void HoldAim();
    void DropAim();
    void FollowArrow(Hit hit);
    void StopScrolling();

    static std::atomic<bigtime_t> sAimGrace;

    BMenuBar* fBar;
    std::vector<BMenu*> fLevels;
    bool fTracking = false;
    // Where the last move put the pointer; unknown once it left.
    BPoint fPointer;
    bool fPointerKnown = false;
    bool fAiming = false;
    RepeatTimer fAimTimer;
    BMenu* fScrolling = nullptr;
    int32 fScrollDirection = 0;
    RepeatTimer fScrollTimer;
};
