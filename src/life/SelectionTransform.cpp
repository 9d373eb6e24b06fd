/*
 * Edits a block of cells in place on a torus map that belongs to the caller. The editing methods
 * first check the block with Fits, and Column and Row then turn offsets within it into wrapped map
 * positions. That check is what keeps the indices in range, because the helpers wrap once and test
 * nothing themselves. Whole stretches of a column go through FillRows, while Rotate works from a
 * temporary copy.
 */
#include "SelectionTransform.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

TSelectionTransform::TSelectionTransform(uint8* const* map, int32 columns, int32 rows)
    : fMap(map)
    , fColumns(columns)
    , fRows(rows)
{
}

bool TSelectionTransform::Fits(const Block& block) const
{
    return fMap != nullptr && block.left >= 0 && block.left < fColumns && block.top >= 0
        && block.top < fRows && block.width >= 1 && block.width <= fColumns && block.height >= 1
        && block.height <= fRows;
}

// Both offsets stay below the field's size, so one subtraction wraps them.
int32 TSelectionTransform::Column(int32 offset, const Block& block) const
{
    // With 10 columns and left 8, offset 3 gives 11 and wraps to 1. A negative offset would not be
    // wrapped.
    int32 column = block.left + offset;
    return column >= fColumns ? column - fColumns : column;
}

int32 TSelectionTransform::Row(int32 offset, const Block& block) const
{
    int32 row = block.top + offset;
    return row >= fRows ? row - fRows : row;
}

void TSelectionTransform::FillRows(int32 column, int32 first, int32 count, uint8 value)
{
    // The stretch is split at the bottom edge: with 10 rows, first 7 and count 5 set rows 7 to 9,
    // then rows 0 and 1. This needs first inside the field and count no larger than fRows.
    int32 above = std::min(count, fRows - first);
    std::memset(fMap[column] + first, value, static_cast<size_t>(above));
    std::memset(fMap[column], value, static_cast<size_t>(count - above));
}

void TSelectionTransform::Clear(const Block& block)
{
    if (!Fits(block))
        return;
    for (int32 x = 0; x < block.width; x++)
        FillRows(Column(x, block), block.top, block.height, 0);
}

void TSelectionTransform::ClearOutside(const Block& block)
{
    if (!Fits(block))
        return;
    // The block's columns keep only its rows; the rows below it, wrapping round to
    // those above it, are cleared in one stretch.
    std::vector<bool> inside(static_cast<size_t>(fColumns), false);
    for (int32 x = 0; x < block.width; x++)
        inside[static_cast<size_t>(Column(x, block))] = true;
    // The first row after the block. On 10 rows, top 7 and height 5 end at row 1, so clearing
    // starts at row 2 and covers 5 rows, up to row 6. A block ending on row 9 gives 10, which is
    // brought back to 0.
    int32 below = Row(block.height - 1, block) + 1;
    below = below == fRows ? 0 : below;
    for (int32 column = 0; column < fColumns; column++) {
        if (!inside[static_cast<size_t>(column)])
            std::memset(fMap[column], 0, static_cast<size_t>(fRows));
        else if (block.height < fRows)
            FillRows(column, below, fRows - block.height, 0);
    }
}

void TSelectionTransform::FlipHorizontally(const Block& block)
{
    if (!Fits(block))
        return;
    // Going only halfway keeps pairs from being swapped back. A width of 5 swaps columns 0 and 4,
    // then 1 and 3, and leaves the middle one alone.
    for (int32 x = 0; x < block.width / 2; x++) {
        uint8* a = fMap[Column(x, block)];
        uint8* b = fMap[Column(block.width - 1 - x, block)];
        for (int32 y = 0; y < block.height; y++) {
            int32 row = Row(y, block);
            std::swap(a[row], b[row]);
        }
    }
}

void TSelectionTransform::FlipVertically(const Block& block)
{
    if (!Fits(block))
        return;
    for (int32 x = 0; x < block.width; x++) {
        uint8* column = fMap[Column(x, block)];
        for (int32 y = 0; y < block.height / 2; y++)
            std::swap(column[Row(y, block)], column[Row(block.height - 1 - y, block)]);
    }
}

bool TSelectionTransform::Rotate(const Block& block, bool clockwise, Block* turned)
{
    Block result { block.left, block.top, block.height, block.width };
    // Both shapes are checked before anything is written. On a field of 10 columns and 5 rows, a 6
    // x 3 block fits but its turned 3 x 6 form does not, so the map stays as it was.
    if (!Fits(block) || !Fits(result))
        return false;
    // The block is copied out first: the turned one overlaps it.
    std::vector<uint8> cells(static_cast<size_t>(block.width) * static_cast<size_t>(block.height));
    for (int32 x = 0; x < block.width; x++) {
        const uint8* column = fMap[Column(x, block)];
        for (int32 y = 0; y < block.height; y++)
            cells[static_cast<size_t>(x) * block.height + y] = column[Row(y, block)];
    }
    Clear(block);
    // Clockwise, the old block's left column becomes the new one's top row, read from
    // the right; anticlockwise its top row becomes the new one's left column, read from
    // the bottom.
    for (int32 x = 0; x < block.width; x++) {
        for (int32 y = 0; y < block.height; y++) {
            // In a block 3 wide and 2 high, cell (0, 0) goes to (1, 0) clockwise and to (0, 2)
            // anticlockwise.
            int32 newX = clockwise ? block.height - 1 - y : y;
            int32 newY = clockwise ? x : block.width - 1 - x;
            fMap[Column(newX, result)][Row(newY, result)]
                = cells[static_cast<size_t>(x) * block.height + y];
        }
    }
    if (turned != nullptr)
        *turned = result;
    return true;
}

void TSelectionTransform::RandomFill(const Block& block, int32 percent, std::mt19937& random)
{
    if (!Fits(block))
        return;
    uint32 chance = static_cast<uint32>(std::clamp<int32>(percent, 1, 100));
    std::uniform_int_distribution<uint32> hundred(0, 99);
    for (int32 x = 0; x < block.width; x++) {
        uint8* column = fMap[Column(x, block)];
        // Draws run from 0 to 99, so a chance of 30 accepts 0 to 29, and 100 accepts every draw.
        for (int32 y = 0; y < block.height; y++)
            column[Row(y, block)] = hundred(random) < chance ? 1 : 0;
    }
}
