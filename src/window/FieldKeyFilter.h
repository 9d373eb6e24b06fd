#pragma once

#include <MessageFilter.h>

class BView;

// Lets the arrow keys and Page Up and Page Down scroll the field whatever has the
// focus, as long as it is not a text field that moves its caret with them: the keys
// are handed to the field view instead of the focus. The same goes for Delete and
// Backspace, which clear the selection, for the keys of the run's step ('+', '=', '-')
// and for Escape during a jump. Keys held with Ctrl or Alt, and keys while a menu is
// open, go their usual way. Ctrl and '+' are Zoom In as Ctrl and '=' are, which the
// menu's one shortcut cannot say.
class TFieldKeyFilter : public BMessageFilter {
public:
    explicit TFieldKeyFilter(BView* field);
    ~TFieldKeyFilter() override;

    filter_result Filter(BMessage* message, BHandler** target) override;

private:
    bool IsFieldKey(const char* bytes) const;
    static bool IsZoomInKey(const char* bytes, int32 modifiers);

    BView* fField;
};
