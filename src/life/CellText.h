#pragma once

#include <SupportDefs.h>

#include <memory>

// Cells written as characters, the form of the native pattern file's rows and of the
// clipboard's text: the character of a cell is "0" plus its byte, so "0" is a dead
// cell and "1" a live one. A line feed or a NUL can stand in neither form (one ends a
// line, the other the text), so no cell is ever read from one and a byte whose
// character would be one is written as "1", which is live as that byte was.
//
// A map is the field view's: `columns` pointers to columns of `rows` bytes.
class TCellText {
public:
    static uint8 CellOf(char character)
    {
        return character == '\n' || character == '\0' ? 0 : static_cast<uint8>(character - '0');
    }
    static char CharOf(uint8 cell)
    {
        char character = static_cast<char>('0' + cell);
        return character == '\n' || character == '\0' ? '1' : character;
    }

    // The clip text of the cells from (left, top) to (right, bottom), corners included
    // and inside the map: one line of characters per row, each ended by a line feed,
    // and a NUL. Null when the rectangle is empty or the memory cannot be had.
    static std::unique_ptr<char[]> Copy(
        const uint8* const* map, int32 left, int32 top, int32 right, int32 bottom);

    // The characters of rows first to first + count - 1 of the columns, row after row:
    // row j goes to rows + j * stride, one character per column.
    static void WriteRows(const uint8* const* columns, int32 columnCount, int32 first, int32 count,
        char* rows, size_t stride);
    // The other way: row j is read from rows + j * stride, and a column at or beyond
    // lengths[j] (or a NUL) is a dead cell.
    static void ReadRows(const char* rows, size_t stride, const int32* lengths, int32 count,
        uint8* const* columns, int32 columnCount, int32 first);

    // Writes a clip text into the map with its first character at (left, top),
    // wrapping round both edges. Its width is the length of its first line and every
    // row is taken at that stride; a line feed inside a row ends that row, whose
    // remaining cells are dead. A text without a line feed, or starting with one,
    // writes nothing.
    static void Paste(
        const char* text, uint8* const* map, int32 columns, int32 rows, int32 left, int32 top);
};
