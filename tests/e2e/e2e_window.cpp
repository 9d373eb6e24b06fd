// A small program on the platform alone, as the real program is built: an
// application whose window holds one view that fills itself with a colour and
// draws a line of text. It never names a display; linking the display kit is
// enough to get real windows. It reports on stdout:
//   drawn                   the view has drawn itself once
//   down X Y                a click, in view coordinates
//   press X Y B             the press as the mouse-down message tells it
//   first X Y B             what the first poll of the mouse loop answered
//   key HEX                 a key the view was given, its bytes in hex
// "b" keeps the window busy for 0.7 s. Escape closes the window, which ends
// the application.

#include <Application.h>
#include <View.h>
#include <Window.h>

#include <AppDefs.h>
#include <Message.h>
#include <OS.h>

#include <cstdio>
#include <string>

namespace {

class ColourView : public BView {
public:
    explicit ColourView(BRect frame)
        : BView(frame, "colour", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
    {
        SetViewColor(0x2E, 0x8B, 0x57);
    }

    void Draw(BRect) override
    {
        SetHighColor(0, 0, 0);
        SetLowColor(ViewColor());
        DrawString("Quelvo \xe3\x81\x82", BPoint(20, 60));
        if (!fDrawn) {
            fDrawn = true;
            std::printf("drawn\n");
        }
    }

    // Reports the press as the mouse-down message tells it and what the first
    // poll of a mouse loop answers, then polls until the release.
    void MouseDown(BPoint where) override
    {
        std::printf("down %g %g\n", where.x, where.y);
        BMessage* press = Window()->CurrentMessage();
        BPoint pressed(-1, -1);
        int32 buttons = -1;
        if (press != nullptr && press->what == B_MOUSE_DOWN) {
            press->FindPoint("where", &pressed);
            press->FindInt32("buttons", &buttons);
        }
        std::printf("press %g %g %d\n", pressed.x, pressed.y, static_cast<int>(buttons));
        BPoint point;
        uint32 held;
        GetMouse(&point, &held, true);
        std::printf("first %g %g %u\n", point.x, point.y, static_cast<unsigned>(held));
        while (held != 0) {
            snooze(20000);
            GetMouse(&point, &held, true);
        }
    }

    void KeyDown(const char* bytes, int32 numBytes) override
    {
        std::string hex;
        char digits[3];
        for (int32 i = 0; i < numBytes; i++) {
            std::snprintf(digits, sizeof(digits), "%02x", static_cast<unsigned char>(bytes[i]));
            hex += digits;
        }
        std::printf("key %s\n", hex.c_str());
        // "b" keeps the window busy for a while, so a click meanwhile waits in
        // its queue whole, press and release.
        if (numBytes == 1 && bytes[0] == 'b')
            snooze(700000);
        if (numBytes == 1 && bytes[0] == B_ESCAPE)
            Window()->PostMessage(B_QUIT_REQUESTED);
    }

private:
    bool fDrawn = false;
};

class ColourWindow : public BWindow {
public:
    ColourWindow()
        : BWindow(BRect(120, 100, 419, 299), "Quelvo e2e window", B_TITLED_WINDOW, 0)
    {
        auto* view = new ColourView(Bounds());
        AddChild(view);
        view->MakeFocus(true);
    }

    bool QuitRequested() override
    {
        be_app->PostMessage(B_QUIT_REQUESTED);
        return true;
    }
};

class ColourApplication : public BApplication {
public:
    ColourApplication()
        : BApplication("application/x-vnd.TOVEMA-QuelvoE2E")
    {
    }

    void ReadyToRun() override { (new ColourWindow())->Show(); }
};

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ColourApplication application;
    application.Run();
    std::printf("ended\n");
    return 0;
}
