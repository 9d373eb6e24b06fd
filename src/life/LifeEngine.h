#pragma once

#include "LifeEngineTiles.h"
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

// Computes one generation of a Life-like rule (Conway's unless set) on a torus, from one
// cell map into another.
//
// A cell map is the field view's: `columns` pointers, one per column, each to `rows`
// bytes, so cell (x, y) is map[x][y] and every column is contiguous in y. A zero byte
// is a dead cell and any other byte a live one. In the next map a cell with three live
// neighbours is 1, a cell with two keeps its byte from the current map whatever it is,
// and every other cell is 0 (under another rule, LifeRule.h says which counts do what).
// Neighbours wrap round both edges; on a field one or two cells wide or high the same
// cell is counted once for every place it takes among the eight neighbours.
//
// The engine reads the current map and writes the next one; swapping the two stays with
// the caller. When a generation is given the two maps of the generation before it the
// other way round, as a caller that swaps them does, the engine computes only the tiles
// of the field (LifeEngineTiles.h) where something changed at that generation or beside
// it: everywhere else the next map already holds the right cells, those of two
// generations back. A caller that changes the cells otherwise must say so with
// ForgetChanges. Any other pair of maps, or another size, is computed whole.
//
// Skipping looks only at whether a cell's byte changed, so it holds for any rule that
// makes a cell from its 3 x 3 block, which the kernels' Rule alone decides; a generation
// under another rule than the one before it computes the whole field.
//
// The strips of columns are shared out among the threads of a pool that lives as long
// as the engine, as many threads as the work of the last generation repays; a program
// that never has a field large enough never starts a thread. Scratch memory and the
// bookkeeping of the tiles are kept between generations and only change when another
// size or more threads come, so a generation of a size seen before allocates nothing.
//
// Conway's rule has the kernels' own fast path; any other Life-like rule goes through the
// same kernels with the rule's tables (LifeKernel::anyRule), skipping included. Only a
// kernel without that form (Avx2Sliced) has its generations under another rule made
// whole by LifeRuleStep, which the engine starts when it first needs it.
class LifeEngine {
public:
    // `threads` is the most threads a generation may use, the calling one included;
    // 0 means one per processor.
    explicit LifeEngine(int32 threads = 0);

    // Writes the generation after `current` into `next`. Refuses, changing nothing,
    // when a dimension is below 1, a map is missing, the two maps are the same, or the
    // scratch memory cannot be had.
    bool Step(const uint8* const* current, uint8* const* next, int32 columns, int32 rows);
    // The same, also giving the number of live cells of `next`, kept up to date by the
    // changes of each generation.
    bool Step(const uint8* const* current, uint8* const* next, int32 columns, int32 rows,
        int64& population);

    // The cells of either map changed other than by Step: the next Step computes the
    // whole field.
    void ForgetChanges() { fKnown = false; }

    // Whether a generation of this size writes the next map with non-temporal stores,
    // which bypass the cache. Maps that fit in the last-level caches of the processors
    // the threads run on never do. On larger ones the engine times a whole generation
    // with each kind the first time and then keeps to the faster, trying the other
    // again now and then; until then it streams when the two maps together are larger
    // than a few times those caches. SetStreamingBytes fixes the choice instead: stream
    // when the maps are larger than streamingBytes. Tests lower it to stream even tiny
    // fields; benchmarks move it to compare.
    bool StreamsNextMap(int32 columns, int32 rows) const;
    void SetStreamingBytes(int64 streamingBytes);

    int32 Threads() const { return fThreads; }

    // The rule of the generations to come; Conway's until set. A rule other than
    // Conway's that cannot be given its memory makes Step refuse.
    void SetRule(const LifeRule& rule);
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

    // How the field is cut for skipping: strips of tileColumns columns (1 to
    // kLifeTileMaxColumns), and the share of a strip's tiles' columns, in percent, from
    // which the whole strip is computed column by column rather than tile by tile
    // (above 100: never, unless the whole field is computed). Tests and benchmarks
    // change these; the next Step then computes the whole field.
    struct Skipping {
        int32 tileColumns;
        int32 wholeShare;
    };
    void SetSkipping(const Skipping& skipping);
    // How many tiles the last generation computed, and of how many.
    int64 ComputedTiles() const { return fComputedTiles; }
    int64 Tiles() const { return static_cast<int64>(fTiles.Strips()) * fTiles.TileRows(); }

private:
    using NextColumn = int32 (*)(const LifeColumn& column);

