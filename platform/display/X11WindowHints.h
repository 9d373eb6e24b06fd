#pragma once

// What an X11 window manager is told about a window beyond what SDL tells it:
// that the window is a dialog, and which window it belongs to, so the desktop
// keeps it over that window and does not list it as a window of its own.
// Under another video driver (Wayland) the calls do nothing. Display thread only.

struct SDL_Window;

class X11WindowHints {
public:
    // Before the window is first shown: its type becomes a dialog.
    static void MarkDialog(SDL_Window* window);
    // The window stays over parent; a null parent takes that back.
    static void SetTransientFor(SDL_Window* window, SDL_Window* parent);
};
