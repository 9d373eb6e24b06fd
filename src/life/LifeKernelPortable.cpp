#include "LifeColumnKernel.h"
#include "LifeKernelTarget.h"

#include <cstring>

// Plain C++ for processors that have none of the vector paths: eight cells at a time
// in the bytes of a 64-bit word, with plain stores where the others stream. No byte of
// a sum exceeds 9, so adding words never carries from one cell into the next.

namespace {

struct WordVector {
    using Type = uint64;
    static constexpr int32 kWidth = 8;
    static constexpr uint64 kOnes = 0x0101010101010101ull;
    static constexpr uint64 kLow7 = 0x7F7F7F7F7F7F7F7Full;

    QUELVO_VECTOR_OP Type Load(const uint8* p)
    {
        uint64 word;
        std::memcpy(&word, p, sizeof word);
        return word;
    }

    QUELVO_VECTOR_OP void Store(uint8* p, Type word) { std::memcpy(p, &word, sizeof word); }
    QUELVO_VECTOR_OP void Stream(uint8* p, Type word) { Store(p, word); }

    QUELVO_VECTOR_OP Type Live(Type word)
    {
        return ((((word & kLow7) + kLow7) | word) >> 7) & kOnes;
    }
    QUELVO_VECTOR_OP Type AtLeastOne(Type word) { return word | (Live(word) ^ kOnes); }
    QUELVO_VECTOR_OP Type Equal(Type word, uint8 value)
    {
        return (Live(word ^ (kOnes * value)) ^ kOnes) * 0xFF;
    }
    QUELVO_VECTOR_OP Type Add(Type a, Type b) { return a + b; }
    // No byte of `b` exceeds its byte of `a`, so no byte borrows from the next.
    QUELVO_VECTOR_OP Type Sub(Type a, Type b) { return a - b; }
    QUELVO_VECTOR_OP Type Born(Type neighbours) { return Equal(neighbours, 3) & kOnes; }
    // A rule's table, looked up byte by byte.
    struct Table {
        uint8 bytes[16];
    };
    QUELVO_VECTOR_OP Table LoadTable(const uint8* table)
    {
        Table copy;
        std::memcpy(copy.bytes, table, sizeof copy.bytes);
        return copy;
    }
    QUELVO_VECTOR_OP Type Lookup(const Table& table, Type n)
    {
        uint64 found = 0;
        for (int32 i = 0; i < kWidth; i++)
            found |= static_cast<uint64>(table.bytes[(n >> (8 * i)) & 0xF]) << (8 * i);
        return found;
    }
    QUELVO_VECTOR_OP Type And(Type a, Type b) { return a & b; }
    QUELVO_VECTOR_OP Type Or(Type a, Type b) { return a | b; }
    QUELVO_VECTOR_OP Type Xor(Type a, Type b) { return a ^ b; }
    QUELVO_VECTOR_OP Type Zero() { return 0; }
    QUELVO_VECTOR_OP uint32 NonZeroMask(Type word)
    {
        uint32 mask = 0;
        for (int32 i = 0; i < kWidth; i++)
            mask |= ((word >> (8 * i)) & 0xFF) != 0 ? uint32(1) << i : 0;
        return mask;
    }
    QUELVO_VECTOR_OP uint32 DiffMask(Type a, Type b) { return NonZeroMask(a ^ b); }

    // Adds the bytes in pairs, then the four pairs into the top 16 bits by multiplying.
    QUELVO_VECTOR_OP Type Tally(Type tally, Type counts)
    {
        constexpr uint64 kLowBytes = 0x00FF00FF00FF00FFull;
        uint64 pairs = (counts & kLowBytes) + ((counts >> 8) & kLowBytes);
        return tally + ((pairs * 0x0001000100010001ull) >> 48);
    }
    QUELVO_VECTOR_OP int32 Total(Type tally) { return static_cast<int32>(tally); }
};

using WordColumns = LifeColumnKernel<WordVector>;
using WordRuleColumns = LifeColumnKernel<WordVector, true>;

const LifeKernel kPortableRule = QUELVO_LIFE_KERNEL(WordRuleColumns, nullptr);
const LifeKernel kPortable = QUELVO_LIFE_KERNEL(WordColumns, &kPortableRule);

} // namespace

const LifeKernel* PortableLifeKernel()
{
    return &kPortable;
}
