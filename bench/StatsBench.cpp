// What the statistics under the control panel add to a pulse of a run.
//
// One pulse's work as Pulse does it, NextGeneration and DrawMap, and the window's
// drawing of what they invalidated, with the statistics shown ("stats:1": the engine
// counts the population on its pass, the panel formats the numbers and the speed and
// draws the lines that changed) and without them ("stats:0": the generation without a
// count and no line drawn). The view stands in a window laid out as the main window, on
// the headless display, with a run in progress so that the speed line is drawn too.
//
// Fields: the default 20 x 20 at block size 10, and 2000 x 2000 at block size 1 (a
// 1200 x 900 view), a fifth of the cells live; "still:1" is a field whose live cells keep
// their number from one generation to the next (still blocks, and one blinker at the far
// end), so that "settled:1", Stop When Settled turned on, has to compare the maps after
// every generation; the comparison starts where it last found a change, which finds
// the blinker at once.
//
// PulseStatsPaired takes the two kinds of pulse in turns within one benchmark, which
// keeps a changing load from the comparison; its "with_per_without" is the figure.
//
// Compare the medians of interleaved repetitions:
//   bench_stats --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true
//               --benchmark_report_aggregates_only=true

#include <Common.h>
#include <CtrlView.h>
#include <FieldView.h>
#include <QuelvoView.h>

#include <TestApplication.h>

#include <Application.h>
#include <Window.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

class Bench {
public:
    Bench()
    {
        gxCustomSet = new TCustomSet;
        gxExitState = new TExitState;
        gxAppPrivacy = new TAppPrivacy;
        gxLLMsg = new TLLMsg;
        fApplication.Start([this] {
            auto* application = new BApplication("application/x-vnd.TOVEMA-Quelvo-bench");
            fWindow = new BWindow(BRect(0, 0, 1314, 914), "bench", B_DOCUMENT_WINDOW, 0);
            fWindow->AddChild(new TQuelvoView(BRect(0, 0, 1314, 914)));
            fField = dynamic_cast<TFieldView*>(fWindow->FindView("FieldView"));
            fWindow->Show();
            return application;
        });
    }

    // A field of side x side cells drawn at the block size: a fifth of them live at
    // random, or still blocks with one blinker at the end.
    void Reshape(int32 side, int32 block, bool still)
    {
        fWindow->Lock();
        fField->DestroyMapArray();
        gxCustomSet->XBlocks = side;
        gxCustomSet->YBlocks = side;
        gxCustomSet->XBlockSize = block;
        gxCustomSet->YBlockSize = block;
        fField->CreateMapArray();
        uint8** map = fField->CurrentMap();
        if (still) {
            // Blocks two cells apart, and the blinker in the columns after them, far
            // enough from every block, across the edge too, to stay a blinker.
            for (int32 x = 1; x + 10 < side; x += 4)
                for (int32 y = 1; y + 2 < side; y += 4)
                    map[x][y] = map[x + 1][y] = map[x][y + 1] = map[x + 1][y + 1] = 1;
            int32 middle = side / 2;
            map[side - 5][middle] = map[side - 4][middle] = map[side - 3][middle] = 1;
        } else {
            std::mt19937 random(side);
            std::bernoulli_distribution live(0.2);
            for (int32 x = 0; x < side; x++)
                for (int32 y = 0; y < side; y++)
                    map[x][y] = live(random) ? 1 : 0;
        }
        fField->RedrawMap();
        fWindow->UpdateIfNeeded();
        fWindow->Unlock();
    }

    BWindow* fWindow = nullptr;
    TFieldView* fField = nullptr;

private:
    TestApplication fApplication;
};

Bench& TheBench()
{
    static Bench bench;
    return bench;
}

void PulseStats(benchmark::State& state)
{
    Bench& bench = TheBench();
    int32 side = static_cast<int32>(state.range(0));
    bool stats = state.range(2) != 0;
    bool still = state.range(3) != 0;
    bool settled = state.range(4) != 0;
    // Each repetition starts from the same field.
    bench.Reshape(side, static_cast<int32>(state.range(1)), still);
    bench.fWindow->Lock();
    bench.fField->SetStatsForTesting(stats);
    bench.fField->SetStopWhenSettled(settled);
    gxAppPrivacy->GeneShifting = true;
    bench.fWindow->Unlock();
    for (auto _ : state) {
        bench.fWindow->Lock();
        bench.fField->NextGeneration();
        bench.fField->DrawMap();
        bench.fWindow->UpdateIfNeeded();
        bench.fWindow->Unlock();
    }
    bench.fWindow->Lock();
    bool stillRunning = gxAppPrivacy->GeneShifting;
    gxAppPrivacy->GeneShifting = false;
    bench.fField->SetStopWhenSettled(false);
    bench.fWindow->Unlock();
    if (!stillRunning)
        state.SkipWithError("the run stopped: the field settled");
    state.counters["pulses_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Pulses with the statistics and without them taken in turns, a few of each at a time,
// so that a change in the machine's load falls on both alike: the medians of each kind
// and of the rounds' ratios.
void PulseStatsPaired(benchmark::State& state)
{
    Bench& bench = TheBench();
    bench.Reshape(static_cast<int32>(state.range(0)), static_cast<int32>(state.range(1)), false);
    int32 batch = static_cast<int32>(state.range(2));
    bench.fWindow->Lock();
    gxAppPrivacy->GeneShifting = true;
    bench.fWindow->Unlock();
    auto pulses = [&](bool stats) {
        bench.fWindow->Lock();
        bench.fField->SetStatsForTesting(stats);
        bench.fWindow->Unlock();
        auto start = std::chrono::steady_clock::now();
        for (int32 i = 0; i < batch; i++) {
            bench.fWindow->Lock();
            bench.fField->NextGeneration();
            bench.fField->DrawMap();
            bench.fWindow->UpdateIfNeeded();
            bench.fWindow->Unlock();
        }
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                   .count()
            / batch;
    };
    std::vector<double> without, with, ratios;
    for (auto _ : state) {
        // Which kind goes first changes from round to round.
        bool statsFirst = (without.size() % 2) == 1;
        double first = pulses(statsFirst);
        double second = pulses(!statsFirst);
        without.push_back(statsFirst ? second : first);
        with.push_back(statsFirst ? first : second);
        ratios.push_back(with.back() / without.back());
    }
    bench.fWindow->Lock();
    gxAppPrivacy->GeneShifting = false;
    bench.fField->SetStatsForTesting(true);
    bench.fWindow->Unlock();
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["without_us"] = median(without);
    state.counters["with_us"] = median(with);
    state.counters["with_per_without"] = median(ratios);
}

} // namespace

BENCHMARK(PulseStatsPaired)
    ->ArgNames({ "side", "block", "batch" })
    ->Args({ 20, 10, 200 })
    ->Args({ 2000, 1, 3 })
    ->Iterations(101)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(PulseStats)
    ->ArgNames({ "side", "block", "stats", "still", "settled" })
    ->Args({ 20, 10, 0, 0, 0 })
    ->Args({ 20, 10, 1, 0, 0 })
    ->Args({ 2000, 1, 0, 0, 0 })
    ->Args({ 2000, 1, 1, 0, 0 })
    ->Args({ 2000, 1, 1, 1, 0 })
    ->Args({ 2000, 1, 1, 1, 1 })
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

BENCHMARK_MAIN();
