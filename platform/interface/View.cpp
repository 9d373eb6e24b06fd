/*
 * Keeps a tree of views, each owning its children, and carries it through attachment to a window,
 * resizing, focus, coordinate conversion and drawing. Where a view lands in its window is worked
 * out lazily as a placement (origin, visible area, hidden state, pop-up) and cached under the
 * window's geometry stamp. Changes to a frame, scroll position, hidden state or the tree therefore
 * report GeometryChanged, so that the next drawing or invalidation sees the new position. Painting
 * calls go through BeginDrawing, which picks the window's or pop-up's buffer and sets its clip.
 * Attaching and detaching run in two passes over the subtree, and the window pointer is cleared
 * after both detach passes.
 */
#include "View.h"

#include "Bitmap.h"
#include "PopupSurface.h"
#include "ScrollBar.h"
#include "Window.h"

#include <AppDefs.h>
#include <FontEngine.h>
#include <Framebuffer.h>
#include <Message.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// How one edge follows its parent: not at all, by the whole change, or by half.
float Follow(uint32 mode, bool farEdge, float delta)
{
    switch (mode) {
    case 2: // the far side
        return delta;
    case 3: // both sides
        return farEdge ? delta : 0;
    case 4: // the centre
        return delta / 2;
    // Mode 0 and unlisted values land here too, so such an edge keeps its distance from the
    // parent's near side.
    default: // the near side
        return 0;
    }
}

// A NaN or infinity stored in a frame or scroll offset would spread through every later sum, so
// the geometry setters test their input with this first.
bool IsUsable(float value)
{
    return std::isfinite(value);
}

} // namespace

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name)
    , fFrame(frame)
    , fResizingMode(resizingMode)
    , fFlags(flags)
{
}

// A view may be deleted while it is still in a tree: it takes itself out first, and RemoveChild
// gives up ownership without deleting, so nothing is freed twice. The derived part is already gone
// by now, so detach hooks called from here run as BView's own empty ones.
BView::~BView()
{
    for (BScrollBar* bar : fScrollBars) {
        if (bar != nullptr && bar->Target() == this)
            bar->SetTarget(nullptr);
    }
    if (fParent != nullptr)
        fParent->RemoveChild(this);
    else if (fWindow != nullptr && !IsTopView())
        fWindow->RemoveOverlay(this);
    // The children die with this local vector. Their parent pointers are cleared first, or each
    // child's destructor would call RemoveChild on a view that is half destroyed.
    std::vector<std::unique_ptr<BView>> children = std::move(fChildren);
    for (auto& child : children)
        child->fParent = nullptr;
}

// Hooks do nothing by default; a wheel turn goes up the tree so that an
// enclosing scroll view can take it.
void BView::MessageReceived(BMessage* message)
{
    // The climb stops below the top view; the outermost view passes the message to BHandler like
    // any other.
    if (message->what == B_MOUSE_WHEEL_CHANGED && fParent != nullptr && !fParent->IsTopView()) {
        fParent->MessageReceived(message);
        return;
    }
    BHandler::MessageReceived(message);
}

void BView::Draw(BRect) { }
void BView::MouseDown(BPoint) { }
void BView::MouseUp(BPoint) { }
void BView::MouseMoved(BPoint, uint32, const BMessage*) { }
void BView::KeyDown(const char*, int32) { }
void BView::Pulse() { }
void BView::FrameResized(float, float) { }
void BView::AttachedToWindow() { }
void BView::AllAttached() { }
void BView::DetachedFromWindow() { }
void BView::AllDetached() { }
void BView::WindowActivated(bool) { }
void BView::TargetedByScrollView(BScrollView*) { }
bool BView::HandleShortcut(uint32, uint32)
{
    return false;
}

void BView::MakeFocus(bool focus)
{
    if (fWindow == nullptr || IsTopView())
        return;
    BView* current = fWindow->CurrentFocus();
    if (focus) {
        if (current == this)
            return;
        // The old focus hears of its loss while it still is the focus, so a
        // control that redraws on a change sees one and takes its ring away.
        if (current != nullptr)
            current->MakeFocus(false);
        // The old focus's MakeFocus is virtual and may have taken this view out of the window, so
        // the pointer is tested again before use.
        if (fWindow == nullptr)
            return;
        fWindow->SetFocusView(this);
    } else if (current == this) {
        fWindow->SetFocusView(nullptr);
    }
}

bool BView::IsFocus() const
{
    return fWindow != nullptr && fWindow->CurrentFocus() == this;
}

