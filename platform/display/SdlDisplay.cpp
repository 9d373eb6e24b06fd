#include "SdlDisplay.h"

#include "InputMessage.h"
#include "LostDisplay.h"
#include "PixelRect.h"
#include "PresentedImage.h"
#include "SdlInput.h"
#include "StaleWindowErrors.h"
#include "WindowIcon.h"
#include "X11Clipboard.h"
#include "X11WindowHints.h"

#include <AppDefs.h>
#include <DirtyAreas.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>

namespace {

// The display thread also wakes on its own now and then, so a lost wake-up
// event can delay a request but never strand it.
constexpr int kIdleWaitMilliseconds = 100;
// How many turns of the loop (at most kIdleWaitMilliseconds each) a minimized dialog is
// asked to come back.
constexpr int kRestoreTries = 50;

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// The positions or sizes a window asked for that the desktop has not yet
// reported back. Reports of them are the window's own doing and are not passed
// on; any other report is the user's (or the desktop's) and is.
class OwnChanges {
public:
    void Add(int a, int b)
    {
        fPending.emplace_back(a, b);
        // A desktop that places windows its own way never confirms them all.
        if (fPending.size() > 8)
            fPending.pop_front();
    }
    bool Confirm(int a, int b)
    {
        auto found = std::find(fPending.begin(), fPending.end(), std::pair(a, b));
        if (found == fPending.end())
            return false;
        fPending.erase(fPending.begin(), found + 1);
        return true;
    }

private:
    std::deque<std::pair<int, int>> fPending;
};

// Copies area (inside both the image and the surface) of an image width pixels
// wide to the same place on the surface, in whatever pixel format it has.
void CopyToSurface(const display_pixel* image, int32 width, PixelRect area, SDL_Surface* surface)
{
    if (area.IsEmpty() || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0))
        return;
    const display_pixel* source = image + static_cast<size_t>(area.top) * width + area.left;
    auto* target = static_cast<uint8*>(surface->pixels) + area.top * surface->pitch
        + area.left * surface->format->BytesPerPixel;
    SDL_ConvertPixels(area.Width(), area.Height(), SDL_PIXELFORMAT_RGB888, source,
        width * static_cast<int>(sizeof(display_pixel)), surface->format->format, target,
        surface->pitch);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
}

// Blanks the part of the surface that a width x height image does not cover.
void BlankBeyond(int32 width, int32 height, SDL_Surface* surface)
{
    Uint32 blank = SDL_MapRGB(surface->format, 0xFF, 0xFF, 0xFF);
    SDL_Rect right { width, 0, surface->w - width, surface->h };
    SDL_Rect below { 0, height, std::min(width, surface->w), surface->h - height };
    if (right.w > 0)
        SDL_FillRect(surface, &right, blank);
    if (below.h > 0)
        SDL_FillRect(surface, &below, blank);
}

} // namespace

struct SdlDisplay::Window {
    DisplayClient* client = nullptr;
    uint32 flags = 0;
    PixelRect frame;
    display_window_id parent = 0;

    // Guarded by the display's mutex.
    PresentedImage image;
    DirtyAreas pending;
    bool paintAll = false;

    // Display thread only.
    SDL_Window* window = nullptr;
    OwnChanges ownMoves;
    OwnChanges ownSizes;
};

std::unique_ptr<SdlDisplay> SdlDisplay::Create(std::string* error)
{
    std::unique_ptr<SdlDisplay> display(new SdlDisplay());
    std::string reason;
    bool started = false;
    std::unique_lock lock(display->fMutex);
    display->fThread = std::thread(&SdlDisplay::ThreadMain, display.get(), &reason, &started);
    display->fCondition.wait(lock, [&] { return started; });
    bool running = display->fRunning;
    lock.unlock();
    if (!running) {
        display->fThread.join();
        if (error != nullptr)
            *error = reason;
        return nullptr;
    }
    return display;
}

SdlDisplay::~SdlDisplay()
{
    {
        std::lock_guard lock(fMutex);
        fQuit = true;
        WakeLocked();
    }
    // The display thread itself ends the process when the X server goes away (Xlib
    // exits from its error handler); it cannot wait for itself.
    if (fThread.joinable() && fThread.get_id() == std::this_thread::get_id())
        fThread.detach();
    else if (fThread.joinable())
        fThread.join();
}

