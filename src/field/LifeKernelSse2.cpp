/*
 * Builds the 16-cell kernel from SSE2 operations and hands it out after asking the processor;
 * BestIsa() falls back to it when AVX2 is not supported.
 */
#include "LifeKernel.h"

// Sixteen cells of a column at a time.

#if defined(__x86_64__) || defined(__i386__)

#include "LifeKernelTarget.h"

#include <emmintrin.h>

QUELVO_TARGET_BEGIN("sse2")

#include "LifeColumnKernel.h"

namespace {

struct Sse2Vector {
    using Type = __m128i;
    // A column needs 18 rows to use vectors; with 20, the chunks start at rows 1 and 3 and
    // overlap.
    static constexpr int32 kWidth = 16;

    QUELVO_VECTOR_OP Type Load(const uint8* p)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }

    QUELVO_VECTOR_OP void Store(uint8* p, Type v)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    }

    QUELVO_VECTOR_OP Type Live(Type v) { return _mm_min_epu8(v, _mm_set1_epi8(1)); }
    QUELVO_VECTOR_OP Type AtLeastOne(Type v) { return _mm_max_epu8(v, _mm_set1_epi8(1)); }
    QUELVO_VECTOR_OP Type Equal(Type v, uint8 value)
    {
        // Matching bytes become 0xFF, so And() with the result keeps or clears whole cells.
        return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(value)));
    }
    QUELVO_VECTOR_OP Type Add(Type a, Type b) { return _mm_add_epi8(a, b); }
    QUELVO_VECTOR_OP Type And(Type a, Type b) { return _mm_and_si128(a, b); }
    QUELVO_VECTOR_OP Type Or(Type a, Type b) { return _mm_or_si128(a, b); }
};

using Sse2Columns = LifeColumnKernel<Sse2Vector>;

} // namespace

QUELVO_TARGET_END

namespace {

const LifeKernel kSse2 = { Sse2Columns::VerticalSums, Sse2Columns::NextColumn };

} // namespace

const LifeKernel* Sse2LifeKernel()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse2") ? &kSse2 : nullptr;
}

#else

const LifeKernel* Sse2LifeKernel()
{
    // KernelFor() passes the null on, and BestIsa() then settles for the portable kernel.
    return nullptr;
}

#endif
