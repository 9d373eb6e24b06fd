/*
 * Keeps the label, value and enabled state that controls share, redraws when one of them really
 * changes, and sends the control's message when it is invoked.
 */
#include "Control.h"

#include "ControlLook.h"
#include "Window.h"

#include <AppDefs.h>
#include <Message.h>

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
    uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags)
    , BInvoker(message, nullptr)
    , fLabel(label != nullptr ? label : "")
    , fNavigable((flags & B_NAVIGABLE) != 0)
{
}

BControl::~BControl() = default;

void BControl::AttachedToWindow()
{
    if (Parent() != nullptr)
        SetViewColor(Parent()->ViewColor());
}

void BControl::MakeFocus(bool focus)
{
    // Comparing the state before and after avoids a redraw when the call changes nothing.
    bool had = IsFocus();
    BView::MakeFocus(focus);
    if (IsFocus() != had)
        Invalidate();
}

void BControl::SetLabel(const char* label)
{
    std::string text = label != nullptr ? label : "";
    if (text == fLabel)
        return;
    fLabel = std::move(text);
    Invalidate();
}

void BControl::SetValue(int32 value)
{
    if (value == fValue)
        return;
    fValue = value;
    Invalidate();
}

void BControl::SetEnabled(bool enabled)
{
    if (enabled == fEnabled)
        return;
    // Remembers the flag before it is taken away. The early return above matters here: a second
    // SetEnabled(false) would otherwise record the cleared flag, and enabling would not bring the
    // control back into the Tab order.
    if (!enabled)
        fNavigable = (Flags() & B_NAVIGABLE) != 0;
    fEnabled = enabled;
    uint32 flags = Flags() & ~B_NAVIGABLE;
    if (enabled && fNavigable)
        flags |= B_NAVIGABLE;
    SetFlags(flags);
    Invalidate();
}

status_t BControl::Invoke(BMessage* message)
{
    BMessenger window;
    if (Window() != nullptr)
        window = BMessenger(static_cast<BHandler*>(Window()));
    return Send(message, static_cast<BControl*>(this), window);
}

bool BControl::IsPrimaryPress() const
{
    // Starts as a press of the primary button, so that answer stands when there is no window or
    // message to ask.
    int32 buttons = B_PRIMARY_MOUSE_BUTTON;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("buttons", &buttons);
    return (buttons & B_PRIMARY_MOUSE_BUTTON) != 0;
}

uint32 BControl::LookFlags() const
{
    uint32 flags = 0;
    if (!fEnabled)
        flags |= ControlLook::kDisabled;
    if (IsFocus())
        flags |= ControlLook::kFocused;
    return flags;
}
