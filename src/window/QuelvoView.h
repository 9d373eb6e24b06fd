#pragma once

#include <View.h>

// The main window's background under the menu bar: the control panel along its
// left edge and the field, in a scroll view, filling the rest. It draws nothing of
// its own; its two children cover it.
class TQuelvoView : public BView {
public:
    explicit TQuelvoView(BRect frame);
    ~TQuelvoView() override;
};
