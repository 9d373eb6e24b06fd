/*
 * Turns a rectangle of cells into text and lays such text back onto a field. Copy writes each row
 * as its characters and a newline; Paste takes the width from the first newline and steps through
 * the text by that width plus one, so both rely on rows of equal length. The map is indexed by
 * column first, then row.
 */
#include "CellText.h"

#include <cstring>
#include <new>

std::unique_ptr<char[]> TCellText::Copy(
    const uint8* const* map, int32 left, int32 top, int32 right, int32 bottom)
{
    if (map == nullptr || left < 0 || top < 0 || right < left || bottom < top)
        return nullptr;
    size_t width = static_cast<size_t>(right - left) + 1;
    size_t height = static_cast<size_t>(bottom - top) + 1;
    // A newline per row and one closing NUL: 3 x 2 cells take 4 * 2 + 1 = 9 characters.
    std::unique_ptr<char[]> text(new (std::nothrow) char[(width + 1) * height + 1]);
    if (text == nullptr)
        return nullptr;
    for (size_t row = 0; row < height; row++) {
        char* line = text.get() + row * (width + 1);
        for (size_t column = 0; column < width; column++)
            line[column] = CharOf(map[left + column][top + row]);
        line[width] = '\n';
    }
    text[(width + 1) * height] = '\0';
    return text;
}

void TCellText::Paste(
    const char* text, uint8* const* map, int32 columns, int32 rows, int32 left, int32 top)
{
    if (text == nullptr || map == nullptr || columns < 1 || rows < 1)
        return;
    const char* firstEnd = std::strchr(text, '\n');
    if (firstEnd == nullptr || firstEnd == text)
        return;
    size_t width = static_cast<size_t>(firstEnd - text);
    size_t height = std::strlen(text) / (width + 1);
    // Whole-field offsets first, so that the sums below stay small.
    size_t startX = static_cast<size_t>(((left % columns) + columns) % columns);
    // The second remainder brings negative offsets into range: top -1 with 10 rows gives -1, then
    // 9.
    size_t startY = static_cast<size_t>(((top % rows) + rows) % rows);
    for (size_t row = 0; row < height; row++) {
        const char* line = text + row * (width + 1);
        size_t y = (startY + row) % rows;
        bool ended = false;
        for (size_t column = 0; column < width; column++) {
            // Once a newline turns up inside a row's slice, the rest of that row is pasted as dead
            // cells.
            ended = ended || line[column] == '\n';
            map[(startX + column) % columns][y] = ended ? 0 : CellOf(line[column]);
        }
    }
}