display_window_id SdlDisplay::OpenWindow(
    DisplayClient* client, BRect frame, const char* title, uint32 flags)
{
    display_window_id id;
    {
        std::lock_guard lock(fMutex);
        id = fNextId++;
        auto window = std::make_unique<Window>();
        window->client = client;
        window->flags = flags;
        window->frame = PixelRect::Frame(frame);
        window->image.SetSize(window->frame.Width(), window->frame.Height());
        fWindows[id] = std::move(window);
    }
    Perform(
        [this, id, name = std::string(title != nullptr ? title : "")] { DoOpen(id, name); }, false);
    return id;
}

void SdlDisplay::CloseWindow(display_window_id id)
{
    Perform([this, id] { DoClose(id); }, true);
}

void SdlDisplay::ShowWindow(display_window_id id, bool show)
{
    Perform([this, id, show] { DoShow(id, show); }, false);
}

void SdlDisplay::SetTitle(display_window_id id, const char* title)
{
    Perform(
        [this, id, name = std::string(title != nullptr ? title : "")] {
            std::unique_lock lock(fMutex);
            Window* window = FindLocked(id);
            lock.unlock();
            if (window != nullptr && window->window != nullptr)
                SDL_SetWindowTitle(window->window, name.c_str());
        },
        false);
}

void SdlDisplay::MoveWindow(display_window_id id, BPoint leftTop)
{
    Perform(
        [this, id, leftTop] {
            std::unique_lock lock(fMutex);
            Window* window = FindLocked(id);
            if (window == nullptr)
                return;
            PixelRect& frame = window->frame;
            frame = PixelRect::Frame(BRect(leftTop.x, leftTop.y,
                leftTop.x + frame.right - frame.left, leftTop.y + frame.bottom - frame.top));
            lock.unlock();
            if (window->window != nullptr) {
                window->ownMoves.Add(frame.left, frame.top);
                SDL_SetWindowPosition(window->window, frame.left, frame.top);
            }
        },
        false);
}

void SdlDisplay::ResizeWindow(display_window_id id, float width, float height)
{
    Perform(
        [this, id, width, height] {
            std::unique_lock lock(fMutex);
            Window* window = FindLocked(id);
            if (window == nullptr)
                return;
            PixelRect& frame = window->frame;
            frame = PixelRect::Frame(
                BRect(frame.left, frame.top, frame.left + width, frame.top + height));
            lock.unlock();
            if (window->window != nullptr) {
                window->ownSizes.Add(frame.Width(), frame.Height());
                SDL_SetWindowSize(window->window, frame.Width(), frame.Height());
            }
        },
        false);
}

void SdlDisplay::SetMinimumSize(display_window_id id, float width, float height)
{
    PixelRect size = PixelRect::Frame(BRect(0, 0, std::max(width, 0.0f), std::max(height, 0.0f)));
    bool none = width <= 0 && height <= 0;
    Perform(
        [this, id, size, none] {
            std::unique_lock lock(fMutex);
            Window* window = FindLocked(id);
            lock.unlock();
            if (window != nullptr && window->window != nullptr)
                SDL_SetWindowMinimumSize(
                    window->window, none ? 0 : size.Width(), none ? 0 : size.Height());
        },
        false);
}

void SdlDisplay::RaiseWindow(display_window_id id)
{
    Perform([this, id] { DoRaise(id); }, false);
}

void SdlDisplay::SetParent(display_window_id id, display_window_id parent)
{
    Perform([this, id, parent] { DoSetParent(id, parent); }, false);
}

void SdlDisplay::Present(display_window_id id, const display_pixel* pixels, int32 width,
    int32 height, int32 stride, BRect dirty)
{
    if (!PresentedImage::CanPresent(pixels, width, height, stride))
        return;
    std::lock_guard lock(fMutex);
    Window* window = FindLocked(id);
    if (window == nullptr)
        return;
    // One wake-up serves every present until the display thread has painted.
    bool wake = !fPaintPending;
    if (window->image.SetSize(width, height))
        RepaintAllLocked(*window);
    PixelRect copied = window->image.Copy(pixels, stride, dirty);
    window->pending.Add({ copied.left, copied.top, copied.right, copied.bottom });
    if (window->pending.IsEmpty() && !window->paintAll)
        return;
    fPaintPending = true;
    if (wake)
        WakeLocked();
}

