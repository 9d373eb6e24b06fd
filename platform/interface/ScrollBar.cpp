/*
 * Turns presses, drags and wheel turns into a value and scrolls the target view to it. User input
 * ends in SetValue(), which rounds, clamps, redraws and calls ValueChanged(). Layout() works out
 * the pieces afresh from the bounds, range, value and proportion, and hit testing, dragging and
 * drawing all use it, so they agree on where things are. fPressed marks the held part from
 * MouseDown() until EndPress() or detaching, while fRepeat posts kRepeatPress for the arrows and
 * trough. The bar and its target point at each other, and SetTarget() keeps both ends in step.
 */
#include "ScrollBar.h"

#include "ControlLook.h"
#include "Window.h"

#include <AppDefs.h>
#include <Message.h>

#include <algorithm>
#include <cmath>

namespace {

enum : uint32 {
    kRepeatPress = 'Qsbr', // the arrow or trough is still held
};

// In microseconds: the first repeat comes after 0.3 seconds, the next ones about 0.05 seconds
// apart.
constexpr bigtime_t kRepeatDelay = 300000;
constexpr bigtime_t kRepeatPeriod = 50000;
// One turn of the wheel moves this many small steps.
constexpr float kWheelSteps = 3;
constexpr float kDefaultPage = 100;

// A vertical bar keeps to the right edge and stretches with its parent's height; a horizontal one
// keeps to the bottom and stretches with the width.
uint32 ModeFor(orientation direction)
{
    return direction == B_VERTICAL ? B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM
                                   : B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM;
}

} // namespace

BScrollBar::BScrollBar(
    BRect frame, const char* name, BView* target, float min, float max, orientation direction)
    : BView(frame, name, ModeFor(direction), B_WILL_DRAW)
    , fOrientation(direction)
{
    SetViewColor(ControlLook::PanelColor());
    // The range comes before the target, so fitting the starting value into it does not scroll the
    // view.
    SetRange(min, max);
    SetTarget(target);
}

BScrollBar::~BScrollBar()
{
    // Stop() joins the thread that posts to this bar, and SetTarget(nullptr) then takes the bar's
    // pointer out of the view.
    fRepeat.Stop();
    SetTarget(nullptr);
}

// Value and range.

void BScrollBar::SetValue(float value)
{
    // NaN would slip through the clamp and never equal fValue.
    if (!std::isfinite(value))
        return;
    // Clamping comes last, so the limits hold even when they are not whole: with a maximum of
    // 10.5, 10.8 rounds to 11 and ends at 10.5.
    value = std::clamp(std::round(value), fMin, fMax);
    if (value == fValue)
        return;
    // Stored before ValueChanged(), so a call back into SetValue() with the same value stops at
    // the check above.
    fValue = value;
    Invalidate();
    ValueChanged(fValue);
}

void BScrollBar::ValueChanged(float newValue)
{
    if (fTarget == nullptr)
        return;
    // The target's position on the other axis is passed back unchanged.
    BRect bounds = fTarget->Bounds();
    if (fOrientation == B_HORIZONTAL)
        fTarget->ScrollTo(BPoint(newValue, bounds.top));
    else
        fTarget->ScrollTo(BPoint(bounds.left, newValue));
}

void BScrollBar::SetProportion(float ratio)
{
    // A ratio above 1 is kept as given; Layout() caps it when it sizes the thumb.
    if (!std::isfinite(ratio) || ratio < 0)
        ratio = 0;
    if (ratio == fProportion)
        return;
    fProportion = ratio;
    Invalidate();
}

void BScrollBar::SetRange(float min, float max)
{
    if (!std::isfinite(min) || !std::isfinite(max))
        return;
    fMin = min;
    // A maximum below the minimum collapses the range: 10 and 5 become 10 to 10.
    fMax = std::max(min, max);
    Invalidate();
    // The value is only clamped here, not rounded, and the target is scrolled only if it had to
    // move: 80 in a range cut to 0 to 50 becomes 50.
    float kept = std::clamp(fValue, fMin, fMax);
    if (kept != fValue) {
        fValue = kept;
        ValueChanged(fValue);
    }
}

