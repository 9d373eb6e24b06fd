/*
 * Checks the way from pattern text to cells on a field and back to text. TPatternText reads a text
 * into runs of live cells, a size, a format and a rule, and Place() then writes those runs onto a
 * wrapping map. TRleWriter goes the other way, and its output is given to the reader again to
 * compare cells and rule. Expected results are either written out by hand or worked out by a slow,
 * plain method next to the call being tested.
 */
#include "PatternText.h"
#include "CellMap.h"
#include "RleWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::set<std::pair<int32, int32>>;

// Spreads the runs into single (x, y) cells. A set makes the comparison independent of the order
// of the runs and of how a row was split into them.
Cells LiveCells(const TPatternText& pattern)
{
    Cells cells;
    for (const TPatternText::Run& run : pattern.Runs())
        for (int32 i = 0; i < run.length; i++)
            cells.insert({ run.x + i, run.y });
    return cells;
}

// One limit serves for both columns and rows. With the default of 100, the largest column or row a
// cell may take is 99.
TPatternText::Result Read(
    TPatternText& pattern, const std::string& text, int32 max = 100, bool lifeLines = true)
{
    return pattern.Read(text.data(), text.size(), max, max, lifeLines);
}

// Pairs are (x, y) with y going down, counted from the top-left of the pattern.
const Cells kGlider = { { 1, 0 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } };

struct Form {
    const char* name;
    const char* text;
    TPatternText::Format format;
    int32 width;
    int32 height;
    Cells cells;
    // What ConwayRule() must answer; a text that names no rule counts as Conway's.
    bool conway;
};

TEST(PatternText, ReadsTheFormsOtherProgramsWrite)
{
    // In "5o2$o3bo!" the first row has five live cells, 2$ moves on to row 2, and there "o3bo"
    // sets columns 0 and 4. The height stays 4 because the header says so, though the cells end at
    // row 2. A header that is too small grows instead: "3o$o!" under x = 1, y = 1 gives 3 × 2.
    // Life 1.06 positions are moved so that the smallest x and y become 0, which turns the row -1
    // of the glider into row 0.
    const Form forms[] = {
        { "rle with comments and rule",
            "#N Glider\n#O Richard K. Guy\n#C The smallest spaceship.\n"
            "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n",
            TPatternText::kRle, 3, 3, kGlider, true },
        { "rle without rule, CR LF, split lines", "x=3,y=3\r\nbo$2b\r\no$3o\r\n!\r\n",
            TPatternText::kRle, 3, 3, kGlider, true },
        { "rle after a comment and a blank line of CR LF ends",
            "#C glider\r\n \r\nx = 3, y = 3\r\nbo$2bo$3o!\r\n", TPatternText::kRle, 3, 3, kGlider,
            true },
        { "rle with empty rows and counts", "x = 5, y = 4\n5o2$o3bo!", TPatternText::kRle, 5, 4,
            { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 0, 2 }, { 4, 2 } }, true },
        { "rle multi-state letters are live", "x = 4, y = 1, rule = Generations\n.A pB!",
            TPatternText::kRle, 4, 1, { { 1, 0 }, { 2, 0 } }, false },
        { "rle without the end mark", "x = 2, y = 1\n2o", TPatternText::kRle, 2, 1,
            { { 0, 0 }, { 1, 0 } }, true },
        { "rle of another rule", "x = 1, y = 1, rule = B36/S23\no!", TPatternText::kRle, 1, 1,
            { { 0, 0 } }, false },
        { "rle on a bounded grid of Conway's rule", "x = 1, y = 1, rule = B3/S23:T10,10\no!",
            TPatternText::kRle, 1, 1, { { 0, 0 } }, true },
        { "rle whose header is smaller than its cells", "x = 1, y = 1\n3o$o!", TPatternText::kRle,
            3, 2, { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 } }, true },
        { "plaintext", "!Name: Glider\n!\n.O.\n..O\nOOO\n", TPatternText::kPlaintext, 3, 3, kGlider,
            true },
        { "plaintext with stars and short rows", "*\n\n..*", TPatternText::kPlaintext, 3, 3,
            { { 0, 0 }, { 2, 2 } }, true },
        { "life 1.06", "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n", TPatternText::kLife106, 3, 3,
            kGlider, true },
        { "life 1.06 without its first line", "5 5\n 6   5 \n", TPatternText::kLife106, 2, 1,
            { { 0, 0 }, { 1, 0 } }, true },
        // Cells far from the origin keep their places relative to each other.
        { "life 1.06 far from the origin", "1000000005 0\n1000000006 0\n1000000007 0\n",
            TPatternText::kLife106, 3, 1, { { 0, 0 }, { 1, 0 }, { 2, 0 } }, true },
        { "life 1.06 at the ends of the kept range",
            "-999999999999999999 -1000000000000000000\n-999999999999999999 -999999999999999999\n"
            "-1000000000000000000 -1000000000000000000\n",
            TPatternText::kLife106, 2, 2, { { 1, 0 }, { 1, 1 }, { 0, 0 } }, true },
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        TPatternText pattern;
        // An ASSERT leaves the whole test, so the forms after a refused one are not tried; the
        // checks below it let the loop go on.
        ASSERT_EQ(Read(pattern, form.text), TPatternText::kOk);
        EXPECT_EQ(pattern.GetFormat(), form.format);
        EXPECT_EQ(pattern.Width(), form.width);
        EXPECT_EQ(pattern.Height(), form.height);
        EXPECT_EQ(LiveCells(pattern), form.cells);
        EXPECT_EQ(pattern.ConwayRule(), form.conway);
    }
}

