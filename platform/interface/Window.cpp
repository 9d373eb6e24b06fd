/*
 * Runs a window: it turns queued messages into calls on a tree of views, and hands what those
 * views paint to the display. Input enters at DisplayInput, which filters and queues it;
 * DispatchMessage later routes it by kind to the mouse, key, pulse or activation code and ends
 * with Flush. Invalid areas gather in fInvalid, or in a pop-up's own surface, until RunUpdate
 * erases and draws them and Present passes the changed pixels on. Overlays stand outside the top
 * view's tree, each paired by index with a pop-up surface, and come before that tree for mouse and
 * keys. Loops that call hooks over a collected list of views compare fTreeStamp at each step,
 * because a hook may have removed views from the tree.
 */
#include "Window.h"

#include "PopupSurface.h"
#include "PulseTimer.h"
#include "Screen.h"
#include "TextControl.h"
#include "WindowOwners.h"

#include <AppDefs.h>
#include <Application.h>
#include <Message.h>
#include <MessageQueue.h>
#include <OS.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// Messages the window sends itself.
enum : uint32 {
    kUpdateRequest = 'Qupd', // drawing was done from another thread
    kRaiseRequest = 'Qrai', // a blocked window was clicked: come to the front
};

// Shown windows of the modal feel, the most recently shown last. Only the last
// one takes input.
std::mutex sModalLock;
// The pointers are not owned. Hide and the destructor take a window out through
// SetModalShown(false). The display's thread reads the list as well, in BlockedByModal, so
// sModalLock is held for each use.
std::vector<BWindow*> sModalWindows;

// Names what a modal window keeps from the others. Resizes, moves and activation are not in the
// list, so a blocked window still follows its frame and redraws. A request to close counts as
// input, so a blocked window cannot be closed from the display either.
bool IsUserInput(uint32 what)
{
    switch (what) {
    case B_MOUSE_DOWN:
    case B_MOUSE_MOVED:
    case B_MOUSE_UP:
    case B_MOUSE_WHEEL_CHANGED:
    case B_KEY_DOWN:
    case B_KEY_UP:
    case B_MODIFIERS_CHANGED:
    case B_QUIT_REQUESTED:
    case B_SIMPLE_DATA:
        return true;
    default:
        return false;
    }
}

bool IsMouseMessage(uint32 what)
{
    return what == B_MOUSE_DOWN || what == B_MOUSE_MOVED || what == B_MOUSE_UP;
}

// A side of the back buffer: a frame of width w covers w + 1 pixels.
int32 PixelsFor(float extent)
{
    // A width of 99.6 rounds to 100 and gives 101 pixels; a width of 0 still gives one.
    return static_cast<int32>(std::lround(extent)) + 1;
}

// NaN, infinities and negative extents become 0, and large ones stop at kMaxSide - 1. PixelsFor
// adds one pixel, so a clamped extent gives a buffer side between 1 and kMaxSide.
float ClampExtent(float extent)
{
    if (!std::isfinite(extent) || extent < 0)
        return 0;
    return std::min(extent, static_cast<float>(Framebuffer::kMaxSide - 1));
}

window_look LookFor(window_type type)
{
    switch (type) {
    case B_DOCUMENT_WINDOW:
        return B_DOCUMENT_WINDOW_LOOK;
    case B_MODAL_WINDOW:
        return B_MODAL_WINDOW_LOOK;
    case B_FLOATING_WINDOW:
        return B_FLOATING_WINDOW_LOOK;
    case B_BORDERED_WINDOW:
        return B_BORDERED_WINDOW_LOOK;
    default:
        return B_TITLED_WINDOW_LOOK;
    }
}

window_feel FeelFor(window_type type)
{
    switch (type) {
    case B_MODAL_WINDOW:
        return B_MODAL_APP_WINDOW_FEEL;
    case B_FLOATING_WINDOW:
        return B_FLOATING_APP_WINDOW_FEEL;
    default:
        return B_NORMAL_WINDOW_FEEL;
    }
}

// The views of a tree, parents before children and in child order; hidden
// subtrees are left out when asked.
std::vector<BView*> TreeOrder(BView* root, bool shownOnly)
{
    std::vector<BView*> views;
    std::vector<BView*> pending { root };
    while (!pending.empty()) {
        BView* view = pending.back();
        pending.pop_back();
        // The root stays in the list even when it is hidden. Skipping a hidden view before its
        // children are pushed is what leaves out its whole subtree.
        if (shownOnly && view != root && view->IsHidden())
            continue;
        views.push_back(view);
        // The stack gives back the last entry first, so children are pushed from last to first. A
        // root holding A (which holds A1) and B comes out as root, A, A1, B.
        for (int32 i = view->CountChildren() - 1; i >= 0; i--)
            pending.push_back(view->ChildAt(i));
    }
    return views;
}

} // namespace

// Input arrives on the display's thread; the window only queues it there.
class BWindow::Client : public DisplayClient {
public:
    explicit Client(BWindow* window)
        : fWindow(window)
    {
    }
    void DisplayInput(BMessage* message) override { fWindow->DisplayInput(message); }

private:
    BWindow* fWindow;
};

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32)
    : BLooper(title)
{
    Init(frame, title, LookFor(type), FeelFor(type), flags);
}

BWindow::BWindow(
    BRect frame, const char* title, window_look look, window_feel feel, uint32 flags, uint32)
    : BLooper(title)
{
    Init(frame, title, look, feel, flags);
}

