#include "CellMap.h"

#include <CellPainter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

namespace {

// What a zoomed out pixel must show, worked out the plain way: the pixel's square of
// side x side cells, cut at the field's edges, holds a live cell. The last square of
// each axis also paints the far edge pixel after it.
char ReferencePixel(const CellMap& cells, int32 side, int64 px, int64 py)
{
    int32 squaresWide = (cells.Columns() + side - 1) / side;
    int32 squaresHigh = (cells.Rows() + side - 1) / side;
    int64 u = std::min<int64>(px, squaresWide - 1);
    int64 v = std::min<int64>(py, squaresHigh - 1);
    for (int64 x = u * side; x < std::min<int64>((u + 1) * side, cells.Columns()); x++)
        for (int64 y = v * side; y < std::min<int64>((v + 1) * side, cells.Rows()); y++)
            if (cells.At(static_cast<int32>(x), static_cast<int32>(y)) != 0)
                return '#';
    return '.';
}

std::vector<std::string> PaintZoomedOut(
    const CellMap& cells, const TCellPainter::Area& area, int32 side, TCellPainter& painter)
{
    const display_pixel colors[2] = { 0, 1 };
    const int64 width = area.right - area.left + 1;
    const int64 height = area.bottom - area.top + 1;
    std::vector<display_pixel> bits(static_cast<size_t>(width * height), 7);
    painter.Paint(cells.Map(), area, side, colors, bits.data(), width);
    std::vector<std::string> rows;
    for (int64 y = 0; y < height; y++) {
        std::string row;
        for (int64 x = 0; x < width; x++) {
            display_pixel pixel = bits[static_cast<size_t>(y * width + x)];
            row += pixel == 1 ? '#' : pixel == 0 ? '.' : 'o';
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// At each step below one pixel a cell, on fields whose sides are not multiples of the
// step, sparse enough that many squares are dead: every pixel of the whole field and of
// a part starting inside it is live exactly when its square holds a live cell. One
// painter draws them all, as the view's does, sizes changing between drawings.
TEST(CellPainterTest, ZoomedOutPixelsAreLiveWhenAnyCellOfTheirSquareIs)
{
    TCellPainter painter;
    std::mt19937 random(7);
    for (int32 side : { 2, 4, 8, 16 }) {
        for (int32 extra : { 1, side - 1 }) {
            const int32 columns = side * 5 + extra;
            const int32 rows = side * 3 + (extra + 3) % side;
            CellMap cells(columns, rows, side);
            cells.Fill(0);
            // About one live cell in two squares, some bytes other than 1.
            for (int32 n = 0; n < columns * rows / (2 * side * side) + 1; n++)
                cells.At(
                    static_cast<int32>(random() % columns), static_cast<int32>(random() % rows))
                    = static_cast<uint8>(1 + random() % 3);
            // A live cell in the last, partial square of both axes.
            cells.At(columns - 1, rows - 1) = 1;
            const int64 squaresWide = (columns + side - 1) / side;
            const int64 squaresHigh = (rows + side - 1) / side;
            const TCellPainter::Area areas[] = {
                { columns, rows, 1, 1, 0, 0, squaresWide, squaresHigh },
                { columns, rows, 1, 1, 2, 1, squaresWide - 1, squaresHigh },
            };
            for (const TCellPainter::Area& area : areas) {
                SCOPED_TRACE(testing::Message() << columns << "x" << rows << " at 1:" << side
                                                << " from " << area.left << "," << area.top);
                std::vector<std::string> expected;
                for (int64 py = area.top; py <= area.bottom; py++) {
                    std::string row;
                    for (int64 px = area.left; px <= area.right; px++)
                        row += ReferencePixel(cells, side, px, py);
                    expected.push_back(row);
                }
                std::vector<std::string> painted = PaintZoomedOut(cells, area, side, painter);
                EXPECT_EQ(painted, expected);
                int64 live = 0;
                for (const std::string& row : painted)
                    live += std::count(row.begin(), row.end(), '#');
                EXPECT_GT(live, 0);
                EXPECT_LT(live, static_cast<int64>(painted.size() * painted[0].size()));
            }
        }
    }
}

// A field large enough to be shared among threads gives the same pixels.
TEST(CellPainterTest, ALargeZoomedOutFieldIsPaintedAsASmallOneIs)
{
    const int32 columns = 2100;
    const int32 rows = 2050;
    CellMap cells(columns, rows);
    cells.Fill(0);
    std::mt19937 random(11);
    for (int32 n = 0; n < 3000; n++)
        cells.At(static_cast<int32>(random() % columns), static_cast<int32>(random() % rows)) = 1;
    const int32 side = 16;
    const int64 wide = (columns + side - 1) / side;
    const int64 high = (rows + side - 1) / side;
    TCellPainter painter;
    std::vector<std::string> painted
        = PaintZoomedOut(cells, { columns, rows, 1, 1, 0, 0, wide, high }, side, painter);
    size_t differing = 0;
    for (int64 py = 0; py <= high; py++)
        for (int64 px = 0; px <= wide; px++)
            differing += painted[py][px] != ReferencePixel(cells, side, px, py) ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}

// The grid takes the first pixel column and row of every cell from 4 pixels on, the far
// edge of the last cell too, and only the axes whose blocks are that large; it is gone
// once hidden.
TEST(CellPainterTest, TheGridLinesCellsOfFourPixelsOrMore)
{
    CellMap cells(3, 2);
    cells.Fill(0);
    cells.At(1, 0) = 1;
    const display_pixel colors[2] = { 0, 1 };
    auto paint = [&](TCellPainter& painter, const TCellPainter::Area& area) {
        const int64 width = area.right - area.left + 1;
        std::vector<display_pixel> bits(static_cast<size_t>(width * (area.bottom - area.top + 1)));
        painter.Paint(cells.Map(), area, colors, bits.data(), width);
        std::vector<std::string> rows;
        for (size_t at = 0; at < bits.size(); at += static_cast<size_t>(width)) {
            std::string row;
            for (int64 x = 0; x < width; x++)
                row += bits[at + x] == 1 ? '#' : bits[at + x] == 0 ? '.' : '+';
            rows.push_back(row);
        }
        return rows;
    };
    TCellPainter painter;
    painter.ShowGrid(true, 2);
    // Blocks of 4 x 4: lines on pixels 0, 4, 8 and 12 both ways.
    EXPECT_EQ(paint(painter, { 3, 2, 4, 4, 0, 0, 12, 8 }),
        (std::vector<std::string> { "+++++++++++++", "+...+###+...+", "+...+###+...+",
            "+...+###+...+", "+++++++++++++", "+...+...+...+", "+...+...+...+", "+...+...+...+",
            "+++++++++++++" }));
    // Part of it, from inside the first cell.
    EXPECT_EQ(paint(painter, { 3, 2, 4, 4, 2, 3, 6, 5 }),
        (std::vector<std::string> { "..+##", "+++++", "..+.." }));
    // 4 pixels wide but 3 high: lines across only; 3 x 3: none.
    EXPECT_EQ(paint(painter, { 3, 2, 4, 3, 0, 0, 12, 6 }),
        (std::vector<std::string> { "+...+###+...+", "+...+###+...+", "+...+###+...+",
            "+...+...+...+", "+...+...+...+", "+...+...+...+", "+...+...+...+" }));
    std::vector<std::string> three = paint(painter, { 3, 2, 3, 3, 0, 0, 9, 6 });
    for (const std::string& row : three)
        EXPECT_EQ(row.find('+'), std::string::npos) << row;
    painter.ShowGrid(false, 2);
    std::vector<std::string> hidden = paint(painter, { 3, 2, 4, 4, 0, 0, 12, 8 });
    for (const std::string& row : hidden)
        EXPECT_EQ(row.find('+'), std::string::npos) << row;
}
