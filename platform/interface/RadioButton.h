#pragma once

// One choice of a group: the radio buttons that share a parent. Turning one on
// (SetValue(1), a click, or Space while it has the focus) turns the others of
// the group off; a click or Space also invokes it.

#include <PressableControl.h>

class BRadioButton : public PressableControl {
public:
    BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    ~BRadioButton() override;

    void Draw(BRect updateRect) override;

    void SetValue(int32 value) override;

    void GetPreferredSize(float* width, float* height) const;

protected:
    // Turns the button on and invokes it.
    void Clicked() override;

private:
    // The side of the round mark, which stands at the left, centred vertically.
    float MarkSide() const;
    void TurnOffSiblings();
};
