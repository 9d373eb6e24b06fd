#include "LifeKernel.h"

// Sixteen rows of a column at a time. Every column of the map is contiguous in y, so
// the cells above and below a row are the unaligned loads one byte before and after.

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#define QUELVO_SSE2 __attribute__((target("sse2")))

namespace {

constexpr int32 kWidth = 16;

QUELVO_SSE2 inline __m128i Load(const uint8* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

QUELVO_SSE2 inline void Store(uint8* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Live counts of rows y - 1, y and y + 1 of the column that `p` points into at row y.
QUELVO_SSE2 inline __m128i VerticalSum(const uint8* p)
{
    const __m128i one = _mm_set1_epi8(1);
    __m128i above = _mm_min_epu8(Load(p - 1), one);
    __m128i here = _mm_min_epu8(Load(p), one);
    __m128i below = _mm_min_epu8(Load(p + 1), one);
    return _mm_add_epi8(_mm_add_epi8(above, here), below);
}

// The rule of LifeNextCell on sixteen cells at once.
QUELVO_SSE2 inline __m128i NextCells(__m128i self, __m128i total)
{
    const __m128i one = _mm_set1_epi8(1);
    __m128i three = _mm_cmpeq_epi8(total, _mm_set1_epi8(3));
    __m128i four = _mm_cmpeq_epi8(total, _mm_set1_epi8(4));
    __m128i dead = _mm_cmpeq_epi8(self, _mm_setzero_si128());
    __m128i kept = _mm_and_si128(three, _mm_max_epu8(self, one));
    __m128i born = _mm_and_si128(_mm_andnot_si128(dead, four), one);
    return _mm_or_si128(kept, born);
}

QUELVO_SSE2 inline void NextChunk(const uint8* self, const uint8* right, const uint8* leftSums,
    const uint8* selfSums, uint8* rightSums, uint8* out, int32 y)
{
    __m128i sums = VerticalSum(right + y);
    Store(rightSums + y, sums);
    __m128i total = _mm_add_epi8(_mm_add_epi8(Load(leftSums + y), Load(selfSums + y)), sums);
    Store(out + y, NextCells(Load(self + y), total));
}

// The interior rows 1 .. rows - 2 go in whole vectors; the last vector is moved back to
// end at row rows - 2, recomputing a few rows with the same result. A column too short
// for one vector is done cell by cell.
QUELVO_SSE2 void VerticalSums(const uint8* column, int32 rows, uint8* sums)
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

QUELVO_SSE2 void NextColumn(const uint8* self, const uint8* right, const uint8* leftSums,
    const uint8* selfSums, uint8* rightSums, uint8* out, int32 rows)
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

const LifeKernel kSse2 = { VerticalSums, NextColumn };

} // namespace

const LifeKernel* Sse2LifeKernel()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse2") ? &kSse2 : nullptr;
}

#else

const LifeKernel* Sse2LifeKernel()
{
    return nullptr;
}

#endif