void BView::ScrollTo(BPoint where)
{
    if (!IsUsable(where.x) || !IsUsable(where.y) || where == fScroll || fScrollBarsFollowing)
        return;
    // The offset is the top left corner of Bounds(). The geometry change must come before
    // Invalidate(), which turns Bounds() back into window coordinates: with a frame at 10 and a
    // scroll of 30 the origin is -20, and the left bound 30 maps to 10 again. An old origin would
    // mark the wrong area.
    fScroll = where;
    GeometryChanged();
    Invalidate();
    ScrollBarsFollow();
}

// A bar whose value changes scrolls its target, which is this view; while the
// bars follow, that echo must not move the view to the clamped value.
void BView::ScrollBarsFollow()
{
    fScrollBarsFollowing = true;
    if (BScrollBar* bar = fScrollBars[0])
        bar->SetValue(fScroll.x);
    if (BScrollBar* bar = fScrollBars[1])
        bar->SetValue(fScroll.y);
    fScrollBarsFollowing = false;
}

void BView::ScrollBy(float dx, float dy)
{
    ScrollTo(BPoint(fScroll.x + dx, fScroll.y + dy));
}

// The tree.

void BView::AddChild(BView* child, BView* before)
{
    // A child that has a parent or a window is refused silently and stays the caller's; it has to
    // be removed from its old place first.
    if (child == nullptr || child == this || child->fParent != nullptr || child->fWindow != nullptr)
        return;
    // A null before, or one that is not a child of this view, leaves the position at the end, so
    // the child is appended.
    auto position = fChildren.end();
    if (before != nullptr) {
        position = std::find_if(fChildren.begin(), fChildren.end(),
            [before](const std::unique_ptr<BView>& view) { return view.get() == before; });
    }
    // From here on this view owns the child.
    fChildren.insert(position, std::unique_ptr<BView>(child));
    child->fParent = this;
    if (fWindow != nullptr) {
        fWindow->fTreeStamp++;
        fWindow->GeometryChanged();
        child->AttachTree(fWindow);
        child->AllAttachedTree();
        child->InvalidateInParent();
    }
}

bool BView::RemoveChild(BView* child)
{
    if (child == nullptr || child->fParent != this)
        return false;
    if (fWindow != nullptr) {
        // This has to happen while the child still has its window and placement; once detached it
        // could no longer say which area to redraw.
        child->InvalidateInParent();
        child->DetachTree();
        child->AllDetachedTree();
        // The window pointer lasts through both hook passes, so DetachedFromWindow and AllDetached
        // can still reach the window.
        child->SetWindowOfTree(nullptr);
        fWindow->fTreeStamp++;
        fWindow->GeometryChanged();
    }
    // Looked up after the hooks, since they may have added or removed siblings and moved the
    // entries.
    auto position = std::find_if(fChildren.begin(), fChildren.end(),
        [child](const std::unique_ptr<BView>& view) { return view.get() == child; });
    // Releasing before erasing keeps the child alive; the caller owns it again.
    position->release();
    fChildren.erase(position);
    child->fParent = nullptr;
    return true;
}

bool BView::RemoveSelf()
{
    if (fParent != nullptr)
        return fParent->RemoveChild(this);
    if (fWindow != nullptr && !IsTopView())
        return fWindow->RemoveOverlay(this);
    return false;
}

BView* BView::ChildAt(int32 index) const
{
    if (index < 0 || index >= CountChildren())
        return nullptr;
    return fChildren[index].get();
}

// The window's top view is kept out of sight, so a view directly below it reports no parent.
BView* BView::Parent() const
{
    if (fParent == nullptr || fParent->IsTopView())
        return nullptr;
    return fParent;
}

// Searches depth first, starting with this view itself, so with duplicate names the first one in
// child order wins.
BView* BView::FindView(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    if (Name() != nullptr && std::strcmp(Name(), name) == 0)
        return const_cast<BView*>(this);
    for (const auto& child : fChildren) {
        if (BView* found = child->FindView(name))
            return found;
    }
    return nullptr;
}

bool BView::IsTopView() const
{
    return fWindow != nullptr && fWindow->fTopView.get() == this;
}

