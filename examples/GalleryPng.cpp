// Renders the gallery on the headless display and saves what it shows as
// PNGs in the given folder: the window (gallery.png), the screen with the
// window and its Edit menu open over it, an item under the pointer
// (gallery-menu.png), and the screen with an alert (gallery-alert.png), the open panel
// (gallery-open.png) and the save panel (gallery-save.png) over the window. The panels show a small
// folder made for the purpose, and what they send must reach the window. Before saving it checks
// the layout as a reader of the screenshots would: every view inside its
// parent, and every label, text and box title with the room it needs, so
// nothing is clipped. It exits with 1 and says what is wrong when a check or
// a step fails.

#include "GalleryWindow.h"

#include <Alert.h>
#include <AlertDriver.h>
#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <ControlLook.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <OS.h>
#include <PanelDriver.h>
#include <PngWriter.h>
#include <RadioButton.h>
#include <StringView.h>
#include <TestApplication.h>
#include <TextControl.h>
#include <WindowDriver.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string NameOf(const BView* view)
{
    return view->Name() != nullptr ? view->Name() : "(unnamed)";
}

// The width a view's text needs against the width it has, for the views that
// show one; 0 and 0 for the others.
void TextRoom(const BView* view, float* needed, float* room)
{
    *needed = 0;
    *room = 0;
    float width = view->Bounds().Width() + 1;
    if (auto* field = dynamic_cast<const BTextControl*>(view)) {
        *needed = std::ceil(view->StringWidth(field->Label()));
        *room = field->Divider();
    } else if (auto* button = dynamic_cast<const BButton*>(view)) {
        *needed = std::ceil(view->StringWidth(button->Label())) + 8;
        *room = width;
    } else if (auto* radio = dynamic_cast<const BRadioButton*>(view)) {
        float preferred;
        radio->GetPreferredSize(&preferred, nullptr);
        *needed = preferred;
        *room = width;
    } else if (auto* text = dynamic_cast<const BStringView*>(view)) {
        *needed = std::ceil(view->StringWidth(text->Text()));
        *room = width;
    } else if (auto* box = dynamic_cast<const BBox*>(view)) {
        *needed = box->Label() != nullptr ? std::ceil(view->StringWidth(box->Label())) + 16 : 0;
        *room = width;
    }
}

void Check(const BView* view, std::vector<std::string>* problems)
{
    for (int32 i = 0; i < view->CountChildren(); i++) {
        const BView* child = view->ChildAt(i);
        if (!view->Bounds().Contains(child->Frame()))
            problems->push_back(NameOf(child) + " reaches outside " + NameOf(view));
        float needed, room;
        TextRoom(child, &needed, &room);
        if (needed > room) {
            char line[160];
            std::snprintf(line, sizeof(line), "%s needs %.0f pixels for its text, has %.0f",
                NameOf(child).c_str(), needed, room);
            problems->push_back(line);
        }
        bool showsText = dynamic_cast<const BControl*>(child) != nullptr
            || dynamic_cast<const BStringView*>(child) != nullptr;
        if (showsText && child->Bounds().Height() + 1 < ControlLook::LineHeight(child) - 2)
            problems->push_back(NameOf(child) + " is too low for a line of text");
        Check(child, problems);
    }
}

// Paints every shown window where it stands on the screen, back to front,
// with a dark line round each but the pop-ups, and keeps the part of the screen they cover
// plus a margin.
status_t SaveScreen(HeadlessDisplay& display, const std::string& path)
{
    std::vector<HeadlessDisplay::WindowInfo> windows = display.Windows();
    BRect covered;
    for (const auto& info : windows) {
        if (info.shown)
            covered = covered.IsValid() ? covered | info.frame : info.frame;
    }
    if (!covered.IsValid())
        return B_ERROR;
    covered.InsetBy(-12, -12);
    Framebuffer screen(covered.IntegerWidth() + 1, covered.IntegerHeight() + 1, 0x707C88);
    for (auto info = windows.rbegin(); info != windows.rend(); ++info) {
        if (!info->shown)
            continue;
        HeadlessDisplay::Image image = display.WindowImage(info->id);
        BPoint at(info->frame.left - covered.left, info->frame.top - covered.top);
        // A pop-up (an open menu) brings its own edge and shadow.
        if ((info->flags & DISPLAY_POPUP) == 0) {
            screen.StrokeRect(BRect(at.x - 1, at.y - 1, at.x + image.width, at.y + image.height),
                make_color(40, 40, 40), B_OP_COPY);
        }
        for (int32 y = 0; y < image.height; y++) {
            for (int32 x = 0; x < image.width; x++)
                screen.SetPixel(int32(at.x) + x, int32(at.y) + y, image.At(x, y));
        }
    }
    return WritePng(screen, path.c_str());
}

BPoint Centre(BRect rect)
{
    return BPoint(
        std::floor((rect.left + rect.right) / 2), std::floor((rect.top + rect.bottom) / 2));
}

// Opens the Edit menu with a click on its title and moves the pointer onto
// its second item.
bool OpenEditMenu(GalleryWindow* window, WindowDriver& driver)
{
    BPoint title, item;
    if (!window->Lock())
        return false;
    BMenuItem* edit = window->MenuBar()->ItemAt(1);
    title = Centre(edit->Frame());
    window->Unlock();
    if (!driver.Click(title) || !driver.WaitForIdle())
        return false;
    if (!window->Lock())
        return false;
    BMenu* menu = edit->Submenu();
    bool open = !menu->IsHidden();
    if (open)
        item = Centre(menu->ItemAt(1)->Frame()) + menu->Frame().LeftTop();
    window->Unlock();
    return open && driver.MouseMoved(item, 0) && driver.WaitForIdle();
}

