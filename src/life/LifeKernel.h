#pragma once

#include <SupportDefs.h>

// The generation engine works one column at a time. A column's "vertical sums" hold,
// for every row y, how many of the cells at rows y - 1, y and y + 1 (wrapping round)
// are live, so the live cells of a 3 x 3 block are the sum of three neighbouring
// columns' vertical sums. Each column's sums are computed once per generation and
// reused for the two columns beside it.
//
// A kernel is one implementation of the column operations for one instruction set.
// All kernels give the same bytes; they differ only in speed.

enum class LifeIsa {
    Portable,
    Sse2,
    Avx2,
    // AVX2 for the tests for zero and the stores, with the neighbours counted on bit
    // planes in integer registers (LifeKernelSliced.h). Slower than Avx2 where it was
    // measured, so it runs only when asked for.
    Avx2Sliced,
};

// What one column of the next map is made from. `self` is that column in the current
// map, `right` the column to its right and `ahead` the one after that, which is only
// fetched into the cache for the next column; leftSums and selfSums are the vertical
// sums of the column to its left and of itself. The vertical sums of `right` are stored
// into rightSums on the way, ready for the next column. `work` is scratch of the
// column's own. Each of the four buffers holds LifeScratchBytes(rows) bytes.
struct LifeColumn {
    const uint8* self;
    const uint8* right;
    const uint8* ahead;
    const uint8* leftSums;
    const uint8* selfSums;
    uint8* rightSums;
    uint8* work;
    uint8* out;
    int32 rows;
};

// Room for a column's vertical sums in any kernel's form, in whole cache lines.
constexpr int64 LifeScratchBytes(int32 rows)
{
    return (static_cast<int64>(rows) + 127) / 64 * 64;
}

struct LifeKernel {
    // Writes the vertical sums of one column of `rows` cells into sums[0 .. rows - 1].
    void (*verticalSums)(const uint8* column, int32 rows, uint8* sums);

    // Write one column of the next map and return how many of its cells are live (the
    // uncounted form returns 0). The streaming forms write it with non-temporal stores,
    // which leave the cache to the current map; the caller fences them.
    int32 (*nextColumn)(const LifeColumn& column);
    int32 (*nextColumnCounted)(const LifeColumn& column);
    int32 (*nextColumnStreaming)(const LifeColumn& column);
    int32 (*nextColumnStreamingCounted)(const LifeColumn& column);
};

// The kernels built into this program; a kernel the processor cannot run is null.
const LifeKernel* PortableLifeKernel();
const LifeKernel* Sse2LifeKernel();
const LifeKernel* Avx2LifeKernel();
const LifeKernel* Avx2SlicedLifeKernel();
