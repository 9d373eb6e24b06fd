/*
 * Builds two kernels for 32-byte vectors, one adding cells as bytes and one counting on bit
 * planes, and gives each out only where the processor can run it. Avx2Vector supplies the
 * primitives of LifeColumnKernel, instantiated once plain and once for rule tables; Avx2Bits turns
 * bytes into bits and back for LifeKernelSliced, which hands short columns and tiles to the plain
 * byte kernel. The vector code sits inside the target region, the processor test after it. On
 * other architectures both getters return nullptr.
 */
#include "LifeKernel.h"

// Thirty-two cells of a column at a time, counted either on bytes or on bit planes.

#if defined(__x86_64__) || defined(__i386__)

#include "LifeKernelTarget.h"

#include <immintrin.h>

QUELVO_TARGET_BEGIN("avx2,popcnt")

#include "LifeColumnKernel.h"
#include "LifeKernelSliced.h"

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

    QUELVO_VECTOR_OP void Stream(uint8* p, Type v)
    {
        // The address must be a multiple of 32 or the instruction faults. The store bypasses the
        // cache and is weakly ordered, so another thread may rely on the bytes only after a store
        // fence.
        _mm256_stream_si256(reinterpret_cast<__m256i*>(p), v);
    }

    // Any non-zero byte counts as one live cell: 7 and 255 both give 1.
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
        // The shuffle looks up within each 16-byte half separately, hence the table written twice;
        // only entry 3 is 1, so counts of 2 and 4 give 0.
        return _mm256_shuffle_epi8(_mm256_setr_epi8(0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                       0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
            neighbours);
    }
    // A rule's table in both halves, for a lookup in each.
    using Table = __m256i;
    QUELVO_VECTOR_OP Table LoadTable(const uint8* table)
    {
        // The aligned load needs the table's 16 bytes to start at a multiple of 16.
        return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(table)));
    }
    QUELVO_VECTOR_OP Type Lookup(const Table& table, Type n)
    {
        return _mm256_shuffle_epi8(table, n);
    }
    QUELVO_VECTOR_OP Type And(Type a, Type b) { return _mm256_and_si256(a, b); }
    QUELVO_VECTOR_OP Type Or(Type a, Type b) { return _mm256_or_si256(a, b); }
    QUELVO_VECTOR_OP Type Xor(Type a, Type b) { return _mm256_xor_si256(a, b); }
    QUELVO_VECTOR_OP Type Zero() { return _mm256_setzero_si256(); }
    QUELVO_VECTOR_OP uint32 DiffMask(Type a, Type b)
    {
        return ~static_cast<uint32>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, b)));
    }
    QUELVO_VECTOR_OP uint32 NonZeroMask(Type v) { return DiffMask(v, Zero()); }

    // Four 64-bit sums, each of the bytes of its quarter.
    QUELVO_VECTOR_OP Type Tally(Type tally, Type ones)
    {
        return _mm256_add_epi64(tally, _mm256_sad_epu8(ones, _mm256_setzero_si256()));
    }
    QUELVO_VECTOR_OP int32 Total(Type tally)
    {
        __m128i half
            = _mm_add_epi64(_mm256_castsi256_si128(tally), _mm256_extracti128_si256(tally, 1));
        return static_cast<int32>(_mm_cvtsi128_si64(half) + _mm_extract_epi64(half, 1));
    }
};

using Avx2Columns = LifeColumnKernel<Avx2Vector>;
using Avx2RuleColumns = LifeColumnKernel<Avx2Vector, true>;

struct Avx2Bits {
    static constexpr int32 kWidth = 32;

    QUELVO_VECTOR_OP uint32 DeadMask(const uint8* cells)
    {
        return static_cast<uint32>(_mm256_movemask_epi8(
            _mm256_cmpeq_epi8(Avx2Vector::Load(cells), _mm256_setzero_si256())));
    }

    QUELVO_VECTOR_OP uint64 LiveMask(const uint8* cells)
    {
        // Both masks are unsigned, so widening the lower one spreads no sign bit over cells 32 to
        // 63.
        return ~(static_cast<uint64>(DeadMask(cells + 32)) << 32 | DeadMask(cells));
    }

    // Each byte of the vector takes the byte of `masks` that holds its bit, then tests
    // that bit.
    QUELVO_VECTOR_OP uint32 Spread(uint8* out, const uint8* self, uint64 masks, bool streaming)
    {
        // Cell 10 finds its keep bit in byte 1 under the mask 0x04, and its other bit four bytes
        // on, in byte 5. The shuffle cannot cross 16-byte halves, so `masks` is repeated in every
        // 64 bits to put all its bytes within reach.
        const __m256i keepByte = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2,
            2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3);
        const __m256i oneByte = _mm256_add_epi8(keepByte, _mm256_set1_epi8(4));
        const __m256i bit = _mm256_set1_epi64x(0x8040201008040201ll);
        __m256i both = _mm256_set1_epi64x(static_cast<long long>(masks));
        __m256i keep
            = _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_shuffle_epi8(both, keepByte), bit), bit);
        __m256i one = _mm256_min_epu8(
            _mm256_and_si256(_mm256_shuffle_epi8(both, oneByte), bit), _mm256_set1_epi8(1));
        __m256i cells = Avx2Vector::Load(self);
        // LifeKernelSliced sets both bits only for a dead cell, whose byte is 0, so the OR leaves
        // the byte of a kept live cell as it was.
        __m256i next = _mm256_or_si256(_mm256_and_si256(keep, cells), one);
        if (streaming)
            Avx2Vector::Stream(out, next);
        else
            Avx2Vector::Store(out, next);
        return Avx2Vector::DiffMask(next, cells);
    }
};

using Avx2SlicedColumns = LifeKernelSliced<Avx2Bits, Avx2Columns>;

} // namespace

QUELVO_TARGET_END

namespace {

const LifeKernel kAvx2Rule = QUELVO_LIFE_KERNEL(Avx2RuleColumns, nullptr);
const LifeKernel kAvx2 = QUELVO_LIFE_KERNEL(Avx2Columns, &kAvx2Rule);
// Other rules go to LifeRuleStep: the bit planes count only Conway's.
const LifeKernel kAvx2Sliced = QUELVO_LIFE_KERNEL(Avx2SlicedColumns, nullptr);

// Every processor with AVX2 has POPCNT, which the region is compiled for.
bool HasAvx2()
{
    // Fills in the processor data that the two tests read, in case a static initialiser gets here
    // before the runtime has done so.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
}

} // namespace

const LifeKernel* Avx2LifeKernel()
{
    return HasAvx2() ? &kAvx2 : nullptr;
}

const LifeKernel* Avx2SlicedLifeKernel()
{
    return HasAvx2() ? &kAvx2Sliced : nullptr;
}

#else

const LifeKernel* Avx2LifeKernel()
{
    return nullptr;
}

const LifeKernel* Avx2SlicedLifeKernel()
{
    return nullptr;
}

#endif
