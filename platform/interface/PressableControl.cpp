/*
 * Turns mouse and key messages into calls of Clicked(). MouseDown() starts a press, MouseMoved()
 * keeps its look true to the pointer, and MouseUp() clicks only if the press is still tracked and
 * ends inside an enabled control. Disabling or detaching the control drops the press, so a later
 * release does nothing.
 */
#include "PressableControl.h"

#include <AppDefs.h>
#include <InterfaceDefs.h>

PressableControl::PressableControl(BRect frame, const char* name, const char* label,
    BMessage* message, uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

PressableControl::~PressableControl() = default;

void PressableControl::MouseDown(BPoint where)
{
    if (!IsEnabled() || !IsPrimaryPress())
        return;
    // Asks for pointer events outside the view too; otherwise a release elsewhere would be missed
    // and the press would never end.
    SetMouseEventMask(B_POINTER_EVENTS);
    fTracking = true;
    SetPressed(Bounds().Contains(where));
}

void PressableControl::MouseMoved(BPoint where, uint32 transit, const BMessage*)
{
    if (fTracking)
        SetPressed(Bounds().Contains(where));
    bool over = transit != B_EXITED_VIEW && transit != B_OUTSIDE_VIEW;
    SetHovered(over && Bounds().Contains(where));
}

void PressableControl::MouseUp(BPoint where)
{
    if (!fTracking)
        return;
    // Cleared before Clicked(), so whatever the click does finds the control released.
    fTracking = false;
    SetPressed(false);
    if (IsEnabled() && Bounds().Contains(where))
        Clicked();
}

void PressableControl::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes == 1 && IsClickKey(bytes[0])) {
        // A disabled control still swallows its click key instead of handing it to BControl.
        if (IsEnabled())
            Clicked();
        return;
    }
    BControl::KeyDown(bytes, numBytes);
}

bool PressableControl::IsClickKey(char byte) const
{
    return byte == B_SPACE;
}

void PressableControl::DetachedFromWindow()
{
    StopTracking();
    BControl::DetachedFromWindow();
}

void PressableControl::SetEnabled(bool enabled)
{
    if (!enabled)
        StopTracking();
    BControl::SetEnabled(enabled);
}

void PressableControl::SetPressed(bool pressed)
{
    if (pressed == fPressed)
        return;
    fPressed = pressed;
    Invalidate();
}

void PressableControl::SetHovered(bool hovered)
{
    if (hovered == fHovered)
        return;
    fHovered = hovered;
    // The state is kept up to date even when no redraw is needed.
    if (ShowsHover())
        Invalidate();
}

// Without a redraw: a control being disabled redraws anyway, and one leaving
// its window has nowhere to draw.
void PressableControl::StopTracking()
{
    fTracking = false;
    fPressed = false;
    fHovered = false;
}
