#pragma once

#include <MessageFilter.h>

class BView;

// Lets the arrow keys and Page Up and Page Down scroll the field whatever has the
// focus, as long as it is not a text field that moves its caret with them: the keys
// are handed to the field view instead of the focus. Delete and Backspace, which clear
// the selection, go the same way. Keys held with Ctrl or Alt, and keys while a menu is
// open, go their usual way. Ctrl and '+' are Zoom In as Ctrl and '=' are, which the
// menu's one shortcut cannot say.
class TFieldKeyFilter : public BMessageFilter {
public:
    explicit TFieldKeyFilter(BView* field);
    ~TFieldKeyFilter() override;

    filter_result Filter(BMessage* message, BHandler** target) override;

private:
    static bool IsScrollKey(const char* bytes);
    static bool IsZoomInKey(const char* bytes, int32 modifiers);
    static bool IsClearKey(const char* bytes);

    BView* fField;
};
