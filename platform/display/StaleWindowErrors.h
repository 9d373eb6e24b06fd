#pragma once

// SDL 2.26 asks the X server about windows that may have gone a moment before: it
// wakes a thread that waits for events by sending a client message to the newest
// window, through a connection of its own, and it looks up where a window lies
// (X_TranslateCoords) when the window manager reports a move that was queued before
// the window was closed. The server then answers with BadWindow, and Xlib's default
// handler ends the process on the spot, settings unwritten, while other threads still
// draw. A window that no longer exists needs nothing more done for it, so this filter
// drops every BadWindow error and hands every other error to the handler it replaced.
//
// Install before SDL starts: SDL keeps the handler it finds, passes errors on to
// it and puts it back before it closes its connections. Remove after SDL has quit.
class StaleWindowErrors {
public:
    static void Install();
    static void Remove();
};
