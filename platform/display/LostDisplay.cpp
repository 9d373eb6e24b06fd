/*
 * Swaps in an Xlib I/O error handler that reports the lost connection and ends the process,
 * keeping the replaced handler for Remove.
 */
#include "LostDisplay.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

XIOErrorHandler gReplaced = nullptr;
bool gInstalled = false;

int EndAtOnce(Display* display)
{
    std::fprintf(stderr, "%s: the connection to the X server %s is lost; ending.\n",
        program_invocation_short_name, display != nullptr ? DisplayString(display) : "");
    std::fflush(nullptr);
    std::_Exit(1);
}

} // namespace

void LostDisplay::Install()
{
    // A second call would otherwise save EndAtOnce as the handler to restore.
    if (gInstalled)
        return;
    gReplaced = XSetIOErrorHandler(EndAtOnce);
    gInstalled = true;
}

void LostDisplay::Remove()
{
    if (!gInstalled)
        return;
    XIOErrorHandler current = XSetIOErrorHandler(gReplaced);
    // A handler that other code has set since Install is put back.
    if (current != EndAtOnce)
        XSetIOErrorHandler(current);
    gReplaced = nullptr;
    gInstalled = false;
}
