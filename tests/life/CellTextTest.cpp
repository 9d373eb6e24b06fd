/*
 * Checks that cell maps, held by column, turn into text, held by row, and back. Copy and Paste are
 * checked against results written out by hand, on small fields. WriteRows and ReadRows then run on
 * random bytes, with CharOf and CellOf giving the expected result for each cell.
 */
#include <CellText.h>

#include "CellMap.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Reads across row y from left to right. A cell above 9 shows as the character that far past '0':
// 49 gives 'a', and 240 wraps round to a space.
std::string Column(const CellMap& map, int32 y)
{
    std::string row;
    for (int32 x = 0; x < map.Columns(); x++)
        row += static_cast<char>('0' + map.At(x, y));
    return row;
}

TEST(CellTextTest, CopyWritesOneLineOfDigitsPerRow)
{
    CellMap map(5, 4);
    map.Fill(0);
    map.At(2, 1) = 1;
    map.At(3, 2) = 1;
    map.At(1, 1) = 2;
    // Both corners are included: columns 1 to 3 of rows 1 and 2.
    auto text = TCellText::Copy(map.Map(), 1, 1, 3, 2);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text.get(), "210\n001\n");
    EXPECT_STREQ(TCellText::Copy(map.Map(), 0, 0, 0, 0).get(), "0\n");
    // The left edge, 2, lies past the right edge, 1, so there is no text at all.
    EXPECT_EQ(TCellText::Copy(map.Map(), 2, 0, 1, 0), nullptr);
}

TEST(CellTextTest, BytesThatWouldEndALineOrTheTextAreWrittenAsOne)
{
    CellMap map(3, 1);
    // Added to '0', which is 48, 208 wraps to 0 (NUL) and 218 to 10 (line feed). Written as '1',
    // such a cell still reads as live.
    map.At(0, 0) = 208;
    map.At(1, 0) = 218;
    map.At(2, 0) = 0;
    EXPECT_STREQ(TCellText::Copy(map.Map(), 0, 0, 2, 0).get(), "110\n");
    EXPECT_EQ(TCellText::CellOf('\n'), 0);
    EXPECT_EQ(TCellText::CellOf('\0'), 0);
    EXPECT_EQ(TCellText::CellOf('7'), 7);
}

TEST(CellTextTest, PasteWrapsRoundBothEdgesAndWritesDeadCellsToo)
{
    CellMap map(20, 20);
    map.Fill(1);
    // The first line lands on columns 19, 0 and 1 of row 19, the second on the same columns of row
    // 0. The field starts live so that pasted dead cells show.
    TCellText::Paste("010\n001\n", map.Map(), 20, 20, 19, 19);
    EXPECT_EQ(map.At(19, 19), 0);
    EXPECT_EQ(map.At(0, 19), 1);
    EXPECT_EQ(map.At(1, 19), 0);
    EXPECT_EQ(map.At(19, 0), 0);
    EXPECT_EQ(map.At(0, 0), 0);
    EXPECT_EQ(map.At(1, 0), 1);
    EXPECT_EQ(map.At(2, 0), 1);
}

TEST(CellTextTest, PasteReadsRowsAtTheFirstLinesStride)
{
    struct Case {
        const char* text;
        const char* row0;
        const char* row1;
    };
    // In the fourth case the first line makes the stride 4, so row 1 starts at offset 4. Its cells
    // after the line feed are dead up to the first line's width, and column 3 keeps its 1.
    const Case cases[] = {
        { "0101", "1111", "1111" }, // no line feed: nothing
        { "\n01\n", "1111", "1111" }, // starts with one: nothing
        { "01\n1", "0111", "1111" }, // a last row without its line feed is not read
        { "010\n1\n11\n", "0101", "1001" }, // a short row ends at its line feed
        { "0a\n2 \n", "0a11", "2 11" }, // other characters are bytes from "0"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CellMap map(4, 3);
        map.Fill(1);
        TCellText::Paste(c.text, map.Map(), 4, 3, 0, 0);
        EXPECT_EQ(Column(map, 0), c.row0);
        EXPECT_EQ(Column(map, 1), c.row1);
        EXPECT_EQ(Column(map, 2), "1111");
    }
}

TEST(CellTextTest, PasteIntoAFieldSmallerThanTheTextWrapsOverItself)
{
    CellMap map(1, 1);
    map.Fill(0);
    // All four characters fall on the one cell, and the last one stays.
    TCellText::Paste("01\n10\n", map.Map(), 1, 1, 5, -3);
    EXPECT_EQ(map.At(0, 0), 0);
    TCellText::Paste("0\n1\n", map.Map(), 1, 1, 0, 0);
    EXPECT_EQ(map.At(0, 0), 1);
}

} // namespace

namespace {

// Rows written from columns and read back, eight cells at a time where they can be,
// against the characters taken one by one, for every byte and sizes around eight.
TEST(CellTextTest, RowsAndColumnsTurnIntoEachOtherCellForCell)
{
    std::mt19937 random(3);
    for (int32 columns : { 1, 7, 8, 9, 16, 21 }) {
        for (int32 rows : { 1, 8, 13, 24 }) {
            SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
            CellMap map(columns, rows);
            for (int32 x = 0; x < columns; x++)
                for (int32 y = 0; y < rows; y++)
                    map.At(x, y) = static_cast<uint8>(random());
            // Puts in the two bytes CharOf treats specially, whatever the random ones are; on a 1
            // x 1 map the second replaces the first.
            map.At(0, 0) = 208;
            map.At(columns - 1, rows - 1) = 218;
            size_t stride = columns + 3;
            std::string text(stride * rows, '#');
            TCellText::WriteRows(map.Map(), columns, 0, rows, text.data(), stride);
            for (int32 y = 0; y < rows; y++)
                for (int32 x = 0; x < columns; x++)
                    ASSERT_EQ(text[y * stride + x], TCellText::CharOf(map.At(x, y)))
                        << x << "," << y;

            // Rows of every length, with a NUL and a line feed among the characters.
            std::vector<int32> lengths(rows);
            // Lengths run from 0 to columns + 1, so a row may be empty or longer than the map is
            // wide.
            for (int32 y = 0; y < rows; y++)
                lengths[y] = static_cast<int32>(random() % (columns + 2));
            text[0] = '\0';
            // With a stride of columns + 3, this is the last cell of the last row.
            text[stride * rows - 4] = '\n';
            CellMap back(columns, rows);
            // A filler that is not 0 shows whether cells past a row's length are really cleared.
            back.Fill(0x77);
            TCellText::ReadRows(text.data(), stride, lengths.data(), rows, back.Map(), columns, 0);
            for (int32 y = 0; y < rows; y++)
                for (int32 x = 0; x < columns; x++)
                    ASSERT_EQ(
                        back.At(x, y), x < lengths[y] ? TCellText::CellOf(text[y * stride + x]) : 0)
                        << x << "," << y;
        }
    }
}

} // namespace
