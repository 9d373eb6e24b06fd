#include "FieldSnapshot.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

static_assert(std::endian::native == std::endian::little, "the bit columns are read as bytes");

// A map with fewer live cells than one in this many is kept as positions: four bytes
// a cell against one bit a cell.
constexpr int64 kSparseRatio = 32;

constexpr uint64 kLowBits = 0x0101010101010101ull;
constexpr uint64 kHighBits = 0x8080808080808080ull;

// The eight bytes at p (in memory order) as eight bits, bit i set when byte i is not 0.
uint8 NonZeroBits(const uint8* p)
{
    uint64 v;
    memcpy(&v, p, 8);
    // The high bit of each byte is set when the byte is not zero.
    uint64 high = (v | ((v & ~kHighBits) + ~kHighBits)) & kHighBits;
    // Gathers the eight high bits into the top byte, byte 0's bit lowest.
    return static_cast<uint8>(((high >> 7) * 0x0102040810204080ull) >> 56);
}

// Byte i of entry b is 1 when bit i of b is set.
const std::array<uint64, 256>& ExpandTable()
{
    static const std::array<uint64, 256> table = [] {
        std::array<uint64, 256> t {};
        for (int b = 0; b < 256; b++)
            for (int i = 0; i < 8; i++)
                if (b & (1 << i))
                    t[b] |= uint64(1) << (8 * i);
        return t;
    }();
    return table;
}

} // namespace

TFieldSnapshot::TFieldSnapshot(const uint8* const* map, int32 columns, int32 rows)
{
    if (map == nullptr || columns < 1 || rows < 1)
        return;
    fColumns = columns;
    fRows = rows;
    fWordsPerColumn = (rows + 63) / 64;
    fBits.assign(size_t(fWordsPerColumn) * columns, 0);
    for (int32 x = 0; x < columns; x++)
        PackColumn(map[x], fBits.data() + size_t(x) * fWordsPerColumn, uint32(x) * uint32(rows));
    fOdd.shrink_to_fit();
    int64 live = 0;
    for (uint64 word : fBits)
        live += std::popcount(word);
    fSparse = live * kSparseRatio < int64(columns) * rows;
    if (fSparse)
        MakeSparse();
}

void TFieldSnapshot::PackColumn(const uint8* column, uint64* bits, uint32 firstIndex)
{
    auto* bytes = reinterpret_cast<uint8*>(bits);
    int32 y = 0;
    for (; y + 8 <= fRows; y += 8) {
        uint64 v;
        memcpy(&v, column + y, 8);
        if (v == 0)
            continue;
        // Bits are kept little-endian: cell y is bit y % 64 of word y / 64.
        bytes[y / 8] = NonZeroBits(column + y);
        if ((v & ~kLowBits) != 0) {
            for (int32 i = 0; i < 8; i++)
                if (column[y + i] > 1)
                    fOdd.push_back({ firstIndex + uint32(y + i), column[y + i] });
        }
    }
    for (; y < fRows; y++) {
        if (column[y] == 0)
            continue;
        bits[y / 64] |= uint64(1) << (y % 64);
        if (column[y] > 1)
            fOdd.push_back({ firstIndex + uint32(y), column[y] });
    }
}

void TFieldSnapshot::MakeSparse()
{
    for (int32 x = 0; x < fColumns; x++) {
        const uint64* bits = fBits.data() + size_t(x) * fWordsPerColumn;
        for (int32 w = 0; w < fWordsPerColumn; w++) {
            for (uint64 word = bits[w]; word != 0; word &= word - 1)
                fLive.push_back(
                    uint32(x) * uint32(fRows) + uint32(w * 64 + std::countr_zero(word)));
        }
    }
    std::vector<uint64>().swap(fBits);
}

size_t TFieldSnapshot::Bytes() const
{
    return sizeof(*this) + fLive.capacity() * sizeof(uint32) + fBits.capacity() * sizeof(uint64)
        + fOdd.capacity() * sizeof(Odd);
}

void TFieldSnapshot::Restore(uint8* const* map) const
{
    if (map == nullptr)
        return;
    if (fSparse) {
        for (int32 x = 0; x < fColumns; x++)
            memset(map[x], 0, fRows);
        for (uint32 index : fLive)
            map[index / fRows][index % fRows] = 1;
    } else {
        const auto& expand = ExpandTable();
        for (int32 x = 0; x < fColumns; x++) {
            uint8* column = map[x];
            const auto* bytes
                = reinterpret_cast<const uint8*>(fBits.data() + size_t(x) * fWordsPerColumn);
            int32 y = 0;
            for (; y + 8 <= fRows; y += 8)
                memcpy(column + y, &expand[bytes[y / 8]], 8);
            for (; y < fRows; y++)
                column[y] = (bytes[y / 8] >> (y % 8)) & 1;
        }
    }
    for (const Odd& odd : fOdd)
        map[odd.index / fRows][odd.index % fRows] = odd.value;
}

bool TFieldSnapshot::Matches(const uint8* const* map, int32 columns, int32 rows) const
{
    if (map == nullptr || columns != fColumns || rows != fRows)
        return false;
    TFieldSnapshot other(map, columns, rows);
    return other.fSparse == fSparse && other.fLive == fLive && other.fBits == fBits
        && std::equal(fOdd.begin(), fOdd.end(), other.fOdd.begin(), other.fOdd.end(),
            [](const Odd& a, const Odd& b) { return a.index == b.index && a.value == b.value; });
}
