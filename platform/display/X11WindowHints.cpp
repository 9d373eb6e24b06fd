/*
 * Reaches past SDL to the X server to set properties on a window SDL made, or to map it. Each
 * public call first asks GetX11Window for the Xlib display and window id, and does nothing when
 * that fails. It then queues its requests on SDL's own connection and flushes, since Xlib
 * otherwise holds them in its buffer.
 */
#include "X11WindowHints.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>

namespace {

struct X11Window {
    ::Display* display = nullptr;
    ::Window window = 0;
};

bool GetX11Window(SDL_Window* window, X11Window* x11)
{
    if (window == nullptr)
        return false;
    SDL_SysWMinfo info;
    // SDL reads this version to learn which layout of the struct the caller has, so it must be set
    // before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    x11->display = info.info.x11.display;
    x11->window = info.info.x11.window;
    return true;
}

} // namespace

void X11WindowHints::MarkDialog(SDL_Window* window)
{
    X11Window x11;
    if (!GetX11Window(window, &x11))
        return;
    Atom type = XInternAtom(x11.display, "_NET_WM_WINDOW_TYPE", False);
    Atom dialog = XInternAtom(x11.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(x11.display, x11.window, type, XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&dialog), 1);
    XFlush(x11.display);
}

void X11WindowHints::SetTransientFor(SDL_Window* window, SDL_Window* parent)
{
    X11Window x11;
    if (!GetX11Window(window, &x11))
        return;
    X11Window owner;
    // A null parent fails this lookup too, which leads to the branch that removes the hint.
    if (GetX11Window(parent, &owner))
        XSetTransientForHint(x11.display, x11.window, owner.window);
    else
        XDeleteProperty(x11.display, x11.window, XA_WM_TRANSIENT_FOR);
    XFlush(x11.display);
}

bool X11WindowHints::ShowPopup(SDL_Window* window)
{
    X11Window x11;
    if (!GetX11Window(window, &x11))
        return false;
    XMapRaised(x11.display, x11.window);
    XFlush(x11.display);
    return true;
}
