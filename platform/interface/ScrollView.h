#pragma once

// A scroll view wraps a target view with scroll bars. The target keeps its
// place and size in the parent; the scroll view's frame is the target's frame
// grown by the border on every side (2 pixels for B_FANCY_BORDER, 1 for
// B_PLAIN_BORDER, none for B_NO_BORDER) and by B_V_SCROLL_BAR_WIDTH to the
// right and B_H_SCROLL_BAR_HEIGHT at the bottom for the bars it has. The bars
// stand right beside the target's right and bottom edges, inside the border.
//
// The scroll view owns the target and the bars as its children. The target is
// made to follow all sides of the scroll view, and the bars their edges, so a
// resize lays all three out again; a new border keeps the scroll view's frame
// and resizes the target. The bars are the target's scroll bars, found by the
// target's ScrollBar(), and a wheel turned over the target scrolls it (sideways
// while Shift is held). A target
// that already stands in a parent or a window is not taken.

#include <ScrollBar.h>
#include <View.h>

class BScrollView : public BView {
public:
    BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        uint32 flags = 0, bool horizontal = false, bool vertical = false,
        border_style border = B_FANCY_BORDER);
    ~BScrollView() override;

    BScrollBar* ScrollBar(orientation direction) const;
    BView* Target() const { return fTarget; }

    void SetBorder(border_style border);
    border_style Border() const { return fBorder; }

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;
    void MessageReceived(BMessage* message) override;

private:
    static float BorderThickness(border_style border);
    static BRect FrameFor(BView* target, bool horizontal, bool vertical, border_style border);
    void LayOut();
    bool HoldsTarget() const;

    BView* fTarget;
    BScrollBar* fHorizontal = nullptr;
    BScrollBar* fVertical = nullptr;
    border_style fBorder;
};
