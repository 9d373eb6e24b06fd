#pragma once

// A scroll bar moves a target view over its contents. Its value is the
// target's scroll offset on the bar's axis: setting it, by a call or by the
// user, calls ValueChanged(), which scrolls the target there. The value stays
// inside the range and is kept to whole pixels.
//
// The user moves it with the arrow buttons at both ends (one small step), by
// pressing the trough beside the thumb (one large step towards the pointer),
// by dragging the thumb and by turning the mouse wheel over the bar or over
// the target of a scroll view. Arrows and trough repeat while held.
//
// The proportion is the visible share of the whole, from 0 to 1; it sizes the
// thumb. A larger value is accepted and shows as a thumb that fills the trough.
// A bar whose range is empty (maximum not above minimum) shows no thumb and
// ignores the mouse.
//
// Without SetSteps the small step is 10 pixels and the large step is a page:
// the target's visible extent on the bar's axis (100 pixels without a target).
//
// The bar enters itself as the target's scroll bar for its orientation, so
// BView::ScrollBar() finds it, and takes the place of any bar the target had
// on that axis. Bar and target may be destroyed in either order: whichever goes
// first lets go of the other. A bar that leaves its window lets go of its
// target too; a scroll view links its bars to its target again when it is
// attached. Scrolling the target by other means sets the bar's value.

#include <RepeatTimer.h>
#include <View.h>

// The thickness of the bars a scroll view puts beside its target, in pixels.
inline constexpr float B_V_SCROLL_BAR_WIDTH = 14;
inline constexpr float B_H_SCROLL_BAR_HEIGHT = 14;

class BScrollBar : public BView {
public:
    BScrollBar(
        BRect frame, const char* name, BView* target, float min, float max, orientation direction);
    ~BScrollBar() override;

    void SetValue(float value);
    float Value() const { return fValue; }
    // Scrolls the target to the new value on the bar's axis.
    virtual void ValueChanged(float newValue);

    void SetProportion(float ratio);
    float Proportion() const { return fProportion; }
    // Keeps the value inside the new range, scrolling the target if it moves.
    void SetRange(float min, float max);
    void GetRange(float* min, float* max) const;
    // Steps of 0 or less (or not finite) leave that step as it was.
    void SetSteps(float smallStep, float largeStep);
    void GetSteps(float* smallStep, float* largeStep) const;

    void SetTarget(BView* target);
    BView* Target() const { return fTarget; }
    orientation Orientation() const { return fOrientation; }

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void MessageReceived(BMessage* message) override;
    void DetachedFromWindow() override;

private:
    enum class Part { None, Decrement, Increment, TroughBefore, TroughAfter, Thumb };

    // The bar's pieces in its own coordinates; thumb is invalid when there is
    // nothing to scroll.
    struct Pieces {
        BRect decrement;
        BRect increment;
        BRect trough;
        BRect thumb;
    };

    bool IsScrollable() const { return fMax > fMin; }
    Pieces Layout() const;
    Part PartAt(BPoint where) const;
    float Along(BPoint point) const;
    float PageStep() const;
    void StepFor(Part part);
    void DragThumbTo(BPoint where);
    void RepeatPress();
    void EndPress();
    uint32 DisabledFlag() const;
    void DrawArrowButton(BRect rect, Part part, rgb_color background);

    BView* fTarget = nullptr;
    orientation fOrientation;
    float fMin = 0;
    float fMax = 0;
    float fValue = 0;
    float fProportion = 0;
    float fSmallStep = 10;
    float fLargeStep = 0; // 0 means a page of the target
    Part fPressed = Part::None;
    BPoint fPointer;
    float fGrabOffset = 0;
    RepeatTimer fRepeat;
};
