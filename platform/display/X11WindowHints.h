#pragma once

// What X11 is told about a window beyond what SDL tells it: that the window is
// a dialog, which window it belongs to, so the desktop keeps it over that
// window and does not list it as a window of its own, and which of the window
// manager's buttons and functions it offers; a pop-up is shown without taking
// the keyboard from the window it opened from. Under another video driver
// (Wayland) the calls do nothing. Display thread only.

#include "WindowIcon.h"

#include <vector>

struct SDL_Window;

class X11WindowHints {
public:
    // Before the window is first shown: its type becomes a dialog, which offers
    // the window manager's move and, as asked, close and resize, but neither
    // minimize nor maximize (a dialog minimized on its own leaves its window
    // blocked, and some desktops minimize the window with it).
    static void MarkDialog(SDL_Window* window, bool resizable, bool closable);
    // The window's icon in every size given (_NET_WM_ICON); nothing for none.
    static void SetIcon(SDL_Window* window, const std::vector<WindowIcon::Image>& images);
    // _NET_WM_ICON's contents: each image's width, height and pixels in turn, one
    // long to a value, as Xlib takes format-32 data.
    static std::vector<long> IconProperty(const std::vector<WindowIcon::Image>& images);
    // The window stays over parent; a null parent takes that back.
    static void SetTransientFor(SDL_Window* window, SDL_Window* parent);
    // Maps a pop-up; false where this cannot be done (not X11). SDL would give
    // the keyboard focus to every window it shows on a desktop without a window
    // manager, and the window that opened the menu would close it on losing it.
    static bool ShowPopup(SDL_Window* window);
};
