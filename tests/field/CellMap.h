#pragma once

#include <SupportDefs.h>

#include <memory>
#include <vector>

// A cell map laid out as the field view lays it out: one pointer per column, each to a
// column of its own of exactly `rows` bytes, so that AddressSanitizer sees any read or
// write past the end of a column.
class CellMap {
public:
    CellMap(int32 columns, int32 rows)
        : fColumns(columns)
        , fRows(rows)
    {
        for (int32 x = 0; x < columns; x++) {
            fStorage.push_back(std::make_unique<uint8[]>(rows));
            fPointers.push_back(fStorage.back().get());
        }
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
    int32 fColumns;
    int32 fRows;
    std::vector<std::unique_ptr<uint8[]>> fStorage;
    std::vector<uint8*> fPointers;
};
