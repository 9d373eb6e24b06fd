#pragma once

// The one place that chooses the backend. Windows are real (SDL on the desktop that
// $DISPLAY or $WAYLAND_DISPLAY names) unless the headless display is chosen outright
// with QUELVO_DISPLAY=headless, as tests and tools that draw without a screen do. A
// program never falls back to the headless display by itself: one that could show
// no window would run unseen until it was killed. Without a desktop, or when SDL
// cannot open it, a program therefore says why on stderr and ends with
// kNoDisplayStatus before it has opened any window.
//
// A program does not name this class: linking quelvo_display links in an object
// file (install/InstallDefaultDisplay.cpp) whose static initialiser hands Install()'s
// factory to Display::SetFactory, so the first Display::Get() calls it. Tests that
// want the headless display pass one to Display::Set() before opening any window.

#include <Display.h>

#include <memory>
#include <string>

class DefaultDisplay {
public:
    // The variable that chooses the backend, and its one accepted value.
    static constexpr const char* kChoiceVariable = "QUELVO_DISPLAY";
    static constexpr const char* kHeadless = "headless";
    // The exit status of a program that found no display; not 1, which is the
    // status of a normal quit.
    static constexpr int kNoDisplayStatus = 2;

    // The display the environment chooses; null, with the reason in *error, when
    // there is none to show windows on or the choice is not understood.
    static std::unique_ptr<Display> Make(std::string* error);
    static void Install();
    // True when the environment names a desktop display.
    static bool DesktopAvailable();

private:
    // The factory Install() hands over: the display, or the reason and the end of
    // the process.
    static std::unique_ptr<Display> MakeOrExit();
};