// Attaching runs AttachedToWindow down the tree, parents first, then AllAttached
// up it, children first. A hook that adds children attaches them completely on
// the spot, so they are skipped here.
void BView::AttachTree(BWindow* window)
{
    fWindow = window;
    fAttached = true;
    fAllAttachedPending = true;
    // A placement cached under an earlier window must not be taken for a current one because the
    // stamps happen to match.
    fPlacement.stamp = 0;
    window->AddHandler(this);
    window->ViewAttached(this);
    AttachedToWindow();
    // Walked by index with the size read anew each time, because a hook may insert children and
    // invalidate iterators.
    for (size_t i = 0; i < fChildren.size(); i++) {
        BView* child = fChildren[i].get();
        if (!child->fAttached)
            child->AttachTree(window);
    }
}

void BView::AllAttachedTree()
{
    for (size_t i = 0; i < fChildren.size(); i++) {
        BView* child = fChildren[i].get();
        // A child added by a hook has already had its AllAttached through AddChild, which cleared
        // this flag, so it is not told twice.
        if (child->fAllAttachedPending)
            child->AllAttachedTree();
    }
    fAllAttachedPending = false;
    AllAttached();
}

void BView::DetachTree()
{
    DetachedFromWindow();
    for (size_t i = 0; i < fChildren.size(); i++)
        fChildren[i]->DetachTree();
}

void BView::AllDetachedTree()
{
    for (size_t i = 0; i < fChildren.size(); i++)
        fChildren[i]->AllDetachedTree();
    AllDetached();
}

// Works from the leaves up. When detaching, each view is unregistered while fWindow still names
// the window to unregister from.
void BView::SetWindowOfTree(BWindow* window)
{
    for (auto& child : fChildren)
        child->SetWindowOfTree(window);
    if (window == nullptr && fWindow != nullptr) {
        fWindow->ViewDetached(this);
        fWindow->RemoveHandler(this);
    }
    fWindow = window;
    fAttached = window != nullptr;
    fAllAttachedPending = false;
    fPlacement.stamp = 0;
}

// Geometry.

BRect BView::Bounds() const
{
    // In the view's own coordinates: a frame 100 wide and 50 high scrolled to (0, 40) gives (0,
    // 40, 100, 90).
    return BRect(fScroll.x, fScroll.y, fScroll.x + fFrame.Width(), fScroll.y + fFrame.Height());
}

void BView::GeometryChanged()
{
    if (fWindow != nullptr)
        fWindow->GeometryChanged();
}

// Marks the view's visible area, in the window or in its pop-up. A hidden or detached view marks
// nothing, which is why callers choose carefully whether to call this before or after a change.
void BView::InvalidateInParent()
{
    if (fWindow == nullptr)
        return;
    const Placement& placement = CurrentPlacement();
    if (!placement.hidden)
        fWindow->InvalidateArea(placement.visible, placement.popup);
}

void BView::SetFrame(BRect frame)
{
    // The old area is marked first and the new one after the change. Without GeometryChanged
    // between them, the second call would reuse the cached placement and mark the old area twice.
    InvalidateInParent();
    fFrame = frame;
    GeometryChanged();
    InvalidateInParent();
}

void BView::MoveTo(BPoint where)
{
    if (!IsUsable(where.x) || !IsUsable(where.y))
        return;
    SetFrame(fFrame.OffsetToCopy(where.x, where.y));
}

void BView::MoveBy(float dx, float dy)
{
    MoveTo(BPoint(fFrame.left + dx, fFrame.top + dy));
}

void BView::ResizeTo(float width, float height)
{
    // Goes through the difference, so the children follow just as they do for ResizeBy.
    ResizeBy(width - fFrame.Width(), height - fFrame.Height());
}

// The children follow the change by their resizing modes, then the view hears
// of its new size.
void BView::ResizeBy(float dx, float dy)
{
    if (!IsUsable(dx) || !IsUsable(dy) || (dx == 0 && dy == 0))
        return;
    BRect frame = fFrame;
    frame.right += dx;
    frame.bottom += dy;
    SetFrame(frame);
    // Walked by index because a child's FrameResized hook may change this list.
    for (size_t i = 0; i < fChildren.size(); i++)
        fChildren[i]->FollowParent(dx, dy);
    if ((fFlags & B_FRAME_EVENTS) != 0)
        FrameResized(fFrame.Width(), fFrame.Height());
}

void BView::FollowParent(float dx, float dy)
{
    // The low four bits hold the horizontal mode and the next four the vertical one. For dx = 20,
    // mode 2 gives left 20 and right 20, a move; mode 3 gives 0 and 20, a growth of 20; mode 4
    // gives 10 and 10, a move by half with the size kept.
    uint32 horizontal = fResizingMode & 0x0F;
    uint32 vertical = (fResizingMode >> 4) & 0x0F;
    float left = Follow(horizontal, false, dx);
    float right = Follow(horizontal, true, dx);
    float top = Follow(vertical, false, dy);
    float bottom = Follow(vertical, true, dy);
    if (left != 0 || top != 0)
        MoveBy(left, top);
    float growX = right - left;
    float growY = bottom - top;
    if (growX != 0 || growY != 0)
        ResizeBy(growX, growY);
}

