#pragma once

#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>

// Where a field's cells lie in its view's pixels: a field of columns x rows cells of
// blockWidth x blockHeight pixels each, cell (x, y) from pixel x * blockWidth on. A
// selection is a rectangle of cells, as the program records it.
//
// Zoomed out, the blocks are 1 x 1 and each pixel stands for a square of cellsPerPixel
// x cellsPerPixel cells: pixel (p, q) shows the cells from (p, q) * cellsPerPixel on,
// the last pixel of each axis the cells that are left over. Everything about pixels
// here then counts such squares as the cells, so a zoomed out field is laid out as a
// field of fewer cells at block size 1.
class TFieldGeometry {
public:
    // Pointer positions are clamped to this many pixels either way before they become
    // cells, which keeps every product and difference of them inside 64 bits.
    static constexpr double kFarPixel = 1 << 30;
    // The zoom steps below one pixel a cell: 2, 4, 8 and 16 cells a pixel.
    static constexpr int32 kMostCellsPerPixel = 16;

    // How the cells are shown: blocks of blockWidth x blockHeight pixels, or at 1 x 1,
    // cellsPerPixel cells a pixel each way.
    struct Zoom {
        int32 blockWidth;
        int32 blockHeight;
        int32 cellsPerPixel;
        bool operator==(const Zoom&) const = default;
    };

    // Block sizes below 1 count as 1. cellsPerPixel is kept to 1 .. kMostCellsPerPixel
    // and counts only with blocks of 1 x 1.
    TFieldGeometry(
        int32 columns, int32 rows, int32 blockWidth, int32 blockHeight, int32 cellsPerPixel = 1);

    Zoom Zoomed() const { return { fBlockWidth, fBlockHeight, fCellsPerPixel }; }
    int32 CellsPerPixel() const { return fCellsPerPixel; }
    // The squares of cells the pixels stand for on each axis: the columns and rows
    // themselves at one pixel a cell or more.
    int32 Units(int32 cells) const;

    // The column or row of a pixel, truncating toward zero as the field always has: a
    // position less than a block left of or above the field still counts as 0.
    static int32 CellOf(float pixel, int32 blockSize);
    // The pixels of the cells from (left, top) to (right, bottom), edges included.
    BRect CellsFrame(int32 left, int32 top, int32 right, int32 bottom) const;
    // The cells of the pixel squares from (left, top) to (right, bottom), given as
    // squares: every cell they stand for, the corners in order. The same numbers at one
    // pixel a cell or more.
    void CellsOfUnits(int32* left, int32* top, int32* right, int32* bottom) const;

    // The block size `step` places from size along the zoom steps (1, 2, 3, 4, 6, 8,
    // 12, 16, 24, 32); a size between steps counts as the step below it when zooming
    // in and the step above when zooming out. Stops at the ends.
    static int32 ZoomedSize(int32 size, int32 step);
    // The zoom `step` places from zoom along all the steps: 16, 8, 4 and 2 cells a pixel,
    // then the block sizes. Zooming out goes below one pixel a cell only once both block
    // sizes are 1; zooming in leaves those steps first. Stops at the ends.
    static Zoom ZoomedBy(Zoom zoom, int32 step);
    // The scroll position that keeps the point of the cell under anchor (in the
    // field's pixels at the old block sizes) under it once the blocks are
    // newWidth x newHeight; never below 0.
    BPoint ZoomedScroll(BPoint anchor, BPoint scroll, int32 newWidth, int32 newHeight) const;
    // The same for any new zoom, cells a pixel included.
    BPoint ZoomedScroll(BPoint anchor, BPoint scroll, const Zoom& zoomed) const;

    // The closest zoom of all the steps, square blocks of 1 to 32 pixels or 2 to 16 cells
    // a pixel, at which the cells from (left, top) to (right, bottom) fit a view of
    // width x height pixels (a frame's right - left and bottom - top); 16 cells a pixel
    // when none fits.
    TFieldGeometry Fitting(
        int32 left, int32 top, int32 right, int32 bottom, float width, float height) const;
    // The scroll position that puts the middle of those cells' pixels in the middle of
    // such a view; never below 0 (the scroll bars keep the far end).
    BPoint CentredScroll(
        int32 left, int32 top, int32 right, int32 bottom, float width, float height) const;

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
    int32 fCellsPerPixel;
};
