/*
 * Carries the record of one generation's changes to the next through two sides of every table,
 * fRead and 1 - fRead. Plan turns the read side into the tiles and columns to compute, and
 * NextBusy passes over strips with nothing to compute or clear. BeginStrip empties a strip's write
 * side, after which Set, SetChangedRows or SetAllChanged fills it. Finish swaps the sides, so it
 * must wait until the strips of a generation are done. A strip's fStripAny byte summarises its
 * marks, and the quick tests trust it.
 */
#include "LifeEngineTiles.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

template <typename T> bool Allocate(std::unique_ptr<T[]>& memory, size_t count)
{
    // The trailing parentheses zero the array, so new tables start with no marks. A failed
    // allocation leaves the pointer null and the old array freed.
    memory.reset(new (std::nothrow) T[count]());
    return memory != nullptr;
}

} // namespace

bool LifeEngineTiles::Prepare(int32 columns, int32 rows, int32 tileColumns)
{
    // Zeroed first so that a failure part way leaves no strips and Fits refuses any real size,
    // which makes a later caller prepare again.
    fColumns = 0;
    fStrips = 0;
    // Rounds up: 130 columns in strips of 64 give 3 strips, the last 2 columns wide.
    int32 strips = (columns + tileColumns - 1) / tileColumns;
    int32 tileRows = (rows + kLifeTileRows - 1) / kLifeTileRows;
    int32 words = (tileRows + 63) / 64;
    size_t marks = static_cast<size_t>(strips) * kSets * words;
    for (int32 side = 0; side < 2; side++) {
        if (!Allocate(fMarks[side], marks)
            || !Allocate(fColumnsNeeded[side], static_cast<size_t>(strips) * tileRows)
            || !Allocate(fStripAny[side], static_cast<size_t>(strips))
            || !Allocate(fStripAll[side], static_cast<size_t>(strips)))
            return false;
    }
    if (!Allocate(fPopulation, static_cast<size_t>(strips)))
        return false;
    // -1 stands for an unknown count, since 0 is a valid population.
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

int32 LifeEngineTiles::Plan(
    int32 strip, int32 wholeShare, int32* tiles, uint64* columns, bool& whole) const
{
    whole = false;
    int32 left = LeftOf(strip);
    int32 right = RightOf(strip);
    const uint8* stripAny = fStripAny[fRead].get();
    if (stripAny[left] == 0 && stripAny[strip] == 0 && stripAny[right] == 0)
        return 0;
    // A strip changed everywhere may have made no marks, so its sets cannot tell which tiles it
    // reaches; this test has to come before they are read.
    const uint8* stripAll = fStripAll[fRead].get();
    if (stripAll[left] != 0 || stripAll[strip] != 0 || stripAll[right] != 0) {
        whole = true;
        return fTileRows;
    }
    const uint64* self = Marks(fRead, kSelf, strip);
    const uint64* fromLeft = Marks(fRead, kForRight, left);
    const uint64* fromRight = Marks(fRead, kForLeft, right);
    const uint64* needed = Columns(fRead, strip);
    int32 width = EndColumn(strip) - FirstColumn(strip);
    uint64 lastColumn = uint64(1) << (width - 1);
    int32 count = 0;
    // The tiles' columns to compute, from the first to the last of each.
    int64 work = 0;
    for (int32 word = 0; word < fWords; word++) {
        // Takes the marked tiles in ascending order, clearing the lowest set bit each time round.
        for (uint64 bits = self[word] | fromLeft[word] | fromRight[word]; bits != 0;
             bits &= bits - 1) {
            int32 bit = __builtin_ctzll(bits);
            int32 tileRow = word * 64 + bit;
            uint64 here = uint64(1) << bit;
            tiles[count] = tileRow;
            uint64 reached = ((self[word] & here) != 0 ? needed[tileRow] : 0)
                | ((fromLeft[word] & here) != 0 ? 1 : 0)
                | ((fromRight[word] & here) != 0 ? lastColumn : 0);
            columns[count++] = reached;
            // Counts the span, gaps included: reached columns 3 and 10 give 64 - 53 - 3 = 8. The
            // bit counts are undefined for zero, hence the test.
            if (reached != 0)
                work += 64 - __builtin_clzll(reached) - __builtin_ctzll(reached);
        }
    }
    // With 2 tile rows, width 64 and a share of 50, the strip turns whole from 64 columns of work.
    // The lists then hold just the marked tiles, not fTileRows entries.
    if (work * 100 >= static_cast<int64>(wholeShare) * fTileRows * width) {
        whole = true;
        return fTileRows;
    }
    return count;
}

bool LifeEngineTiles::Busy(int32 strip) const
{
    // The write side counts too: a strip with nothing to compute may still have old marks that
    // BeginStrip must clear, or they would be read as new after Finish.
    const uint8* read = fStripAny[fRead].get();
    return (read[LeftOf(strip)] | read[strip] | read[RightOf(strip)] | fStripAny[1 - fRead][strip])
        != 0;
}

// Eight strips at a time where they and their neighbours are inside the field: a sparse
// field's generation passes over hundreds of quiet strips.
int32 LifeEngineTiles::NextBusy(int32 strip, int32 end) const
{
    const uint8* read = fStripAny[fRead].get();
    const uint8* write = fStripAny[1 - fRead].get();
    while (strip < end) {
        // The loads reach from strip - 1 to strip + 8, so strip 1 needs a field of at least 10
        // strips. Strips whose neighbours wrap round go through Busy instead.
        if (strip >= 1 && strip + 9 <= fStrips && strip + 8 <= end) {
            uint64 quiet[4];
            std::memcpy(&quiet[0], read + strip - 1, 8);
            std::memcpy(&quiet[1], read + strip, 8);
            std::memcpy(&quiet[2], read + strip + 1, 8);
            std::memcpy(&quiet[3], write + strip, 8);
            if ((quiet[0] | quiet[1] | quiet[2] | quiet[3]) == 0) {
                strip += 8;
                continue;
            }
        }
        if (Busy(strip))
            return strip;
        strip++;
    }
    return end;
}

void LifeEngineTiles::BeginStrip(int32 strip)
{
    int32 write = 1 - fRead;
    // Cleared before the early return, which relies on a zero fStripAny meaning that the marks and
    // columns are already zero.
    fStripAll[write][strip] = 0;
    if (fStripAny[write][strip] == 0)
        return;
    uint64* marks = Marks(write, kSelf, strip);
    uint64* columns = Columns(write, strip);
    // Set marks in kSelf each tile whose columns it writes, so walking those marks finds every
    // entry to zero. The marks themselves must therefore be cleared afterwards.
    for (int32 word = 0; word < fWords; word++) {
        for (uint64 bits = marks[word]; bits != 0; bits &= bits - 1)
            columns[word * 64 + __builtin_ctzll(bits)] = 0;
    }
    std::fill(marks, marks + kSets * fWords, 0);
    fStripAny[write][strip] = 0;
}

// Marks the tile and, when asked, the ones above and below it, the field's top and
// bottom rows of tiles being neighbours.
void LifeEngineTiles::Mark(uint64* marks, int32 tileRow, bool above, bool below) const
{
    auto mark = [marks](int32 row) { marks[row / 64] |= uint64(1) << (row % 64); };
    mark(tileRow);
    if (above)
        mark(Above(tileRow));
    if (below)
        mark(Below(tileRow));
}

uint64 LifeEngineTiles::StripMask(int32 strip) const
{
    int32 width = EndColumn(strip) - FirstColumn(strip);
    // Shifting a 64-bit word by 64 is undefined, so a full-width strip gets its mask directly.
    return width >= 64 ? ~uint64(0) : (uint64(1) << width) - 1;
}

// A changed top or bottom row reaches the tile above or below, in the columns beside
// the tile's changed ones; a changed first or last column the tile beside, and with the
// row too, the diagonal tile past that corner.
void LifeEngineTiles::Set(int32 strip, int32 tileRow, uint32 flags, uint64 columns)
{
    if (flags == 0)
        return;
    int32 write = 1 - fRead;
    bool top = (flags & kTileTop) != 0;
    bool bottom = (flags & kTileBottom) != 0;
    uint64* marks = Marks(write, kSelf, strip);
    Mark(marks, tileRow, top, bottom);
    // A change in column 5 reaches columns 4 to 6. Bits past the strip's edge are cut off; the
    // side sets below carry that reach to the neighbouring strip.
    uint64 reached = (columns | (columns << 1) | (columns >> 1)) & StripMask(strip);
    uint64* needed = Columns(write, strip);
    // Added to what is there, because the tiles above and below may already have reached into this
    // one.
    needed[tileRow] |= reached;
    if (top)
        needed[Above(tileRow)] |= reached;
    if (bottom)
        needed[Below(tileRow)] |= reached;
    if ((flags & kTileLeft) != 0)
        Mark(Marks(write, kForLeft, strip), tileRow, top, bottom);
    if ((flags & kTileRight) != 0)
        Mark(Marks(write, kForRight, strip), tileRow, top, bottom);
    fStripAny[write][strip] = 1;
}

void LifeEngineTiles::SetAllChanged(int32 strip)
{
    // Sets fStripAny as well, or Plan and NextBusy would take the strip for quiet before looking
    // at fStripAll.
    int32 write = 1 - fRead;
    fStripAll[write][strip] = 1;
    fStripAny[write][strip] = 1;
}

void LifeEngineTiles::SetChangedRows(
    int32 strip, const uint32* first, const uint32* between, const uint32* last)
{
    // A tile is 32 rows high, so each word of the three arrays covers exactly one tile.
    for (int32 tileRow = 0; tileRow < fTileRows; tileRow++) {
        uint32 rows = first[tileRow] | between[tileRow] | last[tileRow];
        if (rows == 0)
            continue;
        // The last tile may be lower: with 70 rows, tile row 2 has height 6 and its bottom row is
        // bit 5.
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
        // The words tell which rows changed but not which columns between the edges, so all the
        // strip's columns are passed as changed.
        Set(strip, tileRow, flags, StripMask(strip));
    }
}
