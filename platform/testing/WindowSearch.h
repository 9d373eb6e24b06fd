#pragma once

// What the drivers share to find a window the program opened and a place in it:
// windows come and go on their own threads, so each is looked at only while it
// is locked, and a search is tried again until it succeeds or time runs out.

#include <Looper.h>
#include <Messenger.h>
#include <OS.h>
#include <View.h>
#include <Window.h>
#include <WindowLock.h>

#include <cmath>
#include <vector>

// Calls found with each of the windows that is still there and of the type,
// locked, until it answers true; false when none did.
template <class WindowType, class Found>
bool FindLocked(const std::vector<BMessenger>& windows, Found found)
{
    for (const BMessenger& messenger : windows) {
        bool done = false;
        RunLocked<WindowType>(messenger, [&](WindowType* window) { done = found(window); });
        if (done)
            return true;
    }
    return false;
}

// Tries at once and then every 5 ms until attempt answers true; false when the
// timeout passed first.
template <class Attempt> bool RetryUntil(bigtime_t timeout, Attempt attempt)
{
    bigtime_t deadline = system_time() + timeout;
    do {
        if (attempt())
            return true;
        snooze(5000);
    } while (system_time() < deadline);
    return false;
}

// The centre of a rectangle of a view, in its window's coordinates, where the
// display delivers a click.
inline BPoint CentreInWindow(BView* view, BRect rect)
{
    BRect inScreen = view->ConvertToScreen(rect);
    BRect frame = view->Window()->Frame();
    return BPoint(std::floor((inScreen.left + inScreen.right) / 2) - frame.left,
        std::floor((inScreen.top + inScreen.bottom) / 2) - frame.top);
}