// Does the work of both constructors. No display window is opened here: fDisplayId stays 0 until
// the first Show, and the code that talks to the display tests for that. Registration with the
// application comes last, when the buffer and the top view exist.
void BWindow::Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags)
{
    fTitle = title != nullptr ? title : "";
    fLook = look;
    fFeel = feel;
    fFlags = flags;
    // A NaN or infinite corner would spread into right and bottom through the additions below. If
    // the shift leaves the extent not finite, ClampExtent makes it 0.
    if (!std::isfinite(frame.left) || !std::isfinite(frame.top))
        frame.OffsetTo(0, 0);
    fFrame = BRect(frame.left, frame.top, frame.left + ClampExtent(frame.Width()),
        frame.top + ClampExtent(frame.Height()));
    fBuffer.Resize(PixelsFor(fFrame.Width()), PixelsFor(fFrame.Height()));
    InvalidateAll();
    fClient = std::make_unique<Client>(this);
    fTopView = std::make_unique<BView>(Bounds(), "top view", B_FOLLOW_ALL_SIDES, 0);
    fTopView->AttachTree(this);
    fTopView->AllAttachedTree();
    if (be_app != nullptr)
        be_app->RegisterWindow(this, this);
}

// The display window goes first, so no input arrives while the views go.
BWindow::~BWindow()
{
    // Leaves the modal list first, so that BlockedByModal, called for another window's input, can
    // no longer post to this one.
    SetModalShown(false);
    WindowOwners::Gone(this);
    if (fDisplayId != 0)
        fDisplay->CloseWindow(fDisplayId);
    // The timer was given pointers to this window and to fPulseViews, so it has to go before
    // either does.
    fPulseTimer.reset();
    // RemoveOverlay detaches an overlay and destroys its pop-up surface but does not delete the
    // view, which stays with whoever added it.
    while (!fOverlays.empty())
        RemoveOverlay(fOverlays.back());
    // The views lose their window pointer only after both rounds of detaching, and are deleted
    // after that. The slots cleared by ViewDetached are members of this window, so the tree must
    // go while the window still stands.
    fTopView->DetachTree();
    fTopView->AllDetachedTree();
    fTopView->SetWindowOfTree(nullptr);
    fTopView.reset();
    if (be_app != nullptr)
        be_app->UnregisterWindow(this);
}

void BWindow::MessageReceived(BMessage* message)
{
    BLooper::MessageReceived(message);
}

bool BWindow::QuitRequested()
{
    return true;
}

void BWindow::MenusBeginning() { }
void BWindow::FrameResized(float, float) { }
void BWindow::WindowActivated(bool) { }

uint32 BWindow::DisplayFlags() const
{
    uint32 flags = 0;
    // The whole mask is compared, not just tested for a common bit: a window that has only some of
    // the bits of B_NOT_RESIZABLE stays resizable.
    if ((fFlags & B_NOT_RESIZABLE) != B_NOT_RESIZABLE)
        flags |= DISPLAY_RESIZABLE;
    if ((fFlags & B_NOT_CLOSABLE) == 0)
        flags |= DISPLAY_CLOSABLE;
    if ((fFlags & B_NOT_ZOOMABLE) == 0)
        flags |= DISPLAY_ZOOMABLE;
    if (IsModal())
        flags |= DISPLAY_MODAL;
    if (IsDialog())
        flags |= DISPLAY_DIALOG;
    return flags;
}

// Showing and hiding.

void BWindow::Show()
{
    bool wasLocked = Lock();
    // Hides nest, and only the Show that takes the level from 1 to 0 brings the window up. After
    // two Hides of a shown window the level is 2, so the first Show changes nothing on the display
    // and the second one does.
    bool showing = fHideLevel == 1;
    if (fHideLevel > 0)
        fHideLevel--;
    if (showing) {
        if (fDisplayId == 0) {
            fDisplay = Display::Get();
            fDisplayId
                = fDisplay->OpenWindow(fClient.get(), fFrame, ShownTitle().c_str(), DisplayFlags());
            if (!IsDialog())
                WindowOwners::Shown(this, fDisplayId, fTitle, fFrame);
            if (fMinWidth > 0 || fMinHeight > 0)
                fDisplay->SetMinimumSize(fDisplayId, fMinWidth, fMinHeight);
            // The content is drawn before the window appears. The Present below sends the whole
            // buffer, so the record of changed pixels is emptied first; otherwise the next Flush
            // would send the same pixels again.
            RunUpdate();
            fBuffer.TakeDirty();
            fDisplay->Present(fDisplayId, fBuffer.Bits(), fBuffer.Width(), fBuffer.Height(),
                fBuffer.Stride(), Bounds());
        }
        // Done at each showing and not only when the window is opened, since PlaceAsDialogOf may
        // have chosen another owner in between. Without a chosen owner the first window known to
        // WindowOwners becomes the parent.
        if (IsDialog()) {
            fDisplay->SetTitle(fDisplayId, ShownTitle().c_str());
            fDisplay->SetParent(fDisplayId, fOwnerId != 0 ? fOwnerId : WindowOwners::FirstId());
        }
        fDisplay->ShowWindow(fDisplayId, true);
        SetModalShown(true);
    }
    // The first Show starts the message loop, even if the window stays hidden because Hide was
    // called before it. The timer is made before Run so that it is there for the first message,
    // and the lock taken above is given back first because the window's thread dispatches with the
    // window locked.
    if (Thread() < 0) {
        fPulseTimer = std::make_unique<PulseTimer>(this, &fPulseViews);
        fPulseTimer->SetPeriod(fPulseRate);
        if (wasLocked)
            Unlock();
        Run();
        return;
    }
    if (wasLocked)
        Unlock();
}

