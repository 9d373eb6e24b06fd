#pragma once

#include <SupportDefs.h>

#include <cstddef>
#include <vector>

// The cells of a field at one moment, kept compactly: a field with few live cells as
// the positions of those cells, any other as one bit per cell, and in both forms the
// rare bytes other than 0 and 1 (from a loaded file or a paste) beside them, so that
// restoring gives back every byte exactly.
class TFieldSnapshot {
public:
    TFieldSnapshot() = default;
    // Takes the cells of a map of columns × rows (map[x][y]).
    TFieldSnapshot(const uint8* const* map, int32 columns, int32 rows);

    int32 Columns() const { return fColumns; }
    int32 Rows() const { return fRows; }
    bool Empty() const { return fColumns == 0; }
    // The memory the snapshot holds, to keep a history within its budget.
    size_t Bytes() const;

    // The generation the field had reached, which the statistics show again on undo.
    int64 Generation() const { return fGeneration; }
    void SetGeneration(int64 generation) { fGeneration = generation; }

    // Writes the cells back into a map of the snapshot's own size.
    void Restore(uint8* const* map) const;
    // True when the map, of the snapshot's size, holds exactly these cells.
    bool Matches(const uint8* const* map, int32 columns, int32 rows) const;

private:
    struct Odd {
        uint32 index; // x * rows + y
        uint8 value;
    };

    int32 fColumns = 0;
    int32 fRows = 0;
    int64 fGeneration = 0;
    bool fSparse = true;
    void PackColumn(const uint8* column, uint64* bits, uint32 firstIndex);
    void MakeSparse();

    int32 fWordsPerColumn = 0;
    std::vector<uint32> fLive; // sparse form: indexes of live cells, in order
    std::vector<uint64> fBits; // dense form: one bit per cell, each column from a new word
    std::vector<Odd> fOdd;
};
