#include "CellMap.h"

#include <CellPainter.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The painted pixels as rows of '#' (live) and '.' (dead).
std::vector<std::string> Paint(const CellMap& cells, const TCellPainter::Area& area)
{
    const display_pixel colors[2] = { 0, 1 };
    const int64 width = area.right - area.left + 1;
    const int64 height = area.bottom - area.top + 1;
    // A stride wider than the area, with its margin left as painted.
    const int64 stride = width + 3;
    std::vector<display_pixel> bits(static_cast<size_t>(stride * height), 7);
    TCellPainter painter;
    painter.Paint(cells.Map(), area, colors, bits.data(), stride);
    std::vector<std::string> rows;
    for (int64 y = 0; y < height; y++) {
        std::string row;
        for (int64 x = 0; x < stride; x++) {
            display_pixel pixel = bits[static_cast<size_t>(y * stride + x)];
            row += pixel == 1 ? '#' : pixel == 0 ? '.' : 'o';
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(CellPainterTest, EachCellCoversItsBlockAndTheLastKeepsItsFarEdge)
{
    CellMap cells(3, 2);
    cells.Fill(0);
    cells.At(0, 0) = 1;
    cells.At(2, 1) = 9;
    // Blocks of 2 x 2 pixels: cell 1 covers pixels 2 .. 4 but cell 2 paints over 4, and
    // cell 2 keeps its far edge, 6.
    std::vector<std::string> whole = Paint(cells, { 3, 2, 2, 2, 0, 0, 6, 4 });
    EXPECT_EQ(whole,
        (std::vector<std::string> {
            "##.....ooo", "##.....ooo", "....###ooo", "....###ooo", "....###ooo" }));
    // Part of it, from the second pixel column and row.
    std::vector<std::string> part = Paint(cells, { 3, 2, 2, 2, 1, 1, 5, 3 });
    EXPECT_EQ(part, (std::vector<std::string> { "#....ooo", "...##ooo", "...##ooo" }));
}