void BWindow::Hide()
{
    bool wasLocked = Lock();
    fHideLevel++;
    if (fHideLevel == 1) {
        // Leaves the modal list at the first Hide, so that input reaches the other windows again,
        // or the modal window shown before this one.
        SetModalShown(false);
        if (fDisplayId != 0)
            fDisplay->ShowWindow(fDisplayId, false);
    }
    if (wasLocked)
        Unlock();
}

void BWindow::SetModalShown(bool shown)
{
    if (!IsModal())
        return;
    bool raise = false;
    {
        std::lock_guard<std::mutex> guard(sModalLock);
        auto position = std::find(sModalWindows.begin(), sModalWindows.end(), this);
        // Erasing before adding keeps a window in the list at most once and moves one that is
        // shown again to the end, where it becomes the one that takes input.
        if (position != sModalWindows.end())
            sModalWindows.erase(position);
        if (shown) {
            sModalWindows.push_back(this);
            raise = true;
        }
    }
    // Done after sModalLock is released, so the display is not called while holding a lock that
    // its own thread takes in BlockedByModal.
    if (raise && fDisplayId != 0)
        fDisplay->RaiseWindow(fDisplayId);
}

// Geometry.

BRect BWindow::Bounds() const
{
    return BRect(0, 0, fFrame.Width(), fFrame.Height());
}

void BWindow::ResizeTo(float width, float height)
{
    Resize(width, height, false);
}

void BWindow::ResizeBy(float dx, float dy)
{
    Resize(fFrame.Width() + dx, fFrame.Height() + dy, false);
}

void BWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
    fMinWidth = ClampExtent(minWidth);
    fMinHeight = ClampExtent(minHeight);
    // A maximum below its minimum is raised to it, because std::clamp in Resize needs ordered
    // bounds: a minimum of 200 with a maximum of 100 allows only 200. The Resize at the end brings
    // the present size inside the new limits.
    fMaxWidth = std::max(ClampExtent(maxWidth), fMinWidth);
    fMaxHeight = std::max(ClampExtent(maxHeight), fMinHeight);
    if (fDisplayId != 0)
        fDisplay->SetMinimumSize(fDisplayId, fMinWidth, fMinHeight);
    Resize(fFrame.Width(), fFrame.Height(), false);
}

void BWindow::GetSizeLimits(
    float* minWidth, float* maxWidth, float* minHeight, float* maxHeight) const
{
    if (minWidth != nullptr)
        *minWidth = fMinWidth;
    if (maxWidth != nullptr)
        *maxWidth = fMaxWidth;
    if (minHeight != nullptr)
        *minHeight = fMinHeight;
    if (maxHeight != nullptr)
        *maxHeight = fMaxHeight;
}

// A size the display reports below the limits (no window manager kept to them) is
// answered with the smallest allowed one, so the display and the window agree.
void BWindow::Resize(float width, float height, bool fromDisplay)
{
    float askedWidth = ClampExtent(width);
    float askedHeight = ClampExtent(height);
    width = std::clamp(askedWidth, fMinWidth, fMaxWidth);
    height = std::clamp(askedHeight, fMinHeight, fMaxHeight);
    // A size that came from the display is sent back only if the limits changed it. With a minimum
    // width of 200, a reported 150 becomes 200 and the display is told; a reported 300 within the
    // limits is accepted without an echo.
    bool tellDisplay
        = fDisplayId != 0 && (!fromDisplay || width != askedWidth || height != askedHeight);
    // The window may already have the allowed size while the display shows another, so a corrected
    // report is answered even though nothing changes here.
    if (width == fFrame.Width() && height == fFrame.Height()) {
        if (fromDisplay && tellDisplay)
            fDisplay->ResizeWindow(fDisplayId, width, height);
        return;
    }
    fFrame.right = fFrame.left + width;
    fFrame.bottom = fFrame.top + height;
    // The buffer gets its new size and the kept placements become stale before the views are
    // resized, so a view that asks where it stands while following its parent gets an answer for
    // the new frame. FrameResized comes last and finds everything in place.
    fBuffer.Resize(PixelsFor(width), PixelsFor(height));
    GeometryChanged();
    fTopView->ResizeTo(width, height);
    InvalidateAll();
    FrameChanged();
    if (tellDisplay)
        fDisplay->ResizeWindow(fDisplayId, width, height);
    FrameResized(width, height);
}

void BWindow::MoveTo(BPoint where)
{
    if (!std::isfinite(where.x) || !std::isfinite(where.y))
        return;
    fFrame.OffsetTo(where);
    FrameChanged();
    if (fDisplayId != 0)
        fDisplay->MoveWindow(fDisplayId, where);
}

// Keeps the frame held by WindowOwners current, which is where PlaceAsDialogOf reads an owner's
// position. Dialogs are not entered there, hence the test.
void BWindow::FrameChanged()
{
    if (fDisplayId != 0 && !IsDialog())
        WindowOwners::Reframed(this, fFrame);
}

void BWindow::CenterIn(BRect rect)
{
    if (!rect.IsValid() || !std::isfinite(rect.left) || !std::isfinite(rect.top)
        || !std::isfinite(rect.right) || !std::isfinite(rect.bottom)) {
        return;
    }
    float left = std::floor(rect.left + (rect.Width() - fFrame.Width()) / 2);
    float top = std::floor(rect.top + (rect.Height() - fFrame.Height()) / 2);
    BRect screen = BScreen().Frame();
    if (screen.IsValid()) {
        // The right and bottom limits are applied before the left and top ones, so a window larger
        // than the screen keeps its top-left corner visible. On a screen from 0 to 800, a window
        // 1000 wide is first moved to -200 and then back to 0.
        left = std::max(std::min(left, screen.right - fFrame.Width()), screen.left);
        top = std::max(std::min(top, screen.bottom - fFrame.Height()), screen.top);
    }
    MoveTo(left, top);
}