    static const LifeKernel* KernelFor(LifeIsa isa);
    bool RunRule(const uint8* const* current, uint8* const* next, int32 columns, int32 rows,
        int64* population);
    bool Run(const LifeKernel* kernel, const uint8* const* current, uint8* const* next,
        int32 columns, int32 rows, bool counted);
    NextColumn ColumnKernel(bool streaming, bool counted) const;
    bool ChooseStreaming(int32 columns, int32 rows, int32 bands, bool whole);
    void TimeStores(bool streaming, double seconds);
    void RunBands(int32 bands);
    void RunClaimed(int32 threads, int32 run);
    int32 BandsFor(int64 cells, int32 columns, bool backToBack) const;
    bool PrepareScratch(int32 rows, int32 bands);
    bool StartPool();
    void StepStrips(int32 slot, int32 firstStrip, int32 endStrip);
    void StepWholeStrip(int32 slot, int32 strip);
    void StepTiles(int32 slot, int32 strip, int32 count);
    int32 StripColumns(int32 strip, const uint8** sources, uint8** outputs) const;
    void CountStrip(int32 strip);

    int32 fThreads;
    // Started by the first generation that is worth sharing out.
    std::unique_ptr<LifeWorkerPool> fPool;
    LifeIsa fIsa;
    const LifeKernel* fKernel;
    Parallelism fParallelism;
    Skipping fSkipSettings;
    int64 fCacheBytes;
    int64 fStreamingBytes;
    bool fStoresFixed = false;
    // The seconds per cell of a whole generation with plain and with non-temporal
    // stores (0 until timed) on one size of field and number of threads.
    struct StoreTimes {
        int32 columns;
        int32 rows;
        int32 bands;
        double secondsPerCell[2];
        uint32 generations;
    };
    StoreTimes fStores = { 0, 0, 0, { 0, 0 }, 0 };
    bool fTimedStores = false;
    std::chrono::steady_clock::time_point fLastEnd;
    LifeRule fRule;
    LifeRuleTable fRuleTable;
    std::unique_ptr<LifeRuleStep> fRuleStep;

    // Three buffers of vertical sums for each thread slot and one of work, each of
    // LifeScratchBytes, and the live cells that the slot's band wrote. Words, since the
    // sliced kernels keep their sums as bit planes in words. Each slot's record has a
    // cache line of its own.
    // Also the tile rows a strip computes and the columns of each, the rows that changed
    // in the first column of a strip computed whole, in the columns between and in its
    // last one, the column whose vertical sums `left` and `self` hold ready (-1 when
    // none), and the tiles the slot computed.
    struct alignas(64) Scratch {
        std::unique_ptr<uint64[]> sums;
        std::unique_ptr<int32[]> tiles;
        std::unique_ptr<uint64[]> tileColumns;
        std::unique_ptr<uint32[]> changed;
        int32 rows = 0;
        uint8* left = nullptr;
        uint8* self = nullptr;
        uint8* right = nullptr;
        int32 readyColumn = -1;
        int64 computedTiles = 0;
        // The columns of the strip whose tiles are computed, in both maps.
        const uint8* sources[kLifeTileMaxColumns + 2];
        uint8* outputs[kLifeTileMaxColumns];
    };
    std::vector<Scratch> fScratch;

    // The generation in progress, read by the bands.
    const uint8* const* fCurrent = nullptr;
    uint8* const* fNext = nullptr;
    const LifeKernel* fStepKernel = nullptr;
    NextColumn fColumnKernel = nullptr;
    bool fCounted = false;
    // Whether this generation computes only what may change.
    bool fSkipUnchanged = false;
    // Whether this generation looks for what it changes, and how many generations that
    // computed everything came one after another.
    bool fTracked = true;
    uint32 fUntracked = 0;
    // The first strip that no thread has claimed yet, on a cache line of its own: every
    // claim writes it, and each thread reads the fields around it for every strip.
    struct alignas(64) ClaimLine {
        std::atomic<int32> next { 0 };
    };
    ClaimLine fClaimed;
    int32 fColumns = 0;
    int32 fRows = 0;

    // What the last generation changed, and which maps it went between.
    LifeEngineTiles fTiles;
    bool fKnown = false;
    const void* fLastCurrent = nullptr;
    const void* fLastNext = nullptr;
    LifeRule fKnownRule;
    int64 fComputedTiles = 0;
    // Whether every strip knows its live cells: after a counted generation.
    bool fPopulationsKnown = false;
    bool fAllComputed = true;
};
