/*
 * Converts between cells, squares of cells and view pixels, and works out zooming, scrolling and
 * selections from that. An object's sizes are settled in its constructor, and its methods only
 * compute from them, so a change of zoom means building another object. Fitting and ZoomedScroll
 * do just that to measure a candidate zoom. Products of cell numbers are mostly formed in 64 bits
 * or floating point, because a large field times its block size can exceed 32 bits.
 */
#include "FieldGeometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Must stay in ascending order: ZoomedSize searches it by bisection and Fitting walks it from the
// largest down.
constexpr int32 kZoomSteps[] = { 1, 2, 3, 4, 6, 8, 12, 16, 24, 32 };

// Saturates at the ends of the 32-bit range instead of wrapping round.
int32 ToInt32(int64 value)
{
    return static_cast<int32>(std::clamp<int64>(
        value, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

} // namespace

// Cells per pixel fall back to 1 unless both blocks are 1 x 1, so at most one of the two scales
// differs from 1 and formulas may apply both without asking which is in force. The block sizes
// must be initialised first, as the last initialiser reads them.
TFieldGeometry::TFieldGeometry(
    int32 columns, int32 rows, int32 blockWidth, int32 blockHeight, int32 cellsPerPixel)
    : fColumns(columns)
    , fRows(rows)
    , fBlockWidth(std::max<int32>(blockWidth, 1))
    , fBlockHeight(std::max<int32>(blockHeight, 1))
    , fCellsPerPixel(fBlockWidth == 1 && fBlockHeight == 1
              ? std::clamp<int32>(cellsPerPixel, 1, kMostCellsPerPixel)
              : 1)
{
}

int32 TFieldGeometry::Units(int32 cells) const
{
    if (cells <= 0)
        return 0;
    // Rounds up so that left-over cells get a square: 10 cells at 4 a pixel give (10 + 3) / 4 = 3.
    return static_cast<int32>((static_cast<int64>(cells) + fCellsPerPixel - 1) / fCellsPerPixel);
}

int32 TFieldGeometry::CellOf(float pixel, int32 blockSize)
{
    double whole = std::trunc(static_cast<double>(pixel));
    // Written as a negated comparison so that NaN, which fails every ordering test, is caught as
    // well and becomes -kFarPixel.
    if (!(whole >= -kFarPixel))
        whole = -kFarPixel;
    if (whole > kFarPixel)
        whole = kFarPixel;
    return static_cast<int32>(static_cast<int64>(whole) / blockSize);
}

BRect TFieldGeometry::CellsFrame(int32 left, int32 top, int32 right, int32 bottom) const
{
    if (fCellsPerPixel > 1) {
        // Whole squares of cells: floor division, for cells left of or above the field too.
        auto unit = [this](int32 cell) {
            // Division truncates toward zero, so negative cells off a square's edge need one less:
            // at 4 cells a pixel, -1 gives 0 and then -1, while -4 gives -1 directly.
            int32 square = cell / fCellsPerPixel;
            return cell < 0 && cell % fCellsPerPixel != 0 ? square - 1 : square;
        };
        return BRect(static_cast<float>(unit(left)), static_cast<float>(unit(top)),
            unit(right) + 1.0f, unit(bottom) + 1.0f);
    }
    float blockWidth = static_cast<float>(fBlockWidth);
    float blockHeight = static_cast<float>(fBlockHeight);
    // The right and bottom are the far edges of the last cell: cells 2 to 3 at width 4 span 8 to
    // 16.
    return BRect(left * blockWidth, top * blockHeight, (right + 1.0f) * blockWidth,
        (bottom + 1.0f) * blockHeight);
}

int32 TFieldGeometry::ZoomedSize(int32 size, int32 step)
{
    int32 result = size;
    for (; step > 0; step--) {
        // upper_bound finds the first step above result, so 4 goes to 6 and so does 5. Past the
        // last step the size stays as it is.
        const int32* next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), result);
        if (next != std::end(kZoomSteps))
            result = *next;
    }
    for (; step < 0; step++) {
        // lower_bound finds the first step not below result; the one before it is strictly
        // smaller, so both 6 and 5 go to 4.
        const int32* next = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), result);
        if (next != std::begin(kZoomSteps))
            result = *(next - 1);
    }
    return result;
}

