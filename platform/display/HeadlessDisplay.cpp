/*
 * Keeps each window as an in-memory record of client, state and pixels, found by id, with a
 * separate list of ids for the stacking order. One mutex guards all of it and is not recursive:
 * Find, Raise and WaitForDeliveries expect it held, while Reframe and Inject take it themselves
 * and must be called without it. Synthetic input ends up in Inject, which notes the delivery,
 * calls the client in the caller's thread with the mutex released, then wakes any thread waiting
 * in CloseWindow. Changes made through MoveWindow or ResizeWindow send the client nothing;
 * InjectMove and InjectResize change the frame and then report it.
 */
#include "HeadlessDisplay.h"

#include "InputMessage.h"
#include "PixelRect.h"

#include <AppDefs.h>

#include <algorithm>

namespace {

BRect ToRect(const PixelRect& rect)
{
    return BRect(rect.left, rect.top, rect.right, rect.bottom);
}

BRect MovedTo(const BRect& frame, BPoint leftTop)
{
    return frame.OffsetToCopy(leftTop.x, leftTop.y);
}

// Width and height are inclusive: left 10 with width 99 gives right 109, which covers 100 pixel
// columns.
BRect ResizedTo(const BRect& frame, float width, float height)
{
    return BRect(frame.left, frame.top, frame.left + width, frame.top + height);
}

} // namespace

HeadlessDisplay::HeadlessDisplay(BRect screenFrame)
    : fScreenFrame(screenFrame)
{
}

HeadlessDisplay::~HeadlessDisplay() = default;

display_window_id HeadlessDisplay::OpenWindow(
    DisplayClient* client, BRect frame, const char* title, uint32 flags)
{
    std::lock_guard lock(fMutex);
    // Ids count up from 1, so 0 stays free to mean no window, and a late call with a closed
    // window's id finds nothing rather than a newer window.
    display_window_id id = fNextId++;
    Window& window = fWindows[id];
    window.client = client;
    window.info.id = id;
    // Rounding comes first so that the image is sized from whole, bounded edges: a frame of (0, 0,
    // 99, 49) gets 100 x 50 pixels.
    window.info.frame = ToRect(PixelRect::Frame(frame));
    window.info.title = title != nullptr ? title : "";
    window.info.flags = flags;
    window.info.modal = (flags & DISPLAY_MODAL) != 0;
    // Until the window presents, it shows a blank content area of its size.
    window.image.SetSize(
        window.info.frame.IntegerWidth() + 1, window.info.frame.IntegerHeight() + 1);
    fOrder.push_back(id);
    Raise(id);
    return id;
}

void HeadlessDisplay::CloseWindow(display_window_id id)
{
    std::unique_lock lock(fMutex);
    // Erasing the record before waiting stops new deliveries, because Inject looks the window up
    // under this same mutex. An unknown or already closed id returns without waiting.
    if (fWindows.erase(id) == 0)
        return;
    // The order list must hold only ids that are in the map: the methods that walk it use what
    // Find returns without a null check.
    std::erase(fOrder, id);
    WaitForDeliveries(lock, id);
}

void HeadlessDisplay::ShowWindow(display_window_id id, bool show)
{
    std::lock_guard lock(fMutex);
    Window* window = Find(id);
    if (window == nullptr)
        return;
    // Hiding leaves the window's place in the order alone; showing raises it, even if it was shown
    // already.
    window->info.shown = show;
    if (show)
        Raise(id);
}

void HeadlessDisplay::SetParent(display_window_id id, display_window_id parent)
{
    std::lock_guard lock(fMutex);
    if (Window* window = Find(id))
        window->info.parent = parent;
}

void HeadlessDisplay::SetTitle(display_window_id id, const char* title)
{
    std::lock_guard lock(fMutex);
    if (Window* window = Find(id))
        window->info.title = title != nullptr ? title : "";
}

void HeadlessDisplay::MoveWindow(display_window_id id, BPoint leftTop)
{
    Reframe(id, false, [&](const BRect& frame) { return MovedTo(frame, leftTop); });
}

// The minimum size is not applied here, only in InjectResize. The image also keeps its old size
// until the next Present.
void HeadlessDisplay::ResizeWindow(display_window_id id, float width, float height)
{
    Reframe(id, false, [&](const BRect& frame) { return ResizedTo(frame, width, height); });
}

void HeadlessDisplay::SetMinimumSize(display_window_id id, float width, float height)
{
    std::lock_guard lock(fMutex);
    if (Window* window = Find(id)) {
        window->info.minWidth = std::max(width, 0.0f);
        window->info.minHeight = std::max(height, 0.0f);
    }
}

void HeadlessDisplay::RaiseWindow(display_window_id id)
{
    std::lock_guard lock(fMutex);
    if (Find(id) != nullptr)
        Raise(id);
}

