#pragma once

#include <SupportDefs.h>

class TLineSource;
class TTOVFile;

// The program's own pattern files: the header line, the number of columns and of rows
// on a line each, and then one line per row with a character per cell, "0" for a dead
// one and any other for a live one.
class TNativeFormat {
public:
    static constexpr const char* kHeader = "QVMD$1";
    // A file may declare from 1 to this many columns or rows; the settings dialog
    // allows four digits.
    static constexpr long kMaxBlocks = 10000;

    // True when the header line read is the native one.
    static bool IsHeader(const char* line, int32 length);
    // Reads the size that follows the header; false, with columns and rows left alone,
    // when either is not from 1 to kMaxBlocks.
    static bool ReadSize(TLineSource& source, int32* columns, int32* rows);
    // Reads the rows into a map of the size read: a cell past its row's end, a NUL or
    // a missing row is dead.
    static void ReadCells(TLineSource& source, uint8* const* map, int32 columns, int32 rows);
    // Writes the header, the size and every row; false as soon as a write falls short.
    static bool Write(TTOVFile& file, const uint8* const* map, int32 columns, int32 rows);
};
