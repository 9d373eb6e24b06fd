#include "LifeEngineTiles.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

template <typename T> bool Allocate(std::unique_ptr<T[]>& memory, size_t count)
{
    memory.reset(new (std::nothrow) T[count]());
    return memory != nullptr;
}

} // namespace

bool LifeEngineTiles::Prepare(int32 columns, int32 rows, int32 tileColumns)
{
    fColumns = 0;
    fStrips = 0;
    int32 strips = (columns + tileColumns - 1) / tileColumns;
    int32 tileRows = (rows + kLifeTileRows - 1) / kLifeTileRows;
    int32 words = (tileRows + 63) / 64;
    size_t tiles = static_cast<size_t>(strips) * tileRows;
    size_t bits = static_cast<size_t>(strips) * words;
    for (int32 side = 0; side < 2; side++) {
        if (!Allocate(fFlags[side], tiles) || !Allocate(fAny[side], bits)
            || !Allocate(fStripAny[side], static_cast<size_t>(strips))
            || !Allocate(fStripAll[side], static_cast<size_t>(strips)))
            return false;
    }
    if (!Allocate(fPopulation, static_cast<size_t>(strips)))
        return false;
    std::fill(fPopulation.get(), fPopulation.get() + strips, -1);
    fColumns = columns;
    fRows = rows;
    fTileColumns = tileColumns;
    fStrips = strips;
    fTileRows = tileRows;
    fWords = words;
    fRead = 0;
    return true;
}

int32 LifeEngineTiles::EndColumn(int32 strip) const
{
    return std::min(fColumns, (strip + 1) * fTileColumns);
}

uint64 LifeEngineTiles::Candidates(int32 left, int32 strip, int32 right, int32 word) const
{
    return AnyBits(fRead, left)[word] | AnyBits(fRead, strip)[word] | AnyBits(fRead, right)[word];
}

// The tiles with a flag in the strip or beside it, and the tiles above and below those,
// the field's top and bottom rows of tiles being neighbours.
uint64 LifeEngineTiles::Spread(int32 left, int32 strip, int32 right, int32 word) const
{
    uint64 here = Candidates(left, strip, right, word);
    uint64 spread = here | (here << 1) | (here >> 1);
    if (word > 0)
        spread |= Candidates(left, strip, right, word - 1) >> 63;
    if (word + 1 < fWords)
        spread |= Candidates(left, strip, right, word + 1) << 63;
    int32 lastBit = (fTileRows - 1) % 64;
    if (word == 0 && ((Candidates(left, strip, right, fWords - 1) >> lastBit) & 1) != 0)
        spread |= 1;
    if (word + 1 == fWords) {
        if ((Candidates(left, strip, right, 0) & 1) != 0)
            spread |= uint64(1) << lastBit;
        if (lastBit < 63)
            spread &= (uint64(2) << lastBit) - 1;
    }
    return spread;
}

// Whether a cell of the tile or of the ring around it changed: a tile's own change, the
// facing column of a tile beside it, the facing row of a tile above or below, or a
// diagonal tile's facing corner, which changed only if its facing column and row did.
bool LifeEngineTiles::Needed(int32 left, int32 strip, int32 right, int32 tileRow) const
{
    int32 up = tileRow == 0 ? fTileRows - 1 : tileRow - 1;
    int32 down = tileRow + 1 == fTileRows ? 0 : tileRow + 1;
    auto corner = [](uint32 flags, uint32 both) { return (flags & both) == both; };
    return (Flags(strip, tileRow) & kTileChanged) != 0 || (Flags(left, tileRow) & kTileRight) != 0
        || (Flags(right, tileRow) & kTileLeft) != 0 || (Flags(strip, up) & kTileBottom) != 0
        || (Flags(strip, down) & kTileTop) != 0 || corner(Flags(left, up), kTileRight | kTileBottom)
        || corner(Flags(right, up), kTileLeft | kTileBottom)
        || corner(Flags(left, down), kTileRight | kTileTop)
        || corner(Flags(right, down), kTileLeft | kTileTop);
}

int32 LifeEngineTiles::Plan(int32 strip, int32 wholeShare, int32* tiles, bool& whole) const
{
    whole = false;
    int32 left = strip == 0 ? fStrips - 1 : strip - 1;
    int32 right = strip + 1 == fStrips ? 0 : strip + 1;
    const uint8* stripAny = fStripAny[fRead].get();
    if (stripAny[left] == 0 && stripAny[strip] == 0 && stripAny[right] == 0)
        return 0;
    const uint8* stripAll = fStripAll[fRead].get();
    if (stripAll[left] != 0 || stripAll[strip] != 0 || stripAll[right] != 0) {
        whole = true;
        return fTileRows;
    }
    int64 candidates = 0;
    for (int32 word = 0; word < fWords; word++)
        candidates += __builtin_popcountll(Spread(left, strip, right, word));
    if (candidates * 100 >= static_cast<int64>(wholeShare) * fTileRows) {
        whole = true;
        return fTileRows;
    }
    int32 count = 0;
    for (int32 word = 0; word < fWords; word++) {
        for (uint64 bits = Spread(left, strip, right, word); bits != 0; bits &= bits - 1) {
            int32 tileRow = word * 64 + __builtin_ctzll(bits);
            if (Needed(left, strip, right, tileRow))
                tiles[count++] = tileRow;
        }
    }
    return count;
}

void LifeEngineTiles::BeginStrip(int32 strip)
{
    int32 write = 1 - fRead;
    fStripAll[write][strip] = 0;
    if (fStripAny[write][strip] == 0)
        return;
    uint64* any = fAny[write].get() + static_cast<size_t>(strip) * fWords;
    uint8* flags = fFlags[write].get() + static_cast<size_t>(strip) * fTileRows;
    for (int32 word = 0; word < fWords; word++) {
        for (uint64 bits = any[word]; bits != 0; bits &= bits - 1)
            flags[word * 64 + __builtin_ctzll(bits)] = 0;
        any[word] = 0;
    }
    fStripAny[write][strip] = 0;
}

void LifeEngineTiles::Set(int32 strip, int32 tileRow, uint32 flags)
{
    if (flags == 0)
        return;
    int32 write = 1 - fRead;
    fFlags[write][static_cast<size_t>(strip) * fTileRows + tileRow] = static_cast<uint8>(flags);
    fAny[write][static_cast<size_t>(strip) * fWords + tileRow / 64] |= uint64(1) << (tileRow % 64);
    fStripAny[write][strip] = 1;
}

void LifeEngineTiles::SetAllChanged(int32 strip)
{
    int32 write = 1 - fRead;
    fStripAll[write][strip] = 1;
    fStripAny[write][strip] = 1;
}

void LifeEngineTiles::SetChangedRows(
    int32 strip, const uint32* first, const uint32* between, const uint32* last)
{
    for (int32 tileRow = 0; tileRow < fTileRows; tileRow++) {
        uint32 rows = first[tileRow] | between[tileRow] | last[tileRow];
        if (rows == 0)
            continue;
        int32 height = std::min(kLifeTileRows, fRows - tileRow * kLifeTileRows);
        uint32 flags = kTileChanged;
        if (first[tileRow] != 0)
            flags |= kTileLeft;
        if (last[tileRow] != 0)
            flags |= kTileRight;
        if ((rows & 1) != 0)
            flags |= kTileTop;
        if (((rows >> (height - 1)) & 1) != 0)
            flags |= kTileBottom;
        Set(strip, tileRow, flags);
    }
}
