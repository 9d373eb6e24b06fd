#pragma once

// How a test works on a window from its own thread: with the window's lock held, as
// the window's own thread holds it for each message, so views can be read and changed
// without racing that thread.

#include <Looper.h>
#include <Messenger.h>

// Runs function with the looper locked; false, with nothing run, when the lock cannot
// be had.
template <class Function> bool RunLocked(BLooper* looper, Function function)
{
    if (looper == nullptr || !looper->Lock())
        return false;
    function();
    looper->Unlock();
    return true;
}

// The same for the looper a messenger names, which may have gone meanwhile: function
// is given it as a WindowType; false, with nothing run, when it is gone or of another
// type.
template <class WindowType, class Function>
bool RunLocked(const BMessenger& messenger, Function function)
{
    if (!messenger.LockTarget())
        return false;
    BLooper* looper = nullptr;
    messenger.Target(&looper);
    auto* window = dynamic_cast<WindowType*>(looper);
    if (window != nullptr)
        function(window);
    looper->Unlock();
    return window != nullptr;
}
