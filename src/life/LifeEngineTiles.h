#pragma once

#include "LifeKernel.h"

#include <SupportDefs.h>

#include <memory>

// What changed in each tile of the field at the last generation, from which the next
// generation learns which tiles it must compute: a tile whose cells and whose ring of
// neighbouring cells did not change stays as it is, and it already is so in the map the
// generation writes, which held the field two generations back.
//
// The field is cut into strips of tileColumns columns (the last one may be narrower),
// each strip into tiles of kLifeTileRows rows (the last one may be lower). A tile that
// changes marks at once every tile its change reaches, itself and the ones beside it
// that face the changed column, row or corner, as a bit per tile in one of three sets
// of its strip's: for the strip itself, for the strip to its left and for the one to
// its right. A strip's next generation computes the tiles marked in its own set and in
// the sets its two neighbours made for it. Within a tile it computes only the columns
// the changes reach: those beside a changed column of the tile or of the tile above or
// below, and the first or last column for a change in the strip beside. A glider
// changes a few columns of its tile, which are all that is computed of it. The marks
// and the columns come twice: the ones the last generation wrote, which the current one
// reads, and the ones it writes; a strip's sets are written only by the thread that
// computes it, so no two threads ever write the same memory. The live cells of each strip are kept
// too, so that the population of a generation costs only its changes.
//
// A strip computed whole without looking at what changed counts as changed everywhere;
// a strip beside it is then computed whole too.
//
// Memory is proportional to the number of tiles and is only allocated when the field's
// size or the strips' width changes.
class LifeEngineTiles {
public:
    // Sizes the bookkeeping for a field and forgets every mark; false when the memory
    // cannot be had.
    bool Prepare(int32 columns, int32 rows, int32 tileColumns);
    bool Fits(int32 columns, int32 rows, int32 tileColumns) const
    {
        return columns == fColumns && rows == fRows && tileColumns == fTileColumns;
    }

    int32 Strips() const { return fStrips; }
    int32 TileRows() const { return fTileRows; }
    int32 Words() const { return fWords; }
    int32 FirstColumn(int32 strip) const { return strip * fTileColumns; }
    int32 EndColumn(int32 strip) const;

    // The tiles of the strip that the generation must compute, as tile rows into `tiles`
    // and the columns of each that may change into `columns` (room for TileRows() each),
    // and their number. When the columns from the first to the last of each tile make at
    // least wholeShare percent of all the strip's tiles' columns, `whole` is set instead
    // and the whole strip is computed.
    int32 Plan(int32 strip, int32 wholeShare, int32* tiles, uint64* columns, bool& whole) const;

    // The first strip from `strip` up to `end` whose own marks or whose neighbours' the
    // generation must look at: its marks of two generations back to clear, or marks
    // of the last one in it or beside it; `end` when there is none. Of what the current
    // generation writes it reads only the strips from `strip` to `end`, which are the
    // caller's own: other threads may be writing the rest.
    int32 NextBusy(int32 strip, int32 end) const;
    // Clears the marks that the strip made two generations back, before the generation
    // makes the ones it finds.
    void BeginStrip(int32 strip);
    // What changed in a tile: its flags and its columns that changed (bit i for column
    // i of the strip).
    void Set(int32 strip, int32 tileRow, uint32 flags, uint64 columns);
    // The strip counts as changed everywhere, without any mark being made.
    void SetAllChanged(int32 strip);
    // The marks of a strip computed whole, from the rows that changed in its first
    // column, in the columns between and in its last one (bit y % 32 of word y / 32).
    void SetChangedRows(
        int32 strip, const uint32* first, const uint32* between, const uint32* last);
    // Makes the marks just made the ones the next generation reads.
    void Finish() { fRead = 1 - fRead; }

    // The strip's live cells in the map last written, or -1 when not known.
    int64& Population(int32 strip) { return fPopulation[strip]; }

private:
    // The marks strip `strip` made in set `set`, on the given side.
    enum MarkSet { kSelf, kForLeft, kForRight, kSets };
    uint64* Marks(int32 side, int32 set, int32 strip) const
    {
        return fMarks[side].get() + (static_cast<size_t>(strip) * kSets + set) * fWords;
    }
    // The neighbours round the torus: the strips left and right, the tile rows above and
    // below.
    int32 LeftOf(int32 strip) const { return strip == 0 ? fStrips - 1 : strip - 1; }
    int32 RightOf(int32 strip) const { return strip + 1 == fStrips ? 0 : strip + 1; }
    int32 Above(int32 tileRow) const { return tileRow == 0 ? fTileRows - 1 : tileRow - 1; }
    int32 Below(int32 tileRow) const { return tileRow + 1 == fTileRows ? 0 : tileRow + 1; }
    void Mark(uint64* marks, int32 tileRow, bool above, bool below) const;
    uint64* Columns(int32 side, int32 strip) const
    {
        return fColumnsNeeded[side].get() + static_cast<size_t>(strip) * fTileRows;
    }
    uint64 StripMask(int32 strip) const;
    bool Busy(int32 strip) const;

    int32 fColumns = 0;
    int32 fRows = 0;
    int32 fTileColumns = 0;
    int32 fStrips = 0;
    int32 fTileRows = 0;
    int32 fWords = 0;
    int32 fRead = 0;
    std::unique_ptr<uint64[]> fMarks[2];
    // For each tile, the columns of its own that its strip's changes reach.
    std::unique_ptr<uint64[]> fColumnsNeeded[2];
    std::unique_ptr<uint8[]> fStripAny[2];
    std::unique_ptr<uint8[]> fStripAll[2];
    std::unique_ptr<int64[]> fPopulation;
};
