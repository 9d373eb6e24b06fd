// A small window with a menu bar whose menu is taller than the window, on a
// real X server: the menu opens in a pop-up of its own and shows past the
// window's bottom edge, the window's pulses go on while it is open, and an
// item beyond the window is chosen with the mouse. It reports on stdout:
//   drawn              the window has drawn itself once
//   open X Y           the menu is open; the last item's centre on the screen
//   chose CODE         an item was chosen (its message's code)
// Escape closes the window, which ends the application.

#include <Application.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <View.h>
#include <Window.h>

#include <AppDefs.h>
#include <Message.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr uint32 kLast = 'last';

class FieldView : public BView {
public:
    explicit FieldView(BRect frame)
        : BView(frame, "field", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_PULSE_NEEDED)
    {
        SetViewColor(0x2E, 0x8B, 0x57);
    }

    void Draw(BRect) override
    {
        if (!fDrawn) {
            fDrawn = true;
            std::printf("drawn\n");
        }
    }

    // Tells where the last item stands once the menu is open, which only a
    // window that goes on with its pulses meanwhile can do.
    void Pulse() override
    {
        BMenu* menu = fLast->Menu();
        if (menu->IsHidden()) {
            fReported = false;
            return;
        }
        if (fReported)
            return;
        fReported = true;
        BRect frame = menu->ConvertToScreen(fLast->Frame());
        std::printf("open %g %g\n", std::floor((frame.left + frame.right) / 2),
            std::floor((frame.top + frame.bottom) / 2));
    }

    void KeyDown(const char* bytes, int32 numBytes) override
    {
        if (numBytes == 1 && bytes[0] == B_ESCAPE)
            Window()->PostMessage(B_QUIT_REQUESTED);
    }

    BMenuItem* fLast = nullptr;

private:
    bool fDrawn = false;
    bool fReported = false;
};

class MenuWindow : public BWindow {
public:
    MenuWindow()
        : BWindow(BRect(300, 200, 439, 259), "Quelvo e2e menu", B_TITLED_WINDOW, 0)
    {
        auto* bar = new BMenuBar(BRect(0, 0, 0, 0), "MenuBar");
        auto* menu = new BMenu("File");
        const char* labels[] = { "New", "Open", "Save", "Save as", "Settings", "About" };
        for (const char* label : labels)
            menu->AddItem(new BMenuItem(label, new BMessage('item')));
        BMenuItem* last = new BMenuItem("The last item", new BMessage(kLast));
        menu->AddItem(last);
        bar->AddItem(menu);
        AddChild(bar);
        BRect rest = Bounds();
        rest.top = bar->Frame().bottom + 1;
        auto* field = new FieldView(rest);
        field->fLast = last;
        AddChild(field);
        field->MakeFocus(true);
        SetPulseRate(50000);
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kLast || message->what == 'item') {
            std::printf("chose %s\n", message->what == kLast ? "last" : "other");
            return;
        }
        BWindow::MessageReceived(message);
    }

    bool QuitRequested() override
    {
        be_app->PostMessage(B_QUIT_REQUESTED);
        return true;
    }
};

class MenuApplication : public BApplication {
public:
    MenuApplication()
        : BApplication("application/x-vnd.TOVEMA-QuelvoE2EMenu")
    {
    }

    void ReadyToRun() override { (new MenuWindow())->Show(); }
};

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    MenuApplication application;
    application.Run();
    std::printf("ended\n");
    return 0;
}
