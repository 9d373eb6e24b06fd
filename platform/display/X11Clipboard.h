#pragma once

// The desktop's clipboard on X11, where SDL falls short of it.
//
// Setting: SDL hands a clipboard text to the X server as one property, once when it
// is set and again to each program that asks for it; a property larger than the
// server's largest request is refused with an X error, and Xlib's handler for it
// ends the process. LongestText says how long a text may be. Display thread only.
//
// Reading: SDL takes a text only in one piece, so a program that hands a large text
// over in increments (xclip from 1 MiB on) gives it nothing, and when an owner takes
// more than a second to answer SDL makes itself the owner of an empty clipboard, so
// the user's text is lost. ReadText asks the owner over a connection of its own, takes
// the text in one piece or in increments, waits longer and leaves the clipboard as it
// is. It may be called from any thread but the one that pumps SDL's events, which
// must go on answering for the text that SDL itself holds.

#include <cstddef>
#include <string>

struct SDL_Window;

class X11Clipboard {
public:
    // The longest text that fits, learnt from the X server of the window; no limit
    // under another video driver (Wayland hands the text over a pipe). Without a
    // window the least every X server takes.
    static size_t LongestText(SDL_Window* window);

    // Waits until the X server has done all that SDL asked of it on the window's
    // connection, so that a clipboard text just set is the one another connection
    // finds. False, doing nothing, without an X11 window. Display thread only.
    static bool Sync(SDL_Window* window);

    // The clipboard's text in *text: empty when the clipboard has no owner, the owner
    // has no text, stops answering for five seconds, or offers more than 128 MiB.
    // False, with *text empty, when there is no X server to ask.
    static bool ReadText(std::string* text);
};
