#pragma once

// SDL 2.26 wakes a thread that waits for events by sending an X client message to
// the newest window, through a connection of its own. When the display thread
// closes that window at the same moment, the X server answers with BadWindow;
// Xlib reads the answer when SDL closes that connection, and its default handler
// ends the process. Such an error concerns a message that no longer has anyone to
// wake, so this filter drops BadWindow errors of X_SendEvent requests and hands
// every other error to the handler it replaced.
//
// Install before SDL starts: SDL keeps the handler it finds, passes errors on to
// it and puts it back before it closes its connections. Remove after SDL has quit.
class StaleWindowErrors {
public:
    static void Install();
    static void Remove();
};
