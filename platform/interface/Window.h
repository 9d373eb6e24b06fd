#pragma once

// A window is a looper: from its first Show() on it runs its own thread, which
// takes one message at a time from the window's queue, locks the window and
// dispatches the message. Everything the window holds (its views, its back
// buffer, its focus) belongs to that thread, or to a thread that has locked the
// window.
//
// The window owns a back buffer one pixel wider and higher than its frame's width
// and height, since frames include their right and bottom edges. Views paint into
// it at once; Invalidate() only marks an area. After every message the window
// updates what was marked (each view in the area is erased to its view colour,
// then Draw is called for every view there, parents before children) and hands
// the pixels changed since the last time to the display. UpdateIfNeeded() and
// GetMouse() do the same at once, so a loop inside one message is seen as it runs.
//
// Input comes from the display as messages posted to the window's queue; the
// window sends mouse messages to the view under the pointer (or the view that got
// the button press, while a button is held), keys to the focus view, and pulses
// to every view that asked for them. While MouseDown or MouseUp runs,
// CurrentMessage() is the mouse message, with its "where" in that view's
// coordinates (as the hook's argument), "buttons", "modifiers" and, for a
// press, "clicks". While a window of the modal feel is shown,
// the application's other windows drop their input.
//
// Later kits hook in through two seams: a view may grab the mouse with
// SetMouseEventMask(), and views given to AddOverlay() are shown over the
// window in pop-up windows of their own, never cut off by the window's edges,
// and take the mouse and the keyboard first (open menus use this).

#include <Display.h>
#include <Framebuffer.h>
#include <InterfaceDefs.h>
#include <Looper.h>
#include <Rect.h>
#include <View.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BButton;
class PopupSurface;
class PulseTimer;

class BWindow : public BLooper {
public:
    BWindow(BRect frame, const char* title, window_type type, uint32 flags,
        uint32 workspace = B_CURRENT_WORKSPACE);
    BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
        uint32 workspace = B_CURRENT_WORKSPACE);
    ~BWindow() override;

    // Hooks.
    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;
    // Called by the menu bar just before one of its menus opens.
    virtual void MenusBeginning();
    virtual void FrameResized(float width, float height);
    virtual void WindowActivated(bool active);

    void DispatchMessage(BMessage* message, BHandler* target) override;

    // The first Show() opens the window on the display and starts its thread.
    void Show();
    void Hide();
    bool IsHidden() const { return fHideLevel > 0; }

    // The content area in screen coordinates, edges included.
    BRect Frame() const { return fFrame; }
    BRect Bounds() const;
    void ResizeTo(float width, float height);
    void ResizeBy(float dx, float dy);
    void MoveTo(BPoint where);
    void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
    void MoveBy(float dx, float dy);
    // The smallest and largest sizes of the frame (width and height as Frame()
    // gives them). ResizeTo keeps to them, a smaller frame grows at once, and the
    // desktop's window manager is asked to keep the user's resizing to the
    // minimum.
    void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight);
    void GetSizeLimits(float* minWidth, float* maxWidth, float* minHeight, float* maxHeight) const;
    // Moves the window so that its frame is centred in rect (screen coordinates),
    // then as far as needed to stand on the screen; a window larger than the screen
    // keeps its left-top corner on it.
    void CenterIn(BRect rect);
    void SetTitle(const char* title);
    const char* Title() const { return fTitle.c_str(); }
    window_look Look() const { return fLook; }
    window_feel Feel() const { return fFeel; }
    uint32 Flags() const { return fFlags; }

    // While the rate is above 0 and a view of the window has B_PULSE_NEEDED, a
    // B_PULSE is posted to the window every rate microseconds (at most one a
    // millisecond); the window calls Pulse() of every view with the flag.
    void SetPulseRate(bigtime_t rate);
    bigtime_t PulseRate() const { return fPulseRate; }

    // The views standing directly in the window.
    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* FindView(const char* name) const;

    // Updates what is marked for drawing and shows it; from the window's thread
    // or with the window locked, otherwise it does nothing.
    void UpdateIfNeeded();

    BView* CurrentFocus() const { return fFocus; }

    // Enter presses this button. BButton is only declared here, so the button
    // is handed over through the caller, which knows it is a view.
    template <class Button> void SetDefaultButton(Button* button)
    {
        SetDefaultButtonView(button, button);
    }
    void SetDefaultButton(std::nullptr_t) { SetDefaultButtonView(nullptr, nullptr); }
    BButton* DefaultButton() const { return fDefaultButton; }

    // Views shown over the window's views, each in a pop-up of its own on the
    // display, the last added on top, each framed in window coordinates (which
    // may reach past the window's edges). They take every mouse event (the
    // topmost one under the pointer, else the topmost one) and every key while
    // any is present; the input their pop-ups get comes to the window as its
    // own. The window does not own them; RemoveOverlay() or the window's end
    // detaches them.
    void AddOverlay(BView* overlay);
    bool RemoveOverlay(BView* overlay);
    int32 CountOverlays() const { return static_cast<int32>(fOverlays.size()); }

    // The window's id on the display, 0 before the first Show().
    display_window_id DisplayWindow() const { return fDisplayId; }

