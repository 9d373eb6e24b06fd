#include "FieldKeyFilter.h"

#include "FieldView.h"
#include "MessageCodes.h"

#include <AppDefs.h>
#include <Message.h>
#include <TextControl.h>
#include <View.h>
#include <Window.h>

TFieldKeyFilter::TFieldKeyFilter(BView* field)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, B_KEY_DOWN)
    , fField(field)
{
}

TFieldKeyFilter::~TFieldKeyFilter() = default;

filter_result TFieldKeyFilter::Filter(BMessage* message, BHandler** target)
{
    auto* window = dynamic_cast<BWindow*>(Looper());
    if (window == nullptr || fField == nullptr || window->CountOverlays() > 0)
        return B_DISPATCH_MESSAGE;
    int32 modifiers = 0;
    message->FindInt32("modifiers", &modifiers);
    const char* bytes = nullptr;
    if (message->FindString("bytes", &bytes) != B_OK)
        return B_DISPATCH_MESSAGE;
    if (IsZoomInKey(bytes, modifiers)) {
        window->PostMessage(MessageCode::kZoomIn);
        return B_SKIP_MESSAGE;
    }
    if ((modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) != 0 || !IsFieldKey(bytes))
        return B_DISPATCH_MESSAGE;
    auto* text = dynamic_cast<BTextControl*>(window->CurrentFocus());
    if (text != nullptr && text->IsEnabled())
        return B_DISPATCH_MESSAGE;
    *target = fField;
    return B_DISPATCH_MESSAGE;
}

bool TFieldKeyFilter::IsFieldKey(const char* bytes) const
{
    if (bytes == nullptr || bytes[0] == '\0' || bytes[1] != '\0')
        return false;
    // Delete and Backspace clear the selection.
    if (TFieldView::IsScrollKey(bytes[0]) || TFieldView::IsStepKey(bytes[0]) || bytes[0] == B_DELETE
        || bytes[0] == B_BACKSPACE)
        return true;
    // Escape ends a jump, which draws nothing and so may seem to have stalled.
    auto* field = dynamic_cast<TFieldView*>(fField);
    return bytes[0] == B_ESCAPE && field != nullptr && field->Jumping();
}

// Zoom In's shortcut is Ctrl and '='; the key's other character, '+' (with Shift on
// most keyboards, or on a key of its own), zooms in too.
bool TFieldKeyFilter::IsZoomInKey(const char* bytes, int32 modifiers)
{
    if (bytes == nullptr || bytes[0] == '\0' || bytes[1] != '\0' || (modifiers & B_COMMAND_KEY) == 0
        || (modifiers & B_OPTION_KEY) != 0)
        return false;
    return bytes[0] == '+' || (bytes[0] == '=' && (modifiers & B_SHIFT_KEY) != 0);
}
