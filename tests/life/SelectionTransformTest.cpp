/*
 * Checks the edits on a rectangular block of a torus: clearing, flipping, turning and random
 * filling. TSelectionTransform changes the map in place, while Model keeps a copy from before and
 * works out each cell of the result on its own. Perform() runs an edit, Expected() gives the
 * model's answer for the same edit, and the two whole fields are compared, so a stray write
 * outside the block shows too. Further tests cover edits that undo each other, blocks that are
 * refused and the density of a random fill.
 */
#include "SelectionTransform.h"
#include "CellMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

using Block = TSelectionTransform::Block;
using Grid = std::vector<std::vector<uint8>>;

// A field of distinct cell bytes, so a cell that lands in the wrong place shows.
CellMap Numbered(int32 columns, int32 rows)
{
    CellMap map(columns, rows);
    for (int32 x = 0; x < columns; x++)
        for (int32 y = 0; y < rows; y++)
            map.At(x, y) = static_cast<uint8>(1 + x * rows + y);
    return map;
}

Grid ToGrid(const CellMap& map)
{
    Grid grid(map.Columns(), std::vector<uint8>(map.Rows()));
    for (int32 x = 0; x < map.Columns(); x++)
        for (int32 y = 0; y < map.Rows(); y++)
            grid[x][y] = map.At(x, y);
    return grid;
}

// The model works from each cell of the result back to where it came from.
struct Model {
    // A reference, so the grid has to outlive the model.
    const Grid& before;
    int32 columns;
    int32 rows;

    // The offsets of (x, y) from the block's top-left, going right and down round the torus.
    bool Inside(const Block& block, int32 x, int32 y, int32* i, int32* j) const
    {
        *i = (x - block.left + columns) % columns;
        *j = (y - block.top + rows) % rows;
        // With a block at column 5, 4 wide, on 7 columns, x = 1 gives (1 - 5 + 7) % 7 = 3, which
        // is inside, and x = 2 gives 4, which is not.
        return *i < block.width && *j < block.height;
    }
    // Takes offsets within the block, not positions on the field, and wraps them itself.
    uint8 At(const Block& block, int32 i, int32 j) const
    {
        return before[(block.left + i) % columns][(block.top + j) % rows];
    }

    Grid Apply(const std::function<uint8(int32, int32)>& cell) const
    {
        Grid after = before;
        for (int32 x = 0; x < columns; x++)
            for (int32 y = 0; y < rows; y++)
                after[x][y] = cell(x, y);
        return after;
    }
};

enum class Edit { kClear, kClearOutside, kFlipH, kFlipV, kRotateCw, kRotateCcw };

Grid Expected(const Model& m, Edit edit, const Block& b)
{
    // A turned block keeps its top-left corner and swaps width and height.
    Block turned { b.left, b.top, b.height, b.width };
    return m.Apply([&](int32 x, int32 y) -> uint8 {
        int32 i, j;
        bool inside = m.Inside(b, x, y, &i, &j);
        switch (edit) {
        case Edit::kClear:
            return inside ? 0 : m.before[x][y];
        case Edit::kClearOutside:
            return inside ? m.before[x][y] : 0;
        case Edit::kFlipH:
            return inside ? m.At(b, b.width - 1 - i, j) : m.before[x][y];
        case Edit::kFlipV:
            return inside ? m.At(b, i, b.height - 1 - j) : m.before[x][y];
        case Edit::kRotateCw:
        case Edit::kRotateCcw: {
            int32 ti, tj;
            // The turned block is tested first because it overlaps the old one, and there the
            // turned cells win. For a clockwise turn of a 3 × 2 block, the result at (0, 0) comes
            // from (0, 1), the old bottom-left; counterclockwise it comes from (2, 0), the old
            // top-right.
            if (m.Inside(turned, x, y, &ti, &tj)) {
                return edit == Edit::kRotateCw ? m.At(b, tj, b.height - 1 - ti)
                                               : m.At(b, b.width - 1 - tj, ti);
            }
            // What the old block covered and the turned one does not is left dead.
            return inside ? 0 : m.before[x][y];
        }
        }
        return 0;
    });
}

void Perform(TSelectionTransform& transform, Edit edit, const Block& block)
{
    Block turned {};
    switch (edit) {
    case Edit::kClear:
        transform.Clear(block);
        break;
    case Edit::kClearOutside:
        transform.ClearOutside(block);
        break;
    case Edit::kFlipH:
        transform.FlipHorizontally(block);
        break;
    case Edit::kFlipV:
        transform.FlipVertically(block);
        break;
    case Edit::kRotateCw:
    case Edit::kRotateCcw:
        // Rotate() can refuse, so its answer is checked along with the block it reports. A caller
        // needs a block whose width and height both fit the field either way round.
        ASSERT_TRUE(transform.Rotate(block, edit == Edit::kRotateCw, &turned));
        EXPECT_EQ(turned.left, block.left);
        EXPECT_EQ(turned.top, block.top);
        EXPECT_EQ(turned.width, block.height);
        EXPECT_EQ(turned.height, block.width);
        break;
    }
}

