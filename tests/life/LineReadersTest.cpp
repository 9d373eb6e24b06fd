/*
 * Feeds short texts held in memory through the line source and the two readers built on it, one
 * for the native format and one for Life files. The line source is tested first because both
 * readers take their input from it. The reader tests then look at the cells that reach a map, and
 * at what the output arguments hold afterwards.
 */
#include "CellMap.h"

#include <LifeReader.h>
#include <MemoryLineSource.h>
#include <NativeFormat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every line the source hands out for buffers of `size` bytes.
std::vector<std::string> Lines(const std::string& text, int32 size)
{
    // The size is passed along with the pointer, so a zero byte inside the text does not end it.
    TMemoryLineSource source(text.data(), text.size());
    std::vector<std::string> lines;
    char buffer[16];
    // The end is tested before each read, so an empty text yields no lines at all rather than one
    // empty line.
    while (!source.Eof()) {
        int32 length = source.ReadLine(buffer, size);
        // The terminator takes one place of the buffer: a size of 4 leaves room for three
        // characters. The size must not exceed the 16 bytes declared above.
        EXPECT_EQ(buffer[length], '\0');
        lines.emplace_back(buffer, length);
    }
    return lines;
}

} // namespace

TEST(MemoryLineSourceTest, SplitsAsTheFileReaderDoes)
{
    using L = std::vector<std::string>;
    EXPECT_EQ(Lines("ab\ncd", 16), (L { "ab", "cd" }));
    EXPECT_EQ(Lines("ab\n\ncd\n", 16), (L { "ab", "", "cd" }));
    // A line longer than the buffer comes in pieces; a line feed that does not fit
    // is left for the next call, which gives an empty line.
    EXPECT_EQ(Lines("abcdef\n", 4), (L { "abc", "def", "" }));
    // The count of 4 keeps the zero byte, where a plain literal would stop after "a".
    EXPECT_EQ(Lines(std::string("a\0b\n", 4), 16), (L { std::string("a\0b", 3) }));
    EXPECT_TRUE(Lines("", 16).empty());
}

TEST(NativeFormatTest, RefusesSizesOutsideTheBounds)
{
    struct Case {
        const char* text;
        bool read;
    };
    // Columns come first, then rows. Both ends of the range are tried: 0 and 10001 are refused,
    // 10000 is accepted.
    const Case cases[] = { { "3\n2\n", true }, { "0\n2\n", false }, { "10000\n10000\n", true },
        { "10001\n1\n", false }, { "1\n-1\n", false }, { "x\n", false } };
    for (const Case& c : cases) {
        std::string text = c.text;
        TMemoryLineSource source(text.data(), text.size());
        // No case contains -7, so a refused size that still wrote to either output would show.
        int32 columns = -7;
        int32 rows = -7;
        EXPECT_EQ(TNativeFormat::ReadSize(source, &columns, &rows), c.read) << c.text;
        if (!c.read) {
            EXPECT_TRUE(columns == -7 && rows == -7) << c.text;
        }
    }
}

TEST(NativeFormatTest, ReadsRowsOverWhateverTheMapHeld)
{
    // After the two size lines comes one line per row. The second row has only "0", so its last
    // two cells must be cleared by the reader; filling the map with 9 beforehand reveals any cell
    // left alone.
    std::string text = "3\n2\n102\n0";
    TMemoryLineSource source(text.data(), text.size());
    int32 columns = 0;
    int32 rows = 0;
    // This uses up the two size lines, so ReadCells must follow on the same source to begin at the
    // first row.
    ASSERT_TRUE(TNativeFormat::ReadSize(source, &columns, &rows));
    CellMap map(columns, rows);
    map.Fill(9);
    TNativeFormat::ReadCells(source, map.Map(), columns, rows);
    const uint8 expected[2][3] = { { 1, 0, 2 }, { 0, 0, 0 } };
    for (int32 y = 0; y < rows; y++)
        for (int32 x = 0; x < columns; x++)
            EXPECT_EQ(map.At(x, y), expected[y][x]) << x << "," << y;
}

TEST(LifeReaderTest, PlacesBlocksAndCellsAroundTheCentre)
{
    // The centre of a 5 by 5 map is (2,2). The block at -1 0 therefore starts at (1,2) and sets x
    // 1 and 3 of that row, and the pair "1 1" lands on (3,3). The "#N" line leaves the rule named
    // before it in place.
    std::string text = "#R 23/36\n#P -1 0\n*.*\n#N\n1 1\n";
    TMemoryLineSource source(text.data(), text.size());
    CellMap map(5, 5);
    map.Fill(0);
    bool otherRule = false;
    std::optional<LifeRule> rule;
    TLifeReader::Read(source, map.Map(), 5, 5, &otherRule, &rule);
    EXPECT_FALSE(otherRule);
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(rule->Text(), "B36/S23");
    EXPECT_EQ(map.At(1, 2), 1);
    EXPECT_EQ(map.At(2, 2), 0);
    EXPECT_EQ(map.At(3, 2), 1);
    EXPECT_EQ(map.At(3, 3), 1);
    EXPECT_EQ(map.Population(), 3);
}

// A "#R" line gives the rule it names when the program runs it, and tells of one it
// cannot run; the last rule named is the one given.
TEST(LifeReaderTest, RuleLinesGiveTheirRuleOrTellOfOneThatCannotRun)
{
    // The flag and the rule are independent: a refused rule followed by a good one gives both the
    // flag and the good rule. An empty "#R" gives neither.
    const struct {
        const char* lines;
        const char* rule; // nullptr: none given
        bool other;
    } cases[] = {
        { "#R 23/3\n", "B3/S23", false },
        { "#R B3678/S34678\n", "B3678/S34678", false },
        { "#R s23/b36\r\n", "B36/S23", false },
        { "#R /2\n", "B2/S", false },
        { "#R\n", nullptr, false },
        { "#R   \n", nullptr, false },
        { "#N\n", nullptr, false },
        { "#R B2/S/3\n", nullptr, true },
        { "#R B2/S34H\n", nullptr, true },
        { "#R 34/3/2\n", nullptr, true },
        { "#R B2/S/3\n#R 23/36\n", "B36/S23", true },
        { "#R 23/36\n#R 1/1\n", "B1/S1", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // The one live cell added after the rule lines shows that the pattern is still read when
        // its rule is refused.
        std::string text = std::string(c.lines) + "#P 0 0\n*\n";
        TMemoryLineSource source(text.data(), text.size());
        CellMap map(3, 3);
        map.Fill(0);
        bool otherRule = false;
        std::optional<LifeRule> rule;
        TLifeReader::Read(source, map.Map(), 3, 3, &otherRule, &rule);
        EXPECT_EQ(otherRule, c.other);
        EXPECT_EQ(rule.has_value() ? rule->Text() : std::string("none"),
            c.rule != nullptr ? c.rule : "none");
        EXPECT_EQ(map.Population(), 1);
    }
}