void BScrollBar::GetRange(float* min, float* max) const
{
    if (min != nullptr)
        *min = fMin;
    if (max != nullptr)
        *max = fMax;
}

void BScrollBar::SetSteps(float smallStep, float largeStep)
{
    // Each step is judged by itself; one that is zero, negative or not finite leaves the old
    // setting in place.
    if (std::isfinite(smallStep) && smallStep > 0)
        fSmallStep = smallStep;
    if (std::isfinite(largeStep) && largeStep > 0)
        fLargeStep = largeStep;
}

void BScrollBar::GetSteps(float* smallStep, float* largeStep) const
{
    if (smallStep != nullptr)
        *smallStep = fSmallStep;
    // Answers the page actually used, even when no large step was set.
    if (largeStep != nullptr)
        *largeStep = PageStep();
}

float BScrollBar::PageStep() const
{
    if (fLargeStep > 0)
        return fLargeStep;
    if (fTarget == nullptr)
        return kDefaultPage;
    BRect bounds = fTarget->Bounds();
    // A page is what the target shows: bounds 199 wide cover 200 pixels, so the step is 200, and
    // never less than the small step.
    float extent = fOrientation == B_HORIZONTAL ? bounds.Width() : bounds.Height();
    return std::max(extent + 1, fSmallStep);
}

void BScrollBar::SetTarget(BView* target)
{
    if (target == this)
        return;
    // The view is told to let go only if it still points here; another bar may have taken this
    // axis since.
    if (fTarget != nullptr && fTarget->ScrollBar(fOrientation) == this)
        fTarget->SetScrollBar(fOrientation, nullptr);
    fTarget = target;
    if (fTarget == nullptr)
        return;
    // A view has one bar on each axis, so that either of the two can let go of
    // the other when it is deleted.
    BScrollBar* previous = fTarget->ScrollBar(fOrientation);
    // The earlier bar just forgets the view; the view's own pointer is overwritten below.
    if (previous != nullptr && previous != this)
        previous->fTarget = nullptr;
    fTarget->SetScrollBar(fOrientation, this);
}

// Geometry. The arrow buttons are squares as deep as the bar is thick, at both
// ends; the trough runs between them and the thumb slides in the trough.

float BScrollBar::Along(BPoint point) const
{
    return fOrientation == B_HORIZONTAL ? point.x : point.y;
}

// A vertical bar 16 pixels thick and 200 long has arrows of 16 and a trough of 168 starting at 16.
// With a proportion of 0.25 the thumb is 42 long and can travel 126; value 50 in a range of 0 to
// 100 offsets it by 63, so it covers 79 to 120.
BScrollBar::Pieces BScrollBar::Layout() const
{
    BRect bounds = Bounds();
    bool horizontal = fOrientation == B_HORIZONTAL;
    float start = horizontal ? bounds.left : bounds.top;
    float length = std::floor(horizontal ? bounds.Width() : bounds.Height()) + 1;
    float thickness = std::floor(horizontal ? bounds.Height() : bounds.Width()) + 1;
    // On a short bar the arrows share the length: 20 long and 16 thick gives two of 10 and no
    // trough.
    float arrow = std::min(thickness, std::floor(length / 2));
    float troughStart = start + arrow;
    float troughLength = length - 2 * arrow;

    auto span = [&](float from, float pixels) {
        // A piece without pixels becomes an invalid rectangle, which the callers test for.
        if (pixels <= 0)
            return BRect();
        return horizontal ? BRect(from, bounds.top, from + pixels - 1, bounds.bottom)
                          : BRect(bounds.left, from, bounds.right, from + pixels - 1);
    };
    Pieces pieces;
    pieces.decrement = span(start, arrow);
    pieces.increment = span(start + length - arrow, arrow);
    pieces.trough = span(troughStart, troughLength);
    if (!IsScrollable() || troughLength <= 0)
        return pieces;
    float shown = std::min(fProportion, 1.0f);
    // The thumb stays at least as long as the bar is thick, so it can be grabbed, unless the
    // trough is shorter: 1% of 168 would be 2 pixels but gives 16.
    float thumbLength
        = std::max(std::round(troughLength * shown), std::min(thickness, troughLength));
    float travel = troughLength - thumbLength;
    float offset = std::round((fValue - fMin) / (fMax - fMin) * travel);
    pieces.thumb = span(troughStart + offset, thumbLength);
    return pieces;
}