void BWindow::PlaceAsDialogOf(const BWindow* owner)
{
    display_window_id id = 0;
    BRect frame;
    // Looks the owner up by its pointer and takes a copy of its frame, so the owner itself, which
    // may belong to another thread, is not read here.
    bool found = WindowOwners::Find(owner, &id, &frame);
    // A dialog that owns this one is read only by the thread that holds it.
    if (owner != nullptr && owner != this && owner->IsDialog() && owner->IsLocked()
        && owner->fDisplayId != 0) {
        id = owner->fDisplayId;
        frame = owner->fFrame;
        found = true;
    }
    if (!found) {
        CenterIn(BScreen().Frame());
        return;
    }
    // Only remembered here; Show passes it to the display as the parent, so this call belongs
    // before Show.
    fOwnerId = id;
    CenterIn(frame);
}

void BWindow::MoveBy(float dx, float dy)
{
    MoveTo(BPoint(fFrame.left + dx, fFrame.top + dy));
}

void BWindow::SetTitle(const char* title)
{
    fTitle = title != nullptr ? title : "";
    SetName(fTitle.c_str());
    WindowOwners::Retitled(this, fTitle);
    if (fDisplayId != 0)
        fDisplay->SetTitle(fDisplayId, ShownTitle().c_str());
}

void BWindow::SetPulseRate(bigtime_t rate)
{
    // Zero or a negative rate stops the pulses, and a positive one is raised to the shortest
    // period if needed. Before the first Show there is no timer yet; Show gives it the rate kept
    // here.
    fPulseRate = rate > 0 ? std::max(rate, PulseTimer::kShortestPeriod) : 0;
    if (fPulseTimer != nullptr)
        fPulseTimer->SetPeriod(fPulseRate);
}

// A pulse still waiting from before the restart would come early; it goes too.
void BWindow::CountPulseViews(int32 change)
{
    int32 before = fPulseViews.fetch_add(change);
    // Goes on only when the count rises from zero. A change from 0 to 1 restarts the timer, while
    // 1 to 2 and 1 to 0 return here, so further views join the running rhythm.
    if (before > 0 || before + change <= 0 || fPulseTimer == nullptr)
        return;
    fPulseTimer->Restart();
    BMessageQueue* queue = MessageQueue();
    queue->Lock();
    while (BMessage* waiting = queue->FindMessage(B_PULSE)) {
        queue->RemoveMessage(waiting);
        delete waiting;
    }
    queue->Unlock();
}

// The view tree.

void BWindow::AddChild(BView* child, BView* before)
{
    fTopView->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child)
{
    return fTopView->RemoveChild(child);
}

