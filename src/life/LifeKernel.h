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

// The engine follows which parts of the field changed in tiles of columns by rows, with
// kLifeTileRows rows to a tile. A tile's flags say what changed in it at the last
// generation: any cell, a cell of its first or last column, of its top or bottom row.
// A tile whose cells and whose ring of neighbouring cells did not change is the same at
// the next generation.
constexpr int32 kLifeTileRows = 32;
constexpr uint32 kTileChanged = 1;
constexpr uint32 kTileLeft = 2;
constexpr uint32 kTileRight = 4;
constexpr uint32 kTileTop = 8;
constexpr uint32 kTileBottom = 16;
constexpr uint32 kTileAll = 31;

// A Life-like rule as the kernels take it, indexed by a cell's live neighbours (0 to 8,
// the rest 0): bit 0 of `born` is set where a dead cell becomes 1 and bit 1 where a live
// one does (it survives and is born); `keep` has every bit set where a live cell keeps
// its byte (it survives and is not born). Every other cell becomes 0.
struct alignas(16) LifeRuleTable {
    uint8 born[16];
    uint8 keep[16];
};

// What one column of the next map is made from. `self` is that column in the current
// map, `right` the column to its right and `ahead` the one after that, which is only
// fetched into the cache for the next column; leftSums and selfSums are the vertical
// sums of the column to its left and of itself. The vertical sums of `right` are stored
// into rightSums on the way, ready for the next column. `work` is scratch of the
// column's own. Each of the four buffers holds LifeScratchBytes(rows) bytes.
// `changed` has a bit for each row, bit y % 32 of word y / 32, and a word to spare; the
// kernel sets the bit of every row where `out` differs from `self`. It may be null.
// `rule` is read only by a kernel's anyRule form.
struct LifeColumn {
    const uint8* self;
    const uint8* right;
    const uint8* ahead;
    const uint8* leftSums;
    const uint8* selfSums;
    uint8* rightSums;
    uint8* work;
    uint8* out;
    uint32* changed;
    int32 rows;
    const LifeRuleTable* rule;
};

// One tile of the next map: `width` columns (at most kLifeTileMaxColumns) and rows
// top .. top + height - 1 (at most kLifeTileRows) of a torus `rows` cells high.
// `sources` are width + 2 columns of the current map, the one left of the tile's first
// column, the tile's own and the one right of its last (the same column may come more
// than once on a narrow field); `outputs` are the tile's columns in the next map.
constexpr int32 kLifeTileMaxColumns = 64;
struct LifeTile {
    const uint8* const* sources;
    uint8* const* outputs;
    int32 rows;
    int32 width;
    int32 top;
    int32 height;
    const LifeRuleTable* rule;
};

// What a tile's generation changed: the flags kTileChanged, kTileTop and kTileBottom,
// and bit i set where its column i did. The caller, which may have asked for a part of
// a wider tile, tells its first and last column from those bits.
struct LifeTileChanges {
    uint32 flags;
    uint64 columns;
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

    // Writes one tile of the next map with plain stores and returns what changed in it
    // (exact); adds to `populationChange` its live cells in the next map less those in
    // the current one.
    LifeTileChanges (*nextTile)(const LifeTile& tile, int32& populationChange);

    // The same operations under the rule of LifeColumn::rule and LifeTile::rule, or null
    // for a kernel that only computes Conway's rule, its own.
    const LifeKernel* anyRule;
};

// The kernels built into this program; a kernel the processor cannot run is null.
const LifeKernel* PortableLifeKernel();
const LifeKernel* Sse2LifeKernel();
const LifeKernel* Avx2LifeKernel();
const LifeKernel* Avx2SlicedLifeKernel();
