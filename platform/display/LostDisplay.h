#pragma once

// When the X server goes away (the user's session ends, the server is killed), Xlib
// calls its I/O error handler, and the default one ends the process with exit()
// from whichever thread noticed. Exit's destructors then take down objects that the
// other threads, still running, go on using. This handler says what happened and
// ends the process at once, with the status Xlib's own gives (1), running nothing
// more: the windows cannot be shown or asked anything any longer.
//
// Install before SDL starts; Remove puts back the handler it replaced.
class LostDisplay {
public:
    static void Install();
    static void Remove();
};
