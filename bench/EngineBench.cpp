// Speed of the generation engine against the memory floor and against the rule written
// the straightforward way (eight reads with a modulo each), on soups with a fifth of the
// cells live.
//
// Each iteration computes the generation after the same soup, so every iteration does
// the same work whatever the rule would make of the soup over time. The counters are
// ns_per_cell and gens_per_s. The Floor rows copy one map into the other (MemoryProbe),
// with plain and with non-temporal stores, which no engine can beat by much; after all
// the rows the program prints, for each size and thread count, the engine on its own
// instruction set as a share of the floor with the stores the engine uses for that
// size, and as a multiple of the straightforward rule.
//
// The program itself computes a generation per pulse, 50 ms apart or more, so its worker
// threads have gone to sleep before each one. The Paced benchmarks wait 2 ms before
// every generation and time the generation alone, to show what waking the workers
// costs and that fields too small to repay it stay on one thread.
//
// The Shape rows put as many cells as 500 x 500 in columns of 20 and of 64 rows, the
// engine beside the floor, on one thread.
//
// The Rule rows run the engine under a Life-like rule other than Conway's (HighLife,
// B36/S23, unless --rule=<rule> names another), which the engine's kernels compute with
// the rule's tables; the ratio lines end with it as a share of the engine's Conway.
//
// The Run rows are whole runs as the field view makes them, the two maps swapped after
// each generation and every generation counted, from a fresh engine: the Gosper gun in
// a 9999 x 9999 torus for 10,000 generations, a 2000 x 2000 soup for 5,000, and the
// first 50 generations of the 9999 x 9999 soup. bench/engine_vs_golly.sh runs them beside
// Golly's bgolly (QUELVO_BENCH_SOUP_RLE=file writes the 2000 x 2000 soup as RLE for it).
// They use nothing but Step, so that they can be set beside an older engine's.
//
// The 9999 x 9999 field is measured only when QUELVO_BENCH_LARGE=1 is set, since one
// straightforward generation of it takes seconds.

#include <CellMapMemory.h>
#include <LifeEngine.h>
#include <LifeReference.h>
#include <PatternText.h>
#include <RleWriter.h>

#include "MemoryProbe.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The rule of the Rule rows, from --rule=.
LifeRule gOtherRule = *LifeRule::FromText("B36/S23");

// A map allocated as the field view allocates it.
class CellMap {
public:
    CellMap(int32 columns, int32 rows, int32 seed)
        : fMap(CellMapMemory::Allocate(columns, rows))
        , fColumns(columns)
    {
        if (fMap == nullptr)
            throw std::bad_alloc();
        std::mt19937 random(seed);
        std::bernoulli_distribution live(0.2);
        for (int32 x = 0; x < columns; x++) {
            for (int32 y = 0; y < rows; y++)
                fMap[x][y] = live(random) ? 1 : 0;
        }
    }
    ~CellMap() { CellMapMemory::Free(fMap); }
    CellMap(const CellMap&) = delete;
    CellMap& operator=(const CellMap&) = delete;

    uint8* const* Map() { return fMap; }

    void CopyFrom(CellMap& other, int32 rows)
    {
        for (int32 x = 0; x < fColumns; x++)
            std::memcpy(fMap[x], other.fMap[x], static_cast<size_t>(rows));
    }

    void Clear(int32 rows)
    {
        for (int32 x = 0; x < fColumns; x++)
            std::memset(fMap[x], 0, static_cast<size_t>(rows));
    }

private:
    uint8** fMap;
    int32 fColumns;
};

struct Fields {
    Fields(int32 columns, int32 rows)
        : soup(columns, rows, 1)
        , next(columns, rows, 2)
    {
    }
    CellMap soup;
    CellMap next;
};

Fields& FieldsFor(int32 columns, int32 rows)
{
    static std::map<std::pair<int32, int32>, std::unique_ptr<Fields>> fields;
    std::unique_ptr<Fields>& slot = fields[{ columns, rows }];
    if (slot == nullptr)
        slot = std::make_unique<Fields>(columns, rows);
    return *slot;
}

Fields& FieldsFor(int32 side)
{
    return FieldsFor(side, side);
}

void SetCounters(benchmark::State& state, int32 columns, int32 rows, double seconds)
{
    double cells = static_cast<double>(columns) * rows;
    double generations = static_cast<double>(state.iterations());
    state.counters["ns_per_cell"] = seconds * 1e9 / (cells * generations);
    state.counters["gens_per_s"] = generations / seconds;
}