BPoint BView::ConvertToParent(BPoint point) const
{
    return BPoint(point.x - fScroll.x + fFrame.left, point.y - fScroll.y + fFrame.top);
}

BRect BView::ConvertToParent(BRect rect) const
{
    // Conversion is a pure shift, so converting the zero point gives the offset for the whole
    // rectangle; the other rectangle versions use the same trick.
    BPoint delta = ConvertToParent(BPoint(0, 0));
    return rect.OffsetByCopy(delta.x, delta.y);
}

BPoint BView::ConvertFromParent(BPoint point) const
{
    return BPoint(point.x - fFrame.left + fScroll.x, point.y - fFrame.top + fScroll.y);
}

BRect BView::ConvertFromParent(BRect rect) const
{
    BPoint delta = ConvertFromParent(BPoint(0, 0));
    return rect.OffsetByCopy(delta.x, delta.y);
}

BPoint BView::ConvertToWindow(BPoint point) const
{
    // The walk includes the top view and needs no window; for a detached tree the result is
    // relative to whatever would contain its root.
    for (const BView* view = this; view != nullptr; view = view->fParent)
        point = view->ConvertToParent(point);
    return point;
}

BPoint BView::ConvertFromWindow(BPoint point) const
{
    // Subtracting this view's zero point in window coordinates undoes the whole chain of shifts at
    // once.
    BPoint origin = ConvertToWindow(BPoint(0, 0));
    return point - origin;
}

BRect BView::ConvertFromWindow(BRect rect) const
{
    BPoint origin = ConvertToWindow(BPoint(0, 0));
    return rect.OffsetByCopy(-origin.x, -origin.y);
}

BPoint BView::ConvertToScreen(BPoint point) const
{
    point = ConvertToWindow(point);
    // Without a window the result stays in the coordinates of ConvertToWindow.
    if (fWindow != nullptr)
        point += fWindow->Frame().LeftTop();
    return point;
}

BRect BView::ConvertToScreen(BRect rect) const
{
    BPoint delta = ConvertToScreen(BPoint(0, 0));
    return rect.OffsetByCopy(delta.x, delta.y);
}

BPoint BView::ConvertFromScreen(BPoint point) const
{
    return point - ConvertToScreen(BPoint(0, 0));
}

BRect BView::ConvertFromScreen(BRect rect) const
{
    BPoint delta = ConvertToScreen(BPoint(0, 0));
    return rect.OffsetByCopy(-delta.x, -delta.y);
}

// The window is used without a test, so callers make sure the view is attached. The returned
// reference is to the cache itself and changes with the next recalculation.
const BView::Placement& BView::CurrentPlacement()
{
    uint64 stamp = fWindow->GeometryStamp();
    if (fPlacement.stamp == stamp)
        return fPlacement;
    if (fParent == nullptr) {
        // An overlay is shown whole in its pop-up, wherever its frame reaches.
        fPlacement.origin = BPoint(fFrame.left - fScroll.x, fFrame.top - fScroll.y);
        fPlacement.popup = IsTopView() ? nullptr : fWindow->PopupOf(this);
        fPlacement.visible
            = fPlacement.popup != nullptr ? fFrame : fFrame & fWindow->Buffer().Bounds();
        fPlacement.hidden = fHidden;
    } else {
        // Brings the ancestors up to date first. With a parent origin of (100, 50), a child frame
        // at (10, 5) and a scroll of (0, 20), the frame lands at (110, 55) and the child's origin
        // at (110, 35).
        const Placement& parent = fParent->CurrentPlacement();
        BRect frame = fFrame.OffsetByCopy(parent.origin.x, parent.origin.y);
        fPlacement.origin = BPoint(frame.left - fScroll.x, frame.top - fScroll.y);
        // The parent's area is already cut by its own ancestors, so one intersection clips against
        // the whole chain.
        fPlacement.visible = frame & parent.visible;
        fPlacement.hidden = fHidden || parent.hidden;
        fPlacement.popup = parent.popup;
    }
    fPlacement.stamp = stamp;
    return fPlacement;
}

