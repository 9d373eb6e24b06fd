#include "LifeKernel.h"

// Thirty-two rows of a column at a time. Every column of the map is contiguous in y, so
// the cells above and below a row are the unaligned loads one byte before and after.

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#define QUELVO_AVX2 __attribute__((target("avx2")))

namespace {

constexpr int32 kWidth = 32;

QUELVO_AVX2 inline __m256i Load(const uint8* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

QUELVO_AVX2 inline void Store(uint8* p, __m256i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Live counts of rows y - 1, y and y + 1 of the column that `p` points into at row y.
QUELVO_AVX2 inline __m256i VerticalSum(const uint8* p)
{
    const __m256i one = _mm256_set1_epi8(1);
    __m256i above = _mm256_min_epu8(Load(p - 1), one);
    __m256i here = _mm256_min_epu8(Load(p), one);
    __m256i below = _mm256_min_epu8(Load(p + 1), one);
    return _mm256_add_epi8(_mm256_add_epi8(above, here), below);
}

// The rule of LifeNextCell on thirty-two cells at once.
QUELVO_AVX2 inline __m256i NextCells(__m256i self, __m256i total)
{
    const __m256i one = _mm256_set1_epi8(1);
    __m256i three = _mm256_cmpeq_epi8(total, _mm256_set1_epi8(3));
    __m256i four = _mm256_cmpeq_epi8(total, _mm256_set1_epi8(4));
    __m256i dead = _mm256_cmpeq_epi8(self, _mm256_setzero_si256());
    __m256i kept = _mm256_and_si256(three, _mm256_max_epu8(self, one));
    __m256i born = _mm256_and_si256(_mm256_andnot_si256(dead, four), one);
    return _mm256_or_si256(kept, born);
}

QUELVO_AVX2 inline void NextChunk(const uint8* self, const uint8* right, const uint8* leftSums,
    const uint8* selfSums, uint8* rightSums, uint8* out, int32 y)
{
    __m256i sums = VerticalSum(right + y);
    Store(rightSums + y, sums);
    __m256i total = _mm256_add_epi8(_mm256_add_epi8(Load(leftSums + y), Load(selfSums + y)), sums);
    Store(out + y, NextCells(Load(self + y), total));
}

// The interior rows 1 .. rows - 2 go in whole vectors; the last vector is moved back to
// end at row rows - 2, recomputing a few rows with the same result. A column too short
// for one vector is done cell by cell.
QUELVO_AVX2 void VerticalSums(const uint8* column, int32 rows, uint8* sums)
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

QUELVO_AVX2 void NextColumn(const uint8* self, const uint8* right, const uint8* leftSums,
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

const LifeKernel kAvx2 = { VerticalSums, NextColumn };

} // namespace

const LifeKernel* Avx2LifeKernel()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? &kAvx2 : nullptr;
}

#else

const LifeKernel* Avx2LifeKernel()
{
    return nullptr;
}

#endif
