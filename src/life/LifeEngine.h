#pragma once

#include "LifeKernel.h"
#include "LifeRule.h"
#include "LifeRuleStep.h"
#include "LifeWorkerPool.h"

#include <SupportDefs.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <vector>

// Computes one generation of Conway's Life on a torus, from one cell map into another.
//
// A cell map is the field view's: `columns` pointers, one per column, each to `rows`
// bytes, so cell (x, y) is map[x][y] and every column is contiguous in y. A zero byte
// is a dead cell and any other byte a live one. In the next map a cell with three live
// neighbours is 1, a cell with two keeps its byte from the current map whatever it is,
// and every other cell is 0. Neighbours wrap round both edges; on a field one or two
// cells wide or high the same cell is counted once for every place it takes among the
// eight neighbours.
//
// The engine reads the current map and writes every cell of the next one; swapping the
// two stays with the caller. The columns are cut into one band per thread of a pool
// that lives as long as the engine, as many threads as the field's size repays; a
// program that never has a field large enough never starts a thread. Scratch memory is
// kept between generations and only grows when a taller field or more threads come, so
// a generation of a size seen before allocates nothing.
//
// That is Conway's rule, the engine's own. Under any other Life-like rule a generation
// is made by LifeRuleStep instead, which the engine starts when it is first given one.
class LifeEngine {
public:
    // `threads` is the most threads a generation may use, the calling one included;
    // 0 means one per processor.
    explicit LifeEngine(int32 threads = 0);

    // Writes the generation after `current` into `next`. Refuses, changing nothing,
    // when a dimension is below 1, a map is missing, the two maps are the same, or the
    // scratch memory cannot be had.
    bool Step(const uint8* const* current, uint8* const* next, int32 columns, int32 rows);
    // The same, also giving the number of live cells of `next`, counted on the way.
    bool Step(const uint8* const* current, uint8* const* next, int32 columns, int32 rows,
        int64& population);

    // Whether a generation of this size writes the next map with non-temporal stores,
    // which bypass the cache: it does when the two maps together are larger than
    // streamingBytes, by default a few times the processor's last-level cache. Tests
    // lower it to stream even tiny fields; benchmarks move it to compare.
    bool StreamsNextMap(int32 columns, int32 rows) const;
    void SetStreamingBytes(int64 streamingBytes) { fStreamingBytes = streamingBytes; }

    int32 Threads() const { return fThreads; }

    // The rule of the generations to come; Conway's until set. A rule other than
    // Conway's that cannot be given its memory makes Step refuse.
    void SetRule(const LifeRule& rule)
    {
        fRule = rule;
        if (!rule.IsConway() && fRuleStep == nullptr)
            fRuleStep.reset(new (std::nothrow) LifeRuleStep(fThreads));
    }
    const LifeRule& Rule() const { return fRule; }

    // The kernel the engine uses: the fastest one the processor has unless set, which
    // is never Avx2Sliced (see LifeKernel.h). SetIsa refuses a kernel the processor lacks.
    LifeIsa Isa() const { return fIsa; }
    bool SetIsa(LifeIsa isa);
    static bool Supports(LifeIsa isa);
    // A short lower-case name, such as "avx2", for benchmarks and messages.
    static const char* IsaName(LifeIsa isa);

    // How many threads a generation uses. Each is given at least cellsPerThread cells
    // and columnsPerThread columns. A generation that closely follows the previous one
    // finds the workers still awake; one that comes after a pause has to wake them,
    // which costs about as much as computing wakeCells cells alone, so a smaller field
    // is then computed on the calling thread. Tests lower these to cut even tiny
    // fields into bands.
    struct Parallelism {
        int64 cellsPerThread;
        int32 columnsPerThread;
        int64 wakeCells;
    };
    void SetParallelism(const Parallelism& parallelism);

private:
    using NextColumn = int32 (*)(const LifeColumn& column);

    static const LifeKernel* KernelFor(LifeIsa isa);
    bool Run(
        const uint8* const* current, uint8* const* next, int32 columns, int32 rows, bool counted);
    NextColumn ColumnKernel(bool streaming, bool counted) const;
    void RunBands(int32 bands);
    void RunClaimed(int32 threads);
    int32 BandsFor(int32 columns, int32 rows, bool backToBack) const;
    bool PrepareScratch(int32 rows, int32 bands);
    bool StartPool();
    void StepBand(int32 slot, int32 firstColumn, int32 endColumn);

    int32 fThreads;
    // Started by the first generation that is worth sharing out.
    std::unique_ptr<LifeWorkerPool> fPool;
    LifeIsa fIsa;
    const LifeKernel* fKernel;
    Parallelism fParallelism;
    int64 fStreamingBytes;
    std::chrono::steady_clock::time_point fLastEnd;
    LifeRule fRule;
    std::unique_ptr<LifeRuleStep> fRuleStep;

    // Three buffers of vertical sums for each thread slot and one of work, each of
    // LifeScratchBytes, and the live cells that the slot's band wrote. Words, since the
    // sliced kernels keep their sums as bit planes in words. Each slot's record has a
    // cache line of its own.
    struct alignas(64) Scratch {
        std::unique_ptr<uint64[]> sums;
        int32 rows = 0;
        int64 population = 0;
    };
    std::vector<Scratch> fScratch;

    // The generation in progress, read by the bands.
    const uint8* const* fCurrent = nullptr;
    uint8* const* fNext = nullptr;
    NextColumn fColumnKernel = nullptr;
    // The first column that no thread has claimed yet.
    std::atomic<int32> fClaimed { 0 };
    int32 fColumns = 0;
    int32 fRows = 0;
};