BRect SdlDisplay::ScreenFrame()
{
    std::lock_guard lock(fMutex);
    return fScreenFrame;
}

void SdlDisplay::SetClipboardText(const char* text)
{
    Perform(
        [this, copy = std::string(text != nullptr ? text : "")] {
            // A text the X server cannot take would end the program. The clipboard is
            // emptied instead, so that a paste does not bring back an older text.
            bool fits = copy.size() <= X11Clipboard::LongestText(AnyWindow());
            SDL_SetClipboardText(fits ? copy.c_str() : "");
        },
        false);
}

std::string SdlDisplay::ClipboardText()
{
    std::string text;
    // On X11 the text is asked for from this thread while the display thread goes on
    // answering for the text that SDL holds (see X11Clipboard). What was set before
    // must have reached the X server first.
    if (fOnX11 && std::this_thread::get_id() != fThreadId) {
        bool synced = false;
        Perform([this, &synced] { synced = X11Clipboard::Sync(AnyWindow()); }, true);
        if (synced && X11Clipboard::ReadText(&text))
            return text;
    }
    Perform(
        [&text] {
            char* clip = SDL_GetClipboardText();
            if (clip != nullptr) {
                text = clip;
                SDL_free(clip);
            }
        },
        true);
    return text;
}

SDL_Window* SdlDisplay::AnyWindow() const
{
    return fWindows.empty() ? nullptr : fWindows.begin()->second->window;
}

void SdlDisplay::Perform(std::function<void()> work, bool wait)
{
    if (std::this_thread::get_id() == fThreadId) {
        work();
        return;
    }
    std::unique_lock lock(fMutex);
    if (!fRunning)
        return;
    uint64 serial = ++fSubmitted;
    fRequests.push_back(Request { std::move(work), serial });
    WakeLocked();
    if (wait)
        fCondition.wait(lock, [&] { return fCompleted >= serial || !fRunning; });
}

void SdlDisplay::WakeLocked()
{
    if (fWakePending || !fRunning)
        return;
    SDL_Event event {};
    event.type = fWakeEvent;
    fWakePending = SDL_PushEvent(&event) == 1;
}

void SdlDisplay::ThreadMain(std::string* error, bool* started)
{
    // Installed before SDL starts, so that SDL's own handler passes errors on to
    // it and SDL puts it back while closing its connections.
    StaleWindowErrors::Install();
    LostDisplay::Install();
    bool ok = StartSdl(error);
    {
        std::lock_guard lock(fMutex);
        fThreadId = std::this_thread::get_id();
        fRunning = ok;
        *started = true;
    }
    fCondition.notify_all();
    if (ok) {
        Loop();
        StopSdl();
    }
    LostDisplay::Remove();
    StaleWindowErrors::Remove();
}

bool SdlDisplay::StartSdl(std::string* error)
{
    // The program handles its own signals and keeps running with no window open.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that activates a window is a click in it too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Windows are drawn in memory already; copying them to the desktop's own
    // window buffer is all there is to do, and needs no OpenGL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!InitVideo(error)) {
        // Releases what SDL holds even after a failed start (its hints, D-Bus).
        SDL_Quit();
        return false;
    }
    fWakeEvent = SDL_RegisterEvents(1);
    SDL_Rect bounds;
    if (fWakeEvent == static_cast<uint32>(-1) || SDL_GetDisplayBounds(0, &bounds) != 0) {
        *error = SDL_GetError();
        SDL_Quit();
        return false;
    }
    fScreenFrame = BRect(bounds.x, bounds.y, bounds.x + bounds.w - 1, bounds.y + bounds.h - 1);
    const char* driver = SDL_GetCurrentVideoDriver();
    fOnX11 = driver != nullptr && std::strcmp(driver, "x11") == 0;
    SDL_StartTextInput();
    return true;
}

