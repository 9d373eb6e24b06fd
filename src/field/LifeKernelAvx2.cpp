/*
 * Gives LifeColumnKernel its operations on 32 bytes at once and offers the resulting kernel only
 * where the processor has AVX2. The column code is compiled for AVX2 inside the target region,
 * while the kernel table and the processor check stand after it, so that asking for the kernel
 * also works on processors without AVX2.
 */
#include "LifeKernel.h"

// Thirty-two cells of a column at a time.

#if defined(__x86_64__) || defined(__i386__)

#include "LifeKernelTarget.h"

#include <immintrin.h>

QUELVO_TARGET_BEGIN("avx2")

#include "LifeColumnKernel.h"

namespace {

struct Avx2Vector {
    using Type = __m256i;
    static constexpr int32 kWidth = 32;

    QUELVO_VECTOR_OP Type Load(const uint8* p)
    {
        // Unaligned, because VerticalSum() also loads from one byte before and one byte after a
        // row.
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }

    QUELVO_VECTOR_OP void Store(uint8* p, Type v)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    }

    QUELVO_VECTOR_OP void Stream(uint8* p, Type v)
    {
        // Needs p on a 32-byte boundary, and a store fence before another thread relies on the
        // bytes.
        _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v);
    }

    // The unsigned minimum takes 200 to 1 and leaves 0 as it is.
    QUELVO_VECTOR_OP Type Live(Type v) { return _mm256_min_epu8(v, _mm256_set1_epi8(1)); }
    QUELVO_VECTOR_OP Type AtLeastOne(Type v) { return _mm256_max_epu8(v, _mm256_set1_epi8(1)); }
    QUELVO_VECTOR_OP Type Equal(Type v, uint8 value)
    {
        return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(value)));
    }
    QUELVO_VECTOR_OP Type Add(Type a, Type b) { return _mm256_add_epi8(a, b); }
    QUELVO_VECTOR_OP Type Sub(Type a, Type b) { return _mm256_sub_epi8(a, b); }
    // A table lookup by the count, which is at most 8.
    QUELVO_VECTOR_OP Type Born(Type neighbours)
    {
        // The shuffle looks up within each 16-byte half, so the table stands twice; a count of 3
        // picks the 1.
        return _mm256_shuffle_epi8(_mm256_setr_epi8(0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
            neighbours);
    }
    QUELVO_VECTOR_OP Type And(Type a, Type b) { return _mm256_and_si256(a, b); }
    QUELVO_VECTOR_OP Type Or(Type a, Type b) { return _mm256_or_si256(a, b); }
    QUELVO_VECTOR_OP Type Zero() { return _mm256_setzero_si256(); }

    // Four 64-bit sums, each of the bytes of its quarter.
    QUELVO_VECTOR_OP Type Tally(Type tally, Type ones)
    {
        // Thirty-two ones add 8 to each sum.
        return _mm256_add_epi64(tally, _mm256_sad_epu8(ones, _mm256_setzero_si256()));
    }
    QUELVO_VECTOR_OP int32 Total(Type tally)
    {
        // Folds the halves together: 8, 8, 8, 8 become 16, 16 and then 32.
        __m128i half
            = _mm_add_epi64(_mm256_castsi256_si128(tally), _mm256_extracti128_si256(tally, 1));
        return static_cast<int32>(_mm_cvtsi128_si64(half) + _mm_extract_epi64(half, 1));
    }
};

using Avx2Columns = LifeColumnKernel<Avx2Vector>;

} // namespace

QUELVO_TARGET_END

namespace {

const LifeKernel kAvx2 = QUELVO_LIFE_KERNEL(Avx2Columns);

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