void HeadlessDisplay::Present(display_window_id id, const display_pixel* pixels, int32 width,
    int32 height, int32 stride, BRect dirty)
{
    if (!Image::CanPresent(pixels, width, height, stride))
        return;
    std::lock_guard lock(fMutex);
    if (Window* window = Find(id)) {
        // The image follows the size presented, not the window's frame. When that size changes the
        // image starts blank, so pixels outside dirty stay blank until they are presented.
        window->image.SetSize(width, height);
        window->image.Copy(pixels, stride, dirty);
    }
}

BRect HeadlessDisplay::ScreenFrame()
{
    std::lock_guard lock(fMutex);
    return fScreenFrame;
}

void HeadlessDisplay::SetClipboardText(const char* text)
{
    std::lock_guard lock(fMutex);
    fClipboard = text != nullptr ? text : "";
}

std::string HeadlessDisplay::ClipboardText()
{
    std::lock_guard lock(fMutex);
    return fClipboard;
}

void HeadlessDisplay::SetScreenFrame(BRect frame)
{
    std::lock_guard lock(fMutex);
    fScreenFrame = frame;
}

std::vector<HeadlessDisplay::WindowInfo> HeadlessDisplay::Windows() const
{
    std::lock_guard lock(fMutex);
    std::vector<WindowInfo> windows;
    for (auto it = fOrder.rbegin(); it != fOrder.rend(); ++it)
        windows.push_back(Find(*it)->info);
    return windows;
}

bool HeadlessDisplay::GetWindow(display_window_id id, WindowInfo* info) const
{
    std::lock_guard lock(fMutex);
    const Window* window = Find(id);
    if (window == nullptr)
        return false;
    *info = window->info;
    return true;
}

display_window_id HeadlessDisplay::FrontWindow() const
{
    std::lock_guard lock(fMutex);
    for (auto it = fOrder.rbegin(); it != fOrder.rend(); ++it) {
        if (Find(*it)->info.shown)
            return *it;
    }
    return 0;
}

// With a frame whose left-top is (100, 50), the screen point (130, 70) gives (30, 20) in where. On
// a miss where is left untouched.
display_window_id HeadlessDisplay::WindowAt(BPoint screenPoint, BPoint* where) const
{
    std::lock_guard lock(fMutex);
    for (auto it = fOrder.rbegin(); it != fOrder.rend(); ++it) {
        const WindowInfo& info = Find(*it)->info;
        if (info.shown && info.frame.Contains(screenPoint)) {
            if (where != nullptr)
                *where = screenPoint - info.frame.LeftTop();
            return *it;
        }
    }
    return 0;
}

display_pixel HeadlessDisplay::Pixel(display_window_id id, int32 x, int32 y) const
{
    std::lock_guard lock(fMutex);
    const Window* window = Find(id);
    return window != nullptr ? window->image.At(x, y) : 0;
}

HeadlessDisplay::Image HeadlessDisplay::WindowImage(display_window_id id) const
{
    std::lock_guard lock(fMutex);
    const Window* window = Find(id);
    return window != nullptr ? window->image : Image();
}

bool HeadlessDisplay::InjectMouseDown(
    display_window_id id, BPoint where, int32 buttons, int32 modifiers, int32 clicks)
{
    return Inject(id, InputMessage::Mouse(B_MOUSE_DOWN, where, buttons, modifiers, clicks));
}

bool HeadlessDisplay::InjectMouseMoved(
    display_window_id id, BPoint where, int32 buttons, int32 modifiers)
{
    return Inject(id, InputMessage::Mouse(B_MOUSE_MOVED, where, buttons, modifiers));
}

bool HeadlessDisplay::InjectMouseUp(
    display_window_id id, BPoint where, int32 buttons, int32 modifiers)
{
    return Inject(id, InputMessage::Mouse(B_MOUSE_UP, where, buttons, modifiers));
}

bool HeadlessDisplay::InjectWheel(display_window_id id, float deltaX, float deltaY, int32 modifiers)
{
    return Inject(id, InputMessage::Wheel(deltaX, deltaY, modifiers));
}

bool HeadlessDisplay::InjectKey(display_window_id id, const char* bytes, int32 key, int32 modifiers)
{
    return Inject(id, InputMessage::Key(bytes, key, modifiers));
}

bool HeadlessDisplay::InjectResize(display_window_id id, float width, float height)
{
    BRect frame;
    float minWidth = 0;
    float minHeight = 0;
    {
        // The lock ends with this block because Reframe takes it again. For an unknown window the
        // minimums stay 0 and Reframe then answers false.
        std::lock_guard lock(fMutex);
        if (const Window* window = Find(id)) {
            minWidth = window->info.minWidth;
            minHeight = window->info.minHeight;
        }
    }
    width = std::max(width, minWidth);
    height = std::max(height, minHeight);
    if (!Reframe(
            id, true, [&](const BRect& old) { return ResizedTo(old, width, height); }, &frame))
        return false;
    // The client is told the frame as rounded, not the size asked for: at left 10, a width of 99.6
    // puts the right edge at 109.6, floored to 109, so 99 is sent.
    return Inject(id, InputMessage::Resized(frame.Width(), frame.Height()));
}

