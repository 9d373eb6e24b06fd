// A window with a menu bar like Quelvo's (Tools, Pattern with its Samples and
// Recent Files submenus side by side, View), on a real X server under a
// window manager, for the pointer to walk into submenus and for a menu that
// opens near the screen's bottom. With --bottom the window's content, 90
// pixels high, ends at the screen's bottom, menu bar and all. It reports on stdout, in
// screen coordinates:
//   drawn                   the window has drawn itself once
//   window L T R B          where its content stands, again whenever it moved
//   title I X Y             the centre of the bar's title I, with the window
//   menu NAME L T R B       the menu has opened there (Pattern, Samples, Recent)
//   item NAME I X Y         the centre of its item I, after its menu line
//   closed NAME             the menu has closed
//   chose WHAT I            an item was chosen: sample I, recent I, other I
// Escape ends the application.

#include <Application.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <MenuTracker.h>
#include <Screen.h>
#include <View.h>
#include <Window.h>

#include <AppDefs.h>
#include <Message.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32 kSample = 'smpl';
constexpr uint32 kRecent = 'rcnt';
constexpr uint32 kOther = 'othr';

BPoint Centre(BRect frame)
{
    return BPoint(
        std::floor((frame.left + frame.right) / 2), std::floor((frame.top + frame.bottom) / 2));
}

BMenuItem* Item(const char* label, uint32 what, int32 which, char shortcut = 0)
{
    auto* message = new BMessage(what);
    message->AddInt32("which", which);
    return new BMenuItem(label, message, shortcut);
}

BMenu* Submenu(const char* title, uint32 what, const std::vector<const char*>& labels)
{
    auto* menu = new BMenu(title);
    for (size_t i = 0; i < labels.size(); i++)
        menu->AddItem(Item(labels[i], what, static_cast<int32>(i)));
    return menu;
}

// Tells where things stand from its pulses, which go on while menus are open.
class ReportView : public BView {
public:
    ReportView(BRect frame, BMenuBar* bar, std::vector<BMenu*> menus, bool bottom)
        : BView(frame, "report", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_PULSE_NEEDED)
        , fBar(bar)
        , fMenus(std::move(menus))
        , fReported(fMenus.size(), false)
        , fBottom(bottom)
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

    void Pulse() override
    {
        ReportWindow();
        for (size_t i = 0; i < fMenus.size(); i++) {
            BMenu* menu = fMenus[i];
            if (menu->IsHidden()) {
                if (fReported[i])
                    std::printf("closed %s\n", menu->Name());
                fReported[i] = false;
                continue;
            }
            if (fReported[i])
                continue;
            fReported[i] = true;
            BRect frame = menu->ConvertToScreen(menu->Bounds());
            std::printf("menu %s %g %g %g %g\n", menu->Name(), frame.left, frame.top, frame.right,
                frame.bottom);
            for (int32 index = 0; index < menu->CountItems(); index++) {
                BPoint centre = Centre(menu->ConvertToScreen(menu->ItemAt(index)->Frame()));
                std::printf("item %s %d %g %g\n", menu->Name(), index, centre.x, centre.y);
            }
        }
    }

    void KeyDown(const char* bytes, int32 numBytes) override
    {
        if (numBytes == 1 && bytes[0] == B_ESCAPE)
            Window()->PostMessage(B_QUIT_REQUESTED);
    }

private:
    void ReportWindow()
    {
        BRect frame = Window()->Frame();
        if (frame == fWindowFrame)
            return;
        fWindowFrame = frame;
        std::printf("window %g %g %g %g\n", frame.left, frame.top, frame.right, frame.bottom);
        // The window manager puts its frame where the content was asked to
        // go at first; once the window knows where its content came, it moves
        // it to the bottom again.
        BRect screen = BScreen().Frame();
        if (fBottom && frame.bottom != screen.bottom && fMoves++ < 5)
            Window()->MoveTo(frame.left, screen.bottom - frame.Height());
        for (int32 index = 0; index < fBar->CountItems(); index++) {
            BPoint centre = Centre(fBar->ConvertToScreen(fBar->ItemAt(index)->Frame()));
            std::printf("title %d %g %g\n", index, centre.x, centre.y);
        }
    }

