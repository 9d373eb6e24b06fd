#pragma once

// Drives one shown window from a test as a user would: input goes in through the
// headless display, so it takes the same road as real input, and what the window
// showed is read back from what it presented to the display.

#include <HeadlessDisplay.h>

#include <AppDefs.h>
#include <OS.h>

class BWindow;
class IdleProbe;

class WindowDriver {
public:
    // The window must have been shown; the driver adds a message filter to it.
    WindowDriver(HeadlessDisplay& display, BWindow* window);

    display_window_id Id() const { return fId; }

    // Each answers false when the display refused the input (window hidden or gone).
    bool MouseDown(BPoint where, int32 buttons = B_PRIMARY_MOUSE_BUTTON, int32 modifiers = 0);
    bool MouseMoved(BPoint where, int32 buttons = B_PRIMARY_MOUSE_BUTTON);
    bool MouseUp(BPoint where, int32 buttons = 0);
    bool Click(BPoint where, int32 buttons = B_PRIMARY_MOUSE_BUTTON);
    bool Key(const char* bytes, int32 modifiers = 0);
    // Turns the wheel wherever the pointer last was.
    bool Wheel(float deltaX, float deltaY, int32 modifiers = 0);
    bool Resize(float width, float height);
    bool Close();

    // Waits until the window has handled every message that was waiting and its
    // queue is empty; false after the timeout.
    bool WaitForIdle(bigtime_t timeout = 5000000);

    // What the display shows of the window.
    display_pixel Pixel(int32 x, int32 y) const;
    status_t SavePng(const char* path) const;

private:
    HeadlessDisplay& fDisplay;
    BWindow* fWindow;
    display_window_id fId;
    IdleProbe* fProbe = nullptr;
};