void Baseline(benchmark::State& state, int32 side)
{
    Fields& fields = FieldsFor(side);
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        LifeReferenceStep(fields.soup.Map(), fields.next.Map(), side, side);
        benchmark::ClobberMemory();
    }
    SetCounters(state, side, side, std::chrono::duration<double>(Clock::now() - start).count());
}

// Each generation also counts the live cells it writes, as the program asks it to;
// the Uncounted rows leave that out, to show what the count costs, and the Stores rows
// write the next map with one kind of stores, plain (stores 0) or non-temporal (1), to
// show that the engine's own choice (-1) is the faster one.
void Engine(
    benchmark::State& state, int32 side, LifeIsa isa, int32 threads, bool counted, int stores)
{
    Fields& fields = FieldsFor(side);
    LifeEngine engine(threads);
    if (!engine.SetIsa(isa)) {
        state.SkipWithError("instruction set not supported here");
        return;
    }
    if (stores >= 0)
        engine.SetStreamingBytes(stores == 0 ? INT64_MAX : 0);
    int64 population = 0;
    engine.Step(fields.soup.Map(), fields.next.Map(), side, side, population);
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        if (counted)
            engine.Step(fields.soup.Map(), fields.next.Map(), side, side, population);
        else
            engine.Step(fields.soup.Map(), fields.next.Map(), side, side);
        benchmark::DoNotOptimize(population);
        benchmark::ClobberMemory();
    }
    SetCounters(state, side, side, std::chrono::duration<double>(Clock::now() - start).count());
}

// Counted, back to back, on the engine's own instruction set, as the Engine rows.
void Rule(benchmark::State& state, int32 side, int32 threads)
{
    Fields& fields = FieldsFor(side);
    LifeEngine engine(threads);
    engine.SetRule(gOtherRule);
    int64 population = 0;
    engine.Step(fields.soup.Map(), fields.next.Map(), side, side, population);
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        engine.Step(fields.soup.Map(), fields.next.Map(), side, side, population);
        benchmark::DoNotOptimize(population);
        benchmark::ClobberMemory();
    }
    SetCounters(state, side, side, std::chrono::duration<double>(Clock::now() - start).count());
}

// The memory floor: one map copied into the other, with the same thread count.
void Floor(benchmark::State& state, int32 side, bool streaming, int32 threads)
{
    Fields& fields = FieldsFor(side);
    MemoryProbe probe(threads);
    probe.Copy(fields.soup.Map(), fields.next.Map(), side, side, streaming);
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        probe.Copy(fields.soup.Map(), fields.next.Map(), side, side, streaming);
        benchmark::ClobberMemory();
    }
    SetCounters(state, side, side, std::chrono::duration<double>(Clock::now() - start).count());
}

// A field of few rows, on one thread: the engine or the floor. Each column's first and
// last rows and the vectors that overlap at its ends weigh the more, the shorter the
// columns.
void Shape(benchmark::State& state, int32 columns, int32 rows, bool floor)
{
    Fields& fields = FieldsFor(columns, rows);
    LifeEngine engine(1);
    MemoryProbe probe(1);
    int64 population = 0;
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        if (floor)
            probe.Copy(fields.soup.Map(), fields.next.Map(), columns, rows, false);
        else
            engine.Step(fields.soup.Map(), fields.next.Map(), columns, rows, population);
        benchmark::DoNotOptimize(population);
        benchmark::ClobberMemory();
    }
    SetCounters(state, columns, rows, std::chrono::duration<double>(Clock::now() - start).count());
}

void Paced(benchmark::State& state, int32 side, int32 threads)
{
    Fields& fields = FieldsFor(side);
    LifeEngine engine(threads);
    double seconds = 0;
    int64 population = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Clock::time_point start = Clock::now();
        engine.Step(fields.soup.Map(), fields.next.Map(), side, side, population);
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    SetCounters(state, side, side, seconds);
}

const char kGosperGun[] = "x = 36, y = 9, rule = B3/S23\n"
                          "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$"
                          "2o8bo3bob2o4bobo$10bo5bo7bo$11bo3bo$12b2o!\n";

// The run's start in `start` and where it goes; the maps are made once per size and
// start, a soup or the gun.
struct RunFields {
    RunFields(int32 side)
        : start(side, side, 3)
        , current(side, side, 4)
        , next(side, side, 5)
    {
    }
    CellMap start;
    CellMap current;
    CellMap next;
};