TEST(SelectionTransform, EveryEditMatchesThePlainModelOnATorus)
{
    constexpr int32 kColumns = 7;
    constexpr int32 kRows = 5;
    // The third block covers columns 5, 6, 0 and 1 and rows 3, 4 and 0. No side is longer than 5,
    // the height of the field, so each block can also be turned.
    const Block blocks[] = {
        { 1, 1, 3, 2 }, // inside, wider than high
        { 2, 0, 2, 4 }, // inside, higher than wide
        { 5, 3, 4, 3 }, // across the right and bottom edges
        { 6, 4, 3, 3 }, // square, across both edges from the last cell
        { 0, 0, 5, 5 }, // as high as the field
        { 4, 2, 2, 3 }, // ending on the bottom edge
        { 3, 2, 1, 1 },
    };
    const Edit edits[] = { Edit::kClear, Edit::kClearOutside, Edit::kFlipH, Edit::kFlipV,
        Edit::kRotateCw, Edit::kRotateCcw };
    for (const Block& block : blocks) {
        for (Edit edit : edits) {
            SCOPED_TRACE(testing::Message()
                << "block " << block.left << "," << block.top << " " << block.width << "x"
                << block.height << " edit " << static_cast<int>(edit));
            // Each edit starts from a fresh map, since the one before has changed its cells in
            // place.
            CellMap map = Numbered(kColumns, kRows);
            Grid before = ToGrid(map);
            Model model { before, kColumns, kRows };
            TSelectionTransform transform(map.Map(), kColumns, kRows);
            Perform(transform, edit, block);
            EXPECT_EQ(ToGrid(map), Expected(model, edit, block));
        }
    }
}

TEST(SelectionTransform, FlipsTwiceAndFourQuarterTurnsGiveTheBlockBack)
{
    CellMap map = Numbered(6, 6);
    Grid before = ToGrid(map);
    TSelectionTransform transform(map.Map(), 6, 6);
    // A square block turns onto its own cells, so nothing outside is overwritten and nothing is
    // cleared. A longer block would lose cells and four turns could not bring them back. This one
    // also wraps over both edges of the 6 × 6 field.
    Block square { 4, 5, 4, 4 };
    transform.FlipHorizontally(square);
    transform.FlipHorizontally(square);
    transform.FlipVertically(square);
    transform.FlipVertically(square);
    // The turned block may be left out by passing nullptr.
    for (int turn = 0; turn < 4; turn++)
        ASSERT_TRUE(transform.Rotate(square, true, nullptr));
    EXPECT_EQ(ToGrid(map), before);
    ASSERT_TRUE(transform.Rotate(square, true, nullptr));
    ASSERT_TRUE(transform.Rotate(square, false, nullptr));
    EXPECT_EQ(ToGrid(map), before);
}

TEST(SelectionTransform, BlocksThatDoNotFitChangeNothing)
{
    CellMap map = Numbered(7, 5);
    Grid before = ToGrid(map);
    TSelectionTransform transform(map.Map(), 7, 5);
    // Six columns would turn into six rows of a field of five.
    Block turned { 9, 9, 9, 9 };
    EXPECT_FALSE(transform.Rotate({ 0, 0, 6, 2 }, true, &turned));
    EXPECT_EQ(turned.left, 9);
    // One fault each: a left edge equal to the number of columns, a negative top, a width of 8 on
    // 7 columns, and a height of 0.
    const Block refused[] = { { 7, 0, 1, 1 }, { 0, -1, 1, 1 }, { 0, 0, 8, 1 }, { 0, 0, 1, 0 } };
    std::mt19937 random(1);
    for (const Block& block : refused) {
        EXPECT_FALSE(transform.Fits(block));
        transform.Clear(block);
        transform.ClearOutside(block);
        transform.FlipHorizontally(block);
        transform.FlipVertically(block);
        transform.RandomFill(block, 100, random);
        EXPECT_FALSE(transform.Rotate(block, false, nullptr));
    }
    // One comparison at the end covers all the refused calls, as each of them must leave the field
    // alone.
    EXPECT_EQ(ToGrid(map), before);
}

TEST(SelectionTransform, RandomFillKeepsToTheBlockAtItsDensity)
{
    constexpr int32 kColumns = 120;
    constexpr int32 kRows = 110;
    // 100 x 100 cells across the right and bottom edges.
    const Block block { 60, 70, 100, 100 };
    struct Case {
        int32 percent;
        int64 least;
        int64 most;
    };
    // Out-of-range densities are brought to the nearest end.
    const Case cases[] = { { 100, 10000, 10000 }, { 1, 40, 200 }, { 0, 40, 200 },
        { 250, 10000, 10000 }, { 50, 4500, 5500 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        CellMap map(kColumns, kRows);
        // The fill writes 0 or 1, so a 2 marks a cell it has not touched. Outside the block the 2
        // must remain, and inside none may be left.
        map.Fill(2);
        std::mt19937 random(7);
        TSelectionTransform(map.Map(), kColumns, kRows).RandomFill(block, c.percent, random);
        Grid before(kColumns, std::vector<uint8>(kRows, 2));
        // Here the model just tells which cells lie inside the block; its grid is not compared.
        Model model { before, kColumns, kRows };
        int64 live = 0;
        for (int32 x = 0; x < kColumns; x++) {
            for (int32 y = 0; y < kRows; y++) {
                int32 i, j;
                if (!model.Inside(block, x, y, &i, &j)) {
                    ASSERT_EQ(map.At(x, y), 2) << x << "," << y;
                    continue;
                }
                ASSERT_LE(map.At(x, y), 1) << x << "," << y;
                // Cells inside were just checked to be 0 or 1, so their sum is the number of live
                // ones.
                live += map.At(x, y);
            }
        }
        EXPECT_GE(live, c.least);
        EXPECT_LE(live, c.most);
    }
}

} // namespace
