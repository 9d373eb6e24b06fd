#pragma once

// A push button. It invokes when it is clicked, and when Space or Enter is
// pressed while it has the focus. The default button of a window is the one
// Enter presses wherever the focus is; it draws with a second outline. A
// button under the pointer draws with a lighter face.

#include <PressableControl.h>

class BButton : public PressableControl {
public:
    BButton(BRect frame, const char* name, const char* label, BMessage* message,
        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    ~BButton() override;

    void Draw(BRect updateRect) override;
    void AttachedToWindow() override;
    void DetachedFromWindow() override;

    // Makes the button its window's default button, or stops it being one. A
    // button made default before it is in a window becomes default when added.
    virtual void MakeDefault(bool isDefault);
    bool IsDefault() const { return fDefault; }

    // The width the label needs with the frame around it, and the height the font needs.
    void GetPreferredSize(float* width, float* height) const;

protected:
    void Clicked() override;
    bool IsClickKey(char byte) const override;
    bool ShowsHover() const override { return true; }

private:
    bool fDefault = false;
};
