#pragma once

// The application's ordinary windows that have been shown, in the order they
// first were, with their titles and frames. A dialog (alert, file panel, modal
// window) belongs to one of them, the first unless it says which: it opens centred
// on that window and the desktop keeps it over it; an alert, which has no visible
// title of its own, shows the first one's title. The frames are kept here as the
// windows change them, so that any thread can read them. Thread-safe; nothing here
// locks a window.

#include <Display.h>
#include <Rect.h>

#include <string>

class BWindow;

class WindowOwners {
public:
    static void Shown(
        const BWindow* window, display_window_id id, const std::string& title, BRect frame);
    static void Retitled(const BWindow* window, const std::string& title);
    static void Reframed(const BWindow* window, BRect frame);
    static void Gone(const BWindow* window);

    // The display id and frame of the window when it is one of them, else of the
    // first; false when there is none.
    static bool Find(const BWindow* window, display_window_id* id, BRect* frame);

    // The first window's display id, or 0 when there is none.
    static display_window_id FirstId();
    // The first window's title, else the name of the running program.
    static std::string OwnerTitle();
};
