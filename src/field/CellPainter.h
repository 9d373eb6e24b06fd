#pragma once

#include <Framebuffer.h>
#include <SupportDefs.h>

#include <memory>
#include <vector>

class LifeWorkerPool;

// Turns cells into pixels: cell (x, y) covers the pixels from x * blockWidth to
// (x + 1) * blockWidth, edges included, and paints over the edge it shares with the
// one before it; the last cell drawn on each axis keeps its far edge.
//
// Zoomed out, with blocks of 1 x 1, a pixel stands for a square of cellsPerPixel x
// cellsPerPixel cells and is live when any of them is; the squares then take the
// place of the cells above, the last one of each axis holding the cells left over.
//
// The grid, when shown, is a line of its own colour on the first pixel column of every
// cell at least kLeastGridBlock pixels wide, and on the first pixel row of every cell
// at least that high, the far edge of the last cell included. Keeps what it works out
// between paintings of the same size.
//
// A large field zoomed out has every one of its cells read for a drawing, which a few
// threads of a pool of the painter's own share out by columns of squares; the pool is
// started the first time such a field is drawn.
class TCellPainter {
public:
    static constexpr int64 kLeastGridBlock = 4;

    TCellPainter();
    ~TCellPainter();

    // The cells before column endColumn and row endRow, and the pixels left .. right,
    // top .. bottom (inclusive, in the field's pixels) of them to paint.
    struct Area {
        int32 endColumn;
        int32 endRow;
        int64 blockWidth;
        int64 blockHeight;
        int64 left;
        int64 top;
        int64 right;
        int64 bottom;
    };

    // Writes the area's pixels into bits, its rows `stride` pixels apart, the area's
    // top-left pixel first: colors[0] for a dead cell, colors[1] for a live one.
    void Paint(const uint8* const* map, const Area& area, const display_pixel colors[2],
        display_pixel* bits, int64 stride);
    // The same zoomed out, each pixel standing for cellsPerPixel x cellsPerPixel cells
    // (2 to 16) when the blocks are 1 x 1; the area's pixels are then the squares'.
    void Paint(const uint8* const* map, const Area& area, int32 cellsPerPixel,
        const display_pixel colors[2], display_pixel* bits, int64 stride);

    // The grid is drawn from the next painting on until it is hidden again.
    void ShowGrid(bool shown, display_pixel color);

private:
    // The pixel rows of the area from cell rows gathered into fBandCells, a band of
    // them at a time, each `cellsWide` bytes of 0 or 1.
    struct Rows;
    void PaintBand(const Rows& rows, int32 bandTop, int32 bandRows, int64* pixelRow);
    // Zoomed out: which of the squares of side x side cells from (firstX, firstY) to
    // (lastX, lastY) hold a live cell, into fSquares column by column.
    void GatherSquares(const uint8* const* map, const Area& area, int32 side, int32 firstX,
        int32 lastX, int32 firstY, int32 lastY);

    // Which cell each pixel column shows, and a band of cells gathered into rows.
    std::vector<int32> fPixelCells;
    std::vector<uint8> fBandCells;
    // One column of squares, its cells folded together in `folded`.
    void GatherColumn(const uint8* const* map, const Area& area, int32 side, int32 u, int32 firstX,
        int32 firstY, int32 lastY, uint8* folded);
    // The threads to share the squares among: 1 until the pool can be had.
    int32 GatherThreads();

    // Zoomed out: every square of the area, column by column, and each thread's
    // column of cells folded together.
    std::vector<uint8> fSquares;
    std::vector<uint8> fFolded;
    std::unique_ptr<LifeWorkerPool> fPool;
    bool fPoolRefused = false;
    // The pixel columns of the grid, and a whole row of it.
    std::vector<int64> fGridColumns;
    std::vector<display_pixel> fGridRow;
    bool fGridShown = false;
    display_pixel fGridColor = 0;
};
