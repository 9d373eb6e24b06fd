#pragma once

#include "LifeKernel.h"
#include "LifeWorkerPool.h"

#include <SupportDefs.h>

#include <memory>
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
// two stays with the caller. The columns are shared out in bands over a pool of threads
// that lives as long as the engine, but only when the field is large enough to gain
// from it. Scratch memory is kept between generations and only grows when a taller
// field comes, so a generation of a size seen before allocates nothing.
class LifeEngine {
public:
    // `threads` is the most threads a generation may use, the calling one included;
    // 0 means one per processor.
    explicit LifeEngine(int32 threads = 0);

    // Writes the generation after `current` into `next`. Refuses, changing nothing,
    // when a dimension is below 1, a map is missing, the two maps are the same, or the
    // scratch memory cannot be had.
    bool Step(const uint8* const* current, uint8* const* next, int32 columns, int32 rows);

    int32 Threads() const { return fPool.Threads(); }

    // The instruction set the engine uses; the best one the processor has unless set.
    // SetIsa refuses an instruction set the processor lacks.
    LifeIsa Isa() const { return fIsa; }
    bool SetIsa(LifeIsa isa);
    static bool Supports(LifeIsa isa);

    // Below `cells` cells, or with bands narrower than `bandColumns` columns, a
    // generation runs on the calling thread alone, where handing work to other threads
    // would cost more than it saves. Tests lower these to run small fields in bands.
    void SetParallelThresholds(int64 cells, int32 bandColumns);

private:
    static const LifeKernel* KernelFor(LifeIsa isa);
    int32 BandsFor(int32 columns, int32 rows) const;
    bool PrepareScratch(int32 rows);
    void StepBand(int32 slot, int32 firstColumn, int32 endColumn);

    LifeWorkerPool fPool;
    LifeIsa fIsa;
    const LifeKernel* fKernel;
    int64 fParallelCells;
    int32 fBandColumns;

    // Three rows-long buffers of vertical sums per thread slot.
    std::vector<std::unique_ptr<uint8[]>> fScratch;
    int32 fScratchRows = 0;

    // The generation in progress, read by the bands.
    const uint8* const* fCurrent = nullptr;
    uint8* const* fNext = nullptr;
    int32 fColumns = 0;
    int32 fRows = 0;
};
