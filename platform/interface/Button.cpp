/*
 * Draws a push button and keeps two records of the default button in step, the button's own
 * fDefault and its window's pointer; leaving the window clears just the pointer, so the flag can
 * claim the place again on the next attach.
 */
#include "Button.h"

#include "ControlLook.h"
#include "Window.h"

#include <AppDefs.h>

#include <cmath>

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
    uint32 resizingMode, uint32 flags)
    : PressableControl(frame, name, label, message, resizingMode, flags)
{
}

BButton::~BButton()
{
    if (Window() != nullptr && Window()->DefaultButton() == this)
        Window()->SetDefaultButton(nullptr);
}

void BButton::Draw(BRect)
{
    uint32 flags = LookFlags();
    if (IsPressed())
        flags |= ControlLook::kPressed;
    if (IsHovered())
        flags |= ControlLook::kHovered;
    if (fDefault)
        flags |= ControlLook::kDefault;
    BRect content = ControlLook::DrawButtonFrame(this, Bounds(), ViewColor(), flags);
    ControlLook::DrawLabel(this, Label(), content, ControlLook::BaseColor(ViewColor()),
        flags & ControlLook::kDisabled, B_ALIGN_CENTER);
}

// Enter presses a focused button as Space does, also when it is not the default one.
bool BButton::IsClickKey(char byte) const
{
    return byte == B_ENTER || PressableControl::IsClickKey(byte);
}

void BButton::Clicked()
{
    Invoke();
}

void BButton::AttachedToWindow()
{
    PressableControl::AttachedToWindow();
    if (fDefault) {
        // The flag is cleared first because MakeDefault(true) returns at once when it is already
        // set, and the window would not learn of the button.
        fDefault = false;
        MakeDefault(true);
    }
}

void BButton::DetachedFromWindow()
{
    if (Window()->DefaultButton() == this)
        Window()->SetDefaultButton(nullptr);
    PressableControl::DetachedFromWindow();
}

void BButton::MakeDefault(bool isDefault)
{
    if (isDefault == fDefault)
        return;
    fDefault = isDefault;
    Invalidate();
    BWindow* window = Window();
    if (window == nullptr)
        return;
    BButton* current = window->DefaultButton();
    if (isDefault) {
        // The window gets the new button before the old one is told, so the old one's
        // MakeDefault(false) no longer finds itself there and leaves the pointer alone.
        window->SetDefaultButton(this);
        if (current != nullptr && current != this)
            current->MakeDefault(false);
    } else if (current == this) {
        window->SetDefaultButton(nullptr);
    }
}

void BButton::GetPreferredSize(float* width, float* height) const
{
    // The frame takes 4 pixels at either side of the label, which leaves 8 of the 24 as air on
    // each side.
    if (width != nullptr)
        *width = std::ceil(StringWidth(Label())) + 24;
    if (height != nullptr)
        *height = ControlLook::LineHeight(this) + 10;
}
