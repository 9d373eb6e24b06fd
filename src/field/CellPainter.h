#pragma once

#include <Framebuffer.h>
#include <SupportDefs.h>

#include <vector>

// Turns cells into pixels: cell (x, y) covers the pixels from x * blockWidth to
// (x + 1) * blockWidth, edges included, and paints over the edge it shares with the
// one before it; the last cell drawn on each axis keeps its far edge. Keeps what it
// works out between paintings of the same size.
class TCellPainter {
public:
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

private:
    // Which cell each pixel column shows, and a band of cells gathered into rows.
    std::vector<int32> fPixelCells;
    std::vector<uint8> fBandCells;
};