bool SdlDisplay::InitVideo(std::string* error)
{
    // Only the desktop the environment names is tried: left to itself SDL would
    // go on to take over a text console's screen. X11 comes first, as it can
    // place windows where they ask to be, even under Wayland.
    std::vector<const char*> drivers;
    if (IsSet("DISPLAY"))
        drivers.push_back("x11");
    if (IsSet("WAYLAND_DISPLAY"))
        drivers.push_back("wayland");
    if (IsSet("SDL_VIDEODRIVER"))
        drivers.assign(1, nullptr); // the user's own choice
    *error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    for (const char* driver : drivers) {
        if (driver != nullptr)
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_Init(SDL_INIT_VIDEO) == 0)
            return true;
        *error = SDL_GetError();
    }
    return false;
}

void SdlDisplay::Loop()
{
    for (;;) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, kIdleWaitMilliseconds) != 0) {
            do
                HandleEvent(event);
            while (SDL_PollEvent(&event) != 0);
        }
        RunRequests();
        RestoreDialogs();
        FlushPresents();
        std::lock_guard lock(fMutex);
        if (fQuit && fRequests.empty())
            break;
    }
}

void SdlDisplay::StopSdl()
{
    std::vector<display_window_id> open;
    {
        std::lock_guard lock(fMutex);
        fRunning = false;
        for (const auto& [id, window] : fWindows)
            open.push_back(id);
    }
    fCondition.notify_all();
    for (display_window_id id : open)
        DoClose(id);
    SDL_StopTextInput();
    SDL_Quit();
}

void SdlDisplay::RunRequests()
{
    for (;;) {
        Request request;
        {
            std::lock_guard lock(fMutex);
            fWakePending = false;
            if (fRequests.empty())
                return;
            request = std::move(fRequests.front());
            fRequests.pop_front();
        }
        request.work();
        {
            std::lock_guard lock(fMutex);
            fCompleted = request.serial;
        }
        fCondition.notify_all();
    }
}

void SdlDisplay::FlushPresents()
{
    std::vector<Window*> windows;
    {
        std::lock_guard lock(fMutex);
        fPaintPending = false;
        for (const auto& [id, window] : fWindows) {
            if (!window->pending.IsEmpty() || window->paintAll)
                windows.push_back(window.get());
        }
    }
    // Only this thread removes windows, so the pointers stay good meanwhile.
    for (Window* window : windows)
        Paint(*window);
}

void SdlDisplay::Paint(Window& window)
{
    if (window.window == nullptr || (SDL_GetWindowFlags(window.window) & SDL_WINDOW_SHOWN) == 0) {
        // Showing the window paints it whole, so nothing need be kept.
        std::lock_guard lock(fMutex);
        window.pending.Clear();
        window.paintAll = false;
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window.window);
    if (surface == nullptr)
        return;
    bool all;
    std::array<SDL_Rect, DirtyAreas::kMaxAreas> rects;
    int32 count = 0;
    {
        std::lock_guard lock(fMutex);
        all = window.paintAll;
        const PresentedImage& image = window.image;
        DirtyAreas areas = window.pending;
        if (all) {
            areas.Clear();
            areas.Add({ 0, 0, image.width - 1, image.height - 1 });
        }
        window.pending.Clear();
        window.paintAll = false;
        for (int32 i = 0; i < areas.Count(); i++) {
            // The surface may not have the image's size yet while a resize is under way.
            const DirtyAreas::Area& dirty = areas.At(i);
            PixelRect area
                = PixelRect::Clip(BRect(dirty.left, dirty.top, dirty.right, dirty.bottom),
                    std::min(image.width, surface->w), std::min(image.height, surface->h));
            if (area.IsEmpty())
                continue;
            CopyToSurface(image.pixels.data(), image.width, area, surface);
            rects[count++] = SDL_Rect { area.left, area.top, area.Width(), area.Height() };
        }
        if (all)
            BlankBeyond(image.width, image.height, surface);
    }
    if (all)
        SDL_UpdateWindowSurface(window.window);
    else if (count > 0)
        SDL_UpdateWindowSurfaceRects(window.window, rects.data(), count);
}

