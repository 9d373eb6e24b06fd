#include "CellPainter.h"

#include "FieldGeometry.h"
#include "LifeWorkerPool.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Rows of cells drawn together, so that the column-wise maps are visited a few cache
// lines at a time rather than one byte per column.
constexpr int32 kRowBand = 64;
// How many columns ahead drawing asks for the band of the next columns.
constexpr int32 kPrefetchColumns = 16;
// Zoomed out, an area of this many cells or more is read by several threads, at most
// kGatherThreads: one thread reads a few gigabytes a second, which a whole field of
// 9999 x 9999 cells makes close to 10 ms, and a few share the memory's bandwidth well.
constexpr int64 kThreadedCells = int64(4) << 20;
constexpr int32 kGatherThreads = 4;

// into[k] |= from[k] for k < count.
void FoldInto(uint8* __restrict into, const uint8* __restrict from, int64 count)
{
    int64 k = 0;
#ifdef __SSE2__
    for (; k + 16 <= count; k += 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(into + k));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(into + k), _mm_or_si128(a, b));
    }
#endif
    for (; k < count; k++)
        into[k] |= from[k];
}

bool AnyLive(const uint8* bytes, int64 count)
{
    uint64 any = 0;
    int64 k = 0;
    for (; k + 8 <= count; k += 8) {
        uint64 word;
        std::memcpy(&word, bytes + k, sizeof word);
        any |= word;
    }
    for (; k < count; k++)
        any |= bytes[k];
    return any != 0;
}

} // namespace

// What PaintBand needs of a painting besides the gathered cells.
struct TCellPainter::Rows {
    display_pixel* bits;
    int64 stride;
    int64 top;
    int64 bottom;
    int64 width;
    int64 blockHeight;
    int32 endRow;
    int32 cellsWide;
    const display_pixel* colors;
    bool gridRows;
};

TCellPainter::TCellPainter() = default;
TCellPainter::~TCellPainter() = default;

void TCellPainter::ShowGrid(bool shown, display_pixel color)
{
    fGridShown = shown;
    fGridColor = color;
}

void TCellPainter::Paint(const uint8* const* map, const Area& area, const display_pixel colors[2],
    display_pixel* bits, int64 stride)
{
    Paint(map, area, 1, colors, bits, stride);
}

void TCellPainter::Paint(const uint8* const* map, const Area& area, int32 cellsPerPixel,
    const display_pixel colors[2], display_pixel* bits, int64 stride)
{
    const int64 left = area.left;
    const int64 top = area.top;
    const int64 right = area.right;
    const int64 bottom = area.bottom;
    const int64 blockWidth = area.blockWidth;
    const int64 blockHeight = area.blockHeight;
    const int32 squareSide = blockWidth == 1 && blockHeight == 1
        ? std::clamp<int32>(cellsPerPixel, 1, TFieldGeometry::kMostCellsPerPixel)
        : 1;
    // The units that the pixels show: cells, or zoomed out squares of cells.
    auto units = [squareSide](int32 cells) {
        return static_cast<int32>((static_cast<int64>(cells) + squareSide - 1) / squareSide);
    };
    const int32 x1 = units(area.endColumn);
    const int32 y1 = units(area.endRow);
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

    fGridColumns.clear();
    if (fGridShown && blockWidth >= kLeastGridBlock) {
        for (int64 p = (blockWidth - left % blockWidth) % blockWidth; p < width; p += blockWidth)
            fGridColumns.push_back(p);
    }
    const bool gridRows = fGridShown && blockHeight >= kLeastGridBlock;
    if (gridRows)
        fGridRow.assign(static_cast<size_t>(width), fGridColor);

    const Rows rows
        = { bits, stride, top, bottom, width, blockHeight, y1, cellsWide, colors, gridRows };
    int64 pixelRow = top;
    if (squareSide > 1) {
        // Zoomed out every square is worked out first, column by column, which reads
        // each column of the map straight down; the bands then come from those.
        const int32 cellsHigh = lastY - firstY + 1;
        GatherSquares(map, area, squareSide, firstX, lastX, firstY, lastY);
        fBandCells.resize(static_cast<size_t>(kRowBand) * cellsWide);
        for (int32 bandTop = firstY; bandTop <= lastY; bandTop += kRowBand) {
            int32 bandRows = std::min(kRowBand, lastY - bandTop + 1);
            for (int32 u = 0; u < cellsWide; u++) {
                const uint8* squares
                    = fSquares.data() + static_cast<size_t>(u) * cellsHigh + (bandTop - firstY);
                for (int32 j = 0; j < bandRows; j++)
                    fBandCells[static_cast<size_t>(j) * cellsWide + u] = squares[j];
            }
            PaintBand(rows, bandTop, bandRows, &pixelRow);
        }
        return;
    }

    // The cells are gathered a band of rows at a time into rows of their own, so that
    // each column is read a cache line at a time, then each pixel row is looked up
    // from its cell row and copied to the other pixel rows of the same cells.
    fBandCells.resize(static_cast<size_t>(kRowBand) * cellsWide);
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
        PaintBand(rows, bandTop, bandRows, &pixelRow);
    }
}