// Waits until the newest alert has drawn what it shows.
bool AlertSettled(HeadlessDisplay& display)
{
    std::vector<BMessenger> alerts = BAlert::Alerts();
    if (alerts.empty())
        return false;
    BLooper* looper = nullptr;
    alerts.back().Target(&looper);
    auto* alert = dynamic_cast<BAlert*>(looper);
    if (alert == nullptr)
        return false;
    WindowDriver driver(display, alert);
    return driver.WaitForIdle();
}

bool Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    return false;
}

// A folder of a few patterns and a subfolder for the panels to show.
std::string MakeFolder()
{
    char pattern[] = "/tmp/gallery-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return "";
    std::string folder = pattern;
    for (const char* name : { "glider.qvf", "pulsar.qvf", "ライフ.qvf", "notes.txt" })
        std::ofstream(folder + "/" + name) << "QVMD$1\n";
    std::string sub = folder + "/more patterns";
    mkdir(sub.c_str(), 0700);
    return folder;
}

void RemoveFolder(const std::string& folder)
{
    for (const char* name : { "glider.qvf", "pulsar.qvf", "ライフ.qvf", "notes.txt" })
        std::remove((folder + "/" + name).c_str());
    rmdir((folder + "/more patterns").c_str());
    rmdir(folder.c_str());
}

std::string Answer(GalleryWindow* window)
{
    std::string text;
    if (window->Lock()) {
        if (auto* answer = dynamic_cast<BStringView*>(window->FindView("answer")))
            text = answer->Text();
        window->Unlock();
    }
    return text;
}

// Opens the panel from the gallery, picks glider.qvf in it, takes the shot,
// and finishes with the panel's action button: the window must hear of it.
bool ShootPanel(TestApplication& application, GalleryWindow* window, WindowDriver& driver,
    file_panel_mode mode, const std::string& path, const char* heard)
{
    PanelDriver panel(application.Display());
    uint32 what
        = mode == B_SAVE_PANEL ? GalleryWindow::kShowSavePanel : GalleryWindow::kShowOpenPanel;
    if (window->PostMessage(what) != B_OK || !panel.WaitForPanel(mode))
        return Fail("no file panel came up");
    if (!panel.ClickRow("glider.qvf"))
        return Fail("the panel has no row for glider.qvf");
    if (SaveScreen(application.Display(), path) != B_OK)
        return Fail("could not write a panel's shot");
    if (!panel.PressAction() || !driver.WaitForIdle())
        return Fail("the panel's action button could not be pressed");
    // The panel sends its answer from its own thread, which may be after the window
    // was last idle.
    for (bigtime_t deadline = system_time() + 5000000;
         Answer(window) != heard && system_time() < deadline;) {
        snooze(10000);
        driver.WaitForIdle();
    }
    if (Answer(window) != heard)
        return Fail("the window did not hear the panel's answer");
    return true;
}

bool Shoot(const std::string& folder)
{
    TestApplication application(BRect(0, 0, 1023, 767));
    GalleryWindow* window = nullptr;
    application.Start([&window] {
        auto* app = new BApplication("application/x-vnd.Quelvo-GalleryPng");
        window = new GalleryWindow();
        window->Show();
        return app;
    });
    WindowDriver driver(application.Display(), window);
    if (!driver.WaitForIdle())
        return Fail("the gallery did not settle");
    std::vector<std::string> problems;
    if (window->Lock()) {
        for (int32 i = 0; i < window->CountChildren(); i++)
            Check(window->ChildAt(i), &problems);
        window->Unlock();
    }
    for (const std::string& problem : problems)
        std::fprintf(stderr, "%s\n", problem.c_str());
    if (driver.SavePng((folder + "/gallery.png").c_str()) != B_OK)
        return Fail("could not write gallery.png");

    if (!OpenEditMenu(window, driver))
        return Fail("the Edit menu did not open");
    if (SaveScreen(application.Display(), folder + "/gallery-menu.png") != B_OK)
        return Fail("could not write gallery-menu.png");
    const char escape[] = { B_ESCAPE, 0 };
    if (!driver.Key(escape) || !driver.WaitForIdle())
        return Fail("the menu did not close");

    AlertDriver alerts(application.Display());
    AlertDriver::Seen seen;
    if (window->PostMessage(GalleryWindow::kShowAlert) != B_OK || !alerts.WaitForAlert(&seen))
        return Fail("no alert came up");
    if (!AlertSettled(application.Display()))
        return Fail("the alert did not settle");
    if (SaveScreen(application.Display(), folder + "/gallery-alert.png") != B_OK)
        return Fail("could not write gallery-alert.png");
    if (!alerts.Answer(0))
        return Fail("the alert could not be answered");

    std::string files = MakeFolder();
    if (files.empty())
        return Fail("could not make a folder for the panels");
    if (window->Lock()) {
        window->SetPanelFolder(files.c_str());
        window->Unlock();
    }
    bool panels = ShootPanel(application, window, driver, B_OPEN_PANEL,
                      folder + "/gallery-open.png", "Open glider.qvf")
        && ShootPanel(application, window, driver, B_SAVE_PANEL, folder + "/gallery-save.png",
            "Save as glider.qvf");
    RemoveFolder(files);
    return panels && problems.empty();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output-folder\n", argv[0]);
        return 2;
    }
    return Shoot(argv[1]) ? 0 : 1;
}
