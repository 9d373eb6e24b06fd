#pragma once

#include "LifeRule.h"
#include "LifeWorkerPool.h"

#include <SupportDefs.h>

#include <memory>
#include <vector>

// Computes one generation under any Life-like rule, on the cell maps LifeEngine takes
// (one pointer per column, a zero byte dead, any other live; the torus wraps).
//
// It works a column at a time. Each column's vertical sums (the live cells at rows
// y - 1, y and y + 1) are made once and reused for the columns beside it, so the live
// cells of a 3 x 3 block are three bytes added, from 0 to 9. What a cell becomes is then
// looked up in tables of 16 entries made from the rule, a live cell's and a dead
// cell's: on a processor with AVX2 one vector shuffle looks up 32 cells at once.
//
// The columns of a large field are cut into one band per thread of a pool of its own,
// started by the first generation that is worth sharing out. Scratch memory is kept
// between generations, so a generation of a size seen before allocates nothing.
class LifeRuleStep {
public:
    // `threads` is the most threads a generation may use, the calling one included,
    // at least 1.
    explicit LifeRuleStep(int32 threads = 1);
    ~LifeRuleStep();

    // Writes the generation after `current` into `next` and, when population is not
    // null, the number of live cells of `next`; with `streaming`, through non-temporal
    // stores that leave the cache to the current map, as LifeEngine chooses for a field
    // far larger than the cache. Refuses, changing nothing, when a dimension is below 1,
    // a map is missing, the two maps are the same, or the scratch memory cannot be had.
    bool Run(const LifeRule& rule, const uint8* const* current, uint8* const* next, int32 columns,
        int32 rows, int64* population, bool streaming = false);

    // Whether the vector form runs on this processor, for benchmarks and tests.
    static bool Vectored();
    // Runs the plain form even where the vector one could, so tests can compare them.
    void SetPlainForTesting(bool plain) { fPlain = plain; }
    // Cuts even a tiny field into bands, so tests can reach the band edges.
    void SetBandsForTesting(int32 bands) { fForcedBands = bands; }

    struct Tables;

private:
    struct Scratch {
        std::unique_ptr<uint8[]> sums;
        int32 rows = 0;
        int64 population = 0;
    };

    int32 BandsFor(int32 columns, int32 rows) const;
    bool PrepareScratch(int32 rows, int32 bands);
    void StepBand(const Tables& tables, Scratch& scratch, int32 firstColumn, int32 endColumn,
        bool counted) const;

    int32 fThreads;
    std::unique_ptr<LifeWorkerPool> fPool;
    std::vector<Scratch> fScratch;
    bool fPlain = false;
    int32 fForcedBands = 0;

    // The generation in progress, read by the bands.
    const uint8* const* fCurrent = nullptr;
    uint8* const* fNext = nullptr;
    int32 fColumns = 0;
    int32 fRows = 0;
    bool fStreaming = false;
};
