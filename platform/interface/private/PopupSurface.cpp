#include "PopupSurface.h"

#include "View.h"
#include "Window.h"

#include <AppDefs.h>
#include <Message.h>

#include <cmath>

namespace {

// A side of the buffer: a frame of width w covers w + 1 pixels.
int32 PixelsFor(float extent)
{
    return static_cast<int32>(std::lround(extent)) + 1;
}

// The pop-up's own activation, moves and close requests mean nothing to the
// window; the user's pointing and typing do.
bool IsPassedOn(uint32 what)
{
    switch (what) {
    case B_MOUSE_DOWN:
    case B_MOUSE_MOVED:
    case B_MOUSE_UP:
    case B_MOUSE_WHEEL_CHANGED:
    case B_KEY_DOWN:
    case B_KEY_UP:
    case B_MODIFIERS_CHANGED:
        return true;
    default:
        return false;
    }
}

// The display's word for a pointer that has left the pop-up, which the window
// takes as its own: moved elsewhere it would be a point like any other, over
// whatever stands at the pop-up's corner.
bool IsPointerGone(const BMessage* message, BPoint where)
{
    int32 buttons = 0;
    message->FindInt32("buttons", &buttons);
    return message->what == B_MOUSE_MOVED && where == BPoint(-1, -1) && buttons == 0;
}

} // namespace

class PopupSurface::Client : public DisplayClient {
public:
    explicit Client(PopupSurface* surface)
        : fSurface(surface)
    {
    }
    void DisplayInput(BMessage* message) override { fSurface->Forward(message); }

private:
    PopupSurface* fSurface;
};

PopupSurface::PopupSurface(BWindow* window, BView* overlay)
    : fWindow(window)
    , fOverlay(overlay)
    , fArea(overlay->Frame())
    , fClient(std::make_unique<Client>(this))
{
    fBuffer.Resize(PixelsFor(fArea.Width()), PixelsFor(fArea.Height()));
    fInvalid = fArea;
    fInputOrigin = fArea.LeftTop();
    if (window->DisplayWindow() == 0)
        return;
    fDisplay = Display::Get();
    BPoint corner = window->Frame().LeftTop();
    fScreenFrame = fArea.OffsetByCopy(corner.x, corner.y);
    fId = fDisplay->OpenWindow(fClient.get(), fScreenFrame, overlay->Name(), DISPLAY_POPUP);
}

// Once CloseWindow() has returned no input comes for this surface any more.
PopupSurface::~PopupSurface()
{
    if (fId != 0)
        fDisplay->CloseWindow(fId);
}

void PopupSurface::Forward(BMessage* message)
{
    std::unique_ptr<BMessage> owned(message);
    if (!IsPassedOn(message->what))
        return;
    BPoint where;
    if (message->FindPoint("where", &where) == B_OK && !IsPointerGone(message, where)) {
        std::lock_guard guard(fOriginLock);
        message->ReplacePoint("where", where + fInputOrigin);
    }
    fWindow->DisplayInput(owned.release());
}

void PopupSurface::Invalidate(BRect windowRect)
{
    BRect area = windowRect & fOverlay->Frame();
    if (area.IsValid())
        fInvalid = fInvalid.IsValid() ? (fInvalid | area) : area;
}

// A moved or resized overlay is drawn afresh: the buffer's pixels stand for
// the overlay's old place.
BRect PopupSurface::TakeInvalid()
{
    BRect frame = fOverlay->Frame();
    if (frame != fArea) {
        if (frame.Width() != fArea.Width() || frame.Height() != fArea.Height())
            fBuffer.Resize(PixelsFor(frame.Width()), PixelsFor(frame.Height()));
        fArea = frame;
        fInvalid = fArea;
        std::lock_guard guard(fOriginLock);
        fInputOrigin = fArea.LeftTop();
    }
    BRect invalid = fInvalid;
    fInvalid = BRect();
    return invalid;
}

void PopupSurface::Present()
{
    BRect dirty = fBuffer.TakeDirty();
    if (fId == 0)
        return;
    BPoint corner = fWindow->Frame().LeftTop();
    BRect screenFrame = fArea.OffsetByCopy(corner.x, corner.y);
    if (screenFrame != fScreenFrame) {
        if (screenFrame.Width() != fScreenFrame.Width()
            || screenFrame.Height() != fScreenFrame.Height())
            fDisplay->ResizeWindow(fId, screenFrame.Width(), screenFrame.Height());
        if (screenFrame.LeftTop() != fScreenFrame.LeftTop())
            fDisplay->MoveWindow(fId, screenFrame.LeftTop());
        fScreenFrame = screenFrame;
    }
    if (dirty.IsValid())
        fDisplay->Present(
            fId, fBuffer.Bits(), fBuffer.Width(), fBuffer.Height(), fBuffer.Stride(), dirty);
    bool shown = !fOverlay->IsHidden();
    if (shown != fShown) {
        fShown = shown;
        fDisplay->ShowWindow(fId, shown);
    }
}
