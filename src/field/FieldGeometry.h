#pragma once

#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>

// Where a field's cells lie in its view's pixels: a field of columns x rows cells of
// blockWidth x blockHeight pixels each, cell (x, y) from pixel x * blockWidth on. A
// selection is a rectangle of cells, as the program records it.
class TFieldGeometry {
public:
    // Pointer positions are clamped to this many pixels either way before they become
    // cells, which keeps every product and difference of them inside 64 bits.
    static constexpr double kFarPixel = 1 << 30;

    // Block sizes below 1 count as 1.
    TFieldGeometry(int32 columns, int32 rows, int32 blockWidth, int32 blockHeight);

    // The column or row of a pixel, truncating toward zero as the field always has: a
    // position less than a block left of or above the field still counts as 0.
    static int32 CellOf(float pixel, int32 blockSize);
    // The pixels of the cells from (left, top) to (right, bottom), edges included.
    BRect CellsFrame(int32 left, int32 top, int32 right, int32 bottom) const;

    // The block size `step` places from size along the zoom steps (1, 2, 3, 4, 6, 8,
    // 12, 16, 24, 32); a size between steps counts as the step below it when zooming
    // in and the step above when zooming out. Stops at the ends.
    static int32 ZoomedSize(int32 size, int32 step);
    // The scroll position that keeps the point of the cell under anchor (in the
    // field's pixels at the old block sizes) under it once the blocks are
    // newWidth x newHeight; never below 0.
    BPoint ZoomedScroll(BPoint anchor, BPoint scroll, int32 newWidth, int32 newHeight) const;

    // How far a view of width x height pixels scrolls over the field, and what share
    // of it the view shows, for each axis.
    struct ScrollRange {
        float maxX;
        float maxY;
        float proportionX;
        float proportionY;
    };
    ScrollRange Scrolling(float width, float height) const;

    // The selection clamped to the field; false when nothing of it is inside.
    bool SelectionInField(
        BRect selection, int32* left, int32* top, int32* right, int32* bottom) const;
    // Where a paste goes: the selection's first cell inside the field, or the field
    // cell nearest to it; false for a field without cells.
    bool PasteOrigin(BRect selection, int32* left, int32* top) const;
    // What an export writes: the selection (none when null), or the whole field while
    // the selection is one cell or lies outside.
    void ExportRegion(
        const BRect* selection, int32* left, int32* top, int32* width, int32* height) const;

private:
    int32 fColumns;
    int32 fRows;
    int32 fBlockWidth;
    int32 fBlockHeight;
};