int32 BWindow::CountChildren() const
{
    return fTopView->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const
{
    return fTopView->ChildAt(index);
}

BView* BWindow::FindView(const char* name) const
{
    // Starts at the children, so the name of the window's own top view is not found.
    for (int32 i = 0; i < fTopView->CountChildren(); i++) {
        if (BView* found = fTopView->ChildAt(i)->FindView(name))
            return found;
    }
    return nullptr;
}

void BWindow::SetDefaultButtonView(BButton* button, BView* view)
{
    fDefaultButton = button;
    fDefaultButtonView = view;
}

void BWindow::AddOverlay(BView* overlay)
{
    // Only a view without a parent or window is taken. The caller keeps owning it and must call
    // RemoveOverlay before deleting it.
    if (overlay == nullptr || overlay->fParent != nullptr || overlay->fWindow != nullptr)
        return;
    fOverlays.push_back(overlay);
    // Kept at the same index as its overlay; PopupOf and RunUpdate rely on that. The surface is
    // made before the tree is attached, so PopupOf already finds it when the attach hooks run.
    fPopups.push_back(std::make_unique<PopupSurface>(this, overlay));
    fTreeStamp++;
    GeometryChanged();
    overlay->AttachTree(this);
    overlay->AllAttachedTree();
    overlay->InvalidateInParent();
}

bool BWindow::RemoveOverlay(BView* overlay)
{
    auto position = std::find(fOverlays.begin(), fOverlays.end(), overlay);
    if (position == fOverlays.end())
        return false;
    // The index comes from a position in fOverlays, so the surface must be erased before the
    // overlay's entry, whose removal makes that position invalid.
    fPopups.erase(fPopups.begin() + (position - fOverlays.begin()));
    fOverlays.erase(position);
    overlay->DetachTree();
    overlay->AllDetachedTree();
    overlay->SetWindowOfTree(nullptr);
    fTreeStamp++;
    GeometryChanged();
    return true;
}

PopupSurface* BWindow::PopupOf(const BView* overlay) const
{
    for (size_t i = 0; i < fOverlays.size(); i++) {
        if (fOverlays[i] == overlay)
            return fPopups[i].get();
    }
    return nullptr;
}

void BWindow::ViewAttached(BView* view)
{
    if ((view->Flags() & B_PULSE_NEEDED) != 0)
        CountPulseViews(1);
}

// A view leaving the window must leave no pointer to it behind.
void BWindow::ViewDetached(BView* view)
{
    if ((view->Flags() & B_PULSE_NEEDED) != 0)
        CountPulseViews(-1);
    // These are the places where the window remembers single views between messages. A new member
    // of that kind has to join this list, or it would point to a deleted view.
    for (BView** slot :
        { &fFocus, &fMouseDownView, &fTrackingView, &fViewUnderMouse, &fDefaultButtonView }) {
        if (*slot == view)
            *slot = nullptr;
    }
    if (fDefaultButtonView == nullptr)
        fDefaultButton = nullptr;
}

// The update path.

void BWindow::InvalidateArea(BRect windowRect, PopupSurface* popup)
{
    // A pop-up collects its own invalid area and is not cut to the window's bounds, as the
    // window's own areas are below.
    if (popup != nullptr) {
        popup->Invalidate(windowRect);
        BufferTouched();
        return;
    }
    windowRect = windowRect & Bounds();
    if (!windowRect.IsValid())
        return;
    fInvalid.Add(Framebuffer::ToBox(windowRect));
    BufferTouched();
}

void BWindow::InvalidateAll()
{
    fInvalid.Clear();
    fInvalid.Add(Framebuffer::ToBox(Bounds()));
}

// Drawing done by another thread with the window locked (the application
// handing a file to a view) is shown once the window's thread gets to it.
void BWindow::BufferTouched()
{
    // During a dispatch the closing Flush shows the drawing, and before the loop runs there is no
    // thread to take a request.
    if (fDispatching || Thread() < 0)
        return;
    // The flag lets only one request wait at a time, however many calls draw. It is cleared when
    // the request is dispatched, so later drawing posts a new one.
    if (!fUpdatePosted.exchange(true))
        PostMessage(kUpdateRequest);
}

void BWindow::UpdateIfNeeded()
{
    // Once the loop runs, a thread that does not hold the lock leaves without drawing.
    if (Thread() >= 0 && !IsLocked())
        return;
    Flush();
}

void BWindow::Flush()
{
    RunUpdate();
    Present();
}

void BWindow::RunUpdate()
{
    // What the drawing invalidates goes into a fresh set, drawn at the next update.
    DirtyAreas invalid = fInvalid;
    fInvalid.Clear();
    for (int32 i = 0; i < invalid.Count(); i++) {
        BRect area = Framebuffer::ToRect(invalid.At(i));
        // While the flag is set, views paint only inside fUpdateArea. All views of the area are
        // erased before the first one draws, so what a parent paints beneath a child is not wiped
        // by the child's own background.
        fInUpdate = true;
        fUpdateArea = area;
        EraseTree(fTopView.get(), area);
        DrawTree(fTopView.get(), area);
        fInUpdate = false;
    }
    // A Draw may close an overlay; the loop reads them afresh at every step.
    for (size_t i = 0; i < fPopups.size(); i++) {
        // Taking the area also empties it, so what an overlay invalidates while drawing waits for
        // the next update.
        BRect area = fPopups[i]->TakeInvalid();
        if (!area.IsValid())
            continue;
        fInUpdate = true;
        fUpdateArea = area;
        EraseTree(fOverlays[i], area);
        DrawTree(fOverlays[i], area);
        fInUpdate = false;
    }
}

BRect BWindow::ShownPart(BView* view, BRect area)
{
    const BView::Placement& placement = view->CurrentPlacement();
    // The invalid rectangle ends the walk in EraseTree and DrawTree. A view shows only inside its
    // ancestors, so nothing below a view without a visible part could show either.
    if (placement.hidden)
        return BRect();
    return placement.visible & area;
}

void BWindow::EraseTree(BView* view, BRect area)
{
    BRect clip = ShownPart(view, area);
    if (!clip.IsValid())
        return;
    PopupSurface* popup = view->CurrentPlacement().popup;
    Framebuffer& buffer = popup != nullptr ? popup->Buffer() : fBuffer;
    // The clip is in window coordinates but a pop-up's buffer starts at its own origin. With an
    // origin of (40, 100), the window point (50, 120) is pixel (10, 20) of the surface.
    if (popup != nullptr)
        clip.OffsetBy(-popup->Origin().x, -popup->Origin().y);
    buffer.SetClip(clip);
    buffer.FillRect(clip, view->ViewColor(), B_OP_COPY);
    for (int32 i = 0; i < view->CountChildren(); i++)
        EraseTree(view->ChildAt(i), area);
}

// Draw may change the tree; the loop reads it afresh at every step.
void BWindow::DrawTree(BView* view, BRect area)
{
    BRect clip = ShownPart(view, area);
    if (!clip.IsValid())
        return;
    // A view without B_WILL_DRAW has been erased to its colour but gets no Draw call; its children
    // are still visited.
    if ((view->Flags() & B_WILL_DRAW) != 0)
        view->Draw(view->ConvertFromWindow(clip));
    for (int32 i = 0; i < view->CountChildren(); i++)
        DrawTree(view->ChildAt(i), area);
}

void BWindow::Present()
{
    // The record is emptied even when there is no display window yet. Nothing is lost by that,
    // because the first Show sends the whole buffer.
    DirtyAreas dirty = fBuffer.TakeDirtyAreas();
    for (int32 i = 0; fDisplayId != 0 && i < dirty.Count(); i++) {
        const DirtyAreas::Area& area = dirty.At(i);
        fDisplay->Present(fDisplayId, fBuffer.Bits(), fBuffer.Width(), fBuffer.Height(),
            fBuffer.Stride(), BRect(area.left, area.top, area.right, area.bottom));
    }
    for (auto& popup : fPopups)
        popup->Present();
}

// Messages.

// The window's own thread dispatches with the window locked, so while
// fDispatching is set no other thread can be drawing in it.
void BWindow::DispatchMessage(BMessage* message, BHandler* target)
{
    // A hook may end up dispatching another message from inside this one. Only the outermost call
    // clears the flag, after its Flush, so drawing done during the update posts no extra request.
    bool outer = !fDispatching;
    fDispatching = true;
    if (target != nullptr && target != this)
        BLooper::DispatchMessage(message, target);
    else
        DispatchToWindow(message);
    Flush();
    if (outer)
        fDispatching = false;
}

void BWindow::DispatchToWindow(BMessage* message)
{
    switch (message->what) {
    case B_MOUSE_DOWN:
    case B_MOUSE_MOVED:
    case B_MOUSE_UP:
        DispatchMouse(message);
        break;
    case B_KEY_DOWN:
        DispatchKey(message);
        break;
    case B_MOUSE_WHEEL_CHANGED:
        // The wheel goes to the view under the last known pointer position.
        DispatchToViewAt(message, fMousePosition);
        break;
    case B_PULSE:
        DispatchPulse();
        break;
    case B_WINDOW_RESIZED: {
        // The present size is the default, so a message that lacks one of the fields leaves that
        // side as it is.
        float width = fFrame.Width();
        float height = fFrame.Height();
        message->FindFloat("width", &width);
        message->FindFloat("height", &height);
        Resize(width, height, true);
        break;
    }
    case DISPLAY_WINDOW_MOVED: {
        BPoint where;
        if (message->FindPoint("where", &where) == B_OK && std::isfinite(where.x)
            && std::isfinite(where.y)) {
            // The display has already moved the window, so the frame is only recorded; MoveTo
            // would send the move back.
            fFrame.OffsetTo(where);
            FrameChanged();
        }
        break;
    }
    case B_WINDOW_ACTIVATED: {
        bool active = false;
        message->FindBool("active", &active);
        DispatchActivated(active);
        break;
    }
    case B_SIMPLE_DATA: {
        BPoint where;
        if (message->FindPoint("_drop_point_", &where) == B_OK)
            DispatchToViewAt(message, where);
        else
            BLooper::DispatchMessage(message, this);
        break;
    }
    case kUpdateRequest:
        // Only the flag is reset here; the Flush that follows the dispatch does the drawing.
        fUpdatePosted = false;
        break;
    case kRaiseRequest:
        if (fDisplayId != 0)
            fDisplay->RaiseWindow(fDisplayId);
        break;
    default:
        BLooper::DispatchMessage(message, this);
        break;
    }
}

void BWindow::HandleUpdatesWhileWaiting()
{
    if (Thread() >= 0 && !IsLocked())
        return;
    bool outer = !fDispatching;
    fDispatching = true;
    // Bypasses DispatchMessage so that a run of waiting resizes is drawn once, by the Flush after
    // the loop, and not after each message.
    while (std::unique_ptr<BMessage> message = TakeQueuedUpdate())
        DispatchToWindow(message.get());
    Flush();
    if (outer)
        fDispatching = false;
}

// Only what changes the window's frame or asks for drawing is taken; input and
// everything else wait for the loop, in their order.
std::unique_ptr<BMessage> BWindow::TakeQueuedUpdate()
{
    BMessageQueue* queue = MessageQueue();
    queue->Lock();
    BMessage* found = nullptr;
    for (int32 i = 0; BMessage* waiting = queue->FindMessage(i); i++) {
        uint32 what = waiting->what;
        if (what == B_WINDOW_RESIZED || what == DISPLAY_WINDOW_MOVED || what == kUpdateRequest) {
            // The caller becomes the owner of the message. The scan stops at once, since removing
            // an entry shifts the indexes behind it; the caller asks again until it gets null.
            found = waiting;
            queue->RemoveMessage(found);
            break;
        }
    }
    queue->Unlock();
    return std::unique_ptr<BMessage>(found);
}

void BWindow::DisplayInput(BMessage* message)
{
    // Takes ownership, so the message is deleted on return whether it was dropped or posted. The
    // kind is tested before BlockedByModal, because that call also raises the modal window, which
    // a mere resize should not do.
    std::unique_ptr<BMessage> owned(message);
    if (IsUserInput(message->what) && BlockedByModal())
        return;
    PostMessage(message);
}

// Input to a window other than the frontmost modal one is dropped, and the
// modal one is asked to come to the front, where the user is looking for it.
bool BWindow::BlockedByModal()
{
    std::lock_guard<std::mutex> guard(sModalLock);
    if (sModalWindows.empty() || sModalWindows.back() == this)
        return false;
    // Posted while the list is locked: the modal window's destructor needs the same lock to leave
    // the list, so the window cannot go away during this call.
    sModalWindows.back()->PostMessage(kRaiseRequest);
    return true;
}

BView* BWindow::ViewAt(BPoint where) const
{
    BView* found = fTopView.get();
    for (bool deeper = true; deeper;) {
        deeper = false;
        // Children are searched from last to first because later ones are drawn over earlier ones.
        // When no child contains the point the search ends with the view reached so far, so the
        // answer is at least the top view and not null.
        for (int32 i = found->CountChildren() - 1; i >= 0; i--) {
            BView* child = found->ChildAt(i);
            const BView::Placement& placement = child->CurrentPlacement();
            if (!placement.hidden && placement.visible.Contains(where)) {
                found = child;
                deeper = true;
                break;
            }
        }
    }
    return found;
}

BView* BWindow::OverlayAt(BPoint where) const
{
    if (fOverlays.empty())
        return nullptr;
    for (auto overlay = fOverlays.rbegin(); overlay != fOverlays.rend(); ++overlay) {
        const BView::Placement& placement = (*overlay)->CurrentPlacement();
        if (!placement.hidden && placement.visible.Contains(where))
            return *overlay;
    }
    // A point outside all the overlays still goes to the one opened last, so while an overlay is
    // open the window's own views get no mouse events.
    return fOverlays.back();
}

void BWindow::NotifyMouseMoved(BView* view, BPoint where, uint32 transit, const BMessage* drag)
{
    view->MouseMoved(view->ConvertFromWindow(where), transit, drag);
}

void BWindow::DispatchMouse(BMessage* message)
{
    BPoint where = fMousePosition;
    int32 buttons = 0;
    message->FindPoint("where", &where);
    message->FindInt32("buttons", &buttons);
    fMousePosition = where;
    fMouseButtons = static_cast<uint32>(buttons);

    BView* under = ViewAt(where);
    // The order of claims is an open overlay, then the tracking view, then, for moves and
    // releases, the view that took the press. A press skips that last one, so a second button goes
    // to the view under the pointer.
    BView* captured = OverlayAt(where);
    if (captured == nullptr)
        captured = fTrackingView;
    if (captured == nullptr && message->what != B_MOUSE_DOWN)
        captured = fMouseDownView;

    switch (message->what) {
    case B_MOUSE_DOWN: {
        BView* target = captured != nullptr ? captured : under;
        // Both are stored before the hook runs. If MouseDown removes the view, ViewDetached clears
        // them; stored afterwards, they would keep a pointer to a view that is gone.
        fMouseDownView = target;
        fViewUnderMouse = target;
        BPoint local = InViewCoordinates(message, target, where);
        target->MouseDown(local);
        break;
    }
    case B_MOUSE_MOVED: {
        // While the mouse is captured the captured view counts as the one under
        // it, so the view left and the view entered hear of it on release.
        if (captured != nullptr) {
            bool inside = captured->CurrentPlacement().visible.Contains(where);
            NotifyMouseMoved(captured, where, inside ? B_INSIDE_VIEW : B_OUTSIDE_VIEW, nullptr);
            break;
        }
        BView* previous = fViewUnderMouse;
        // Stored before the exit call, so if that hook removes the view being entered,
        // ViewDetached clears the slot and the comparison below skips the second call.
        fViewUnderMouse = under;
        if (previous != under) {
            if (previous != nullptr)
                NotifyMouseMoved(previous, where, B_EXITED_VIEW, nullptr);
            // The exiting view may have changed the tree.
            if (fViewUnderMouse == under)
                NotifyMouseMoved(under, where, B_ENTERED_VIEW, nullptr);
        } else {
            NotifyMouseMoved(under, where, B_INSIDE_VIEW, nullptr);
        }
        break;
    }
    case B_MOUSE_UP: {
        BView* target = captured != nullptr ? captured : under;
        // The capture ends with the last button: with two held, letting one go keeps it. It is
        // cleared before MouseUp, which still reaches the right view through target.
        if (buttons == 0) {
            fMouseDownView = nullptr;
            fTrackingView = nullptr;
        }
        BPoint local = InViewCoordinates(message, target, where);
        target->MouseUp(local);
        break;
    }
    }
}

// The hook and the message it is handling tell the same place: a program may
// read the press from Window()->CurrentMessage() instead of the argument.
BPoint BWindow::InViewCoordinates(BMessage* message, BView* view, BPoint where)
{
    BPoint local = view->ConvertFromWindow(where);
    // Changes the message itself, so this may be done once per message, and after the window
    // position has been read from it.
    message->ReplacePoint("where", local);
    return local;
}

void BWindow::TakeMouseMessage(bool checkQueue, BPoint* where, uint32* buttons)
{
    Present();
    if (checkQueue) {
        if (std::unique_ptr<BMessage> taken = TakeQueuedMouse()) {
            int32 held = 0;
            taken->FindPoint("where", &fMousePosition);
            taken->FindInt32("buttons", &held);
            fMouseButtons = static_cast<uint32>(held);
            // A release taken here does not reach DispatchMouse, so the capture has to end here
            // too; otherwise later moves would still go to the old view.
            if (fMouseButtons == 0) {
                fMouseDownView = nullptr;
                fTrackingView = nullptr;
            }
        }
    }
    *where = fMousePosition;
    *buttons = fMouseButtons;
}

// The oldest waiting mouse message, except that of several moves waiting in a
// row only the latest is answered and the older ones are dropped, so a loop
// that polls slower than the pointer moves sees where it is now. Presses and
// releases are never dropped, so a loop always sees its click end; a press
// while no button is held starts the next click and is left for MouseDown.
std::unique_ptr<BMessage> BWindow::TakeQueuedMouse()
{
    BMessageQueue* queue = MessageQueue();
    queue->Lock();
    BMessage* answer = nullptr;
    std::vector<BMessage*> older;
    for (int32 i = 0; BMessage* waiting = queue->FindMessage(i); i++) {
        // Other messages are passed over and keep their place in the queue.
        if (!IsMouseMessage(waiting->what))
            continue;
        if (answer == nullptr) {
            if (waiting->what == B_MOUSE_DOWN && fMouseButtons == 0)
                break;
            answer = waiting;
            if (waiting->what != B_MOUSE_MOVED)
                break;
            continue;
        }
        if (waiting->what != B_MOUSE_MOVED)
            break;
        // With a button held and move 1, move 2, release, move 3 waiting, the answer is move 2;
        // move 1 is dropped, and the release is left for the next call.
        older.push_back(answer);
        answer = waiting;
    }
    // Removed only after the scan, because removing during it would shift the indexes that
    // FindMessage counts by.
    for (BMessage* move : older) {
        queue->RemoveMessage(move);
        delete move;
    }
    if (answer != nullptr)
        queue->RemoveMessage(answer);
    queue->Unlock();
    return std::unique_ptr<BMessage>(answer);
}

void BWindow::DispatchKey(BMessage* message)
{
    const char* bytes = nullptr;
    if (message->FindString("bytes", &bytes) != B_OK || bytes == nullptr || bytes[0] == '\0')
        return;
    int32 modifiers = 0;
    message->FindInt32("modifiers", &modifiers);
    int32 length = static_cast<int32>(std::strlen(bytes));
    // An open overlay takes each key, so shortcuts, Tab and the focus view wait until it is
    // closed.
    if (!fOverlays.empty()) {
        fOverlays.back()->KeyDown(bytes, length);
        return;
    }
    // Going through uint8 keeps the first byte of a non-Latin character from being sign-extended:
    // 0xE3 gives 227 and not 4294967267.
    uint32 character = static_cast<uint8>(bytes[0]);
    // A command key that neither the field keeps nor any view takes falls through to the handling
    // below and can still reach the focus view.
    if ((modifiers & B_COMMAND_KEY) != 0 && !FocusEditsWith(character, modifiers)
        && OfferShortcut(character, modifiers))
        return;
    if (bytes[0] == B_TAB && (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY)) == 0) {
        NavigateFocus((modifiers & B_SHIFT_KEY) != 0);
        return;
    }
    if (bytes[0] == B_ENTER && fDefaultButtonView != nullptr && !fDefaultButtonView->IsHidden()) {
        fDefaultButtonView->KeyDown(bytes, length);
        return;
    }
    if (fFocus != nullptr)
        fFocus->KeyDown(bytes, length);
}

