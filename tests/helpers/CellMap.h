#pragma once

#include <SupportDefs.h>

#include <sanitizer/asan_interface.h>

#include <memory>
#include <vector>

// A cell map laid out as the field view lays it out: one pointer per column, each to a
// column of its own of exactly `rows` bytes, so that AddressSanitizer sees any read or
// write past the end of a column. Each column starts `shift` + 13 x bytes (modulo 32)
// past the start of its allocation, the bytes before it poisoned for AddressSanitizer,
// so that the columns of one map start at many different alignments, as the vector
// code must cope with.
class CellMap {
public:
    CellMap(int32 columns, int32 rows, int32 shift = 0)
        : fColumns(columns)
        , fRows(rows)
    {
        for (int32 x = 0; x < columns; x++) {
            int32 offset = (shift + 13 * x) % 32;
            fStorage.push_back(std::make_unique<uint8[]>(offset + rows));
            fOffsets.push_back(offset);
            ASAN_POISON_MEMORY_REGION(fStorage.back().get(), offset);
            fPointers.push_back(fStorage.back().get() + offset);
        }
    }

    ~CellMap() { Unpoison(); }

    CellMap(CellMap&&) = default;
    CellMap& operator=(CellMap&& other)
    {
        Unpoison();
        fColumns = other.fColumns;
        fRows = other.fRows;
        fStorage = std::move(other.fStorage);
        fOffsets = std::move(other.fOffsets);
        fPointers = std::move(other.fPointers);
        other.fStorage.clear();
        other.fOffsets.clear();
        return *this;
    }

    int32 Columns() const { return fColumns; }
    int32 Rows() const { return fRows; }
    uint8* const* Map() { return fPointers.data(); }
    const uint8* const* Map() const { return fPointers.data(); }
    uint8& At(int32 x, int32 y) { return fPointers[x][y]; }
    uint8 At(int32 x, int32 y) const { return fPointers[x][y]; }

    void Fill(uint8 value)
    {
        for (int32 x = 0; x < fColumns; x++)
            for (int32 y = 0; y < fRows; y++)
                fPointers[x][y] = value;
    }

    int64 Population() const
    {
        int64 live = 0;
        for (int32 x = 0; x < fColumns; x++)
            for (int32 y = 0; y < fRows; y++)
                live += fPointers[x][y] != 0 ? 1 : 0;
        return live;
    }

    bool operator==(const CellMap& other) const
    {
        if (fColumns != other.fColumns || fRows != other.fRows)
            return false;
        for (int32 x = 0; x < fColumns; x++)
            for (int32 y = 0; y < fRows; y++)
                if (fPointers[x][y] != other.fPointers[x][y])
                    return false;
        return true;
    }

private:
    void Unpoison()
    {
        for (size_t x = 0; x < fStorage.size(); x++)
            ASAN_UNPOISON_MEMORY_REGION(fStorage[x].get(), fOffsets[x]);
    }

    int32 fColumns;
    int32 fRows;
    std::vector<std::unique_ptr<uint8[]>> fStorage;
    std::vector<int32> fOffsets;
    std::vector<uint8*> fPointers;
};
