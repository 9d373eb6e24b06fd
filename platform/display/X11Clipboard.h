#pragma once

// What the desktop's clipboard can take through SDL on X11. SDL hands a clipboard
// text to the X server as one property, once when it is set and again to each
// program that asks for it; a property larger than the server's largest request is
// refused with an X error, and Xlib's handler for it ends the process. Display
// thread only.

#include <cstddef>

struct SDL_Window;

class X11Clipboard {
public:
    // The longest text that fits, learnt from the X server of the window; no limit
    // under another video driver (Wayland hands the text over a pipe). Without a
    // window the least every X server takes.
    static size_t LongestText(SDL_Window* window);
};