    BMenuBar* fBar;
    std::vector<BMenu*> fMenus;
    std::vector<bool> fReported;
    BRect fWindowFrame;
    bool fBottom;
    int32 fMoves = 0;
    bool fDrawn = false;
};

class SubmenuWindow : public BWindow {
public:
    explicit SubmenuWindow(bool bottom)
        : BWindow(BRect(200, 150, 599, 349), "Quelvo e2e submenu", B_TITLED_WINDOW, 0)
    {
        if (bottom) {
            BRect screen = BScreen().Frame();
            ResizeTo(399, 89);
            MoveTo(200, screen.bottom - 89);
        }
        auto* bar = new BMenuBar(BRect(0, 0, 0, 0), "MenuBar");
        auto* tools = new BMenu("Tools");
        tools->AddItem(Item("Setting...", kOther, 0));
        tools->AddItem(Item("Random", kOther, 1));
        bar->AddItem(tools);

        auto* pattern = new BMenu("Pattern");
        pattern->AddItem(Item("Undo", kOther, 2, 'Z'));
        pattern->AddItem(Item("Redo", kOther, 3));
        pattern->AddSeparatorItem();
        BMenu* samples = Submenu("Samples", kSample,
            { "Acorn", "B-heptomino", "Diehard", "Glider", "Gosper glider gun",
                "Lightweight spaceship", "Pentadecathlon", "Pi-heptomino", "Pulsar",
                "R-pentomino" });
        pattern->AddItem(samples);
        BMenu* recent = Submenu("Recent", kRecent,
            { "/home/user/life/gun.rle", "/home/user/life/puffer.lif", "/tmp/soup.cells" });
        pattern->AddItem(recent);
        recent->Superitem()->SetLabel("Recent Files");
        pattern->AddSeparatorItem();
        pattern->AddItem(Item("Stop When Settled", kOther, 4));
        bar->AddItem(pattern);

        auto* view = new BMenu("View");
        view->AddItem(Item("Zoom In", kOther, 5));
        view->AddItem(Item("Zoom Out", kOther, 6));
        bar->AddItem(view);
        AddChild(bar);

        BRect rest = Bounds();
        rest.top = bar->Frame().bottom + 1;
        auto* report = new ReportView(rest, bar, { tools, pattern, samples, recent, view }, bottom);
        AddChild(report);
        report->MakeFocus(true);
        SetPulseRate(50000);
    }

    void MessageReceived(BMessage* message) override
    {
        const char* what = nullptr;
        switch (message->what) {
        case kSample:
            what = "sample";
            break;
        case kRecent:
            what = "recent";
            break;
        case kOther:
            what = "other";
            break;
        default:
            BWindow::MessageReceived(message);
            return;
        }
        std::printf("chose %s %d\n", what, message->GetInt32("which", -1));
    }

    bool QuitRequested() override
    {
        be_app->PostMessage(B_QUIT_REQUESTED);
        return true;
    }
};

class SubmenuApplication : public BApplication {
public:
    explicit SubmenuApplication(bool bottom)
        : BApplication("application/x-vnd.TOVEMA-QuelvoE2ESubmenu")
        , fBottom(bottom)
    {
    }

    void ReadyToRun() override { (new SubmenuWindow(fBottom))->Show(); }

private:
    bool fBottom;
};

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool bottom = argc > 1 && std::strcmp(argv[1], "--bottom") == 0;
    // A busy machine may leave a pause between two steps of the pointer's
    // walk; it must not end the walk's aim at a submenu.
    MenuTracker::SetAimGraceForTesting(5000000);
    SubmenuApplication application(bottom);
    application.Run();
    std::printf("ended\n");
    return 0;
}
