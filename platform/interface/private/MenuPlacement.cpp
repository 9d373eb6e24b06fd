/*
 * Works out a menu's frame by arithmetic alone, from rectangles the caller supplies. Each factory
 * compares the menu's size with the room on either side, then cuts or shifts the frame. The chosen
 * side is returned too, for the caller to pass on to a deeper submenu.
 */
#include "MenuPlacement.h"

#include <algorithm>

namespace {

// The left edge of a frame that is width wide, moved onto the screen; a frame
// wider than the screen starts at its left edge.
float OntoScreen(float left, float width, BRect screen)
{
    return std::max(std::min(left, screen.right - width), screen.left);
}

} // namespace

MenuPlacement::MenuPlacement(BRect frame, bool leftward)
    : fFrame(frame)
    , fLeftward(leftward)
{
}

MenuPlacement MenuPlacement::BelowTitle(BRect title, float width, float height, BRect screen)
{
    float left = OntoScreen(title.left, width, screen);
    float below = title.bottom + 1;
    float roomBelow = std::max(screen.bottom - below, 0.0f);
    float roomAbove = std::max(title.top - 1 - screen.top, 0.0f);
    float top = below;
    // On a screen from 0 to 767, a title at 700 to 719 leaves 47 below and 699 above, so a height
    // of 200 opens at 499.
    if (height > roomBelow && height <= roomAbove) {
        top = title.top - 1 - height;
    } else if (height > roomBelow) {
        height = std::max(roomBelow, roomAbove);
        top = roomBelow >= roomAbove ? below : screen.top;
    }
    return MenuPlacement(BRect(left, top, left + width, top + height), false);
}

MenuPlacement MenuPlacement::BesideItem(BRect item, BRect parent, float width, float height,
    float overlap, float inset, bool leftward, BRect screen)
{
    float right = parent.right - overlap;
    float left = parent.left + overlap - width;
    bool fitsRight = right + width <= screen.right;
    bool fitsLeft = left >= screen.left;
    // Here the preferred side is given up only when the menu fits on the other side alone.
    bool toLeft = leftward ? fitsLeft || !fitsRight : !fitsRight && fitsLeft;
    if (!fitsLeft && !fitsRight)
        toLeft = parent.left - screen.left > screen.right - parent.right;
    float x = OntoScreen(toLeft ? left : right, width, screen);

    height = std::min(height, screen.Height());
    float y = std::min(item.top - inset, screen.bottom - height);
    y = std::max(y, screen.top);
    return MenuPlacement(BRect(x, y, x + width, y + height), toLeft);
}
