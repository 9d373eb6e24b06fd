#include "CellPainter.h"

#include <algorithm>
#include <cstring>

namespace {

// Rows of cells drawn together, so that the column-wise maps are visited a few cache
// lines at a time rather than one byte per column.
constexpr int32 kRowBand = 64;
// How many columns ahead drawing asks for the band of the next columns.
constexpr int32 kPrefetchColumns = 16;

} // namespace

void TCellPainter::Paint(const uint8* const* map, const Area& area, const display_pixel colors[2],
    display_pixel* bits, int64 stride)
{
    const int64 left = area.left;
    const int64 top = area.top;
    const int64 right = area.right;
    const int64 bottom = area.bottom;
    const int64 blockWidth = area.blockWidth;
    const int64 blockHeight = area.blockHeight;
    const int32 x1 = area.endColumn;
    const int32 y1 = area.endRow;
    const int64 width = right - left + 1;

    // The last cell of each axis keeps its far edge; every other cell's far edge is
    // painted over by the next cell.
    auto cellAt
        = [](int64 pixel, int64 block, int64 end) { return std::min(pixel / block, end - 1); };
    const int32 firstX = static_cast<int32>(cellAt(left, blockWidth, x1));
    const int32 lastX = static_cast<int32>(cellAt(right, blockWidth, x1));
    const int32 firstY = static_cast<int32>(cellAt(top, blockHeight, y1));
    const int32 lastY = static_cast<int32>(cellAt(bottom, blockHeight, y1));
    const int32 cellsWide = lastX - firstX + 1;

    // Which cell each pixel column shows.
    fPixelCells.resize(static_cast<size_t>(width));
    for (int64 p = 0; p < width; p++)
        fPixelCells[p] = static_cast<int32>(cellAt(left + p, blockWidth, x1) - firstX);

    // The cells are gathered a band of rows at a time into rows of their own, so that
    // each column is read a cache line at a time, then each pixel row is looked up
    // from its cell row and copied to the other pixel rows of the same cells.
    fBandCells.resize(static_cast<size_t>(kRowBand) * cellsWide);
    int64 pixelRow = top;
    for (int32 bandTop = firstY; bandTop <= lastY; bandTop += kRowBand) {
        int32 bandRows = std::min(kRowBand, lastY - bandTop + 1);
        for (int32 x = firstX; x <= lastX; x++) {
            // Columns lie apart in memory, so nothing fetches the next ones early
            // unless asked.
            if (x + kPrefetchColumns <= lastX)
                __builtin_prefetch(map[x + kPrefetchColumns] + bandTop);
            const uint8* column = map[x] + bandTop;
            uint8* cell = fBandCells.data() + (x - firstX);
            for (int32 j = 0; j < bandRows; j++, cell += cellsWide)
                *cell = column[j] != 0 ? 1 : 0;
        }
        for (int32 j = 0; j < bandRows; j++) {
            int32 y = bandTop + j;
            int64 rowEnd
                = std::min(y == y1 - 1 ? (y + 1) * blockHeight : (y + 1) * blockHeight - 1, bottom);
            if (pixelRow > rowEnd)
                continue;
            const uint8* cells = fBandCells.data() + static_cast<size_t>(j) * cellsWide;
            display_pixel* line = bits + (pixelRow - top) * stride;
            for (int64 p = 0; p < width; p++)
                line[p] = colors[cells[fPixelCells[p]]];
            for (int64 row = pixelRow + 1; row <= rowEnd; row++)
                std::memcpy(bits + (row - top) * stride, line, width * sizeof(display_pixel));
            pixelRow = rowEnd + 1;
        }
    }
}
