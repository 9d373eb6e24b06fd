// The real program, as main() starts it, on the display it finds (SDL under the X
// server the script starts), with figures read through the testing kit's idle
// probe and the field view's generation counter; nothing the program shows changes.
//
//   bench_app --startup    time from entering main to the first drawn window
//   bench_app --run=SECS   generations per second of a run, counted over SECS seconds
//   bench_app --full=SECS  the same at full speed on a soup (Random), against the engine
//                          alone on all threads on a copy of the field, in turns
//   bench_app --gun=SECS   the same on a Gosper glider gun in the middle of the field
//
// The program takes every other argument for a file to open, so these begin with "-".
// The settings come from the settings folder in the environment, as for the program.

#include "WindowProbe.h"

#include <CellMapMemory.h>
#include <Common.h>
#include <FieldView.h>
#include <LifeEngine.h>
#include <QuelvoApp.h>
#include <QuelvoWindow.h>
#include <RunStep.h>

#include <AppDefs.h>
#include <Application.h>
#include <IdleProbe.h>
#include <Message.h>
#include <OS.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The Gosper glider gun as RLE, 36 by 9.
constexpr const char* kGosperGun = "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$"
                                   "2o8bo3bob2o4bobo$10bo5bo7bo$11bo3bo$12b2o!";

// Sets the live cells of a small RLE pattern with its top-left corner at (left, top).
void PlaceRle(uint8** map, const char* rle, int32 left, int32 top)
{
    int32 x = 0;
    int32 y = 0;
    int32 run = 0;
    for (const char* c = rle; *c != '\0' && *c != '!'; c++) {
        if (*c >= '0' && *c <= '9') {
            run = run * 10 + (*c - '0');
            continue;
        }
        int32 count = run > 0 ? run : 1;
        run = 0;
        if (*c == '$') {
            y += count;
            x = 0;
        } else {
            for (int32 i = 0; i < count; i++, x++) {
                if (*c == 'o')
                    map[left + x][top + y] = 1;
            }
        }
    }
}

// The engine alone, on all threads, on its own two maps, generations back to back for
// the given time, counting the live cells as the program does for its statistics; the
// generations computed.
int64 EngineAlone(LifeEngine& engine, std::vector<uint8*> (&maps)[2], int32 rows, double seconds)
{
    int32 columns = static_cast<int32>(maps[0].size());
    int32 current = 0;
    int64 generations = 0;
    bigtime_t end = system_time() + static_cast<bigtime_t>(seconds * 1e6);
    int64 population = 0;
    while (system_time() < end) {
        engine.Step(maps[current].data(), maps[1 - current].data(), columns, rows, population);
        current = 1 - current;
        generations++;
    }
    return generations;
}