void TFieldGeometry::CellsOfUnits(int32* left, int32* top, int32* right, int32* bottom) const
{
    // The 64-bit size widens the products before ToInt32 narrows them. At 4 cells a pixel, squares
    // 1 to 2 become cells 4 to 11.
    const int64 size = fCellsPerPixel;
    *left = ToInt32(*left * size);
    *top = ToInt32(*top * size);
    *right = ToInt32(*right * size + size - 1);
    *bottom = ToInt32(*bottom * size + size - 1);
}

// Moves one place at a time, since a step may cross between the two scales. Blocks of 3 x 1 zoom
// out to 2 x 1, then 1 x 1, then 2 cells a pixel.
TFieldGeometry::Zoom TFieldGeometry::ZoomedBy(Zoom zoom, int32 step)
{
    for (; step > 0; step--) {
        if (zoom.cellsPerPixel > 1) {
            zoom.cellsPerPixel /= 2;
        } else {
            zoom.blockWidth = ZoomedSize(zoom.blockWidth, 1);
            zoom.blockHeight = ZoomedSize(zoom.blockHeight, 1);
        }
    }
    for (; step < 0; step++) {
        if (zoom.blockWidth <= 1 && zoom.blockHeight <= 1) {
            zoom.cellsPerPixel = std::min(std::max(zoom.cellsPerPixel, 1) * 2, kMostCellsPerPixel);
        } else {
            zoom.blockWidth = ZoomedSize(zoom.blockWidth, -1);
            zoom.blockHeight = ZoomedSize(zoom.blockHeight, -1);
        }
    }
    return zoom;
}

BPoint TFieldGeometry::ZoomedScroll(
    BPoint anchor, BPoint scroll, int32 newWidth, int32 newHeight) const
{
    return ZoomedScroll(anchor, scroll, Zoom { newWidth, newHeight, 1 });
}

// Turns the anchor into a fractional cell position, scales that to the new zoom and takes off the
// anchor's distance from the view's corner. With anchor 100, scroll 60 and blocks going from 4 to
// 8, cell 25 moves to pixel 200 and the scroll becomes 200 - 40 = 160.
BPoint TFieldGeometry::ZoomedScroll(BPoint anchor, BPoint scroll, const Zoom& zoomed) const
{
    // The pointer's place in the cell and on the screen stay as they were.
    TFieldGeometry to(fColumns, fRows, zoomed.blockWidth, zoomed.blockHeight, zoomed.cellsPerPixel);
    double cellX = static_cast<double>(anchor.x) * fCellsPerPixel / fBlockWidth;
    double cellY = static_cast<double>(anchor.y) * fCellsPerPixel / fBlockHeight;
    double offsetX = anchor.x - scroll.x;
    double offsetY = anchor.y - scroll.y;
    return BPoint(
        static_cast<float>(std::max(0.0, cellX * to.fBlockWidth / to.fCellsPerPixel - offsetX)),
        static_cast<float>(std::max(0.0, cellY * to.fBlockHeight / to.fCellsPerPixel - offsetY)));
}

TFieldGeometry TFieldGeometry::Fitting(
    int32 left, int32 top, int32 right, int32 bottom, float width, float height) const
{
    auto fits = [&](const TFieldGeometry& geometry) {
        BRect frame = geometry.CellsFrame(left, top, right, bottom);
        return frame.right - frame.left <= width && frame.bottom - frame.top <= height;
    };
    // Goes from the largest block down, so the first zoom that fits is the closest one.
    for (const int32* block = std::end(kZoomSteps); block != std::begin(kZoomSteps);) {
        --block;
        TFieldGeometry geometry(fColumns, fRows, *block, *block);
        if (fits(geometry))
            return geometry;
    }
    // Tries 2, 4 and 8 only; the coarsest zoom is returned below whether it fits or not.
    for (int32 cells = 2; cells < kMostCellsPerPixel; cells *= 2) {
        TFieldGeometry geometry(fColumns, fRows, 1, 1, cells);
        if (fits(geometry))
            return geometry;
    }
    return TFieldGeometry(fColumns, fRows, 1, 1, kMostCellsPerPixel);
}

