#pragma once

// A control that acts when it is clicked: pressed with the primary button and
// released over it, or a click key (Space unless IsClickKey says otherwise)
// pressed while it has the focus. Dragging off shows it released, and
// releasing there cancels; dragging back presses it again.
//
// Pressing is tracked through the window's mouse messages, not in a loop, so
// the window goes on handling its other messages while the control is held.
// The same messages tell whether the pointer is over the control, for controls
// that light up under it.

#include <Control.h>

class PressableControl : public BControl {
public:
    PressableControl(BRect frame, const char* name, const char* label, BMessage* message,
        uint32 resizingMode, uint32 flags);
    ~PressableControl() override;

    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void DetachedFromWindow() override;
    void SetEnabled(bool enabled) override;

protected:
    // What a click does; called only while the control is enabled.
    virtual void Clicked() = 0;
    virtual bool IsClickKey(char byte) const;
    // Whether it is held down with the pointer over it.
    bool IsPressed() const { return fPressed; }
    // Whether the pointer is over it; a control that shows it redraws on a change.
    bool IsHovered() const { return fHovered; }
    virtual bool ShowsHover() const { return false; }

private:
    void SetPressed(bool pressed);
    void SetHovered(bool hovered);
    void StopTracking();

    bool fTracking = false;
    bool fPressed = false;
    bool fHovered = false;
};
