// Opens one real window through the SDL backend, paints it, and reports on
// stdout what the display tells it, one line per event, so that a script can
// drive it with xdotool and read the screen with xwd:
//   screen L T R B          the screen frame
//   clipboard ok|<text>     whether clipboard text came back as set
//   drawn                   the window is shown and its pixels presented
//   down|up|moved X Y B     mouse events in window coordinates, buttons
//   key HEX MODIFIERS       the "bytes" of a key in hex, modifier names or -
//   resized W H             the user resized the window; it repaints in kResized
//   window-moved X Y, active 0|1, quit
//   drop X Y PATH...        files dropped, the point in window coordinates
// Typing "t" renames the window; "d" makes SDL report a drop of two files, as
// its video driver does for a drop from a file manager; "m" opens a modal
// window over it. Escape closes the
// window and ends the program; so does a minute of silence.

#include <SdlDisplay.h>

#include <AppDefs.h>
#include <EntryRef.h>

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr display_pixel kBackground = 0x00C03A7E;
constexpr display_pixel kMark = 0x00000000;
constexpr display_pixel kResized = 0x003A7EC0;
constexpr display_pixel kDialog = 0x00FFD700;
constexpr int32 kWidth = 200;
constexpr int32 kHeight = 150;

class QueueClient : public DisplayClient {
public:
    void DisplayInput(BMessage* message) override
    {
        std::lock_guard lock(fMutex);
        fMessages.emplace_back(message);
        fArrived.notify_one();
    }

    std::unique_ptr<BMessage> Next(std::chrono::seconds timeout)
    {
        std::unique_lock lock(fMutex);
        if (!fArrived.wait_for(lock, timeout, [&] { return !fMessages.empty(); }))
            return nullptr;
        std::unique_ptr<BMessage> message = std::move(fMessages.front());
        fMessages.pop_front();
        return message;
    }

private:
    std::mutex fMutex;
    std::condition_variable fArrived;
    std::deque<std::unique_ptr<BMessage>> fMessages;
};

std::string ModifierNames(int32 modifiers)
{
    struct Name {
        uint32 bit;
        const char* name;
    };
    const Name names[] = { { B_SHIFT_KEY, "shift" }, { B_COMMAND_KEY, "command" },
        { B_CONTROL_KEY, "control" }, { B_OPTION_KEY, "option" } };
    std::string text;
    for (const Name& name : names) {
        if ((modifiers & name.bit) != 0)
            text += (text.empty() ? "" : "+") + std::string(name.name);
    }
    return text.empty() ? "-" : text;
}

std::string Hex(const char* bytes)
{
    std::string hex;
    char digits[3];
    for (const char* p = bytes; *p != '\0'; p++) {
        std::snprintf(digits, sizeof(digits), "%02x", static_cast<unsigned char>(*p));
        hex += digits;
    }
    return hex;
}

// Prints one line for the message; false when the program should end.
bool Report(const BMessage& message)
{
    BPoint where;
    int32 buttons = 0;
    int32 modifiers = 0;
    float width = 0;
    float height = 0;
    bool active = false;
    const char* bytes = "";
    message.FindPoint("where", &where);
    message.FindInt32("buttons", &buttons);
    message.FindInt32("modifiers", &modifiers);
    switch (message.what) {
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_MOVED: {
        const char* name = message.what == B_MOUSE_DOWN ? "down"
            : message.what == B_MOUSE_UP                ? "up"
                                                        : "moved";
        std::printf("%s %g %g %d\n", name, where.x, where.y, static_cast<int>(buttons));
        break;
    }
    case B_KEY_DOWN:
        message.FindString("bytes", &bytes);
        std::printf("key %s %s\n", Hex(bytes).c_str(), ModifierNames(modifiers).c_str());
        if (std::string(bytes) == "\x1b")
            return false;
        break;
    case B_WINDOW_RESIZED:
        message.FindFloat("width", &width);
        message.FindFloat("height", &height);
        std::printf("resized %g %g\n", width, height);
        break;
    case B_SIMPLE_DATA: {
        BPoint point;
        message.FindPoint("_drop_point_", &point);
        std::printf("drop %g %g", point.x, point.y);
        entry_ref ref;
        for (int32 i = 0; message.FindRef("refs", i, &ref) == B_OK; i++)
            std::printf(" %s", ref.FullPath().c_str());
        std::printf("\n");
        break;
    }
    case DISPLAY_WINDOW_MOVED:
        std::printf("window-moved %g %g\n", where.x, where.y);
        break;
    case B_WINDOW_ACTIVATED:
        message.FindBool("active", &active);
        std::printf("active %d\n", active ? 1 : 0);
        break;
    case B_QUIT_REQUESTED:
        std::printf("quit\n");
        return false;
    default:
        break;
    }
    return true;
}

