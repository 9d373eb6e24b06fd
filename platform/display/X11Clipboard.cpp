#include "X11Clipboard.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <poll.h>

namespace {

// A ChangeProperty request with an extended length holds seven words besides its
// data, which is padded to a whole word.
constexpr size_t kRequestHead = 7 * 4 + 3;
// Every X server takes requests of this many words.
constexpr size_t kLeastRequestWords = 65535;

// How long the owner may stay silent, and the most text taken from it: more than
// the largest pattern file the program opens.
constexpr std::chrono::milliseconds kOwnerWait(5000);
constexpr size_t kLongestRead = size_t(128) << 20;

// Waits for an event that the test accepts, dropping the others; false when none
// came within kOwnerWait.
bool WaitFor(::Display* display, const std::function<bool(const XEvent&)>& wanted, XEvent* event)
{
    auto deadline = std::chrono::steady_clock::now() + kOwnerWait;
    for (;;) {
        while (XPending(display) > 0) {
            XNextEvent(display, event);
            if (wanted(*event))
                return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection { ConnectionNumber(display), POLLIN, 0 };
        poll(&connection, 1, static_cast<int>(left.count()) + 1);
    }
}

// Reads the property and deletes it, which tells an owner sending in increments to
// send the next piece. Bytes are appended to *text; *type is the property's type,
// None when it was not there.
bool TakeProperty(::Display* display, ::Window window, Atom property, Atom* type, std::string* text)
{
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, INT_MAX / 4, True, AnyPropertyType, type,
            &format, &items, &after, &data)
        != Success)
        return false;
    bool taken = *type != None && (format != 8 || text->size() + items <= kLongestRead);
    if (taken && format == 8 && data != nullptr)
        text->append(reinterpret_cast<const char*>(data), items);
    if (data != nullptr)
        XFree(data);
    return taken;
}

// The selection converted to target into the window's property: the whole text, or
// nothing. False when the owner has no text of that target.
bool Receive(::Display* display, ::Window window, Atom selection, Atom target, Atom property,
    std::string* text)
{
    XConvertSelection(display, selection, target, property, window, CurrentTime);
    XEvent event;
    auto notified = [&](const XEvent& e) {
        return e.type == SelectionNotify && e.xselection.requestor == window;
    };
    if (!WaitFor(display, notified, &event))
        return true;
    if (event.xselection.property == None)
        return false;
    Atom type = None;
    if (!TakeProperty(display, window, property, &type, text)
        || type != XInternAtom(display, "INCR", False))
        return true;
    // Each new value of the property is the next piece; an empty one ends the text.
    auto pieceCame = [&](const XEvent& e) {
        return e.type == PropertyNotify && e.xproperty.window == window
            && e.xproperty.atom == property && e.xproperty.state == PropertyNewValue;
    };
    for (;;) {
        size_t before = text->size();
        if (!WaitFor(display, pieceCame, &event)
            || !TakeProperty(display, window, property, &type, text)) {
            text->clear();
            return true;
        }
        if (text->size() == before)
            return true;
    }
}

} // namespace

size_t X11Clipboard::LongestText(SDL_Window* window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return SIZE_MAX;
    size_t words = kLeastRequestWords;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info)
        && info.subsystem == SDL_SYSWM_X11) {
        long extended = XExtendedMaxRequestSize(info.info.x11.display);
        long plain = XMaxRequestSize(info.info.x11.display);
        words = static_cast<size_t>(extended > 0 ? extended : plain);
    }
    return words * 4 > kRequestHead ? words * 4 - kRequestHead : 0;
}

bool X11Clipboard::Sync(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    XSync(info.info.x11.display, False);
    return true;
}

bool X11Clipboard::ReadText(std::string* text)
{
    text->clear();
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    if (XGetSelectionOwner(display, clipboard) != None) {
        ::Window window
            = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(display, window, PropertyChangeMask);
        Atom property = XInternAtom(display, "QUELVO_CLIPBOARD", False);
        // UTF-8 as every current program offers it, else Latin-1 text as old ones do.
        Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        if (!Receive(display, window, clipboard, utf8, property, text))
            Receive(display, window, clipboard, XA_STRING, property, text);
        XDestroyWindow(display, window);
    }
    XCloseDisplay(display);
    return true;
}
