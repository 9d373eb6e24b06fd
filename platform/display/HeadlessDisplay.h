#pragma once

// A display without a screen, living in the process's memory. Tests use it to
// drive windows with synthetic input and read back what they drew, and tools draw
// on it without a screen; a program gets it only when it is chosen outright
// (DefaultDisplay).
//
// Supports:
// - windows: open, close, show/hide, move, resize, title, raise, z-order with
//   modal windows kept in front of ordinary ones and pop-ups in front of both,
//   the parent of a dialog and the minimum size noted, the latter kept to when
//   the user resizes;
// - pixels: each window keeps a copy of everything presented to it, read back
//   with Pixel() and WindowImage();
// - input: mouse down/moved/up, wheel, keys (any UTF-8 text), resize, close,
//   moves by the user, activation and file drops, all injected by the caller and delivered in the
//   caller's thread, which stands in for the display thread;
// - clipboard: text held in memory, shared by every window of the display;
// - screen: a fixed frame, (0, 0, 1279, 1023) unless set.
//
// Every call is thread-safe. A client is never called after CloseWindow() of its
// window has returned (except from inside its own DisplayInput), so a window may
// be destroyed as soon as it has closed its display window.

#include "PresentedImage.h"

#include <Display.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HeadlessDisplay : public Display {
public:
    struct WindowInfo {
        display_window_id id = 0;
        BRect frame;
        std::string title;
        uint32 flags = 0;
        bool shown = false;
        bool modal = false;
        display_window_id parent = 0;
        // The smallest size the user may resize it to (inclusive-frame form).
        float minWidth = 0;
        float minHeight = 0;
    };

    // A copy of a window's presented pixels; At() answers 0 outside it.
    using Image = PresentedImage;

    explicit HeadlessDisplay(BRect screenFrame = BRect(0, 0, 1279, 1023));
    ~HeadlessDisplay() override;

    display_window_id OpenWindow(
        DisplayClient* client, BRect frame, const char* title, uint32 flags) override;
    void CloseWindow(display_window_id id) override;
    void ShowWindow(display_window_id id, bool show) override;
    void SetTitle(display_window_id id, const char* title) override;
    void MoveWindow(display_window_id id, BPoint leftTop) override;
    void ResizeWindow(display_window_id id, float width, float height) override;
    void SetMinimumSize(display_window_id id, float width, float height) override;
    void RaiseWindow(display_window_id id) override;
    void SetParent(display_window_id id, display_window_id parent) override;
    void Present(display_window_id id, const display_pixel* pixels, int32 width, int32 height,
        int32 stride, BRect dirty) override;
    BRect ScreenFrame() override;
    void SetClipboardText(const char* text) override;
    std::string ClipboardText() override;

    void SetScreenFrame(BRect frame);

    // Every open window, front to back, hidden ones included.
    std::vector<WindowInfo> Windows() const;
    bool GetWindow(display_window_id id, WindowInfo* info) const;
    // The frontmost shown window, or 0 when none is shown.
    display_window_id FrontWindow() const;
    // The frontmost shown window whose frame holds screenPoint (0 when none), and
    // the point in that window's coordinates.
    display_window_id WindowAt(BPoint screenPoint, BPoint* where = nullptr) const;
    // 0 for an unknown window or a pixel outside what was presented.
    display_pixel Pixel(display_window_id id, int32 x, int32 y) const;
    Image WindowImage(display_window_id id) const;

    // Each Inject call hands one message to the window's client and answers false,
    // delivering nothing, when the window is unknown or hidden.
    bool InjectMouseDown(
        display_window_id id, BPoint where, int32 buttons, int32 modifiers = 0, int32 clicks = 1);
    bool InjectMouseMoved(display_window_id id, BPoint where, int32 buttons, int32 modifiers = 0);
    bool InjectMouseUp(display_window_id id, BPoint where, int32 buttons = 0, int32 modifiers = 0);
    bool InjectWheel(display_window_id id, float deltaX, float deltaY, int32 modifiers = 0);
    bool InjectKey(display_window_id id, const char* bytes, int32 key = 0, int32 modifiers = 0);
    // Resizes the window as a user would (inclusive width and height), no smaller
    // than its minimum size, as a window manager keeps it, and tells it.
    bool InjectResize(display_window_id id, float width, float height);
    // Moves the window as a user would (content left-top on the screen) and tells it.
    bool InjectMove(display_window_id id, BPoint leftTop);
    // As the window's close box would: false for a window that has none.
    bool InjectClose(display_window_id id);
    bool InjectActivated(display_window_id id, bool active);
    // False also when no path names a file (nothing to drop).
    bool InjectDrop(display_window_id id, const std::vector<std::string>& paths, BPoint where);
    bool Inject(display_window_id id, std::unique_ptr<BMessage> message);

private:
    struct Window {
        DisplayClient* client = nullptr;
        WindowInfo info;
        Image image;
    };

    static int Layer(uint32 flags);
    Window* Find(display_window_id id);
    const Window* Find(display_window_id id) const;
    void Raise(display_window_id id);
    // Gives the window, in whole pixels, the frame change makes of its current one
    // and answers that frame; false, changing nothing, for an unknown window or,
    // with shownOnly, a hidden one.
    bool Reframe(display_window_id id, bool shownOnly,
        const std::function<BRect(const BRect&)>& change, BRect* frame = nullptr);
    void WaitForDeliveries(std::unique_lock<std::mutex>& lock, display_window_id id);

    mutable std::mutex fMutex;
    std::condition_variable fDelivered;
    std::map<display_window_id, Window> fWindows;
    std::vector<display_window_id> fOrder; // back to front
    std::multimap<display_window_id, std::thread::id> fDeliveries;
    display_window_id fNextId = 1;
    BRect fScreenFrame;
    std::string fClipboard;
};
