// How fast the main window answers the user while idle: a menu opened by a click on
// its title and closed again, and a click on the Step button, each timed until the
// window has handled it and drawn the result. The whole program runs on the headless
// display in this process, so the figure is the program's own work, without a
// display server's.

#include <Common.h>
#include <FieldView.h>
#include <QuelvoApp.h>
#include <QuelvoWindow.h>

#include <Application.h>
#include <Button.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <TestApplication.h>
#include <WindowDriver.h>
#include <WindowSearch.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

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

class Program {
public:
    Program()
    {
        fConfig = std::filesystem::temp_directory_path() / "quelvo-bench-XXXXXX";
        if (mkdtemp(fConfig.data()) != nullptr) {
            setenv("XDG_CONFIG_HOME", fConfig.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", fConfig.c_str(), 1);
        }
        gxAppPrivacy = new TAppPrivacy;
        gxCustomSet = new TCustomSet;
        gxExitState = new TExitState;
        gxLLMsg = new TLLMsg;
        fRunner = std::make_unique<TestApplication>(BRect(0, 0, 1023, 767));
        fRunner->Start([] { return new TQuelvoApp; });
        fWindow = MainWindow();
        fDriver = std::make_unique<WindowDriver>(fRunner->Display(), fWindow);
        fDriver->WaitForIdle();
    }
    ~Program()
    {
        fDriver.reset();
        fRunner.reset();
        delete gxLLMsg;
        delete gxExitState;
        delete gxCustomSet;
        delete gxAppPrivacy;
        std::error_code ignored;
        std::filesystem::remove_all(fConfig, ignored);
    }

    WindowDriver& Driver() { return *fDriver; }

    BPoint Centre(const char* view)
    {
        BPoint centre;
        fWindow->Lock();
        BView* found = fWindow->FindView(view);
        centre = CentreInWindow(found, found->Bounds());
        fWindow->Unlock();
        return centre;
    }

    bool MenuOpen(int32 index)
    {
        fWindow->Lock();
        auto* bar = dynamic_cast<BMenuBar*>(fWindow->FindView("MenuBar"));
        bool open = !bar->ItemAt(index)->Submenu()->IsHidden();
        fWindow->Unlock();
        return open;
    }

    BPoint TitleCentre(int32 index)
    {
        fWindow->Lock();
        auto* bar = dynamic_cast<BMenuBar*>(fWindow->FindView("MenuBar"));
        BPoint centre = CentreInWindow(bar, bar->ItemAt(index)->Frame());
        fWindow->Unlock();
        return centre;
    }

private:
    std::string fConfig;
    std::unique_ptr<TestApplication> fRunner;
    TQuelvoWindow* fWindow = nullptr;
    std::unique_ptr<WindowDriver> fDriver;
};

void OpenAndCloseMenu(benchmark::State& state)
{
    Program program;
    int32 menu = static_cast<int32>(state.range(0));
    BPoint title = program.TitleCentre(menu);
    for (auto _ : state) {
        program.Driver().Click(title);
        program.Driver().WaitForIdle();
        if (!program.MenuOpen(menu)) {
            state.SkipWithError("the menu did not open");
            break;
        }
        program.Driver().Key("\x1b");
        program.Driver().WaitForIdle();
    }
}
BENCHMARK(OpenAndCloseMenu)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

void ClickStep(benchmark::State& state)
{
    Program program;
    BPoint step = program.Centre("ButtonStep");
    for (auto _ : state) {
        program.Driver().Click(step);
        program.Driver().WaitForIdle();
    }
}
BENCHMARK(ClickStep)->Unit(benchmark::kMillisecond)->UseRealTime();

}

BENCHMARK_MAIN();
