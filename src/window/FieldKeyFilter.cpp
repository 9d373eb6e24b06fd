#include "FieldKeyFilter.h"

#include "FieldView.h"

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
    if ((modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) != 0)
        return B_DISPATCH_MESSAGE;
    const char* bytes = nullptr;
    if (message->FindString("bytes", &bytes) != B_OK || !IsFieldKey(bytes))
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
    if (TFieldView::IsScrollKey(bytes[0]) || TFieldView::IsStepKey(bytes[0]))
        return true;
    // Escape ends a jump, which draws nothing and so may seem to have stalled.
    auto* field = dynamic_cast<TFieldView*>(fField);
    return bytes[0] == B_ESCAPE && field != nullptr && field->Jumping();
}
