#pragma once

// A push button. It invokes when the primary button is released over it after
// a press on it (dragging off and releasing cancels), and when Space (or Enter)
// is pressed while it has the focus. The default button of a window is the one
// Enter presses wherever the focus is; it draws with a second outline.
//
// Pressing is tracked through the window's mouse messages, not in a loop, so
// the window goes on handling its other messages while the button is held.

#include <Control.h>

class BButton : public BControl {
public:
    BButton(BRect frame, const char* name, const char* label, BMessage* message,
        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    ~BButton() override;

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void AttachedToWindow() override;
    void DetachedFromWindow() override;
    void SetEnabled(bool enabled) override;

    // Makes the button its window's default button, or stops it being one. A
    // button made default before it is in a window becomes default when added.
    virtual void MakeDefault(bool isDefault);
    bool IsDefault() const { return fDefault; }

    // The width the label needs with the frame around it, and the height the font needs.
    void GetPreferredSize(float* width, float* height) const;

private:
    void SetPressed(bool pressed);

    bool fDefault = false;
    bool fTracking = false;
    bool fPressed = false;
};
