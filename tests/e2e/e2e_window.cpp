// A small program on the platform alone, as the real program is built: an
// application whose window holds one view that fills itself with a colour and
// draws a line of text. It never names a display; linking the display kit is
// enough to get real windows. It reports on stdout:
//   drawn                   the view has drawn itself once
//   down X Y                a click, in view coordinates
//   key HEX                 a key the view was given, its bytes in hex
// Escape closes the window, which ends the application.

#include <Application.h>
#include <View.h>
#include <Window.h>

#include <AppDefs.h>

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

    void MouseDown(BPoint where) override { std::printf("down %g %g\n", where.x, where.y); }

    void KeyDown(const char* bytes, int32 numBytes) override
    {
        std::string hex;
        char digits[3];
        for (int32 i = 0; i < numBytes; i++) {
            std::snprintf(digits, sizeof(digits), "%02x", static_cast<unsigned char>(bytes[i]));
            hex += digits;
        }
        std::printf("key %s\n", hex.c_str());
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