protected:
    // A window that is a dialog without being modal (a file panel) says so
    // before its first Show(), so the desktop keeps it over the window it
    // belongs to.
    void MarkAsDialog() { fDialog = true; }
    // The title the desktop shows instead of Title() (an alert shows the title
    // of the window it belongs to); takes effect at the next Show().
    void SetDisplayTitle(const std::string& title) { fDisplayTitle = title; }
    // Before a dialog is shown: it belongs to owner (the application's first
    // window when owner is null or is none of its ordinary windows, unless owner is
    // a window the calling thread has locked, such as another dialog), opens centred
    // on it and is kept over it by the desktop. With no window to belong to, it is
    // centred on the screen.
    void PlaceAsDialogOf(const BWindow* owner);

private:
    friend class BView;
    friend class BAlert;
    friend class PopupSurface;
    class Client;

    void Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags);
    uint32 DisplayFlags() const;
    bool IsModal() const { return fFeel == B_MODAL_APP_WINDOW_FEEL; }
    bool IsDialog() const { return fDialog || IsModal(); }
    const std::string& ShownTitle() const { return fDisplayTitle ? *fDisplayTitle : fTitle; }

    void SetDefaultButtonView(BButton* button, BView* view);

    // Called by views.
    void InvalidateArea(BRect windowRect, PopupSurface* popup = nullptr);
    PopupSurface* PopupOf(const BView* overlay) const;
    void BufferTouched();
    void GeometryChanged() { fGeometryStamp++; }
    uint64 GeometryStamp() const { return fGeometryStamp; }
    bool InUpdate() const { return fInUpdate; }
    BRect UpdateArea() const { return fUpdateArea; }
    Framebuffer& Buffer() { return fBuffer; }
    void ViewAttached(BView* view);
    void ViewDetached(BView* view);
    void PulseFlagChanged(bool set) { CountPulseViews(set ? 1 : -1); }
    // A window that starts to want pulses gets its first one a whole period later.
    void CountPulseViews(int32 change);
    void SetFocusView(BView* view) { fFocus = view; }
    void SetTrackingView(BView* view) { fTrackingView = view; }
    void TakeMouseMessage(bool checkQueue, BPoint* where, uint32* buttons);
    std::unique_ptr<BMessage> TakeQueuedMouse();
    static BPoint InViewCoordinates(BMessage* message, BView* view, BPoint where);

    // While the window's thread waits for an alert's answer, the window still
    // follows what the display says of its frame and shows what it draws.
    void HandleUpdatesWhileWaiting();
    std::unique_ptr<BMessage> TakeQueuedUpdate();

    // The update path.
    void InvalidateAll();
    void Flush();
    void RunUpdate();
    // The part of the area a shown view covers, invalid when it covers none.
    static BRect ShownPart(BView* view, BRect area);
    void EraseTree(BView* view, BRect area);
    void DrawTree(BView* view, BRect area);
    void Present();

    // Input.
    void DisplayInput(BMessage* message);
    bool BlockedByModal();
    void DispatchToWindow(BMessage* message);
    void DispatchMouse(BMessage* message);
    void DispatchKey(BMessage* message);
    void DispatchPulse();
    void DispatchToViewAt(BMessage* message, BPoint where);
    void DispatchActivated(bool active);
    void NotifyMouseMoved(BView* view, BPoint where, uint32 transit, const BMessage* drag);
    bool FocusEditsWith(uint32 character, uint32 modifiers) const;
    bool OfferShortcut(uint32 character, uint32 modifiers);
    void NavigateFocus(bool backward);
    BView* ViewAt(BPoint where) const;
    BView* OverlayAt(BPoint where) const;
    void Resize(float width, float height, bool fromDisplay);
    // Records a new frame where other threads can read it.
    void FrameChanged();

    void SetModalShown(bool shown);

    std::string fTitle;
    std::optional<std::string> fDisplayTitle;
    bool fDialog = false;
    // The window a dialog belongs to on the display; 0 for the application's first.
    display_window_id fOwnerId = 0;
    BRect fFrame;
    window_look fLook = B_TITLED_WINDOW_LOOK;
    window_feel fFeel = B_NORMAL_WINDOW_FEEL;
    uint32 fFlags = 0;
    int32 fHideLevel = 1;

    Framebuffer fBuffer;
    // Kept as a few rectangles, so that two changes far apart (a field and a line of
    // the panel beside it) do not erase and redraw every view between them.
    DirtyAreas fInvalid;
    BRect fUpdateArea;
    bool fInUpdate = false;
    bool fDispatching = false;
    std::atomic<bool> fUpdatePosted { false };
    uint64 fGeometryStamp = 1;
    uint64 fTreeStamp = 1;

    std::unique_ptr<BView> fTopView;
    std::vector<BView*> fOverlays;
    std::vector<std::unique_ptr<PopupSurface>> fPopups; // one an overlay, in step
    BView* fFocus = nullptr;
    BView* fMouseDownView = nullptr;
    BView* fTrackingView = nullptr;
    BView* fViewUnderMouse = nullptr;
    BView* fDefaultButtonView = nullptr;
    BButton* fDefaultButton = nullptr;
    BPoint fMousePosition;
    uint32 fMouseButtons = 0;

    float fMinWidth = 0;
    float fMinHeight = 0;
    float fMaxWidth = Framebuffer::kMaxSide - 1;
    float fMaxHeight = Framebuffer::kMaxSide - 1;

    std::atomic<int32> fPulseViews { 0 };
    bigtime_t fPulseRate = 500000;
    std::unique_ptr<PulseTimer> fPulseTimer;

    Display* fDisplay = nullptr;
    std::unique_ptr<Client> fClient;
    display_window_id fDisplayId = 0;
};
