#pragma once

// The one place that chooses the backend. With a desktop to show windows on
// ($DISPLAY or $WAYLAND_DISPLAY set, and SDL able to open it) windows are real;
// otherwise the program runs headless and says so on stderr.
//
// A program does not name this class: linking quelvo_display links in an object
// file (install/InstallDefaultDisplay.cpp) whose static initialiser hands Make()
// to Display::SetFactory, so the first Display::Get() calls it. Tests that want
// the headless display pass one to Display::Set() before opening any window.

#include <Display.h>

#include <memory>

class DefaultDisplay {
public:
    static std::unique_ptr<Display> Make();
    static void Install();
    // True when the environment names a desktop display.
    static bool DesktopAvailable();
};