RunFields& RunFieldsFor(int32 side, bool gun)
{
    static std::map<std::pair<int32, bool>, std::unique_ptr<RunFields>> fields;
    std::unique_ptr<RunFields>& slot = fields[{ side, gun }];
    if (slot == nullptr)
        slot = std::make_unique<RunFields>(side);
    return *slot;
}

// A soup's RLE for Golly, placed so that it fills Golly's bounded grid, which has the
// origin at its centre.
void WriteSoupRle(RunFields& fields, int32 side)
{
    const char* path = std::getenv("QUELVO_BENCH_SOUP_RLE");
    if (path == nullptr || *path == 0)
        return;
    std::ofstream file(path);
    file << "#CXRLE Pos=" << -(side / 2) << "," << -(side / 2) << "\n"
         << TRleWriter::Write(fields.start.Map(), side, side, 0, 0, side, side);
}

// `generations` generations from the start, the start being a soup or, with `gun`, the
// Gosper gun at the field's top-left corner; the counter `population` is the last one.
void Run(benchmark::State& state, int32 side, bool gun, int32 generations, int32 threads)
{
    RunFields& fields = RunFieldsFor(side, gun);
    if (gun) {
        TPatternText pattern;
        pattern.Read(kGosperGun, sizeof kGosperGun - 1, side, side, false);
        fields.start.Clear(side);
        pattern.Place(fields.start.Map(), side, side, 0, 0, false);
    }
    if (side == 2000)
        WriteSoupRle(fields, side);
    int64 population = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fields.current.CopyFrom(fields.start, side);
        fields.next.Clear(side);
        auto engine = std::make_unique<LifeEngine>(threads);
        uint8* const* current = fields.current.Map();
        uint8* const* next = fields.next.Map();
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        for (int32 generation = 0; generation < generations; generation++) {
            engine->Step(current, next, side, side, population);
            std::swap(current, next);
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(population);
    }
    double runs = static_cast<double>(state.iterations());
    state.counters["gens_per_s"] = runs * generations / seconds;
    state.counters["population"] = static_cast<double>(population);
}

std::vector<int32> ThreadCounts();

void RegisterRuns()
{
    auto add = [](const std::string& name, int32 side, bool gun, int32 generations, int32 threads) {
        benchmark::RegisterBenchmark(name.c_str(), Run, side, gun, generations, threads)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    };
    add("Run/soup2000/gens:5000/threads:1", 2000, false, 5000, 1);
    const char* large = std::getenv("QUELVO_BENCH_LARGE");
    if (large == nullptr || std::string(large) != "1")
        return;
    for (int32 threads : ThreadCounts())
        add("Run/gun9999/gens:10000/threads:" + std::to_string(threads), 9999, true, 10000,
            threads);
    for (int32 threads : ThreadCounts())
        add("Run/soup9999/gens:50/threads:" + std::to_string(threads), 9999, false, 50, threads);
}

std::string StoreName(bool streaming)
{
    return streaming ? "streaming" : "plain";
}

std::vector<int32> Sides()
{
    std::vector<int32> sides = { 500, 2000 };
    const char* large = std::getenv("QUELVO_BENCH_LARGE");
    if (large != nullptr && std::string(large) == "1")
        sides.push_back(9999);
    return sides;
}

std::vector<int32> ThreadCounts()
{
    return { 1, LifeEngine().Threads() };
}

