#pragma once

// Shows one overlay of a window (an open menu) in a borderless pop-up window of
// its own on the display, so that the window's edges never cut it off. The
// overlay stays a view of its window, handled in the window's thread: its frame
// is in the window's coordinates, which may reach past the window's edges or
// beyond the window altogether. The surface holds a back buffer of the
// overlay's size, keeps the pop-up where the overlay's frame puts it on the
// screen, and hands the mouse and key input the pop-up gets to the window, the
// mouse in the window's coordinates, as if the window had got it; the move to
// (-1, -1) that tells the pointer has left the pop-up reaches the window as
// it is, the window's own word for a pointer gone.
//
// Everything but the pop-up's input runs in the window's thread or with the
// window locked. The pop-up opens with the surface and closes with it.

#include <Display.h>
#include <Framebuffer.h>
#include <Rect.h>

class BMessage;

#include <memory>
#include <mutex>

class BView;
class BWindow;

class PopupSurface {
public:
    PopupSurface(BWindow* window, BView* overlay);
    ~PopupSurface();
    PopupSurface(const PopupSurface&) = delete;
    PopupSurface& operator=(const PopupSurface&) = delete;

    BView* Overlay() const { return fOverlay; }
    Framebuffer& Buffer() { return fBuffer; }
    // Where the buffer's (0, 0) stands in the window's coordinates.
    BPoint Origin() const { return fArea.LeftTop(); }

    // Marks part of the overlay (window coordinates) for drawing.
    void Invalidate(BRect windowRect);
    // Makes the buffer the overlay's size (all of it then needs drawing) and
    // answers the area to draw, in window coordinates, taking it.
    BRect TakeInvalid();
    // Hands what changed to the display and puts the pop-up where the overlay
    // is, shown or hidden as the overlay is.
    void Present();

    display_window_id DisplayWindow() const { return fId; }

private:
    class Client;

    void Forward(BMessage* message);

    BWindow* fWindow;
    BView* fOverlay;
    Framebuffer fBuffer;
    BRect fArea;
    BRect fInvalid;
    BRect fScreenFrame;
    bool fShown = false;
    Display* fDisplay = nullptr;
    display_window_id fId = 0;
    std::unique_ptr<Client> fClient;
    // The pop-up's input comes on the display's thread.
    std::mutex fOriginLock;
    BPoint fInputOrigin;
};