void BView::SetFlags(uint32 flags)
{
    bool hadPulse = (fFlags & B_PULSE_NEEDED) != 0;
    bool hasPulse = (flags & B_PULSE_NEEDED) != 0;
    fFlags = flags;
    // The window hears of a real change only, and not while the view is detached.
    if (fWindow != nullptr && hadPulse != hasPulse)
        fWindow->PulseFlagChanged(hasPulse);
}

void BView::Hide()
{
    if (fHidden)
        return;
    // Must precede setting fHidden, since a hidden view invalidates nothing.
    InvalidateInParent();
    fHidden = true;
    GeometryChanged();
    // The focus may be this view or a descendant; IsHidden() looks up through the parents and so
    // covers both.
    if (fWindow != nullptr && fWindow->CurrentFocus() != nullptr
        && fWindow->CurrentFocus()->IsHidden()) {
        fWindow->CurrentFocus()->MakeFocus(false);
    }
}

void BView::Show()
{
    if (!fHidden)
        return;
    // The reverse order of Hide(): the view has to count as shown before its area can be marked.
    // Under a hidden ancestor nothing is marked.
    fHidden = false;
    GeometryChanged();
    InvalidateInParent();
}

bool BView::IsHidden() const
{
    for (const BView* view = this; view != nullptr; view = view->fParent) {
        if (view->fHidden)
            return true;
    }
    return false;
}

// Either pointer may be null. A detached view reports no buttons held.
void BView::GetMouse(BPoint* location, uint32* buttons, bool checkQueue)
{
    BPoint where;
    uint32 held = 0;
    if (fWindow != nullptr) {
        // The position arrives in window coordinates and is converted to this view's below.
        fWindow->TakeMouseMessage(checkQueue, &where, &held);
        where = ConvertFromWindow(where);
    }
    if (location != nullptr)
        *location = where;
    if (buttons != nullptr)
        *buttons = held;
}

status_t BView::SetMouseEventMask(uint32 mask, uint32)
{
    if (fWindow == nullptr)
        return B_ERROR;
    // Pointer events are the one bit acted on; other bits and the options argument have no effect,
    // yet the result is still B_OK.
    if ((mask & B_POINTER_EVENTS) != 0)
        fWindow->SetTrackingView(this);
    return B_OK;
}

BScrollBar* BView::ScrollBar(orientation direction) const
{
    return fScrollBars[direction == B_VERTICAL ? 1 : 0];
}

void BView::SetScrollBar(orientation direction, BScrollBar* bar)
{
    // The bar is not owned. Slot 0 is horizontal and slot 1 vertical, the order ScrollBarsFollow()
    // relies on.
    fScrollBars[direction == B_VERTICAL ? 1 : 0] = bar;
}

// Drawing state.

void BView::SetViewColor(rgb_color color)
{
    fViewColor = color;
}

void BView::SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
    SetViewColor(make_color(red, green, blue, alpha));
}

void BView::SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
    fHighColor = make_color(red, green, blue, alpha);
}

void BView::SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
    fLowColor = make_color(red, green, blue, alpha);
}

void BView::SetFont(const BFont* font, uint32 mask)
{
    if (font != nullptr)
        fFont.SetFrom(*font, mask);
}

void BView::GetFont(BFont* font) const
{
    if (font != nullptr)
        *font = fFont;
}

float BView::StringWidth(const char* string, int32 length) const
{
    return fFont.StringWidth(string, length);
}

void BView::MovePenBy(float dx, float dy)
{
    fPen = BPoint(fPen.x + dx, fPen.y + dy);
}

// Drawing.

Framebuffer* BView::BeginDrawing(BPoint* origin)
{
    // On a null return the caller draws nothing, and the origin has not been written.
    if (fWindow == nullptr)
        return nullptr;
    const Placement& placement = CurrentPlacement();
    if (placement.hidden)
        return nullptr;
    BRect clip = placement.visible;
    // During an update, drawing is held to the area being updated; at other times the whole
    // visible area may be painted.
    if (fWindow->InUpdate())
        clip = clip & fWindow->UpdateArea();
    if (!clip.IsValid())
        return nullptr;
    Framebuffer& buffer
        = placement.popup != nullptr ? placement.popup->Buffer() : fWindow->Buffer();
    // A pop-up's buffer starts at the pop-up's own corner, so clip and origin are both shifted by
    // it: with the pop-up at (200, 100), a placement origin of (210, 120) becomes (10, 20).
    BPoint shift = placement.popup != nullptr ? placement.popup->Origin() : BPoint(0, 0);
    buffer.SetClip(clip.OffsetByCopy(-shift.x, -shift.y));
    *origin = placement.origin - shift;
    fWindow->BufferTouched();
    return &buffer;
}