// Full speed on what the field holds, against the engine alone on a copy of the same
// cells, in alternate rounds so that the load of the machine falls on both alike.
void MeasureFullSpeed(
    TQuelvoWindow* window, IdleProbe* probe, WindowProbe* ask, bool gun, double seconds)
{
    TFieldView* field = window->FieldView();
    if (gun) {
        ask->Ask([&] {
            int32 columns = gxCustomSet->XBlocks;
            int32 rows = gxCustomSet->YBlocks;
            PlaceRle(field->CurrentMap(), kGosperGun, columns / 2 - 18, rows / 2 - 4);
            field->Invalidate();
        });
    } else {
        BMessage random('rndm');
        window->PostMessage(&random, field);
    }
    for (int32 i = 0; i < TRunStep::kFullSpeed; i++) {
        BMessage faster('fstr');
        window->PostMessage(&faster, field);
    }
    probe->WaitForIdle(window, 60000000);
    int32 columns = 0;
    int32 rows = 0;
    std::vector<uint8*> maps[2];
    // The engine's maps are allocated as the field view allocates its own.
    uint8** blocks[2] = { nullptr, nullptr };
    ask->Ask([&] {
        columns = gxCustomSet->XBlocks;
        rows = gxCustomSet->YBlocks;
        uint8** map = field->CurrentMap();
        for (int32 m = 0; m < 2; m++) {
            blocks[m] = CellMapMemory::Allocate(columns, rows);
            if (blocks[m] == nullptr)
                return;
            for (int32 x = 0; x < columns; x++)
                std::memcpy(blocks[m][x], map[x], rows);
            maps[m].assign(blocks[m], blocks[m] + columns);
        }
    });
    if (blocks[0] == nullptr || blocks[1] == nullptr) {
        std::fprintf(stderr, "no memory for the engine's own maps\n");
        for (uint8** block : blocks)
            CellMapMemory::Free(block);
        return;
    }
    LifeEngine engine;

    constexpr int32 kRounds = 4;
    double round = seconds / kRounds;
    int64 programGenerations = 0;
    int64 engineGenerations = 0;
    double programSeconds = 0;
    double engineSeconds = 0;
    // How long a message posted to the window waits for its answer during the run.
    std::vector<bigtime_t> waits;
    std::vector<bigtime_t> locks;
    BMessage go('gost');
    for (int32 r = 0; r < kRounds; r++) {
        int32 first = 0;
        int32 last = 0;
        window->PostMessage(&go, field);
        snooze(500000);
        ask->Ask([&] { first = field->GetGeneCount(); });
        bigtime_t start = system_time();
        bigtime_t end = start + static_cast<bigtime_t>(round * 1e6);
        while (system_time() + 100000 < end) {
            snooze(100000);
            bigtime_t posted = system_time();
            ask->Ask([] {});
            waits.push_back(system_time() - posted);
            // And how long another thread waits for the window's lock.
            bigtime_t asked = system_time();
            if (window->Lock()) {
                locks.push_back(system_time() - asked);
                window->Unlock();
            }
        }
        snooze(std::max<bigtime_t>(end - system_time(), 0));
        ask->Ask([&] { last = field->GetGeneCount(); });
        programSeconds += (system_time() - start) / 1e6;
        programGenerations += last - first;
        window->PostMessage(&go, field);
        probe->WaitForIdle(window, 60000000);

        bigtime_t engineStart = system_time();
        engineGenerations += EngineAlone(engine, maps, rows, round);
        engineSeconds += (system_time() - engineStart) / 1e6;
    }
    for (uint8** block : blocks)
        CellMapMemory::Free(block);
    std::sort(waits.begin(), waits.end());
    if (!waits.empty()) {
        std::printf("answer to a message during the run: median %.1f ms, worst %.1f ms of %d\n",
            waits[waits.size() / 2] / 1000.0, waits.back() / 1000.0,
            static_cast<int>(waits.size()));
    }
    std::sort(locks.begin(), locks.end());
    if (!locks.empty()) {
        std::printf("the window's lock from another thread: median %.1f ms, worst %.1f ms\n",
            locks[locks.size() / 2] / 1000.0, locks.back() / 1000.0);
    }
    double program = programGenerations / programSeconds;
    double alone = engineGenerations / engineSeconds;
    std::printf("program at full speed (%s, %d x %d): %lld generations in %.2f s, %.2f per "
                "second\n",
        gun ? "Gosper gun" : "soup", static_cast<int>(columns), static_cast<int>(rows),
        static_cast<long long>(programGenerations), programSeconds, program);
    std::printf("engine alone (%d threads, %s): %lld generations in %.2f s, %.2f per second\n",
        static_cast<int>(engine.Threads()), LifeEngine::IsaName(engine.Isa()),
        static_cast<long long>(engineGenerations), engineSeconds, alone);
    std::printf("ratio: program / engine alone = %.2f (%d rounds of each, alternated)\n",
        alone > 0 ? program / alone : 0, static_cast<int>(kRounds));
}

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
void Measure(TQuelvoWindow* window, IdleProbe* probe, WindowProbe* ask, bigtime_t entered,
    const char* mode, double seconds)
{
    if (!probe->WaitForIdle(window, 10000000)) {
        std::fprintf(stderr, "the window did not settle\n");
    } else if (std::strncmp(mode, "--full=", 7) == 0 || std::strncmp(mode, "--gun=", 6) == 0) {
        MeasureFullSpeed(window, probe, ask, mode[2] == 'g', seconds);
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
    const char* equals = argc == 2 ? std::strchr(argv[1], '=') : nullptr;
    bool timed = equals != nullptr
        && (std::strncmp(argv[1], "--run=", 6) == 0 || std::strncmp(argv[1], "--full=", 7) == 0
            || std::strncmp(argv[1], "--gun=", 6) == 0);
    if (argc != 2 || (std::strcmp(argv[1], "--startup") != 0 && !timed)) {
        std::fprintf(stderr,
            "usage: %s --startup | --run=SECONDS | --full=SECONDS | --gun=SECONDS\n", argv[0]);
        return 2;
    }
    double seconds = timed ? std::atof(equals + 1) : 0;
    gxAppPrivacy = new TAppPrivacy;
    gxCustomSet = new TCustomSet;
    gxExitState = new TExitState;
    gxLLMsg = new TLLMsg;

    auto* app = new TQuelvoApp;
    TQuelvoWindow* window = nullptr;
    for (int32 i = 0; i < app->CountWindows() && window == nullptr; i++)
        window = dynamic_cast<TQuelvoWindow*>(app->WindowAt(i));
    auto* probe = new IdleProbe;
    WindowProbe ask;
    window->Lock();
    window->AddCommonFilter(probe);
    window->AddHandler(&ask);
    window->Unlock();
    std::thread measure(Measure, window, probe, &ask, entered, argv[1], seconds);
    app->Run();
    measure.join();
    delete app;

    delete gxLLMsg;
    delete gxExitState;
    delete gxCustomSet;
    delete gxAppPrivacy;
    return 0;
}
