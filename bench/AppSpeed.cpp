// The real program, as main() starts it, on the display it finds (SDL under the X
// server the script starts), with two figures read through the testing kit's idle
// probe and the field view's generation counter; nothing the program shows changes.
//
//   bench_app --startup    time from entering main to the first drawn window
//   bench_app --run=SECS   generations per second of a run, counted over SECS seconds
//
// The program takes every other argument for a file to open, so these begin with "-".
// The settings come from the settings folder in the environment, as for the program.

#include <Common.h>
#include <FieldView.h>
#include <QuelvoApp.h>
#include <QuelvoWindow.h>

#include <AppDefs.h>
#include <Application.h>
#include <IdleProbe.h>
#include <Message.h>
#include <OS.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

int32 GeneCount(TQuelvoWindow* window)
{
    int32 count = -1;
    if (window->Lock()) {
        count = window->FieldView()->GetGeneCount();
        window->Unlock();
    }
    return count;
}

// In the application's thread's place: waits, measures, then asks the program to quit.
void Measure(
    TQuelvoWindow* window, IdleProbe* probe, bigtime_t entered, const char* mode, double seconds)
{
    if (!probe->WaitForIdle(window, 10000000)) {
        std::fprintf(stderr, "the window did not settle\n");
    } else if (std::strcmp(mode, "--startup") == 0) {
        std::printf("start to drawn window: %.1f ms\n", (system_time() - entered) / 1000.0);
    } else {
        BMessage go('gost');
        window->PostMessage(&go, window->FieldView());
        snooze(1000000);
        int32 first = GeneCount(window);
        bigtime_t start = system_time();
        snooze(static_cast<bigtime_t>(seconds * 1e6));
        int32 last = GeneCount(window);
        double elapsed = (system_time() - start) / 1e6;
        std::printf("generations: %d in %.2f s, %.2f per second\n", last - first, elapsed,
            (last - first) / elapsed);
    }
    std::fflush(stdout);
    be_app->PostMessage(B_QUIT_REQUESTED);
}

}

int main(int argc, char** argv)
{
    bigtime_t entered = system_time();
    if (argc != 2
        || (std::strcmp(argv[1], "--startup") != 0 && std::strncmp(argv[1], "--run=", 6) != 0)) {
        std::fprintf(stderr, "usage: %s --startup | --run=SECONDS\n", argv[0]);
        return 2;
    }
    double seconds = std::strncmp(argv[1], "--run=", 6) == 0 ? std::atof(argv[1] + 6) : 0;
    gxAppPrivacy = new TAppPrivacy;
    gxCustomSet = new TCustomSet;
    gxExitState = new TExitState;
    gxLLMsg = new TLLMsg;

    auto* app = new TQuelvoApp;
    TQuelvoWindow* window = nullptr;
    for (int32 i = 0; i < app->CountWindows() && window == nullptr; i++)
        window = dynamic_cast<TQuelvoWindow*>(app->WindowAt(i));
    auto* probe = new IdleProbe;
    window->Lock();
    window->AddCommonFilter(probe);
    window->Unlock();
    std::thread measure(Measure, window, probe, entered, argv[1], seconds);
    app->Run();
    measure.join();
    delete app;

    delete gxLLMsg;
    delete gxExitState;
    delete gxCustomSet;
    delete gxAppPrivacy;
    return 0;
}
