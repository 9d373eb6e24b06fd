#include "StaleWindowErrors.h"

#include <X11/Xlib.h>

namespace {

XErrorHandler gReplaced = nullptr;
bool gInstalled = false;

int FilterError(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;
    return gReplaced != nullptr ? gReplaced(display, error) : 0;
}

} // namespace

void StaleWindowErrors::Install()
{
    // A second install would save FilterError as its own predecessor, and it would then call
    // itself without end.
    if (gInstalled)
        return;
    gReplaced = XSetErrorHandler(FilterError);
    gInstalled = true;
}

void StaleWindowErrors::Remove()
{
    if (!gInstalled)
        return;
    // Only the filter itself is taken out; a handler set after it stays.
    XErrorHandler current = XSetErrorHandler(gReplaced);
    // Xlib reveals the current handler only by replacing it.
    if (current != FilterError)
        XSetErrorHandler(current);
    gReplaced = nullptr;
    gInstalled = false;
}