void SdlDisplay::HandleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.type == SDL_MOUSEBUTTONDOWN)
            fButtons |= SDL_BUTTON(event.button.button);
        else
            fButtons &= ~SDL_BUTTON(event.button.button);
        Deliver(IdFor(event.button.windowID),
            SdlInput::Button(event.button, fButtons, SDL_GetModState()));
        break;
    case SDL_MOUSEMOTION:
        if (fButtons == 0 && LeaveFollows(event.motion.windowID))
            break;
        Deliver(IdFor(event.motion.windowID), SdlInput::Motion(event.motion, SDL_GetModState()));
        break;
    case SDL_MOUSEWHEEL:
        Deliver(IdFor(event.wheel.windowID), SdlInput::Wheel(event.wheel, SDL_GetModState()));
        break;
    case SDL_KEYDOWN:
        Deliver(IdFor(event.key.windowID), SdlInput::KeyDown(event.key));
        break;
    case SDL_TEXTINPUT:
        Deliver(IdFor(event.text.windowID), SdlInput::TextInput(event.text, SDL_GetModState()));
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE:
        HandleDrop(event);
        break;
    case SDL_DISPLAYEVENT: {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(0, &bounds) == 0) {
            std::lock_guard lock(fMutex);
            fScreenFrame
                = BRect(bounds.x, bounds.y, bounds.x + bounds.w - 1, bounds.y + bounds.h - 1);
        }
        break;
    }
    default:
        break;
    }
}

// On X11, SDL tells where the pointer crossed a window's edge on its way out,
// moved inside the window, just before it tells the pointer has left. That is
// no place the pointer has been: over a menu bar at a window's top it would
// be a title the pointer never touched. SDL queues the two together.
bool SdlDisplay::LeaveFollows(uint32 sdlWindowId)
{
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1
        && next.type == SDL_WINDOWEVENT && next.window.event == SDL_WINDOWEVENT_LEAVE
        && next.window.windowID == sdlWindowId;
}

void SdlDisplay::HandleWindowEvent(const SDL_WindowEvent& event)
{
    display_window_id id = IdFor(event.windowID);
    std::unique_lock lock(fMutex);
    Window* window = FindLocked(id);
    if (window == nullptr)
        return;
    switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        RepaintAllLocked(*window);
        break;
    case SDL_WINDOWEVENT_MOVED: {
        PixelRect moved = PixelRect::Frame(
            BRect(event.data1, event.data2, event.data1 + window->frame.right - window->frame.left,
                event.data2 + window->frame.bottom - window->frame.top));
        bool own = window->ownMoves.Confirm(moved.left, moved.top);
        if (own || moved == window->frame) {
            window->frame = moved;
            break;
        }
        window->frame = moved;
        lock.unlock();
        Deliver(id, InputMessage::Moved(BPoint(moved.left, moved.top)));
        break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        RepaintAllLocked(*window);
        int width = std::clamp(event.data1, 1, PixelRect::kMaxSide);
        int height = std::clamp(event.data2, 1, PixelRect::kMaxSide);
        bool own = window->ownSizes.Confirm(width, height);
        bool same = width == window->frame.Width() && height == window->frame.Height();
        window->frame.right = window->frame.left + width - 1;
        window->frame.bottom = window->frame.top + height - 1;
        if (own || same)
            break;
        lock.unlock();
        Deliver(id, InputMessage::Resized(width - 1, height - 1));
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        lock.unlock();
        Deliver(id, InputMessage::Activated(event.event == SDL_WINDOWEVENT_FOCUS_GAINED));
        break;
    case SDL_WINDOWEVENT_LEAVE:
        // A move to outside the window tells the view the pointer was over that
        // it has gone; with a button held, SDL goes on reporting the moves.
        if (fButtons != 0)
            break;
        lock.unlock();
        Deliver(id,
            InputMessage::Mouse(
                B_MOUSE_MOVED, BPoint(-1, -1), 0, SdlInput::Modifiers(SDL_GetModState())));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // A dialog asks for no minimize button, but a window manager that gives it
        // one anyway (openbox) minimizes the window it belongs to with it, which
        // leaves the program looking gone. The dialog comes straight back instead.
        if ((window->flags & DISPLAY_DIALOG) == 0)
            break;
        lock.unlock();
        SDL_RestoreWindow(window->window);
        // The window manager may tell of the minimize before it has taken the window
        // down, and a restore then finds nothing to map; it is asked again.
        fDialogsToRestore.emplace_back(event.windowID, kRestoreTries);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        if ((window->flags & DISPLAY_CLOSABLE) == 0)
            break;
        lock.unlock();
        Deliver(id, InputMessage::CloseRequested());
        break;
    default:
        break;
    }
}