BPoint TFieldGeometry::CentredScroll(
    int32 left, int32 top, int32 right, int32 bottom, float width, float height) const
{
    BRect frame = CellsFrame(left, top, right, bottom);
    // A frame from 100 to 200 in a view 60 wide gives (300 - 60) / 2 = 120. Rounding down keeps
    // the scroll on whole pixels.
    double x = std::floor((static_cast<double>(frame.left) + frame.right - width) / 2);
    double y = std::floor((static_cast<double>(frame.top) + frame.bottom - height) / 2);
    return BPoint(static_cast<float>(std::max(0.0, x)), static_cast<float>(std::max(0.0, y)));
}

TFieldGeometry::ScrollRange TFieldGeometry::Scrolling(float width, float height) const
{
    float fieldWidth = static_cast<float>(static_cast<int64>(Units(fColumns)) * fBlockWidth);
    float fieldHeight = static_cast<float>(static_cast<int64>(Units(fRows)) * fBlockHeight);
    // A view larger than the field has no scroll range, and a field without extent reports a share
    // of 1 rather than dividing by zero.
    return { std::max(0.0f, fieldWidth - width), std::max(0.0f, fieldHeight - height),
        fieldWidth > 0 ? width / fieldWidth : 1, fieldHeight > 0 ? height / fieldHeight : 1 };
}

bool TFieldGeometry::SelectionInField(
    BRect selection, int32* left, int32* top, int32* right, int32* bottom) const
{
    auto whole = [](float value) {
        double floored = std::floor(static_cast<double>(value));
        // NaN is the one value unequal to itself; it becomes 0, because converting it to an
        // integer is undefined.
        return static_cast<int64>(
            floored == floored ? std::clamp(floored, -kFarPixel, kFarPixel) : 0);
    };
    int64 first = std::max<int64>(whole(selection.left), 0);
    int64 last = std::min<int64>(whole(selection.right), fColumns - 1);
    int64 high = std::max<int64>(whole(selection.top), 0);
    int64 low = std::min<int64>(whole(selection.bottom), fRows - 1);
    // Also true for a field without cells, whose last index is -1. The outputs are written only
    // after this test.
    if (first > last || high > low)
        return false;
    *left = static_cast<int32>(first);
    *right = static_cast<int32>(last);
    *top = static_cast<int32>(high);
    *bottom = static_cast<int32>(low);
    return true;
}

bool TFieldGeometry::PasteOrigin(BRect selection, int32* left, int32* top) const
{
    // Without a cell, the clamps below would have an upper bound under their lower one, which
    // std::clamp does not allow.
    if (fColumns < 1 || fRows < 1)
        return false;
    int32 right, bottom;
    if (!SelectionInField(selection, left, top, &right, &bottom)) {
        *left = std::clamp(CellOf(selection.left, 1), 0, fColumns - 1);
        *top = std::clamp(CellOf(selection.top, 1), 0, fRows - 1);
    }
    return true;
}

void TFieldGeometry::ExportRegion(
    const BRect* selection, int32* left, int32* top, int32* width, int32* height) const
{
    int32 right, bottom;
    // The order matters: right and bottom hold values only once SelectionInField has returned
    // true.
    if (selection == nullptr || !SelectionInField(*selection, left, top, &right, &bottom)
        || (right == *left && bottom == *top)) {
        *left = 0;
        *top = 0;
        right = fColumns - 1;
        bottom = fRows - 1;
    }
    *width = right - *left + 1;
    *height = bottom - *top + 1;
}
