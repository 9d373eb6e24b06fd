#pragma once

// Where an open menu stands on the screen, worked out from where it opens and
// how big it is; the menu then takes that frame, and scrolls when it is
// shorter than its items.
//
// Below a title of a row the menu opens below the title when it fits there,
// else above it when it fits there, else on the side with more room, cut to
// that room. It never covers the title, so the release of the press that
// opened it never lands on one of its items.
//
// Beside an item of a column a submenu opens on the side its menu opened to
// (the right, for a menu below a title) when it fits there, else on the
// other side when it fits there, else on the side with more room, pushed onto
// the screen. Its first item lines up with the item it opens from, unless it
// must move up to end at the screen's bottom; one taller than the screen is
// cut to it.
//
// Every rectangle is in screen coordinates, with inclusive edges, and the
// sizes are those of frames (Width() and Height()).

#include <Rect.h>

class MenuPlacement {
public:
    static MenuPlacement BelowTitle(BRect title, float width, float height, BRect screen);
    // parent is the frame of the menu the item stands in; the submenu may lie
    // over overlap pixels of its edge (its shadow); inset is the distance from
    // the submenu's top to its first item.
    static MenuPlacement BesideItem(BRect item, BRect parent, float width, float height,
        float overlap, float inset, bool leftward, BRect screen);

    BRect Frame() const { return fFrame; }
    // Whether a submenu stands to the left of its menu.
    bool Leftward() const { return fLeftward; }

private:
    MenuPlacement(BRect frame, bool leftward);

    BRect fFrame;
    bool fLeftward;
};
