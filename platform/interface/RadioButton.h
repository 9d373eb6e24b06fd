#pragma once

// One choice of a group: the radio buttons that share a parent. Turning one on
// (SetValue(1), a click, or Space while it has the focus) turns the others of
// the group off; a click or Space also invokes it.

#include <Control.h>

class BRadioButton : public BControl {
public:
    BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    ~BRadioButton() override;

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void SetEnabled(bool enabled) override;

    void SetValue(int32 value) override;

    void GetPreferredSize(float* width, float* height) const;

private:
    // The side of the round mark, which stands at the left, centred vertically.
    float MarkSide() const;
    void Select();
    void TurnOffSiblings();
    void SetPressed(bool pressed);

    bool fTracking = false;
    bool fPressed = false;
};
