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
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }

    QUELVO_VECTOR_OP void Store(uint8* p, Type v)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    }

    QUELVO_VECTOR_OP Type Live(Type v) { return _mm256_min_epu8(v, _mm256_set1_epi8(1)); }
    QUELVO_VECTOR_OP Type AtLeastOne(Type v) { return _mm256_max_epu8(v, _mm256_set1_epi8(1)); }
    QUELVO_VECTOR_OP Type Equal(Type v, uint8 value)
    {
        return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(value)));
    }
    QUELVO_VECTOR_OP Type Add(Type a, Type b) { return _mm256_add_epi8(a, b); }
    QUELVO_VECTOR_OP Type And(Type a, Type b) { return _mm256_and_si256(a, b); }
    QUELVO_VECTOR_OP Type Or(Type a, Type b) { return _mm256_or_si256(a, b); }
};

using Avx2Columns = LifeColumnKernel<Avx2Vector>;

} // namespace

QUELVO_TARGET_END

namespace {

const LifeKernel kAvx2 = { Avx2Columns::VerticalSums, Avx2Columns::NextColumn };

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