// The header's rule is kept when the program runs it; one it cannot run is told by
// ConwayRule() alone, and the cells are read either way.
TEST(PatternText, KeepsTheRuleTheHeaderNames)
{
    // The spellings b3s23 and 23/3 come back in the one form B3/S23. A T grid after the rule is
    // dropped and the rule kept, while a P grid leaves no rule and is not Conway's. No rule in the
    // header and an empty one differ: the first counts as Conway's, the second does not.
    const struct {
        const char* header;
        const char* rule; // nullptr: none kept
        bool conway;
    } cases[] = {
        { "x = 1, y = 1", nullptr, true },
        { "x = 1, y = 1, rule = B3/S23", "B3/S23", true },
        { "x = 1, y = 1, rule = b3s23", "B3/S23", true },
        { "x = 1, y = 1, rule = 23/3", "B3/S23", true },
        { "x = 1, y = 1, rule = B3/S23:T10,10", "B3/S23", true },
        { "x = 1, y = 1, rule = B36/S23", "B36/S23", false },
        { "x = 1, y = 1, rule = B3678/S34678 \r", "B3678/S34678", false },
        { "x = 1, y = 1, rule = B2/S", "B2/S", false },
        { "x = 1, y = 1, rule = B2/S/3", nullptr, false },
        { "x = 1, y = 1, rule = B2/S34H", nullptr, false },
        { "x = 1, y = 1, rule = B3/S23:P10,10", nullptr, false },
        { "x = 1, y = 1, rule = Generations", nullptr, false },
        { "x = 1, y = 1, rule =", nullptr, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        TPatternText pattern;
        ASSERT_EQ(Read(pattern, std::string(c.header) + "\no!\n"), TPatternText::kOk);
        // The word "none" stands for a missing rule on both sides, so an empty optional is not
        // dereferenced and a failure prints readable text.
        EXPECT_EQ(pattern.Rule().has_value() ? pattern.Rule()->Text() : std::string("none"),
            c.rule != nullptr ? c.rule : "none");
        EXPECT_EQ(pattern.ConwayRule(), c.conway);
        EXPECT_EQ(pattern.LiveCells(), 1);
    }
    // A text read afterwards without a rule keeps none from the one before.
    TPatternText pattern;
    // The same object reads twice here, unlike in the loop above, so a rule left over from the
    // first text would show.
    ASSERT_EQ(Read(pattern, "x = 1, y = 1, rule = B36/S23\no!"), TPatternText::kOk);
    ASSERT_EQ(Read(pattern, "x = 1, y = 1\no!"), TPatternText::kOk);
    EXPECT_FALSE(pattern.Rule().has_value());
}

TEST(PatternText, RefusesWhatIsNoPatternOrDoesNotFit)
{
    // Three million cells on one line, where the field takes 100.
    const std::string lineOfCells = "x = 1, y = 1\n" + std::string(3000000, 'o') + "!";
    // The limits are met from just outside: "99b2o" puts cells in columns 99 and 100, "100$o"
    // reaches row 100, and the Life positions 0 and 100 span 101 columns. A header of 101 is
    // refused even though its single cell would fit. A huge number gives kTooLarge in the header
    // but kBadNumber as a run count, and in prose it is still kNotPattern.
    const struct {
        const char* name;
        std::string text;
        TPatternText::Result result;
    } cases[] = {
        { "empty", "", TPatternText::kNotPattern },
        { "prose", "Hello, world\nThis is no pattern.\n", TPatternText::kNotPattern },
        { "header only lines of comments", "#C nothing here\n", TPatternText::kNotPattern },
        { "rle with a foreign character", "x = 2, y = 1\no?o!", TPatternText::kNotPattern },
        { "rle header wider than the field", "x = 101, y = 1\no!", TPatternText::kTooLarge },
        { "rle cells beyond the field", "x = 1, y = 1\n99b2o!", TPatternText::kTooLarge },
        { "rle rows beyond the field", "x = 1, y = 1\n100$o!", TPatternText::kTooLarge },
        { "rle huge run count", "x = 1, y = 1\n99999999999999999999o!", TPatternText::kBadNumber },
        { "rle zero run count", "x = 1, y = 1\n0o!", TPatternText::kBadNumber },
        { "rle huge header", "x = 99999999999, y = 1\no!", TPatternText::kTooLarge },
        { "megabytes of cells in one line", lineOfCells, TPatternText::kTooLarge },
        { "life lines too far apart", "0 0\n100 0\n", TPatternText::kTooLarge },
        { "life line with one number", "0 0\n7\n", TPatternText::kNotPattern },
        { "life position beyond the kept range", "0 0\n1000000000000000001 0\n",
            TPatternText::kBadPosition },
        { "prose with a huge number", "Call 100000000000000000000 now\n",
            TPatternText::kNotPattern },
        { "plaintext too wide", std::string(101, 'O'), TPatternText::kTooLarge },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPatternText pattern;
        EXPECT_EQ(Read(pattern, c.text), c.result);
        // A refused text leaves no cells and no size, including where the reader had met good
        // cells before the error.
        EXPECT_TRUE(pattern.Runs().empty());
        EXPECT_EQ(pattern.Width(), 0);
    }
}

TEST(PatternText, LifeLinesAreReadOnlyWhenAsked)
{
    TPatternText pattern;
    // With the default of the helper these two lines would be read as Life 1.06 positions; the
    // last argument turns that off.
    EXPECT_EQ(Read(pattern, "0 0\n1 1\n", 100, false), TPatternText::kNotPattern);
}

TEST(PatternText, PlacesWrappingAcrossTheEdges)
{
    TPatternText pattern;
    // Two live cells, (0, 0) and (2, 1), in a block of 3 × 2.
    ASSERT_EQ(Read(pattern, "x = 3, y = 2\no$2bo!"), TPatternText::kOk);
    CellMap map(4, 3);
    // A field full of live cells shows which ones the block clears.
    map.Fill(1);
    pattern.Place(map.Map(), 4, 3, 3, 2, true);
    // The 3 × 2 block starts at (3, 2) and wraps to columns 0-1 and row 0.
    EXPECT_EQ(map.At(3, 2), 1);
    // Dead cells of the block are written as 0 because the last argument of Place() was true.
    EXPECT_EQ(map.At(0, 2), 0);
    EXPECT_EQ(map.At(1, 2), 0);
    EXPECT_EQ(map.At(3, 0), 0);
    EXPECT_EQ(map.At(0, 0), 0);
    EXPECT_EQ(map.At(1, 0), 1);
    EXPECT_EQ(map.At(2, 1), 1); // outside the block: untouched

    map.Fill(0);
    // The origin (-1, -1) is the same place as (3, 2) on a field of 4 × 3, so the live cells land
    // on (3, 2) and (1, 0) again. The block is not cleared this time, which makes no difference on
    // an empty field.
    pattern.Place(map.Map(), 4, 3, -1, -1, false);
    EXPECT_EQ(map.At(3, 2), 1);
    EXPECT_EQ(map.At(1, 0), 1);
    int live = 0;
    for (int32 x = 0; x < 4; x++)
        for (int32 y = 0; y < 3; y++)
            live += map.At(x, y);
    // Counting the whole field makes sure that no cell landed anywhere else.
    EXPECT_EQ(live, 2);
}

// Placing, checked against the plain way of a modulo per cell, on maps smaller than
// the pattern too, at origins anywhere from far left of the map to far right of it.
TEST(PatternText, PlacesAsAModuloPerCellWould)
{
    // A fixed seed gives the same 300 rounds on each run, so the round number in a failure is
    // enough to find it again.
    std::mt19937 random(11);
    for (int round = 0; round < 300; round++) {
        SCOPED_TRACE(round);
        // Patterns go up to 12 cells a side and the fields below up to 10, so a pattern can wrap
        // onto itself.
        const int32 width = 1 + int32(random() % 12), height = 1 + int32(random() % 12);
        std::string text
            = "x = " + std::to_string(width) + ", y = " + std::to_string(height) + "\n";
        // Each cell is written as its own letter without counts, and dead cells at the ends of
        // rows are written too.
        for (int32 y = 0; y < height; y++) {
            for (int32 x = 0; x < width; x++)
                text += random() % 3 == 0 ? 'o' : 'b';
            text += y + 1 < height ? "$" : "!";
        }
        TPatternText pattern;
        ASSERT_EQ(Read(pattern, text), TPatternText::kOk);
        const int32 columns = 1 + int32(random() % 10), rows = 1 + int32(random() % 10);
        // Both origins lie between -30 and 30, which is several times round the smaller fields in
        // either direction.
        const int32 left = int32(random() % 61) - 30, top = int32(random() % 61) - 30;
        const bool clearBlock = random() % 2 == 0;

        CellMap map(columns, rows, round);
        // The cells lie column by column, so (x, y) is at x * rows + y.
        std::vector<uint8> expected(size_t(columns) * rows);
        for (int32 x = 0; x < columns; x++)
            for (int32 y = 0; y < rows; y++)
                map.Map()[x][y] = expected[size_t(x) * rows + y] = uint8(random() % 2);
        // The % of C++ keeps the sign of its left side, so one is not enough: for v = -1 and n = 4
        // it gives -1, adding 4 gives 3, and the second % brings values of n and above back into
        // range.
        auto wrap = [](int64 v, int32 n) { return int32(((v % n) + n) % n); };
        // Clearing comes before setting. Where the pattern is larger than the field, several of
        // its cells share one place, and a live one must win over a dead one whatever their order.
        if (clearBlock)
            for (int32 x = 0; x < width; x++)
                for (int32 y = 0; y < height; y++)
                    expected[size_t(wrap(left + x, columns)) * rows + wrap(top + y, rows)] = 0;
        for (const auto& [x, y] : LiveCells(pattern))
            expected[size_t(wrap(left + x, columns)) * rows + wrap(top + y, rows)] = 1;

        // The map started with the same random cells as the expected field, so cells outside the
        // block are compared as well.
        pattern.Place(map.Map(), columns, rows, left, top, clearBlock);
        for (int32 x = 0; x < columns; x++)
            for (int32 y = 0; y < rows; y++)
                ASSERT_EQ(map.At(x, y), expected[size_t(x) * rows + y]) << x << ", " << y;
    }
}

// Writes random fields as RLE, checks the layout of the text line by line, then reads it back and
// compares the cells with those of the map.
TEST(RleWriter, WritesWhatTheReaderReadsBack)
{
    std::mt19937 random(7);
    // The second case covers columns 35 to 39 and 0 to 6, and rows 25 to 29 and 0 to 3.
    const struct {
        int32 columns, rows, left, top, width, height;
    } cases[] = {
        { 40, 30, 0, 0, 40, 30 }, // the whole field
        { 40, 30, 35, 25, 12, 9 }, // a rectangle wrapping over both edges
        { 200, 3, 0, 0, 200, 3 }, // rows far longer than a line
        { 10, 10, 2, 2, 1, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.width << "x" << c.height << " at " << c.left << "," << c.top);
        CellMap map(c.columns, c.rows);
        // Live cells get bytes from 1 to 5, so the writer has to take anything but 0 as live, not
        // just 1.
        for (int32 x = 0; x < c.columns; x++)
            for (int32 y = 0; y < c.rows; y++)
                map.At(x, y) = random() % 3 == 0 ? uint8(1 + random() % 5) : 0;
        std::string text
            = TRleWriter::Write(map.Map(), c.columns, c.rows, c.left, c.top, c.width, c.height);

        std::istringstream lines(text);
        std::string line;
        // The stream is read in order: comment, header, then rows. The loop below therefore
        // measures the lines of cells and leaves these two out.
        std::getline(lines, line);
        EXPECT_EQ(line, "#C Written by Quelvo");
        std::getline(lines, line);
        EXPECT_EQ(line,
            "x = " + std::to_string(c.width) + ", y = " + std::to_string(c.height)
                + ", rule = B3/S23");
        while (std::getline(lines, line))
            EXPECT_LE(line.size(), 70u) << line;
        EXPECT_EQ(text.substr(text.size() - 2), "!\n");

        TPatternText pattern;
        // The limits are exactly the size of the block, so a single column or row too many in the
        // text would be refused.
        ASSERT_EQ(
            pattern.Read(text.data(), text.size(), c.width, c.height, false), TPatternText::kOk);
        // The writer leaves out dead cells at the ends of rows, so a block with dead edges gets
        // its full size back from the header alone.
        EXPECT_EQ(pattern.Width(), c.width);
        EXPECT_EQ(pattern.Height(), c.height);
        Cells expected;
        // Expected cells are counted from the corner of the block, as the reader counts them,
        // while the map is looked up round the edges.
        for (int32 x = 0; x < c.width; x++)
            for (int32 y = 0; y < c.height; y++)
                if (map.At((c.left + x) % c.columns, (c.top + y) % c.rows) != 0)
                    expected.insert({ x, y });
        EXPECT_EQ(LiveCells(pattern), expected);
    }
}

TEST(RleWriter, EmptyRowsAndDeadEndsAreLeftOut)
{
    CellMap map(5, 4);
    map.Fill(0);
    map.At(1, 1) = 1;
    map.At(2, 1) = 1;
    map.At(0, 3) = 1;
    std::string text = TRleWriter::Write(map.Map(), 5, 4, 0, 0, 5, 4);
    // The first "$" passes the empty row 0, "b2o" sets columns 1 and 2 of row 1, and "2$" ends
    // that row and skips row 2. The dead cells after each last live one do not appear.
    EXPECT_EQ(text, "#C Written by Quelvo\nx = 5, y = 4, rule = B3/S23\n$b2o2$o!\n");
}

// The header names the rule the cells are written under, and reads back as that rule.
TEST(RleWriter, WritesTheRuleInUse)
{
    CellMap map(3, 1);
    map.Fill(1);
    // These include rules with an empty birth or survival list, birth on 0 neighbours and survival
    // on all nine counts.
    for (const char* rule : { "B36/S23", "B0/S8", "B/S", "B3/S012345678" }) {
        SCOPED_TRACE(rule);
        // The result of FromText is dereferenced without a check, so a rule added to the list must
        // be one it accepts.
        std::string text
            = TRleWriter::Write(map.Map(), 3, 1, 0, 0, 3, 1, *LifeRule::FromText(rule));
        EXPECT_EQ(
            text, std::string("#C Written by Quelvo\nx = 3, y = 1, rule = ") + rule + "\n3o!\n");
        TPatternText pattern;
        ASSERT_EQ(pattern.Read(text.data(), text.size(), 3, 1, false), TPatternText::kOk);
        ASSERT_TRUE(pattern.Rule().has_value());
        // Comparing text with text works because the rules above are already spelled the way
        // Text() writes them.
        EXPECT_EQ(pattern.Rule()->Text(), rule);
    }
}

} // namespace