void SdlDisplay::RestoreDialogs()
{
    std::erase_if(fDialogsToRestore, [](std::pair<uint32, int>& dialog) {
        SDL_Window* window = SDL_GetWindowFromID(dialog.first);
        if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) == 0
            || --dialog.second < 0)
            return true;
        SDL_RestoreWindow(window);
        return false;
    });
}

void SdlDisplay::HandleDrop(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_DROPBEGIN:
        fDropPaths.clear();
        fDropWindow = event.drop.windowID;
        break;
    case SDL_DROPFILE:
        if (event.drop.file != nullptr)
            fDropPaths.emplace_back(event.drop.file);
        if (event.drop.windowID != 0)
            fDropWindow = event.drop.windowID;
        break;
    case SDL_DROPCOMPLETE: {
        if (event.drop.windowID != 0)
            fDropWindow = event.drop.windowID;
        SDL_Window* target = SDL_GetWindowFromID(fDropWindow);
        if (target == nullptr)
            target = SDL_GetKeyboardFocus();
        std::vector<std::string> paths;
        paths.swap(fDropPaths);
        if (target == nullptr)
            break;
        int mouseX = 0;
        int mouseY = 0;
        int windowX = 0;
        int windowY = 0;
        SDL_GetGlobalMouseState(&mouseX, &mouseY);
        SDL_GetWindowPosition(target, &windowX, &windowY);
        Deliver(IdFor(SDL_GetWindowID(target)),
            InputMessage::Drop(paths, BPoint(mouseX - windowX, mouseY - windowY)));
        break;
    }
    default:
        break;
    }
    // SDL hands over the dropped text and leaves freeing it to us.
    if (event.drop.file != nullptr)
        SDL_free(event.drop.file);
}

void SdlDisplay::Deliver(display_window_id id, std::unique_ptr<BMessage> message)
{
    if (message == nullptr)
        return;
    DisplayClient* client = nullptr;
    {
        std::lock_guard lock(fMutex);
        Window* window = FindLocked(id);
        if (window == nullptr || window->client == nullptr)
            return;
        client = window->client;
    }
    // Without the lock: the client may present or close its window from here.
    client->DisplayInput(message.release());
}

display_window_id SdlDisplay::IdFor(uint32 sdlWindowId) const
{
    auto it = fBySdlId.find(sdlWindowId);
    return it != fBySdlId.end() ? it->second : 0;
}

SdlDisplay::Window* SdlDisplay::FindLocked(display_window_id id)
{
    auto it = fWindows.find(id);
    return it != fWindows.end() ? it->second.get() : nullptr;
}

void SdlDisplay::RepaintAllLocked(Window& window)
{
    window.paintAll = true;
    fPaintPending = true;
}

void SdlDisplay::DoOpen(display_window_id id, std::string title)
{
    std::unique_lock lock(fMutex);
    Window* window = FindLocked(id);
    if (window == nullptr)
        return;
    PixelRect frame = window->frame;
    uint32 flags = window->flags;
    lock.unlock();

    Uint32 sdlFlags = SDL_WINDOW_HIDDEN;
    if ((flags & DISPLAY_RESIZABLE) != 0)
        sdlFlags |= SDL_WINDOW_RESIZABLE;
    if ((flags & DISPLAY_POPUP) != 0)
        sdlFlags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
    SDL_Window* sdlWindow = SDL_CreateWindow(
        title.c_str(), frame.left, frame.top, frame.Width(), frame.Height(), sdlFlags);
    if (sdlWindow == nullptr) {
        std::fprintf(stderr, "Cannot open the window \"%s\": %s\n", title.c_str(), SDL_GetError());
        return;
    }
    window->window = sdlWindow;
    fBySdlId[SDL_GetWindowID(sdlWindow)] = id;
    X11WindowHints::SetIcon(sdlWindow, WindowIcon::Images());
    if ((flags & DISPLAY_DIALOG) != 0) {
        X11WindowHints::MarkDialog(
            sdlWindow, (flags & DISPLAY_RESIZABLE) != 0, (flags & DISPLAY_CLOSABLE) != 0);
    }
}