// A text field with the focus keeps Select All and the clipboard keys for its
// own text; the menu items of the same shortcuts wait for another focus.
bool BWindow::FocusEditsWith(uint32 character, uint32 modifiers) const
{
    // The cast gives null for no focus as well as for another kind of view. A disabled field keeps
    // nothing, so the menus get these keys.
    auto* field = dynamic_cast<BTextControl*>(fFocus);
    return field != nullptr && field->IsEnabled()
        && BTextControl::IsEditingShortcut(character, modifiers);
}

// The offers stop at the first view that takes the key, or when an offer has
// changed the tree.
bool BWindow::OfferShortcut(uint32 character, uint32 modifiers)
{
    uint64 treeStamp = fTreeStamp;
    for (BView* view : TreeOrder(fTopView.get(), true)) {
        // Tested before the next pointer is used, since that view may have been deleted. The key
        // then counts as used and goes no further.
        if (fTreeStamp != treeStamp)
            return true;
        if (view != fTopView.get() && view->HandleShortcut(character, modifiers))
            return true;
    }
    return false;
}

void BWindow::NavigateFocus(bool backward)
{
    std::vector<BView*> order;
    for (BView* view : TreeOrder(fTopView.get(), true)) {
        if ((view->Flags() & B_NAVIGABLE) != 0)
            order.push_back(view);
    }
    if (order.empty())
        return;
    auto current = std::find(order.begin(), order.end(), fFocus);
    // Without a current position, forward starts at the first view and backward at the last.
    // Otherwise the step wraps: with three views, backward from 0 is (0 + 3 - 1) % 3 = 2, and
    // forward from 2 is 0. Adding the size first keeps the unsigned value from going below zero.
    size_t next;
    if (current == order.end())
        next = backward ? order.size() - 1 : 0;
    else if (backward)
        next = (current - order.begin() + order.size() - 1) % order.size();
    else
        next = (current - order.begin() + 1) % order.size();
    order[next]->MakeFocus(true);
    // A field reached with the keyboard is taken whole, so that typing replaces it.
    if (auto* field = dynamic_cast<BTextControl*>(order[next]);
        field != nullptr && field->IsFocus())
        field->SelectAll();
}