void RegisterAll()
{
    RegisterRuns();
    const std::vector<LifeIsa> isas
        = { LifeIsa::Portable, LifeIsa::Sse2, LifeIsa::Avx2, LifeIsa::Avx2Sliced };
    // As many cells as 500 x 500, in columns of the default field's height and of 64 rows.
    for (auto [columns, rows] : { std::pair { 12500, 20 }, std::pair { 3906, 64 } }) {
        std::string shape = std::to_string(columns) + "x" + std::to_string(rows);
        for (bool floor : { false, true })
            benchmark::RegisterBenchmark(
                ("Shape/" + shape + (floor ? "/floor" : "/engine")).c_str(), Shape, columns, rows,
                floor)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
    for (int32 side : Sides()) {
        std::string size = std::to_string(side);
        // Seconds a generation at 9999 x 9999: once is enough to scale the others by.
        benchmark::RegisterBenchmark(("Baseline/" + size).c_str(), Baseline, side)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(1);
        for (int32 threads : ThreadCounts()) {
            std::string suffix = "/threads:" + std::to_string(threads);
            for (bool streaming : { false, true })
                benchmark::RegisterBenchmark(
                    ("Floor/" + size + "/" + StoreName(streaming) + suffix).c_str(), Floor, side,
                    streaming, threads)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            for (LifeIsa isa : isas) {
                if (!LifeEngine::Supports(isa))
                    continue;
                std::string name = "Engine/" + size + "/" + LifeEngine::IsaName(isa) + suffix;
                benchmark::RegisterBenchmark(name.c_str(), Engine, side, isa, threads, true, -1)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
            benchmark::RegisterBenchmark(("Uncounted/" + size + suffix).c_str(), Engine, side,
                LifeEngine().Isa(), threads, false, -1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(
                ("Rule/" + size + "/" + gOtherRule.Text() + suffix).c_str(), Rule, side, threads)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            for (int stores : { 0, 1 })
                benchmark::RegisterBenchmark(
                    ("Stores/" + size + "/" + StoreName(stores == 1) + suffix).c_str(), Engine,
                    side, LifeEngine().Isa(), threads, true, stores)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            benchmark::RegisterBenchmark(("Paced/" + size + suffix).c_str(), Paced, side, threads)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(side > 2000 ? 40 : 200);
        }
    }
}

// Prints the rows as usual and keeps each one's median generations per second (or its
// one figure when it ran once), for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto rate = run.counters.find("gens_per_s");
            if (run.error_occurred || rate == run.counters.end())
                continue;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single)
                fRates[run.run_name.function_name] = rate->second;
        }
    }

    // The engine on its own instruction set against the floor with the stores it uses
    // for that size (before it has timed both), then against the other kind, and the
    // engine with its own choice of stores against each kind.
    void PrintRatios() const
    {
        LifeEngine engine;
        std::printf("\nEngine (%s) against the memory floor, medians of the same run:\n",
            LifeEngine::IsaName(engine.Isa()));
        for (int32 side : Sides()) {
            bool streaming = engine.StreamsNextMap(side, side);
            for (int32 threads : ThreadCounts()) {
                std::string size = std::to_string(side);
                std::string suffix = "/threads:" + std::to_string(threads);
                double own
                    = Rate("Engine/" + size + "/" + LifeEngine::IsaName(engine.Isa()) + suffix);
                double uncounted = Rate("Uncounted/" + size + suffix);
                double plain = Rate("Stores/" + size + "/plain" + suffix);
                double streamed = Rate("Stores/" + size + "/streaming" + suffix);
                double same = Rate("Floor/" + size + "/" + StoreName(streaming) + suffix);
                double other = Rate("Floor/" + size + "/" + StoreName(!streaming) + suffix);
                double baseline = Rate("Baseline/" + size);
                double rule = Rate("Rule/" + size + "/" + gOtherRule.Text() + suffix);
                if (own <= 0 || same <= 0 || other <= 0)
                    continue;
                std::printf("ratio %4d x %-4d threads %2d: engine %8.1f gens/s = %.2f of the %s "
                            "floor %8.1f (%.2f of the %s floor %8.1f); uncounted %.2f of "
                            "counted; plain stores %.1f, streaming %.1f gens/s, the engine's "
                            "choice %.2f of the faster; %.0f x baseline; %s %.2f of Conway\n",
                    side, side, threads, own, own / same, StoreName(streaming).c_str(), same,
                    own / other, StoreName(!streaming).c_str(), other,
                    uncounted > 0 ? uncounted / own : 0.0, plain, streamed,
                    plain > 0 && streamed > 0 ? own / std::max(plain, streamed) : 0.0,
                    baseline > 0 ? own / baseline : 0.0, gOtherRule.Text().c_str(), rule / own);
            }
        }
    }

private:
    double Rate(const std::string& name) const
    {
        auto found = fRates.find(name);
        return found == fRates.end() ? 0.0 : found->second;
    }

    std::map<std::string, double> fRates;
};

} // namespace

// Unless told otherwise every row runs five times, the rows' runs shuffled among one
// another, so that a machine busy with other work weighs on the engine and on its floor
// alike; the figures to read are the medians.
int main(int argc, char** argv)
{
    std::vector<char*> arguments;
    for (int i = 0; i < argc; i++) {
        std::string argument = argv[i];
        if (argument.rfind("--rule=", 0) != 0) {
            arguments.push_back(argv[i]);
            continue;
        }
        std::optional<LifeRule> rule = LifeRule::FromText(argument.substr(7));
        if (!rule.has_value() || rule->IsConway()) {
            std::fprintf(stderr, "%s: not a Life-like rule other than Conway's\n", argv[i]);
            return 1;
        }
        gOtherRule = *rule;
    }
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, { repetitions.data(), interleaving.data() });
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    RegisterAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
