#include "ScrollView.h"

#include "ControlLook.h"

#include <AppDefs.h>
#include <Message.h>

namespace {

// The bars' frames are inclusive, so a bar of 14 pixels spans 13.
constexpr float kVerticalSpan = B_V_SCROLL_BAR_WIDTH - 1;
constexpr float kHorizontalSpan = B_H_SCROLL_BAR_HEIGHT - 1;

} // namespace

BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
    bool horizontal, bool vertical, border_style border)
    : BView(FrameFor(target, horizontal, vertical, border), name, resizingMode, flags | B_WILL_DRAW)
    , fTarget(target)
    , fBorder(border)
{
    SetViewColor(ControlLook::PanelColor());
    // A view that already stands somewhere cannot be wrapped.
    if (fTarget != nullptr && (fTarget->Parent() != nullptr || fTarget->Window() != nullptr))
        fTarget = nullptr;
    if (fTarget != nullptr) {
        fTarget->SetResizingMode(B_FOLLOW_ALL_SIDES);
        AddChild(fTarget);
    }
    if (vertical) {
        fVertical = new BScrollBar(
            BRect(0, 0, kVerticalSpan, kHorizontalSpan), nullptr, fTarget, 0, 0, B_VERTICAL);
        AddChild(fVertical);
    }
    if (horizontal) {
        fHorizontal = new BScrollBar(
            BRect(0, 0, kVerticalSpan, kHorizontalSpan), nullptr, fTarget, 0, 0, B_HORIZONTAL);
        AddChild(fHorizontal);
    }
    LayOut();
    if (fTarget != nullptr)
        fTarget->TargetedByScrollView(this);
}

// Whichever of the target and a bar goes first lets go of the other, so the
// children may go in any order.
BScrollView::~BScrollView() = default;

BRect BScrollView::FrameFor(BView* target, bool horizontal, bool vertical, border_style border)
{
    BRect frame = target != nullptr ? target->Frame() : BRect(0, 0, 0, 0);
    float thickness = BorderThickness(border);
    frame.InsetBy(-thickness, -thickness);
    if (vertical)
        frame.right += B_V_SCROLL_BAR_WIDTH;
    if (horizontal)
        frame.bottom += B_H_SCROLL_BAR_HEIGHT;
    return frame;
}

float BScrollView::BorderThickness(border_style border)
{
    switch (border) {
    case B_FANCY_BORDER:
        return 2;
    case B_PLAIN_BORDER:
        return 1;
    default:
        return 0;
    }
}

// Only pointers are compared, so a target that was taken out and deleted is
// never touched.
bool BScrollView::HoldsTarget() const
{
    if (fTarget == nullptr)
        return false;
    for (int32 i = 0; i < CountChildren(); i++) {
        if (ChildAt(i) == fTarget)
            return true;
    }
    return false;
}

BScrollBar* BScrollView::ScrollBar(orientation direction) const
{
    return direction == B_VERTICAL ? fVertical : fHorizontal;
}

// The bars take the far edges inside the border, and the target the rest.
void BScrollView::LayOut()
{
    BRect inside = Bounds().InsetByCopy(BorderThickness(fBorder), BorderThickness(fBorder));
    inside.OffsetBy(-Bounds().left, -Bounds().top);
    BRect area = inside;
    if (fVertical != nullptr)
        area.right -= B_V_SCROLL_BAR_WIDTH;
    if (fHorizontal != nullptr)
        area.bottom -= B_H_SCROLL_BAR_HEIGHT;
    if (fVertical != nullptr) {
        fVertical->MoveTo(area.right + 1, inside.top);
        fVertical->ResizeTo(kVerticalSpan, area.bottom - inside.top);
    }
    if (fHorizontal != nullptr) {
        fHorizontal->MoveTo(inside.left, area.bottom + 1);
        fHorizontal->ResizeTo(area.right - inside.left, kHorizontalSpan);
    }
    if (HoldsTarget()) {
        fTarget->MoveTo(area.LeftTop());
        fTarget->ResizeTo(area.Width(), area.Height());
    }
}

// The bars let go of the target when they left a window; a scroll view that
// comes back links them again before the target hears it is attached.
void BScrollView::AttachedToWindow()
{
    if (!HoldsTarget())
        return;
    for (BScrollBar* bar : { fHorizontal, fVertical }) {
        if (bar != nullptr)
            bar->SetTarget(fTarget);
    }
}

void BScrollView::SetBorder(border_style border)
{
    if (border == fBorder)
        return;
    fBorder = border;
    LayOut();
    Invalidate();
}

void BScrollView::Draw(BRect)
{
    ControlLook::DrawScrollViewBorder(this, Bounds(), ViewColor(), fBorder);
}

// A wheel turned over the target reaches here; each bar takes the turn on its
// own axis, and a lone horizontal bar takes the vertical turn too. With Shift
// held a vertical turn goes sideways, as desktop programs do, for a mouse whose
// wheel turns only one way.
void BScrollView::MessageReceived(BMessage* message)
{
    if (message->what != B_MOUSE_WHEEL_CHANGED) {
        BView::MessageReceived(message);
        return;
    }
    float deltaX = 0;
    float deltaY = 0;
    int32 modifiers = 0;
    message->FindFloat("be:wheel_delta_x", &deltaX);
    message->FindFloat("be:wheel_delta_y", &deltaY);
    message->FindInt32("modifiers", &modifiers);
    bool sideways = (modifiers & B_SHIFT_KEY) != 0 && deltaX == 0 && fHorizontal != nullptr;
    if (fVertical != nullptr && deltaY != 0 && !sideways)
        fVertical->MessageReceived(message);
    if (fHorizontal != nullptr && (deltaX != 0 || fVertical == nullptr || sideways))
        fHorizontal->MessageReceived(message);
}