BScrollBar::Part BScrollBar::PartAt(BPoint where) const
{
    Pieces pieces = Layout();
    if (pieces.decrement.Contains(where))
        return Part::Decrement;
    if (pieces.increment.Contains(where))
        return Part::Increment;
    // Without a thumb there is no before or after, so the trough answers nothing.
    if (!pieces.thumb.IsValid() || !pieces.trough.Contains(where))
        return Part::None;
    if (pieces.thumb.Contains(where))
        return Part::Thumb;
    return Along(where) < Along(pieces.thumb.LeftTop()) ? Part::TroughBefore : Part::TroughAfter;
}

// The mouse.

void BScrollBar::StepFor(Part part)
{
    switch (part) {
    case Part::Decrement:
        SetValue(fValue - fSmallStep);
        break;
    case Part::Increment:
        SetValue(fValue + fSmallStep);
        break;
    case Part::TroughBefore:
        SetValue(fValue - PageStep());
        break;
    case Part::TroughAfter:
        SetValue(fValue + PageStep());
        break;
    default:
        break;
    }
}

void BScrollBar::MouseDown(BPoint where)
{
    // A second button pressed during a press is ignored, so the first part stays the held one.
    if (!IsScrollable() || fPressed != Part::None)
        return;
    Part part = PartAt(where);
    if (part == Part::None)
        return;
    fPressed = part;
    fPointer = where;
    SetMouseEventMask(B_POINTER_EVENTS);
    if (part == Part::Thumb) {
        // The distance from the thumb's start to the pointer: grabbed at 85 with the thumb at 79,
        // it is 6.
        fGrabOffset = Along(where) - Along(Layout().thumb.LeftTop());
    } else {
        // The first step happens at once; the timer adds only the later ones.
        StepFor(part);
        if (Window() != nullptr)
            fRepeat.Start(Window(), this, kRepeatPress, kRepeatDelay, kRepeatPeriod);
    }
    Invalidate();
}

void BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (fPressed == Part::None)
        return;
    // Kept for the arrows and trough too, since RepeatPress() tests this point.
    fPointer = where;
    if (fPressed == Part::Thumb)
        DragThumbTo(where);
}

void BScrollBar::MouseUp(BPoint)
{
    EndPress();
}

// The thumb keeps the spot where it was grabbed under the pointer.
void BScrollBar::DragThumbTo(BPoint where)
{
    Pieces pieces = Layout();
    if (!pieces.thumb.IsValid())
        return;
    float troughStart = Along(pieces.trough.LeftTop());
    // Both extents are one short of their pixel counts, which cancels out: 167 - 41 gives the same
    // 126 as in Layout().
    float travel = Along(pieces.trough.RightBottom()) - troughStart
        - (Along(pieces.thumb.RightBottom()) - Along(pieces.thumb.LeftTop()));
    if (travel <= 0)
        return;
    // The inverse of the thumb's placing in Layout(): a pointer at 85 with a grab offset of 6 and
    // the trough at 16 gives 63 / 126, half the range. Past either end the share stays at 0 or 1.
    float share = std::clamp((Along(where) - fGrabOffset - troughStart) / travel, 0.0f, 1.0f);
    SetValue(fMin + share * (fMax - fMin));
}