// SDL's event queue takes events from any thread; the display thread handles
// these as it handles a drop from the desktop (window 0: the focused window).
void PushDrop(const std::vector<std::string>& paths)
{
    SDL_Event event {};
    event.type = SDL_DROPBEGIN;
    SDL_PushEvent(&event);
    for (const std::string& path : paths) {
        event = SDL_Event {};
        event.type = SDL_DROPFILE;
        event.drop.file = SDL_strdup(path.c_str());
        SDL_PushEvent(&event);
    }
    event = SDL_Event {};
    event.type = SDL_DROPCOMPLETE;
    SDL_PushEvent(&event);
}

// A modal dialog of the window parent in its own colour, 80 x 60 at (320, 220).
display_window_id OpenDialog(Display& display, DisplayClient& client, display_window_id parent)
{
    display_window_id dialog = display.OpenWindow(
        &client, BRect(320, 220, 399, 279), "Quelvo dialog", DISPLAY_MODAL | DISPLAY_DIALOG);
    std::vector<display_pixel> pixels(80 * 60, kDialog);
    display.SetParent(dialog, parent);
    display.ShowWindow(dialog, true);
    display.Present(dialog, pixels.data(), 80, 60, 80, BRect(0, 0, 79, 59));
    return dialog;
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string error;
    std::unique_ptr<SdlDisplay> display = SdlDisplay::Create(&error);
    if (display == nullptr) {
        std::fprintf(stderr, "no display: %s\n", error.c_str());
        return 1;
    }
    BRect screen = display->ScreenFrame();
    std::printf("screen %g %g %g %g\n", screen.left, screen.top, screen.right, screen.bottom);

    const char* clip = "Quelvo \xe3\x81\x82 0110";
    display->SetClipboardText(clip);
    std::string back = display->ClipboardText();
    std::printf("clipboard %s\n", back == clip ? "ok" : back.c_str());

    QueueClient client;
    display_window_id id
        = display->OpenWindow(&client, BRect(100, 80, 100 + kWidth - 1, 80 + kHeight - 1),
            "Quelvo e2e", DISPLAY_RESIZABLE | DISPLAY_CLOSABLE);
    std::vector<display_pixel> pixels(kWidth * kHeight, kBackground);
    display->ShowWindow(id, true);
    display->Present(
        id, pixels.data(), kWidth, kHeight, kWidth, BRect(0, 0, kWidth - 1, kHeight - 1));
    // A second, partial present: only the mark's pixels are handed over.
    for (int32 y = 10; y < 20; y++)
        for (int32 x = 10; x < 20; x++)
            pixels[y * kWidth + x] = kMark;
    display->Present(id, pixels.data(), kWidth, kHeight, kWidth, BRect(10, 10, 19, 19));
    std::printf("drawn\n");

    display_window_id dialog = 0;

    while (std::unique_ptr<BMessage> message = client.Next(std::chrono::seconds(60))) {
        if (!Report(*message))
            break;
        const char* bytes = "";
        if (message->what == B_KEY_DOWN && message->FindString("bytes", &bytes) == B_OK) {
            if (std::string(bytes) == "t")
                display->SetTitle(id, "Quelvo renamed \xe3\x81\x82");
            else if (std::string(bytes) == "d")
                PushDrop({ "/tmp/x/a.qvf", "/tmp/y/b.life" });
            else if (std::string(bytes) == "m" && dialog == 0)
                dialog = OpenDialog(*display, client, id);
        }
        float width = 0;
        float height = 0;
        if (message->what == B_WINDOW_RESIZED && message->FindFloat("width", &width) == B_OK
            && message->FindFloat("height", &height) == B_OK) {
            int32 w = static_cast<int32>(width) + 1;
            int32 h = static_cast<int32>(height) + 1;
            pixels.assign(static_cast<size_t>(w) * h, kResized);
            display->Present(id, pixels.data(), w, h, w, BRect(0, 0, width, height));
        }
    }
    if (dialog != 0)
        display->CloseWindow(dialog);
    display->CloseWindow(id);
    std::printf("closed\n");
    return 0;
}
