#include "LifeKernel.h"

// Plain C++ without intrinsics, for processors that have none of the vector paths; the
// interior loops have no branches and no modulo, so the compiler may vectorise them.

namespace {

void VerticalSums(const uint8* column, int32 rows, uint8* sums)
{
    LifeVerticalSumsAtEdges(column, rows, sums);
    for (int32 y = 1; y < rows - 1; y++)
        sums[y] = LifeLive(column[y - 1]) + LifeLive(column[y]) + LifeLive(column[y + 1]);
}

void NextColumn(const uint8* self, const uint8* right, const uint8* leftSums, const uint8* selfSums,
    uint8* rightSums, uint8* out, int32 rows)
{
    LifeNextCellsAtEdges(self, right, leftSums, selfSums, rightSums, out, rows);
    for (int32 y = 1; y < rows - 1; y++) {
        uint8 sums = LifeLive(right[y - 1]) + LifeLive(right[y]) + LifeLive(right[y + 1]);
        rightSums[y] = sums;
        out[y] = LifeNextCell(self[y], leftSums[y] + selfSums[y] + sums);
    }
}

const LifeKernel kPortable = { VerticalSums, NextColumn };

} // namespace

const LifeKernel* PortableLifeKernel()
{
    return &kPortable;
}
