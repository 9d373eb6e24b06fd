/*
 * Passes input to the headless display under the window's id, which is read once at construction.
 * The input calls return as soon as the display has answered, so a test calls WaitForIdle before
 * it checks their effect. That wait works through an IdleProbe installed in the window.
 */
#include "WindowDriver.h"

#include "IdleProbe.h"

#include <PngWriter.h>
#include <Window.h>

WindowDriver::WindowDriver(HeadlessDisplay& display, BWindow* window)
    : fDisplay(display)
    , fWindow(window)
    , fId(window->DisplayWindow())
{
    fProbe = new IdleProbe();
    // Filters may be changed only while the looper is locked. Once added, the probe belongs to the
    // window, so the driver keeps a plain pointer and has no destructor to delete it.
    if (fWindow->Lock()) {
        fWindow->AddCommonFilter(fProbe);
        fWindow->Unlock();
    } else {
        // The window did not take the probe, so it is deleted here. The null pointer makes
        // WaitForIdle answer false.
        delete fProbe;
        fProbe = nullptr;
    }
}

bool WindowDriver::MouseDown(BPoint where, int32 buttons, int32 modifiers)
{
    return fDisplay.InjectMouseDown(fId, where, buttons, modifiers);
}

bool WindowDriver::MouseMoved(BPoint where, int32 buttons)
{
    return fDisplay.InjectMouseMoved(fId, where, buttons);
}

bool WindowDriver::MouseUp(BPoint where, int32 buttons)
{
    return fDisplay.InjectMouseUp(fId, where, buttons);
}

bool WindowDriver::Click(BPoint where, int32 buttons)
{
    // The release reports 0 because no button is held any more.
    return MouseDown(where, buttons) && MouseUp(where, 0);
}

bool WindowDriver::Key(const char* bytes, int32 modifiers)
{
    return fDisplay.InjectKey(fId, bytes, 0, modifiers);
}

bool WindowDriver::Wheel(float deltaX, float deltaY, int32 modifiers)
{
    return fDisplay.InjectWheel(fId, deltaX, deltaY, modifiers);
}

bool WindowDriver::Resize(float width, float height)
{
    return fDisplay.InjectResize(fId, width, height);
}

bool WindowDriver::Close()
{
    return fDisplay.InjectClose(fId);
}

bool WindowDriver::WaitForIdle(bigtime_t timeout)
{
    return fProbe != nullptr && fProbe->WaitForIdle(fWindow, timeout);
}

display_pixel WindowDriver::Pixel(int32 x, int32 y) const
{
    return fDisplay.Pixel(fId, x, y);
}

status_t WindowDriver::SavePng(const char* path) const
{
    HeadlessDisplay::Image image = fDisplay.WindowImage(fId);
    // The pixels are copied into a Framebuffer, the form WritePng is given.
    Framebuffer copy(image.width, image.height);
    for (int32 y = 0; y < image.height; y++) {
        for (int32 x = 0; x < image.width; x++)
            copy.SetPixel(x, y, image.At(x, y));
    }
    return WritePng(copy, path);
}
