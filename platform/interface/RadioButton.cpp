/*
 * Draws a round mark with its label and clears the rest of the group when one button is turned on.
 * A click runs Clicked(), whose SetValue(1) stores the value and calls TurnOffSiblings() before
 * Invoke(), so the group is settled by the time the button is invoked.
 */
#include "RadioButton.h"

#include "ControlLook.h"
#include "Window.h"

#include <algorithm>
#include <cmath>

namespace {

// The mark is as tall as a line of text, but never taller than this.
constexpr float kMaxMarkSide = 13;
constexpr float kLabelGap = 5;

} // namespace

BRadioButton::BRadioButton(BRect frame, const char* name, const char* label, BMessage* message,
    uint32 resizingMode, uint32 flags)
    : PressableControl(frame, name, label, message, resizingMode, flags)
{
}

BRadioButton::~BRadioButton() = default;

float BRadioButton::MarkSide() const
{
    // A height of 9 covers 10 rows and gives a side of 10; a height of 17 gives 18, cut to 13.
    return std::min(std::floor(Bounds().Height()) + 1, kMaxMarkSide);
}

void BRadioButton::Draw(BRect)
{
    BRect bounds = Bounds();
    // Only the disabled flag is taken over; the mark and press come from this button's state, and
    // the focus ring is drawn separately below.
    uint32 flags = LookFlags() & ControlLook::kDisabled;
    if (Value() != 0)
        flags |= ControlLook::kMarked;
    if (IsPressed())
        flags |= ControlLook::kPressed;
    float side = MarkSide();
    // With 18 rows and a mark of 13 the spare 5 split into 2 above and 3 below, keeping the mark
    // on whole pixels.
    float top = bounds.top + std::floor((bounds.Height() + 1 - side) / 2);
    BRect mark(bounds.left, top, bounds.left + side - 1, top + side - 1);
    ControlLook::DrawRadioMark(this, mark, ViewColor(), flags);

    BRect text(mark.right + 1 + kLabelGap, bounds.top, bounds.right, bounds.bottom);
    ControlLook::DrawLabel(this, Label(), text, ViewColor(), flags & ControlLook::kDisabled);
    if (IsFocus() && IsEnabled()) {
        // The ring hugs the label, but a label too long for the button does not push it past the
        // right edge.
        float width = std::min(std::ceil(StringWidth(Label())), text.Width());
        ControlLook::DrawFocusRing(
            this, BRect(text.left - 2, bounds.top, text.left + width + 1, bounds.bottom));
    }
}

void BRadioButton::SetValue(int32 value)
{
    // Any value but 0 counts as 1. Setting 0 leaves the siblings alone, so a group can have no
    // button on.
    value = value != 0 ? 1 : 0;
    BControl::SetValue(value);
    if (value != 0)
        TurnOffSiblings();
}

void BRadioButton::GetPreferredSize(float* width, float* height) const
{
    float side = std::min(ControlLook::LineHeight(this), kMaxMarkSide);
    if (width != nullptr)
        *width = side + kLabelGap + std::ceil(StringWidth(Label())) + 2;
    if (height != nullptr)
        *height = ControlLook::LineHeight(this) - 1;
}

void BRadioButton::Clicked()
{
    SetValue(1);
    Invoke();
}

// The group is the parent's children, or the views standing directly in the
// window for a radio button without a parent view.
void BRadioButton::TurnOffSiblings()
{
    BView* parent = Parent();
    BWindow* window = Window();
    // With neither parent nor window the count is 0, so the loop never reaches the null window.
    int32 count = parent != nullptr ? parent->CountChildren()
        : window != nullptr         ? window->CountChildren()
                                    : 0;
    for (int32 i = 0; i < count; i++) {
        BView* sibling = parent != nullptr ? parent->ChildAt(i) : window->ChildAt(i);
        auto* radio = dynamic_cast<BRadioButton*>(sibling);
        // The base class is called by name, so a SetValue() override in a derived button does not
        // run for the ones turned off.
        if (radio != nullptr && radio != this && radio->Value() != 0)
            radio->BControl::SetValue(0);
    }
}