rgb_color BView::ColorFor(::pattern fill, bool* paints) const
{
    *paints = true;
    switch (fill) {
    // In B_OP_OVER the low colour counts as transparent, so the caller is told to paint nothing.
    case B_SOLID_LOW:
        *paints = fDrawingMode != B_OP_OVER;
        return fLowColor;
    // Drawn as one flat average instead of a pixel pattern: channels of 0 and 255 give 127.
    case B_MIXED_COLORS:
        return make_color((fHighColor.red + fLowColor.red) / 2,
            (fHighColor.green + fLowColor.green) / 2, (fHighColor.blue + fLowColor.blue) / 2);
    default:
        return fHighColor;
    }
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
    if (bitmap == nullptr || bitmap->InitCheck() != B_OK)
        return;
    BPoint origin;
    Framebuffer* buffer = BeginDrawing(&origin);
    if (buffer != nullptr)
        buffer->CopyFrom(bitmap->Pixels(), bitmap->Bounds(), where + origin);
}

void BView::Paint(BRect rect, ::pattern fill, bool outline)
{
    // Settled before BeginDrawing, so a fill that paints nothing leaves the buffer's clip alone.
    bool paints;
    rgb_color color = ColorFor(fill, &paints);
    if (!paints)
        return;
    BPoint origin;
    Framebuffer* buffer = BeginDrawing(&origin);
    if (buffer == nullptr)
        return;
    rect.OffsetBy(origin.x, origin.y);
    if (outline)
        buffer->StrokeRect(rect, color, fDrawingMode);
    else
        buffer->FillRect(rect, color, fDrawingMode);
}

void BView::FillRect(BRect rect, ::pattern fill)
{
    Paint(rect, fill, false);
}

void BView::StrokeRect(BRect rect, ::pattern fill)
{
    Paint(rect, fill, true);
}

void BView::StrokeLine(BPoint to, ::pattern fill)
{
    StrokeLine(fPen, to, fill);
}

void BView::StrokeLine(BPoint from, BPoint to, ::pattern fill)
{
    // The pen moves even if the line is transparent, clipped away or on a detached view, so a
    // chain of StrokeLine(to) calls keeps its shape.
    fPen = to;
    bool paints;
    rgb_color color = ColorFor(fill, &paints);
    BPoint origin;
    Framebuffer* buffer = paints ? BeginDrawing(&origin) : nullptr;
    if (buffer != nullptr)
        buffer->StrokeLine(from + origin, to + origin, color, fDrawingMode);
}

void BView::DrawString(const char* string)
{
    if (string != nullptr)
        DrawString(string, static_cast<int32>(std::strlen(string)), fPen);
}

void BView::DrawString(const char* string, BPoint where)
{
    if (string != nullptr)
        DrawString(string, static_cast<int32>(std::strlen(string)), where);
}

void BView::DrawString(const char* string, int32 length)
{
    DrawString(string, length, fPen);
}

void BView::DrawString(const char* string, int32 length, BPoint where)
{
    if (string == nullptr || length <= 0)
        return;
    // Cuts the length at the terminator, so a caller may pass more than the string holds.
    length = static_cast<int32>(strnlen(string, static_cast<size_t>(length)));
    fPen = where;
    BPoint origin;
    Framebuffer* buffer = BeginDrawing(&origin);
    float width;
    if (buffer != nullptr) {
        width = fFont.Engine().DrawString(*buffer, string, length, where + origin, fFont.Size(),
            fHighColor, fLowColor, fDrawingMode);
    } else {
        // With nothing to draw into, the text is still measured, so the pen advances and following
        // strings keep their places.
        width = fFont.StringWidth(string, length);
    }
    fPen.x += width;
}

void BView::Invalidate()
{
    Invalidate(Bounds());
}

void BView::Invalidate(BRect rect)
{
    // The rectangle is in the view's own coordinates. It is shifted by the placement's origin and
    // cut to the visible part, so a request larger than the view does not redraw its neighbours.
    if (fWindow == nullptr || !rect.IsValid())
        return;
    const Placement& placement = CurrentPlacement();
    if (placement.hidden)
        return;
    fWindow->InvalidateArea(
        rect.OffsetByCopy(placement.origin.x, placement.origin.y) & placement.visible,
        placement.popup);
}
