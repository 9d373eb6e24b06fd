#pragma once

// A view is a rectangle of a window that draws itself and takes the input aimed
// at it. Views form a tree: a view's frame is given in its parent's coordinates,
// and its own coordinates (Bounds()) start at its scroll offset, so scrolling a
// view moves everything it draws and every child it holds.
//
// Drawing calls are made in the view's own coordinates. When the view is in a
// window they are moved into window coordinates and clipped to the part of the
// view that can be seen (inside every ancestor, and inside the area being
// updated while the window calls Draw), then painted into the window's back
// buffer at once; the window hands the changed pixels to the display after each
// message. A view's drawing is not clipped by its children: children are drawn
// after their parent and cover it. A view outside any window draws nothing, so
// views can be built and tested without one.
//
// Everything here runs in the window's thread, or in another thread that holds
// the window's lock.

#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Rect.h>

#include <memory>
#include <vector>

class BBitmap;
class BMessage;
class BScrollBar;
class BScrollView;
class BWindow;
class Framebuffer;
class PopupSurface;

class BView : public BHandler {
public:
    BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    ~BView() override;
    BView(const BView&) = delete;
    BView& operator=(const BView&) = delete;

    // Hooks.
    void MessageReceived(BMessage* message) override;
    virtual void Draw(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void MouseUp(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void Pulse();
    virtual void FrameResized(float width, float height);
    virtual void AttachedToWindow();
    virtual void AllAttached();
    virtual void DetachedFromWindow();
    virtual void AllDetached();
    virtual void MakeFocus(bool focus = true);
    virtual void WindowActivated(bool active);
    virtual void TargetedByScrollView(BScrollView* scrollView);
    // Sets the scroll bars' values too, each kept inside its bar's range; the
    // bars' own attempt to scroll this view back there is ignored, so a view
    // may stand beyond the range of its bars.
    virtual void ScrollTo(BPoint where);
    // A key pressed with the Command key (Ctrl) is offered to every shown view of
    // the window in tree order before it goes to the focus view; the first view
    // that answers true has used it. character is the key's byte as typed, in
    // either case. Menu bars use this for their items' shortcuts.
    virtual bool HandleShortcut(uint32 character, uint32 modifiers);

    // The tree. A view owns its children; AddChild takes ownership and
    // RemoveChild gives it back.
    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    bool RemoveSelf();
    int32 CountChildren() const { return static_cast<int32>(fChildren.size()); }
    BView* ChildAt(int32 index) const;
    // Null for a view that stands directly in a window.
    BView* Parent() const;
    // This view or the first of its descendants, depth first, with the name.
    BView* FindView(const char* name) const;
    BWindow* Window() const { return fWindow; }

    // Geometry.
    BRect Frame() const { return fFrame; }
    BRect Bounds() const;
    void MoveTo(BPoint where);
    void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
    void MoveBy(float dx, float dy);
    void ResizeTo(float width, float height);
    void ResizeBy(float dx, float dy);
    void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
    void ScrollBy(float dx, float dy);
    BPoint ConvertToParent(BPoint point) const;
    BRect ConvertToParent(BRect rect) const;
    BPoint ConvertFromParent(BPoint point) const;
    BRect ConvertFromParent(BRect rect) const;
    BPoint ConvertToScreen(BPoint point) const;
    BRect ConvertToScreen(BRect rect) const;
    BPoint ConvertFromScreen(BPoint point) const;
    BRect ConvertFromScreen(BRect rect) const;

    uint32 ResizingMode() const { return fResizingMode; }
    void SetResizingMode(uint32 mode) { fResizingMode = mode; }
    uint32 Flags() const { return fFlags; }
    void SetFlags(uint32 flags);

    void Hide();
    void Show();
    // True when this view or one of its ancestors is hidden.
    bool IsHidden() const;
    bool IsFocus() const;

    // The pointer in this view's coordinates and the buttons held. With
    // checkQueue the oldest mouse message waiting in the window's queue is taken
    // from it and answered, so a loop started by a press sees its presses and
    // releases in order, a release already waiting included; of several moves
    // waiting in a row only the latest is answered (the older are dropped), so
    // the loop follows the pointer however slowly it polls. A press waiting while
    // no button is held is left for MouseDown. Without a message waiting (or with
    // checkQueue false) the latest known state is answered. Drawing not yet
    // shown is handed to the display first.
    void GetMouse(BPoint* location, uint32* buttons, bool checkQueue = true);
    // With B_POINTER_EVENTS this view receives every mouse event until the
    // buttons are released, wherever the pointer goes.
    status_t SetMouseEventMask(uint32 mask, uint32 options = 0);

    // The scroll bars that scroll this view; a scroll bar enters itself here
    // when it is given the view as its target, and leaves when it goes. A view
    // that goes first lets go of its bars.
    BScrollBar* ScrollBar(orientation direction) const;
    void SetScrollBar(orientation direction, BScrollBar* bar);

    // Drawing state.
    void SetViewColor(rgb_color color);
    void SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    rgb_color ViewColor() const { return fViewColor; }
    void SetHighColor(rgb_color color) { fHighColor = color; }
    void SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    rgb_color HighColor() const { return fHighColor; }
    void SetLowColor(rgb_color color) { fLowColor = color; }
    void SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    rgb_color LowColor() const { return fLowColor; }
    void SetDrawingMode(drawing_mode mode) { fDrawingMode = mode; }
    drawing_mode DrawingMode() const { return fDrawingMode; }
    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
    void GetFont(BFont* font) const;
    void SetFontSize(float size) { fFont.SetSize(size); }
    void GetFontHeight(font_height* height) const { fFont.GetHeight(height); }
    float StringWidth(const char* string) const { return fFont.StringWidth(string); }
    float StringWidth(const char* string, int32 length) const;
    void MovePenTo(BPoint where) { fPen = where; }
    void MovePenTo(float x, float y) { fPen = BPoint(x, y); }
    void MovePenBy(float dx, float dy);
    BPoint PenLocation() const { return fPen; }

    // Drawing. Rectangles include their right and bottom edges. In B_OP_OVER
    // the low colour is left out, so B_SOLID_LOW paints nothing.
    void FillRect(BRect rect, ::pattern fill = B_SOLID_HIGH);
    void StrokeRect(BRect rect, ::pattern fill = B_SOLID_HIGH);
    void StrokeLine(BPoint to, ::pattern fill = B_SOLID_HIGH);
    void StrokeLine(BPoint from, BPoint to, ::pattern fill = B_SOLID_HIGH);
    // Copies the bitmap with its top-left pixel at where, whatever the drawing mode:
    // one copy for the whole block, which is what makes it cheaper than a fill per
    // rectangle.
    void DrawBitmap(const BBitmap* bitmap, BPoint where);
    // Draws at the pen, whose y is the baseline, and moves the pen past the text.
    void DrawString(const char* string);
    void DrawString(const char* string, BPoint where);
    void DrawString(const char* string, int32 length);
    void DrawString(const char* string, int32 length, BPoint where);
    // Asks the window to erase the area to the view colour and call Draw for it
    // once the current message has been handled.
    void Invalidate();
    void Invalidate(BRect rect);

private:
    friend class BWindow;

    // Where the view stands in its window, kept until the window's geometry
    // changes: the window position of the view's (0, 0), the part of the window
    // it can show, whether it or an ancestor is hidden, and the pop-up it is
    // shown in when it stands in an overlay (null for the window's own views).
    struct Placement {
        uint64 stamp = 0;
        BPoint origin;
        BRect visible;
        bool hidden = false;
        PopupSurface* popup = nullptr;
    };

    bool IsTopView() const;
    const Placement& CurrentPlacement();
    BPoint ConvertToWindow(BPoint point) const;
    BPoint ConvertFromWindow(BPoint point) const;
    BRect ConvertFromWindow(BRect rect) const;
    void GeometryChanged();
    void ScrollBarsFollow();
    void InvalidateInParent();
    void SetFrame(BRect frame);
    void FollowParent(float dx, float dy);

    // Returns the back buffer with its clip set for this view and the window
    // position of the view's origin, or null when nothing can be drawn.
    Framebuffer* BeginDrawing(BPoint* origin);
    rgb_color ColorFor(::pattern fill, bool* paints) const;
    void Paint(BRect rect, ::pattern fill, bool outline);

    void AttachTree(BWindow* window);
    void AllAttachedTree();
    void DetachTree();
    void AllDetachedTree();
    void SetWindowOfTree(BWindow* window);

    BRect fFrame;
    BPoint fScroll;
    uint32 fResizingMode;
    uint32 fFlags;
    bool fHidden = false;
    bool fAttached = false;
    bool fAllAttachedPending = false;

    BView* fParent = nullptr;
    BWindow* fWindow = nullptr;
    std::vector<std::unique_ptr<BView>> fChildren;
    Placement fPlacement;
    BScrollBar* fScrollBars[2] = { nullptr, nullptr };
    bool fScrollBarsFollowing = false;

    rgb_color fViewColor = make_color(255, 255, 255);
    rgb_color fHighColor = make_color(0, 0, 0);
    rgb_color fLowColor = make_color(255, 255, 255);
    drawing_mode fDrawingMode = B_OP_COPY;
    BFont fFont;
    BPoint fPen;
};
