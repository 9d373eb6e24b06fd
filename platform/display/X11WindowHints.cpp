/*
 * Talks to the X server directly, over the connection SDL already holds for a window. Calls that
 * take a window first resolve it through GetX11Window and give up when it is not an X11 one; they
 * then change a property or map the window, and flush. IconProperty needs no server, so the icon's
 * layout can be built by itself. No state is kept between calls.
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
    // SDL checks this version before it fills the structure, so it must be set ahead of the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    x11->display = info.info.x11.display;
    x11->window = info.info.x11.window;
    return true;
}

// The Motif window manager hints, which window managers still read for the
// functions and decorations a window wants. Format-32 properties are passed to
// Xlib as longs.
struct MotifHints {
    enum : long { kFunctions = 1 << 0, kDecorations = 1 << 1 };
    enum : long { kResize = 1 << 1, kMove = 1 << 2, kClose = 1 << 5 };
    enum : long { kBorder = 1 << 1, kResizeHandles = 1 << 2, kTitle = 1 << 3, kMenu = 1 << 4 };
    // MarkDialog sends the struct as five raw longs, so the order and type of the fields are the
    // property's layout. The defaults give functions 4 and decorations 2 + 8 + 16 = 26; a
    // resizable, closable dialog gets 4 + 2 + 32 = 38 and 26 + 4 = 30.
    long flags = kFunctions | kDecorations;
    long functions = kMove;
    long decorations = kBorder | kTitle | kMenu;
    long inputMode = 0;
    long status = 0;
};

} // namespace

void X11WindowHints::MarkDialog(SDL_Window* window, bool resizable, bool closable)
{
    X11Window x11;
    if (!GetX11Window(window, &x11))
        return;
    Atom type = XInternAtom(x11.display, "_NET_WM_WINDOW_TYPE", False);
    Atom dialog = XInternAtom(x11.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(x11.display, x11.window, type, XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&dialog), 1);

    MotifHints hints;
    if (resizable) {
        hints.functions |= MotifHints::kResize;
        hints.decorations |= MotifHints::kResizeHandles;
    }
    if (closable)
        hints.functions |= MotifHints::kClose;
    Atom motif = XInternAtom(x11.display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(x11.display, x11.window, motif, motif, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&hints), 5);
    // Xlib only queues the requests; without the flush they could sit in its buffer until
    // something else sends it.
    XFlush(x11.display);
}

std::vector<long> X11WindowHints::IconProperty(const std::vector<WindowIcon::Image>& images)
{
    std::vector<long> values;
    for (const WindowIcon::Image& image : images) {
        values.push_back(image.size);
        values.push_back(image.size);
        // A 16-pixel image adds 2 + 16 * 16 = 258 values. The size must be positive and argb
        // non-null, which WindowIcon::Images() ensures for what it returns.
        size_t pixels = static_cast<size_t>(image.size) * static_cast<size_t>(image.size);
        for (size_t i = 0; i < pixels; i++)
            values.push_back(static_cast<long>(image.argb[i]));
    }
    return values;
}

void X11WindowHints::SetIcon(SDL_Window* window, const std::vector<WindowIcon::Image>& images)
{
    X11Window x11;
    if (images.empty() || !GetX11Window(window, &x11))
        return;
    std::vector<long> values = IconProperty(images);
    Atom icon = XInternAtom(x11.display, "_NET_WM_ICON", False);
    XChangeProperty(x11.display, x11.window, icon, XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    XFlush(x11.display);
}

void X11WindowHints::SetTransientFor(SDL_Window* window, SDL_Window* parent)
{
    X11Window x11;
    if (!GetX11Window(window, &x11))
        return;
    X11Window owner;
    // A null parent and one that is not an X11 window both end in the else branch, which drops an
    // earlier hint.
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
