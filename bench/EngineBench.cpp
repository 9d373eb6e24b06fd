// Speed of the generation engine against the rule written the straightforward way
// (eight reads with a modulo each), on soups with a fifth of the cells live.
//
// Each iteration computes the generation after the same soup, so every iteration does
// the same work whatever the rule would make of the soup over time. The counters are
// ns_per_cell, gens_per_s and x_baseline, the engine's speed as a multiple of the
// straightforward rule's on the same field in the same run.
//
// The program itself computes a generation per pulse, 50 ms apart or more, so its worker
// threads have gone to sleep before each one. The Paced benchmarks wait 2 ms before
// every generation and time the generation alone, to show what waking the workers
// costs and that fields too small to repay it stay on one thread.
//
// The 9999 x 9999 field is measured only when QUELVO_BENCH_LARGE=1 is set, since one
// straightforward generation of it takes seconds.

#include <LifeEngine.h>
#include <LifeReference.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Columns allocated one by one, as the field view allocates them.
class CellMap {
public:
    CellMap(int32 side, int32 seed)
    {
        std::mt19937 random(seed);
        std::bernoulli_distribution live(0.2);
        for (int32 x = 0; x < side; x++) {
            fColumns.push_back(std::make_unique<uint8[]>(side));
            fPointers.push_back(fColumns.back().get());
            for (int32 y = 0; y < side; y++)
                fPointers.back()[y] = live(random) ? 1 : 0;
        }
    }

    uint8* const* Map() { return fPointers.data(); }

private:
    std::vector<std::unique_ptr<uint8[]>> fColumns;
    std::vector<uint8*> fPointers;
};

struct Fields {
    explicit Fields(int32 side)
        : soup(side, 1)
        , next(side, 2)
    {
    }
    CellMap soup;
    CellMap next;
};

Fields& FieldsFor(int32 side)
{
    static std::map<int32, std::unique_ptr<Fields>> fields;
    std::unique_ptr<Fields>& slot = fields[side];
    if (slot == nullptr)
        slot = std::make_unique<Fields>(side);
    return *slot;
}

std::map<int32, double>& BaselineNanoseconds()
{
    static std::map<int32, double> perCell;
    return perCell;
}

void SetCounters(benchmark::State& state, int32 side, double seconds)
{
    double cells = static_cast<double>(side) * side;
    double generations = static_cast<double>(state.iterations());
    double perCell = seconds * 1e9 / (cells * generations);
    state.counters["ns_per_cell"] = perCell;
    state.counters["gens_per_s"] = generations / seconds;
    auto baseline = BaselineNanoseconds().find(side);
    if (baseline != BaselineNanoseconds().end())
        state.counters["x_baseline"] = baseline->second / perCell;
}

void Baseline(benchmark::State& state, int32 side)
{
    Fields& fields = FieldsFor(side);
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        LifeReferenceStep(fields.soup.Map(), fields.next.Map(), side, side);
        benchmark::ClobberMemory();
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    BaselineNanoseconds()[side]
        = seconds * 1e9 / (static_cast<double>(side) * side * state.iterations());
    SetCounters(state, side, seconds);
}

void Engine(benchmark::State& state, int32 side, LifeIsa isa, int32 threads)
{
    Fields& fields = FieldsFor(side);
    LifeEngine engine(threads);
    if (!engine.SetIsa(isa)) {
        state.SkipWithError("instruction set not supported here");
        return;
    }
    engine.Step(fields.soup.Map(), fields.next.Map(), side, side);
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        engine.Step(fields.soup.Map(), fields.next.Map(), side, side);
        benchmark::ClobberMemory();
    }
    SetCounters(state, side, std::chrono::duration<double>(Clock::now() - start).count());
}

void Paced(benchmark::State& state, int32 side, int32 threads)
{
    Fields& fields = FieldsFor(side);
    LifeEngine engine(threads);
    double seconds = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Clock::time_point start = Clock::now();
        engine.Step(fields.soup.Map(), fields.next.Map(), side, side);
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    SetCounters(state, side, seconds);
}

void RegisterAll()
{
    std::vector<int32> sides = { 500, 2000 };
    const char* large = std::getenv("QUELVO_BENCH_LARGE");
    if (large != nullptr && std::string(large) == "1")
        sides.push_back(9999);
    int32 cores = LifeEngine().Threads();
    for (int32 side : sides) {
        std::string size = std::to_string(side);
        benchmark::RegisterBenchmark(("Baseline/" + size).c_str(), Baseline, side)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        for (LifeIsa isa : { LifeIsa::Portable, LifeIsa::Sse2, LifeIsa::Avx2 }) {
            if (!LifeEngine::Supports(isa))
                continue;
            for (int32 threads : { 1, cores }) {
                std::string name = "Engine/" + size + "/" + LifeEngine::IsaName(isa)
                    + "/threads:" + std::to_string(threads);
                benchmark::RegisterBenchmark(name.c_str(), Engine, side, isa, threads)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        }
        for (int32 threads : { 1, cores }) {
            std::string name = "Paced/" + size + "/threads:" + std::to_string(threads);
            benchmark::RegisterBenchmark(name.c_str(), Paced, side, threads)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(200);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
