#pragma once

// The application's ordinary windows that have been shown, in the order they
// first were, with their titles. Dialogs (alerts, file panels, modal windows)
// belong to the first of them: the desktop keeps them over it, and an alert,
// which has no visible title of its own, shows its title. Thread-safe; nothing
// here locks a window.

#include <Display.h>

#include <string>

class BWindow;

class WindowOwners {
public:
    static void Shown(const BWindow* window, display_window_id id, const std::string& title);
    static void Retitled(const BWindow* window, const std::string& title);
    static void Gone(const BWindow* window);

    // The first window's display id, or 0 when there is none.
    static display_window_id FirstId();
    // The first window's title, else the name of the running program.
    static std::string OwnerTitle();
};
