#pragma once

// The one joint between windows and whatever shows them. A backend implements
// this interface; windows call it from their own threads, so every operation is
// thread-safe. A backend that must drive its toolkit from one thread (SDL) queues
// the requests to its display thread itself.
//
// Input flows back as BMessages handed to the window's DisplayClient: B_MOUSE_DOWN,
// B_MOUSE_MOVED and B_MOUSE_UP with "where" (BPoint, window content coordinates;
// a move to (-1, -1) when the pointer leaves the window with no button held),
// "buttons" (int32: B_PRIMARY_MOUSE_BUTTON 1, B_SECONDARY_MOUSE_BUTTON 2,
// B_TERTIARY_MOUSE_BUTTON 4) and "modifiers" (int32); B_MOUSE_WHEEL_CHANGED with
// "be:wheel_delta_x" and "be:wheel_delta_y" (float) and "modifiers"; B_KEY_DOWN
// with "bytes" (UTF-8 string of the key's character or the platform's code for a
// special key), "key" (int32) and "modifiers";
// B_WINDOW_RESIZED with "width" and "height" (float, inclusive-frame form: pixels - 1);
// B_WINDOW_ACTIVATED with "active" (bool); B_QUIT_REQUESTED when the user closes the
// window; B_SIMPLE_DATA with "refs" (entry_ref, one per dropped file) and "_drop_point_"
// (BPoint) for a drop; DISPLAY_WINDOW_MOVED with "where" (BPoint, the content area's new
// left-top corner in screen coordinates) when the user has moved the window.
//
// A client is never called after CloseWindow() of its window has returned, so a
// window may go as soon as it has closed its display window.

#include <Message.h>
#include <Rect.h>

#include <memory>
#include <string>

typedef int32 display_window_id;

// Pixels are 32-bit 0x00RRGGBB words, rows top to bottom.
typedef uint32 display_pixel;

enum display_window_flags : uint32 {
    DISPLAY_RESIZABLE = 1 << 0,
    DISPLAY_CLOSABLE = 1 << 1,
    DISPLAY_MODAL = 1 << 2, // stays in front of the application's other windows
    DISPLAY_POPUP = 1 << 3, // no decoration, for menus opened outside a window
    DISPLAY_ZOOMABLE = 1 << 4, // may be maximised
    // A dialog (alert, file panel, modal window): the desktop keeps it over the
    // window SetParent() names and does not list it as a window of its own.
    DISPLAY_DIALOG = 1 << 5,
};

// The input message of a window moved on the screen by the user.
enum : uint32 {
    DISPLAY_WINDOW_MOVED = 'Qwmv',
};

class DisplayClient {
public:
    virtual ~DisplayClient() = default;
    // Takes ownership of the message; called on the display's thread.
    virtual void DisplayInput(BMessage* message) = 0;
};

class Display {
public:
    virtual ~Display() = default;

    // frame is the content area in screen coordinates, inclusive edges.
    virtual display_window_id OpenWindow(
        DisplayClient* client, BRect frame, const char* title, uint32 flags)
        = 0;
    virtual void CloseWindow(display_window_id id) = 0;
    virtual void ShowWindow(display_window_id id, bool show) = 0;
    virtual void SetTitle(display_window_id id, const char* title) = 0;
    virtual void MoveWindow(display_window_id id, BPoint leftTop) = 0;
    virtual void ResizeWindow(display_window_id id, float width, float height) = 0;
    // The smallest size the user may give the window (inclusive-frame form, as
    // ResizeWindow's); 0 by 0 for no limit. The desktop's window manager keeps to it.
    virtual void SetMinimumSize(display_window_id id, float width, float height) = 0;
    virtual void RaiseWindow(display_window_id id) = 0;
    // The window a dialog belongs to, 0 for none; made before the dialog is shown.
    virtual void SetParent(display_window_id id, display_window_id parent) = 0;
    // Copies the pixels inside dirty (window coordinates) before it returns.
    virtual void Present(display_window_id id, const display_pixel* pixels, int32 width,
        int32 height, int32 stride, BRect dirty)
        = 0;
    virtual BRect ScreenFrame() = 0;
    // The desktop's own clipboard text (UTF-8), shared with every other program
    // of the desktop; "" when the backend has none or it holds no text. Code
    // reaches it through DesktopClipboard, which names no backend. Callable from
    // any thread; what comes back is outside input and must be checked.
    virtual void SetClipboardText(const char* text) = 0;
    virtual std::string ClipboardText() = 0;

    // The display every window uses. The first call makes it with the factory set
    // by SetFactory; with none set it fails loudly, since no window can be shown.
    static Display* Get();
    static void SetFactory(std::unique_ptr<Display> (*factory)());
    // Replaces the display outright (tests choose the headless one this way).
    static void Set(std::unique_ptr<Display> display);
};