void SdlDisplay::DoSetParent(display_window_id id, display_window_id parentId)
{
    std::unique_lock lock(fMutex);
    Window* window = FindLocked(id);
    if (window == nullptr)
        return;
    window->parent = parentId;
    Window* parent = FindLocked(parentId);
    lock.unlock();
    X11WindowHints::SetTransientFor(
        window->window, parent != nullptr && parentId != id ? parent->window : nullptr);
}

// The window is destroyed with the mutex held: other threads wake this one
// through SDL_PushEvent only while holding it, and SDL's wake-up reads the data
// of the window it sends to, which must not be freed meanwhile.
void SdlDisplay::DoClose(display_window_id id)
{
    SDL_Window* owner = nullptr;
    {
        std::lock_guard lock(fMutex);
        auto it = fWindows.find(id);
        if (it == fWindows.end())
            return;
        std::unique_ptr<Window> window = std::move(it->second);
        fWindows.erase(it);
        std::erase(fRaised, id);
        if ((window->flags & DISPLAY_MODAL) != 0) {
            Window* parent = FindLocked(window->parent);
            if (parent == nullptr)
                parent = FindLocked(ModalParentLocked());
            owner = parent != nullptr ? parent->window : nullptr;
        }
        if (window->window != nullptr) {
            fBySdlId.erase(SDL_GetWindowID(window->window));
            SDL_DestroyWindow(window->window);
        }
    }
    // Without a window manager SDL gave the keyboard to the modal window when it was
    // shown, and it is left nowhere when that window goes; the window the modal one
    // belonged to takes it back, as a window manager would give it.
    if (owner != nullptr) {
        SDL_RaiseWindow(owner);
        SDL_SetWindowInputFocus(owner);
    }
}

void SdlDisplay::DoShow(display_window_id id, bool show)
{
    std::unique_lock lock(fMutex);
    Window* window = FindLocked(id);
    if (window == nullptr || window->window == nullptr)
        return;
    if (show)
        RepaintAllLocked(*window);
    lock.unlock();
    if (!show) {
        std::erase(fRaised, id);
        SDL_HideWindow(window->window);
        return;
    }
    // A pop-up stands over everything already; raising it would ask the
    // desktop to make it the active window.
    if ((window->flags & DISPLAY_POPUP) != 0) {
        if (!X11WindowHints::ShowPopup(window->window))
            SDL_ShowWindow(window->window);
        return;
    }
    SDL_ShowWindow(window->window);
    DoRaise(id);
}

void SdlDisplay::DoRaise(display_window_id id)
{
    std::erase(fRaised, id);
    std::unique_lock lock(fMutex);
    Window* window = FindLocked(id);
    if (window == nullptr || window->window == nullptr)
        return;
    Window* parent = nullptr;
    if ((window->flags & DISPLAY_MODAL) != 0) {
        parent = FindLocked(window->parent);
        if (parent == nullptr || parent == window)
            parent = FindLocked(ModalParentLocked());
    }
    lock.unlock();
    if ((window->flags & (DISPLAY_MODAL | DISPLAY_POPUP)) == 0)
        fRaised.push_back(id);
    // Where the video driver can, the desktop keeps a modal window over its
    // parent; elsewhere raising it is the best that can be done.
    if (parent != nullptr && parent->window != nullptr)
        SDL_SetWindowModalFor(window->window, parent->window);
    SDL_RaiseWindow(window->window);
}

display_window_id SdlDisplay::ModalParentLocked() const
{
    // The most recently raised ordinary window is the one a dialog belongs to.
    for (auto it = fRaised.rbegin(); it != fRaised.rend(); ++it) {
        if (fWindows.count(*it) != 0)
            return *it;
    }
    return 0;
}
