#pragma once

// Real windows on the desktop (X11 or Wayland) through SDL2.
//
// Supports:
// - windows: open, close, show/hide, move, resize, title, raise, minimum size;
//   resizable or fixed, closable or not, modal windows kept over their parent
//   (SDL_SetWindowModalFor where the video driver has it, raised otherwise),
//   dialogs typed as such and transient for their parent on X11,
//   borderless pop-ups for menus (a resizable window can be maximised by the
//   desktop whether or not it is zoomable: SDL has no way to forbid one alone);
// - pixels: each window keeps the image last presented to it and copies the
//   presented rectangles to its window surface, repainting all of it when the
//   desktop exposes or resizes the window;
// - input: mouse buttons, motion and wheel; text input as UTF-8 (input methods
//   included); cursor and editing keys and Ctrl shortcuts; resize, move, close
//   and activation by the user; file drops, one message per drop with every
//   file, the drop point in window coordinates;
// - clipboard: the desktop's clipboard text (on X11 up to the largest property the
//   server takes, about 16 MB, a longer text emptying the clipboard; read in
//   increments as well as in one piece);
// - screen: the bounds of the first display.
//
// SDL is driven from one thread of the display's own, which initialises it, owns
// every SDL object and pumps events. The Display calls come from window threads:
// each is queued to the display thread, which wakes for it through an SDL user
// event. Present() copies the pixels at once and only marks the window for
// repainting, so many presents between two wake-ups cost one copy to the screen.
// CloseWindow() and ClipboardText() wait for the display thread (on X11 the
// latter asks the clipboard's owner itself, over a connection of its own); the
// others return at once. Called from the display thread itself (from inside a client's
// DisplayInput) they all run at once.
//
// Input is delivered in the display thread. A client must not wait there for
// its window's lock: the window may be waiting in CloseWindow() for this very
// thread. After CloseWindow() returns, the window's client is not called again.

#include <Display.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

union SDL_Event;
struct SDL_Window;
struct SDL_WindowEvent;

class SdlDisplay : public Display {
public:
    // Starts the display thread and SDL's video in it; nullptr, with SDL's
    // reason in *error, when there is no desktop to show windows on.
    static std::unique_ptr<SdlDisplay> Create(std::string* error = nullptr);
    ~SdlDisplay() override;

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

private:
    struct Window;
    struct Request {
        std::function<void()> work;
        uint64 serial = 0;
    };

    SdlDisplay() = default;

    // Both the queue and the windows' images are guarded by fMutex; SDL objects
    // are touched in the display thread only.
    void Perform(std::function<void()> work, bool wait);
    // Display thread only: one of the open windows, or nullptr.
    SDL_Window* AnyWindow() const;
    void WakeLocked();
    void ThreadMain(std::string* error, bool* started);
    bool StartSdl(std::string* error);
    bool InitVideo(std::string* error);
    void Loop();
    void StopSdl();
    void RunRequests();
    void FlushPresents();
    void Paint(Window& window);

    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    // Whether the next event queued is the pointer leaving the SDL window.
    bool LeaveFollows(uint32 sdlWindowId);
    void HandleDrop(const SDL_Event& event);
    // Display thread only: asks again for the dialogs minimized against their will that
    // are still minimized, until they are back or a few seconds have passed.
    void RestoreDialogs();
    void Deliver(display_window_id id, std::unique_ptr<BMessage> message);
    display_window_id IdFor(uint32 sdlWindowId) const;
    Window* FindLocked(display_window_id id);
    void RepaintAllLocked(Window& window);

    void DoOpen(display_window_id id, std::string title);
    void DoClose(display_window_id id);
    void DoShow(display_window_id id, bool show);
    void DoRaise(display_window_id id);
    void DoSetParent(display_window_id id, display_window_id parent);
    display_window_id ModalParentLocked() const;

    std::thread fThread;
    std::thread::id fThreadId;
    std::mutex fMutex;
    std::condition_variable fCondition;
    std::deque<Request> fRequests;
    uint64 fSubmitted = 0;
    uint64 fCompleted = 0;
    bool fRunning = false;
    bool fQuit = false;
    bool fWakePending = false;
    bool fPaintPending = false;
    uint32 fWakeEvent = 0;
    std::map<display_window_id, std::unique_ptr<Window>> fWindows;
    display_window_id fNextId = 1;
    BRect fScreenFrame;
    // Set before the display thread starts serving, read by any thread.
    bool fOnX11 = false;

    // Display thread only.
    std::map<uint32, display_window_id> fBySdlId;
    std::vector<display_window_id> fRaised; // shown ordinary windows, last raised last
    uint32 fButtons = 0;
    std::vector<std::string> fDropPaths;
    // Dialogs to bring back from a minimize: SDL's window id and the tries left.
    std::vector<std::pair<uint32, int>> fDialogsToRestore;
    uint32 fDropWindow = 0;
};
