/*
 * Provides the byte-counting column kernel on 16-byte vectors, in a plain form and one driven by a
 * rule table, and returns it only after asking the processor. Sse2Vector gives LifeColumnKernel
 * its primitives; births and rule lookups are made from comparisons and masks. The templates are
 * compiled inside the target region, while the processor test stays outside it. On other
 * architectures the getter returns nullptr.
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
    static constexpr int32 kWidth = 16;

    QUELVO_VECTOR_OP Type Load(const uint8* p)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }

    QUELVO_VECTOR_OP void Store(uint8* p, Type v)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    }

    QUELVO_VECTOR_OP void Stream(uint8* p, Type v)
    {
        // Faults unless the address is a multiple of 16.
        _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
    }

    QUELVO_VECTOR_OP Type Live(Type v) { return _mm_min_epu8(v, _mm_set1_epi8(1)); }
    QUELVO_VECTOR_OP Type AtLeastOne(Type v) { return _mm_max_epu8(v, _mm_set1_epi8(1)); }
    QUELVO_VECTOR_OP Type Equal(Type v, uint8 value)
    {
        return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(value)));
    }
    QUELVO_VECTOR_OP Type Add(Type a, Type b) { return _mm_add_epi8(a, b); }
    QUELVO_VECTOR_OP Type Sub(Type a, Type b) { return _mm_sub_epi8(a, b); }
    QUELVO_VECTOR_OP Type Born(Type neighbours)
    {
        // Equal gives 0xFF where the count is 3, which the mask cuts down to a cell of 1.
        return _mm_and_si128(Equal(neighbours, 3), _mm_set1_epi8(1));
    }
    // Without a byte shuffle, a rule's table is the counts where it is not 0 with their
    // bytes, and a lookup compares with each of those counts.
    struct Table {
        // Bit n is set where entry n is not 0: a table with entries at 2 and 3 gives 12, and
        // Lookup then takes two rounds.
        uint32 counts;
        uint8 bytes[9];
    };
    QUELVO_VECTOR_OP Table LoadTable(const uint8* table)
    {
        Table found = { 0, {} };
        for (int32 n = 0; n <= 8; n++) {
            found.bytes[n] = table[n];
            if (table[n] != 0)
                found.counts |= uint32(1) << n;
        }
        return found;
    }
    QUELVO_VECTOR_OP Type Lookup(const Table& table, Type n)
    {
        Type hit = Zero();
        // Each round clears the lowest set bit, 12 to 8 to 0. A byte equals at most one count, so
        // the ORed results never mix, and a byte that matches none, or an empty table, gives 0.
        for (uint32 counts = table.counts; counts != 0; counts &= counts - 1) {
            int32 count = __builtin_ctz(counts);
            hit = Or(hit,
                And(Equal(n, static_cast<uint8>(count)),
                    _mm_set1_epi8(static_cast<char>(table.bytes[count]))));
        }
        return hit;
    }
    QUELVO_VECTOR_OP Type And(Type a, Type b) { return _mm_and_si128(a, b); }
    QUELVO_VECTOR_OP Type Or(Type a, Type b) { return _mm_or_si128(a, b); }
    QUELVO_VECTOR_OP Type Xor(Type a, Type b) { return _mm_xor_si128(a, b); }
    QUELVO_VECTOR_OP Type Zero() { return _mm_setzero_si128(); }
    QUELVO_VECTOR_OP uint32 DiffMask(Type a, Type b)
    {
        // Only 16 bits come from cells; the complement also sets the upper 16, which would report
        // changes past the vector's end if left in.
        return ~static_cast<uint32>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b))) & 0xFFFFu;
    }
    QUELVO_VECTOR_OP uint32 NonZeroMask(Type v) { return DiffMask(v, Zero()); }

    // Two 64-bit sums, each of the bytes of its half.
    QUELVO_VECTOR_OP Type Tally(Type tally, Type ones)
    {
        return _mm_add_epi64(tally, _mm_sad_epu8(ones, _mm_setzero_si128()));
    }
    QUELVO_VECTOR_OP int32 Total(Type tally)
    {
        // The unpack brings the upper sum down to where it can be read, as SSE2 has no 64-bit
        // extract.
        return static_cast<int32>(
            _mm_cvtsi128_si64(tally) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(tally, tally)));
    }
};

using Sse2Columns = LifeColumnKernel<Sse2Vector>;
using Sse2RuleColumns = LifeColumnKernel<Sse2Vector, true>;

} // namespace

QUELVO_TARGET_END

namespace {

// Defined first because kSse2 takes its address.
const LifeKernel kSse2Rule = QUELVO_LIFE_KERNEL(Sse2RuleColumns, nullptr);
const LifeKernel kSse2 = QUELVO_LIFE_KERNEL(Sse2Columns, &kSse2Rule);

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