// A held arrow steps while the pointer stays on it; a held trough pages until
// the thumb reaches the pointer.
void BScrollBar::RepeatPress()
{
    // A repeat already queued when the press ended arrives here and is dropped.
    if (fPressed == Part::None || fPressed == Part::Thumb)
        return;
    uint32 buttons = 0;
    BPoint where;
    GetMouse(&where, &buttons, false);
    // Ends the press even if its release never reached MouseUp().
    if (buttons == 0) {
        EndPress();
        return;
    }
    // Off the held part nothing steps, but the timer keeps running, so stepping resumes when the
    // pointer returns.
    if (PartAt(fPointer) == fPressed)
        StepFor(fPressed);
}

void BScrollBar::EndPress()
{
    fRepeat.Stop();
    if (fPressed == Part::None)
        return;
    fPressed = Part::None;
    Invalidate();
}

// The target may go with the same window, in any order, once every view has
// been detached; letting go of it now keeps the bar from reaching for it later.
void BScrollBar::DetachedFromWindow()
{
    fRepeat.Stop();
    fPressed = Part::None;
    SetTarget(nullptr);
}

void BScrollBar::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kRepeatPress:
        RepeatPress();
        break;
    case B_MOUSE_WHEEL_CHANGED: {
        float deltaX = 0;
        float deltaY = 0;
        message->FindFloat("be:wheel_delta_x", &deltaX);
        message->FindFloat("be:wheel_delta_y", &deltaY);
        // A horizontal bar falls back on the vertical wheel when there is no sideways turn. A
        // delta of 1 with a small step of 5 moves the value by 15.
        float delta = fOrientation == B_HORIZONTAL && deltaX != 0 ? deltaX : deltaY;
        if (std::isfinite(delta))
            SetValue(fValue + delta * kWheelSteps * fSmallStep);
        break;
    }
    default:
        BView::MessageReceived(message);
        break;
    }
}

// Drawing.

uint32 BScrollBar::DisabledFlag() const
{
    uint32 flags = 0;
    if (!IsScrollable())
        flags |= ControlLook::kDisabled;
    return flags;
}

void BScrollBar::DrawArrowButton(BRect rect, Part part, rgb_color background)
{
    if (!rect.IsValid())
        return;
    uint32 flags = DisabledFlag();
    // An arrow looks pressed for the whole press, even while the pointer is off it.
    if (fPressed == part)
        flags |= ControlLook::kPressed;
    ControlLook::DrawButtonFrame(this, rect, background, flags);
    bool horizontal = fOrientation == B_HORIZONTAL;
    ControlLook::arrow_direction direction;
    if (part == Part::Decrement)
        direction = horizontal ? ControlLook::kArrowLeft : ControlLook::kArrowUp;
    else
        direction = horizontal ? ControlLook::kArrowRight : ControlLook::kArrowDown;
    ControlLook::DrawArrow(this, rect, ControlLook::BaseColor(background), direction, flags);
}

void BScrollBar::Draw(BRect)
{
    rgb_color background = ViewColor();
    Pieces pieces = Layout();
    uint32 troughFlags = DisabledFlag();
    if (fPressed == Part::TroughBefore || fPressed == Part::TroughAfter)
        troughFlags |= ControlLook::kPressed;
    ControlLook::DrawScrollBarTrough(this, pieces.trough, background, troughFlags);
    DrawArrowButton(pieces.decrement, Part::Decrement, background);
    DrawArrowButton(pieces.increment, Part::Increment, background);
    if (pieces.thumb.IsValid()) {
        // No disabled flag is needed: Layout() gives a thumb only to a bar that can scroll.
        uint32 flags = 0;
        if (fPressed == Part::Thumb)
            flags |= ControlLook::kPressed;
        ControlLook::DrawButtonFrame(this, pieces.thumb, background, flags);
    }
}
