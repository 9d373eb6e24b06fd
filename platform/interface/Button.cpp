#include "Button.h"

#include "ControlLook.h"
#include "Window.h"

#include <AppDefs.h>
#include <Looper.h>
#include <Message.h>

#include <cmath>

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
    uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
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
    if (fPressed)
        flags |= ControlLook::kPressed;
    if (fDefault)
        flags |= ControlLook::kDefault;
    BRect content = ControlLook::DrawButtonFrame(this, Bounds(), ViewColor(), flags);
    ControlLook::DrawLabel(this, Label(), content, ControlLook::BaseColor(ViewColor()),
        flags & ControlLook::kDisabled, B_ALIGN_CENTER);
}

void BButton::MouseDown(BPoint where)
{
    if (!IsEnabled())
        return;
    int32 buttons = B_PRIMARY_MOUSE_BUTTON;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("buttons", &buttons);
    if ((buttons & B_PRIMARY_MOUSE_BUTTON) == 0)
        return;
    SetMouseEventMask(B_POINTER_EVENTS);
    fTracking = true;
    SetPressed(Bounds().Contains(where));
}

void BButton::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (fTracking)
        SetPressed(Bounds().Contains(where));
}

void BButton::MouseUp(BPoint where)
{
    if (!fTracking)
        return;
    fTracking = false;
    SetPressed(false);
    if (IsEnabled() && Bounds().Contains(where))
        Invoke();
}

void BButton::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_ENTER)) {
        if (IsEnabled())
            Invoke();
        return;
    }
    BControl::KeyDown(bytes, numBytes);
}

void BButton::AttachedToWindow()
{
    BControl::AttachedToWindow();
    if (fDefault) {
        fDefault = false;
        MakeDefault(true);
    }
}

void BButton::DetachedFromWindow()
{
    if (Window()->DefaultButton() == this)
        Window()->SetDefaultButton(nullptr);
    fTracking = false;
    fPressed = false;
    BControl::DetachedFromWindow();
}

void BButton::SetEnabled(bool enabled)
{
    if (!enabled) {
        fTracking = false;
        fPressed = false;
    }
    BControl::SetEnabled(enabled);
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
        window->SetDefaultButton(this);
        if (current != nullptr && current != this)
            current->MakeDefault(false);
    } else if (current == this) {
        window->SetDefaultButton(nullptr);
    }
}

void BButton::GetPreferredSize(float* width, float* height) const
{
    if (width != nullptr)
        *width = std::ceil(StringWidth(Label())) + 24;
    if (height != nullptr)
        *height = ControlLook::LineHeight(this) + 10;
}

void BButton::SetPressed(bool pressed)
{
    if (pressed == fPressed)
        return;
    fPressed = pressed;
    Invalidate();
}
