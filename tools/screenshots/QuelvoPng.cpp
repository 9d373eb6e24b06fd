// Runs Quelvo on the headless display and saves what the screen shows as PNGs in the
// given folder, for each language ("en", "ja"): the main window idle five generations
// after a random fill (quelvo-LANG.png) and running (quelvo-LANG-running.png), both
// with the statistics under the control panel, each menu open (quelvo-LANG-menu-N.png,
// N the menu's place in the bar), the settings dialog (quelvo-LANG-settings.png) and the
// About alert (quelvo-LANG-alert.png). The settings live in a scratch folder, so the
// user's are left alone. It exits with 1 and says what went wrong when a step fails.
//
//   quelvo_png --output=FOLDER
//
// The program takes every other argument for a file to open, so this one begins with "-".

#include <Common.h>
#include <ExtraMsg.h>
#include <FieldView.h>
#include <MessageCodes.h>
#include <QuelvoApp.h>
#include <QuelvoWindow.h>
#include <SettingView.h>
#include <SettingWindow.h>

#include <Alert.h>
#include <AlertDriver.h>
#include <Application.h>
#include <Button.h>
#include <LooperRegistry.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <PngWriter.h>
#include <TestApplication.h>
#include <WindowDriver.h>
#include <WindowSearch.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The file panels are windows of their own too.
TQuelvoWindow* MainWindow()
{
    for (int32 i = 0; i < be_app->CountWindows(); i++) {
        if (auto* window = dynamic_cast<TQuelvoWindow*>(be_app->WindowAt(i)))
            return window;
    }
    return nullptr;
}

constexpr bigtime_t kTimeout = 10000000;

bool Fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    return false;
}

// Paints every shown window where it stands on the screen, back to front, and keeps
// the part of the screen they cover plus a margin.
bool SaveScreen(HeadlessDisplay& display, const std::string& path)
{
    std::vector<HeadlessDisplay::WindowInfo> windows = display.Windows();
    BRect covered;
    for (const auto& info : windows) {
        if (info.shown)
            covered = covered.IsValid() ? covered | info.frame : info.frame;
    }
    if (!covered.IsValid())
        return Fail("nothing is shown for " + path);
    covered.InsetBy(-12, -12);
    Framebuffer screen(covered.IntegerWidth() + 1, covered.IntegerHeight() + 1, 0x707C88);
    for (auto info = windows.rbegin(); info != windows.rend(); ++info) {
        if (!info->shown)
            continue;
        HeadlessDisplay::Image image = display.WindowImage(info->id);
        BPoint at(info->frame.left - covered.left, info->frame.top - covered.top);
        screen.StrokeRect(BRect(at.x - 1, at.y - 1, at.x + image.width, at.y + image.height),
            make_color(40, 40, 40), B_OP_COPY);
        for (int32 y = 0; y < image.height; y++) {
            for (int32 x = 0; x < image.width; x++)
                screen.SetPixel(int32(at.x) + x, int32(at.y) + y, image.At(x, y));
        }
    }
    if (WritePng(screen, path.c_str()) != B_OK)
        return Fail("could not write " + path);
    std::printf("%s\n", path.c_str());
    return true;
}

class Shooter {
public:
    Shooter(const std::string& folder, const char* language)
        : fFolder(folder)
        , fLanguage(language)
    {
    }

    bool Run(BRect frame)
    {
        fRunner = std::make_unique<TestApplication>(BRect(0, 0, 1023, 767));
        if (!fRunner->Start([] { return new TQuelvoApp; }))
            return Fail("the application did not start");
        fWindow = MainWindow();
        if (fWindow == nullptr)
            return Fail("no main window");
        fDriver = std::make_unique<WindowDriver>(fRunner->Display(), fWindow);
        bool done = Fit(frame) && Idle() && Menus() && Running() && Settings() && About();
        fDriver.reset();
        fRunner.reset();
        return done;
    }

private:
    std::string Name(const std::string& what) const
    {
        return fFolder + "/quelvo-" + fLanguage + (what.empty() ? "" : "-" + what) + ".png";
    }

    bool Settled() { return fDriver->WaitForIdle(); }

    status_t Post(uint32 command, BHandler* target)
    {
        BMessage message(command);
        return fWindow->PostMessage(&message, target);
    }

    bool Fit(BRect) { return fWindow->PostMessage('rsiz') == B_OK && Settled(); }

    bool Idle()
    {
        if (Post('rndm', fWindow->FieldView()) != B_OK || !Settled())
            return Fail("the field was not filled");
        // A few generations on, so the statistics have something to show.
        for (int32 i = 0; i < 5; i++) {
            if (Post('step', fWindow->FieldView()) != B_OK || !Settled())
                return Fail("a step was not taken");
        }
        return SaveScreen(fRunner->Display(), Name(""));
    }

    BPoint TitleCentre(int32 index)
    {
        BPoint centre;
        if (fWindow->Lock()) {
            auto* bar = dynamic_cast<BMenuBar*>(fWindow->FindView("MenuBar"));
            BRect frame = bar->ItemAt(index)->Frame();
            centre = BPoint(std::floor((frame.left + frame.right) / 2),
                std::floor((frame.top + frame.bottom) / 2));
            fWindow->Unlock();
        }
        return centre;
    }