bool HeadlessDisplay::InjectMove(display_window_id id, BPoint leftTop)
{
    BRect frame;
    if (!Reframe(
            id, true, [&](const BRect& old) { return MovedTo(old, leftTop); }, &frame))
        return false;
    return Inject(id, InputMessage::Moved(frame.LeftTop()));
}

// This only delivers the request; the window stays open until CloseWindow is called for it.
bool HeadlessDisplay::InjectClose(display_window_id id)
{
    {
        std::lock_guard lock(fMutex);
        Window* window = Find(id);
        if (window == nullptr || (window->info.flags & DISPLAY_CLOSABLE) == 0)
            return false;
    }
    return Inject(id, InputMessage::CloseRequested());
}

bool HeadlessDisplay::InjectActivated(display_window_id id, bool active)
{
    return Inject(id, InputMessage::Activated(active));
}

bool HeadlessDisplay::InjectDrop(
    display_window_id id, const std::vector<std::string>& paths, BPoint where)
{
    std::unique_ptr<BMessage> message = InputMessage::Drop(paths, where);
    return message != nullptr && Inject(id, std::move(message));
}

bool HeadlessDisplay::Inject(display_window_id id, std::unique_ptr<BMessage> message)
{
    DisplayClient* client = nullptr;
    std::multimap<display_window_id, std::thread::id>::iterator delivery;
    {
        std::lock_guard lock(fMutex);
        Window* window = Find(id);
        if (window == nullptr || !window->info.shown || window->client == nullptr
            || message == nullptr)
            return false;
        client = window->client;
        // Noting the delivery under the same lock that found the window leaves no gap: a
        // concurrent CloseWindow either sees this entry and waits, or has already erased the
        // window and nothing is delivered. The client pointer is copied out because the record may
        // be gone once the lock is released.
        delivery = fDeliveries.emplace(id, std::this_thread::get_id());
    }
    // The client runs without the lock: it may well present or move its window.
    client->DisplayInput(message.release());
    {
        std::lock_guard lock(fMutex);
        // Erasing by iterator removes just this delivery, as the same window may have others
        // running, even nested ones in this thread. Multimap iterators stay valid while other
        // entries come and go.
        fDeliveries.erase(delivery);
    }
    fDelivered.notify_all();
    return true;
}

// The pop-up flag is tested first, so a window with both flags counts as a pop-up.
int HeadlessDisplay::Layer(uint32 flags)
{
    if ((flags & DISPLAY_POPUP) != 0)
        return 2;
    return (flags & DISPLAY_MODAL) != 0 ? 1 : 0;
}

HeadlessDisplay::Window* HeadlessDisplay::Find(display_window_id id)
{
    auto it = fWindows.find(id);
    return it != fWindows.end() ? &it->second : nullptr;
}

const HeadlessDisplay::Window* HeadlessDisplay::Find(display_window_id id) const
{
    auto it = fWindows.find(id);
    return it != fWindows.end() ? &it->second : nullptr;
}

// The change function runs with the mutex held, so it must not call back into the display. On
// failure *frame is not written.
bool HeadlessDisplay::Reframe(display_window_id id, bool shownOnly,
    const std::function<BRect(const BRect&)>& change, BRect* frame)
{
    std::lock_guard lock(fMutex);
    Window* window = Find(id);
    if (window == nullptr || (shownOnly && !window->info.shown))
        return false;
    BRect& current = window->info.frame;
    current = ToRect(PixelRect::Frame(change(current)));
    if (frame != nullptr)
        *frame = current;
    return true;
}

// The id must be in the map, since its flags are read without a check.
void HeadlessDisplay::Raise(display_window_id id)
{
    // The window goes to the front of its own layer, which may leave it behind
    // modal windows and pop-ups.
    std::erase(fOrder, id);
    int layer = Layer(Find(id)->info.flags);
    // The list stays sorted by layer, so the first window of a higher layer marks the spot.
    // Raising A in A, B, modal M, pop-up P (back to front) gives B, A, M, P; with nothing above,
    // the id goes to the end.
    auto above = std::find_if(fOrder.begin(), fOrder.end(),
        [&](display_window_id other) { return Layer(Find(other)->info.flags) > layer; });
    fOrder.insert(above, id);
}

void HeadlessDisplay::WaitForDeliveries(std::unique_lock<std::mutex>& lock, display_window_id id)
{
    // A client closing its own window from inside DisplayInput must not wait for
    // itself; any other thread waits until the client is no longer being called.
    fDelivered.wait(lock, [&] {
        // The range is looked up anew on each wake, since entries change while the wait has the
        // mutex released. With no deliveries all_of is true at once; a client closing from inside
        // its own call still waits for those of other threads.
        auto [first, last] = fDeliveries.equal_range(id);
        return std::all_of(first, last,
            [](const auto& entry) { return entry.second == std::this_thread::get_id(); });
    });
}