void TCellPainter::PaintBand(const Rows& rows, int32 bandTop, int32 bandRows, int64* pixelRow)
{
    const int64 blockHeight = rows.blockHeight;
    const size_t rowBytes = static_cast<size_t>(rows.width) * sizeof(display_pixel);
    for (int32 j = 0; j < bandRows; j++) {
        int32 y = bandTop + j;
        int64 rowEnd = std::min(
            y == rows.endRow - 1 ? (y + 1) * blockHeight : (y + 1) * blockHeight - 1, rows.bottom);
        if (*pixelRow > rowEnd)
            continue;
        const uint8* cells = fBandCells.data() + static_cast<size_t>(j) * rows.cellsWide;
        // The cells' pixels go to the first of their rows off the grid, and are copied
        // from there to the others.
        display_pixel* line = nullptr;
        for (int64 row = *pixelRow; row <= rowEnd; row++) {
            display_pixel* out = rows.bits + (row - rows.top) * rows.stride;
            if (rows.gridRows && row % blockHeight == 0) {
                std::memcpy(out, fGridRow.data(), rowBytes);
            } else if (line != nullptr) {
                std::memcpy(out, line, rowBytes);
            } else {
                for (int64 p = 0; p < rows.width; p++)
                    out[p] = rows.colors[cells[fPixelCells[p]]];
                for (int64 p : fGridColumns)
                    out[p] = fGridColor;
                line = out;
            }
        }
        *pixelRow = rowEnd + 1;
    }
}

void TCellPainter::GatherSquares(const uint8* const* map, const Area& area, int32 side,
    int32 firstX, int32 lastX, int32 firstY, int32 lastY)
{
    const int64 rowStart = static_cast<int64>(firstY) * side;
    const int64 rowCount
        = std::min<int64>((static_cast<int64>(lastY) + 1) * side, area.endRow) - rowStart;
    const int32 squaresWide = lastX - firstX + 1;
    const int32 cellsHigh = lastY - firstY + 1;
    fSquares.resize(static_cast<size_t>(squaresWide) * cellsHigh);
    const int64 cells = static_cast<int64>(squaresWide) * side * rowCount;
    const int32 threads = cells >= kThreadedCells ? std::min(GatherThreads(), squaresWide) : 1;
    fFolded.resize(static_cast<size_t>(threads) * rowCount);
    // Each thread takes a run of columns of its own and folds them in its own part.
    auto task = [&](int32 slot) {
        int32 from = firstX + static_cast<int32>(static_cast<int64>(squaresWide) * slot / threads);
        int32 to
            = firstX + static_cast<int32>(static_cast<int64>(squaresWide) * (slot + 1) / threads);
        uint8* folded = fFolded.data() + static_cast<size_t>(slot) * rowCount;
        for (int32 u = from; u < to; u++)
            GatherColumn(map, area, side, u, firstX, firstY, lastY, folded);
    };
    if (threads > 1)
        fPool->Run(threads, task);
    else
        task(0);
}

void TCellPainter::GatherColumn(const uint8* const* map, const Area& area, int32 side, int32 u,
    int32 firstX, int32 firstY, int32 lastY, uint8* folded)
{
    const int64 rowStart = static_cast<int64>(firstY) * side;
    const int64 rowCount
        = std::min<int64>((static_cast<int64>(lastY) + 1) * side, area.endRow) - rowStart;
    const int32 cellsHigh = lastY - firstY + 1;
    const int64 first = static_cast<int64>(u) * side;
    const int64 end = std::min<int64>(first + side, area.endColumn);
    std::memcpy(folded, map[first] + rowStart, static_cast<size_t>(rowCount));
    for (int64 x = first + 1; x < end; x++)
        FoldInto(folded, map[x] + rowStart, rowCount);
    uint8* squares = fSquares.data() + static_cast<size_t>(u - firstX) * cellsHigh;
    for (int32 q = 0; q < cellsHigh; q++) {
        int64 from = static_cast<int64>(q) * side;
        squares[q] = AnyLive(folded + from, std::min<int64>(side, rowCount - from)) ? 1 : 0;
    }
}

int32 TCellPainter::GatherThreads()
{
    if (fPool == nullptr && !fPoolRefused) {
        int32 threads = std::clamp<int32>(
            static_cast<int32>(std::thread::hardware_concurrency()), 1, kGatherThreads);
        try {
            if (threads > 1)
                fPool = std::make_unique<LifeWorkerPool>(threads);
        } catch (const std::system_error&) {
            // Without threads the one drawing thread reads every cell itself.
        }
        fPoolRefused = fPool == nullptr;
    }
    return fPool != nullptr ? fPool->Threads() : 1;
}