    int32 MenuCount()
    {
        int32 count = 0;
        if (fWindow->Lock()) {
            count = dynamic_cast<BMenuBar*>(fWindow->FindView("MenuBar"))->CountItems();
            fWindow->Unlock();
        }
        return count;
    }

    bool Menus()
    {
        // The Pattern menu shows Stop When Settled marked.
        if (Post(MessageCode::kStopWhenSettled, fWindow) != B_OK || !Settled())
            return Fail("Stop When Settled was not turned on");
        for (int32 i = 0, count = MenuCount(); i < count; i++) {
            if (!fDriver->Click(TitleCentre(i)) || !Settled())
                return Fail("a menu did not open");
            // The pop-up menu window settles on its own thread.
            snooze(200000);
            if (!SaveScreen(fRunner->Display(), Name("menu-" + std::to_string(i + 1))))
                return false;
            if (!fDriver->Key("\x1b") || !Settled())
                return Fail("a menu did not close");
        }
        return true;
    }

    bool Running()
    {
        if (Post('gost', fWindow->FieldView()) != B_OK)
            return Fail("the run did not start");
        snooze(1200000);
        if (!Settled() || !SaveScreen(fRunner->Display(), Name("running")))
            return false;
        return Post('gost', fWindow->FieldView()) == B_OK && Settled();
    }

    bool Settings()
    {
        if (fWindow->PostMessage('eset') != B_OK)
            return Fail("the settings dialog was not asked for");
        TSettingWindow* dialog = nullptr;
        RetryUntil(kTimeout, [&] {
            for (int32 i = 0; i < be_app->CountWindows() && dialog == nullptr; i++)
                dialog = dynamic_cast<TSettingWindow*>(be_app->WindowAt(i));
            return dialog != nullptr;
        });
        if (dialog == nullptr)
            return Fail("no settings dialog came up");
        // The dialog is in the application's list before the display has its window; a
        // driver made earlier would hold no window to give input to.
        auto shown = [&] {
            display_window_id id = 0;
            if (dialog->Lock()) {
                id = dialog->DisplayWindow();
                dialog->Unlock();
            }
            HeadlessDisplay::WindowInfo info;
            return fRunner->Display().GetWindow(id, &info) && info.shown;
        };
        if (!RetryUntil(kTimeout, shown))
            return Fail("the settings dialog was not shown");
        WindowDriver dialogDriver(fRunner->Display(), dialog);
        if (!dialogDriver.WaitForIdle() || !SaveScreen(fRunner->Display(), Name("settings")))
            return false;
        BPoint cancel;
        if (dialog->Lock()) {
            BView* button = dialog->SettingView->ButtonCancel;
            cancel = CentreInWindow(button, button->Bounds());
            dialog->Unlock();
        }
        if (!dialogDriver.Click(cancel))
            return Fail("the settings dialog's Cancel could not be pressed");
        return RetryUntil(kTimeout, [&] { return !dialog->Lock() || (dialog->Unlock(), false); })
            || Fail("the settings dialog stayed");
    }

    bool About()
    {
        AlertDriver alerts(fRunner->Display());
        AlertDriver::Seen seen;
        if (be_app->PostMessage(B_ABOUT_REQUESTED) != B_OK || !alerts.WaitForAlert(&seen))
            return Fail("no About alert came up");
        snooze(200000);
        if (!SaveScreen(fRunner->Display(), Name("alert")))
            return false;
        return alerts.Answer(0) || Fail("the About alert could not be answered");
    }

    std::string fFolder;
    const char* fLanguage;
    std::unique_ptr<TestApplication> fRunner;
    TQuelvoWindow* fWindow = nullptr;
    std::unique_ptr<WindowDriver> fDriver;
};

bool Shoot(const std::string& folder, const char* language, int32 code)
{
    std::string config = std::filesystem::temp_directory_path() / "quelvo-png-XXXXXX";
    if (mkdtemp(config.data()) == nullptr)
        return Fail("no scratch folder");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", config.c_str(), 1);
    std::filesystem::create_directories(config + "/TOVEMA");
    std::ofstream(config + "/TOVEMA/Quelvo.ini")
        << "[ ExitState ]\nLeft = 40\nTop = 40\nRight = 440\nBottom = 340\n"
        << "[ CustomSet ]\nXBlocks = 40\nYBlocks = 30\nInterval = 50\nLanguage = " << code << "\n";

    gxAppPrivacy = new TAppPrivacy;
    gxCustomSet = new TCustomSet;
    gxExitState = new TExitState;
    gxLLMsg = new TLLMsg;
    gxExtraMsg = new TExtraMsg;
    bool done = Shooter(folder, language).Run(BRect(40, 40, 440, 340));
    delete gxExtraMsg;
    gxExtraMsg = nullptr;
    delete gxLLMsg;
    delete gxExitState;
    delete gxCustomSet;
    delete gxAppPrivacy;
    std::error_code ignored;
    std::filesystem::remove_all(config, ignored);
    return done;
}

} // namespace

int main(int argc, char** argv)
{
    const char prefix[] = "--output=";
    if (argc != 2 || std::strncmp(argv[1], prefix, sizeof prefix - 1) != 0) {
        std::fprintf(stderr, "usage: %s --output=FOLDER\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1] + sizeof prefix - 1;
    bool done = Shoot(folder, "en", 1) && Shoot(folder, "ja", 0);
    return done ? 0 : 1;
}