// A hook that changes the tree ends the round, since the views collected
// before may be gone.
void BWindow::DispatchPulse()
{
    // Hidden views are included in this round, unlike in the rounds for shortcuts and focus.
    uint64 treeStamp = fTreeStamp;
    for (BView* view : TreeOrder(fTopView.get(), false)) {
        if (fTreeStamp != treeStamp)
            break;
        if ((view->Flags() & B_PULSE_NEEDED) != 0)
            view->Pulse();
    }
}

void BWindow::DispatchActivated(bool active)
{
    WindowActivated(active);
    // Read after the window's own hook, so views that hook adds or removes are already accounted
    // for in the list.
    uint64 treeStamp = fTreeStamp;
    for (BView* view : TreeOrder(fTopView.get(), false)) {
        if (fTreeStamp != treeStamp)
            break;
        view->WindowActivated(active);
    }
}

void BWindow::DispatchToViewAt(BMessage* message, BPoint where)
{
    BView* view = OverlayAt(where);
    if (view == nullptr)
        view = ViewAt(where);
    // The top view stands for the window here: a message that hits no other view is handled by the
    // window itself. The points inside the message stay as they came, unlike those of mouse
    // messages.
    if (view == fTopView.get())
        BLooper::DispatchMessage(message, this);
    else
        BLooper::DispatchMessage(message, view);
}
