#include "LifeKernel.h"

#include <cstring>

// Plain C++ for processors that have none of the vector paths: eight cells at a time
// in the bytes of a 64-bit word. No byte of a sum exceeds 9, so adding words never
// carries from one cell into the next.

namespace {

constexpr int32 kWidth = 8;
constexpr uint64 kOnes = 0x0101010101010101ull;
constexpr uint64 kLow7 = 0x7F7F7F7F7F7F7F7Full;

inline uint64 Load(const uint8* p)
{
    uint64 word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

inline void Store(uint8* p, uint64 word)
{
    std::memcpy(p, &word, sizeof word);
}

// 1 in every byte that is not zero, 0 in every byte that is.
inline uint64 NonZero(uint64 word)
{
    return ((((word & kLow7) + kLow7) | word) >> 7) & kOnes;
}

// 0xFF in every byte equal to `value`, 0 elsewhere.
inline uint64 Equal(uint64 word, uint8 value)
{
    return (NonZero(word ^ (kOnes * value)) ^ kOnes) * 0xFF;
}

inline uint64 VerticalSum(const uint8* p)
{
    return NonZero(Load(p - 1)) + NonZero(Load(p)) + NonZero(Load(p + 1));
}

// The rule of LifeNextCell on eight cells at once.
inline uint64 NextCells(uint64 self, uint64 total)
{
    uint64 live = NonZero(self);
    uint64 kept = Equal(total, 3) & (self | (live ^ kOnes));
    uint64 born = Equal(total, 4) & live;
    return kept | born;
}

inline void NextChunk(const uint8* self, const uint8* right, const uint8* leftSums,
    const uint8* selfSums, uint8* rightSums, uint8* out, int32 y)
{
    uint64 sums = VerticalSum(right + y);
    Store(rightSums + y, sums);
    Store(out + y, NextCells(Load(self + y), Load(leftSums + y) + Load(selfSums + y) + sums));
}

// The interior rows 1 .. rows - 2 go in whole words; the last word is moved back to end
// at row rows - 2, recomputing a few rows with the same result. A column too short for
// one word is done cell by cell.
void VerticalSums(const uint8* column, int32 rows, uint8* sums)
{
    LifeVerticalSumsAtEdges(column, rows, sums);
    int32 end = rows - 1;
    if (end - 1 < kWidth) {
        for (int32 y = 1; y < end; y++)
            sums[y] = LifeVerticalSumAt(column, rows, y);
        return;
    }
    int32 y = 1;
    for (; y + kWidth <= end; y += kWidth)
        Store(sums + y, VerticalSum(column + y));
    if (y < end)
        Store(sums + end - kWidth, VerticalSum(column + end - kWidth));
}

void NextColumn(const uint8* self, const uint8* right, const uint8* leftSums, const uint8* selfSums,
    uint8* rightSums, uint8* out, int32 rows)
{
    LifeNextCellsAtEdges(self, right, leftSums, selfSums, rightSums, out, rows);
    int32 end = rows - 1;
    if (end - 1 < kWidth) {
        for (int32 y = 1; y < end; y++)
            LifeNextCellAt(self, right, leftSums, selfSums, rightSums, out, rows, y);
        return;
    }
    int32 y = 1;
    for (; y + kWidth <= end; y += kWidth)
        NextChunk(self, right, leftSums, selfSums, rightSums, out, y);
    if (y < end)
        NextChunk(self, right, leftSums, selfSums, rightSums, out, end - kWidth);
}

const LifeKernel kPortable = { VerticalSums, NextColumn };

} // namespace

const LifeKernel* PortableLifeKernel()
{
    return &kPortable;
}
