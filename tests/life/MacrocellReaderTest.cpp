#include "MacrocellReader.h"
#include "PatternText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::set<std::pair<int32, int32>>;

Cells LiveCells(const std::vector<TPatternText::Run>& runs)
{
    Cells cells;
    for (const TPatternText::Run& run : runs)
        for (int32 i = 0; i < run.length; i++)
            cells.insert({ run.x + i, run.y });
    return cells;
}

const Cells kGlider = { { 1, 0 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } };

// A glider as Golly writes it: two leaves on the right of a 16 × 16 node.
const char kGliderFile[] = "[M2] (golly 3.3)\n#R B3/S23\n$$$$$$$.*$\n..*$***$\n4 0 1 0 2\n";

// Nodes from level 4 up to the given level, each with the one below in its bottom-right
// quarter, above a leaf that holds the glider's cells at its top-left.
std::string DeepGlider(int32 level)
{
    std::string text = "[M2]\n.*$..*$***$\n";
    for (int32 k = 4; k <= level; k++)
        text += std::to_string(k) + " 0 0 0 " + std::to_string(k - 3) + "\n";
    return text;
}

// A full leaf, then at each level up to the given one a node of four copies of the one
// below: 2^level cells on a side, every one alive.
std::string FullSquare(int32 level)
{
    std::string text = "[M2]\n";
    for (int32 row = 0; row < 8; row++)
        text += "********$";
    text += "\n";
    for (int32 k = 4; k <= level; k++) {
        std::string below = std::to_string(k - 3);
        text += std::to_string(k) + " " + below + " " + below + " " + below + " " + below + "\n";
    }
    return text;
}

struct Good {
    const char* name;
    std::string text;
    int32 width;
    int32 height;
    Cells cells;
    std::string rule;
};

TEST(MacrocellReader, ReadsTreesAsTheirLiveCells)
{
    const Good cases[] = {
        { "glider", kGliderFile, 3, 3, kGlider, "B3/S23" },
        { "empty tree", "[M2] (golly 3.3)\n#R B3/S23\n", 0, 0, {}, "B3/S23" },
        { "empty node written out", "[M2]\n4 0 0 0 0\n5 1 0 0 1\n", 0, 0, {}, "" },
        { "comments, blank lines, CR LF and blanks around",
            "[M2] (golly 2.0)\r\n#N Glider\r\n#C a comment\r\n#G 12\r\n\r\n"
            "  $$$$$$$.*$ \r\n..*$***$\t\r\n 4 0  1\t0 2 \r\n",
            3, 3, kGlider, "" },
        // Leaves of the 2 × 2 form other writers use: level-1 nodes of states 0 and 1.
        { "level-one nodes", "[M2]\n1 1 0 0 1\n2 1 0 0 1\n", 4, 4,
            { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } }, "" },
        // One leaf shared by three quarters, the node shared by two more.
        { "shared subtrees", "[M2]\n*$\n4 1 1 0 1\n5 2 0 0 2\n", 25, 25,
            { { 0, 0 }, { 8, 0 }, { 8, 8 }, { 16, 16 }, { 24, 16 }, { 24, 24 } }, "" },
        { "leaf of eight full rows, nothing after the last $", "[M2]\n$$$$$$$********\n4 1 0 0 0\n",
            8, 1,
            { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 5, 0 }, { 6, 0 }, { 7, 0 } },
            "" },
        // Deep in a tree of 2^62 cells a side, at the bottom-right corner.
        { "deepest level", DeepGlider(62), 3, 3, kGlider, "" },
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.name);
        TMacrocellReader reader;
        ASSERT_EQ(reader.Read(c.text.data(), c.text.size(), 30, 30), TMacrocellReader::kOk);
        EXPECT_EQ(reader.Width(), c.width);
        EXPECT_EQ(reader.Height(), c.height);
        EXPECT_EQ(LiveCells(reader.Runs()), c.cells);
        EXPECT_EQ(reader.Rule(), c.rule);
    }
}

// Runs go row by row, and a row of cells that crosses from one leaf to the next is one
// run, as RLE gives it.
TEST(MacrocellReader, RunsJoinAcrossLeavesInRowOrder)
{
    const std::string text = "[M2]\n********$\n.*$*$\n4 1 1 2 2\n";
    TMacrocellReader reader;
    ASSERT_EQ(reader.Read(text.data(), text.size(), 16, 16), TMacrocellReader::kOk);
    const std::vector<std::pair<int32, int32>> starts { { 0, 0 }, { 1, 8 }, { 9, 8 }, { 0, 9 },
        { 8, 9 } };
    ASSERT_EQ(reader.Runs().size(), 5u);
    EXPECT_EQ(reader.Runs()[0].length, 16);
    for (size_t i = 0; i < starts.size(); i++) {
        EXPECT_EQ(reader.Runs()[i].x, starts[i].first) << i;
        EXPECT_EQ(reader.Runs()[i].y, starts[i].second) << i;
    }
}

TEST(MacrocellReader, RefusesTreesThatAreMalformedOrDoNotFit)
{
    const struct {
        const char* name;
        std::string text;
        TMacrocellReader::Result result;
    } cases[] = {
        { "no header", "#R B3/S23\n*$\n", TMacrocellReader::kNotMacrocell },
        { "another version", "[M1]\n*$\n", TMacrocellReader::kNotMacrocell },
        { "cells farther apart than the field", "[M2]\n*$\n4 1 0 0 1\n5 2 0 0 2\n",
            TMacrocellReader::kTooLarge },
        { "glider on a field of two", kGliderFile, TMacrocellReader::kTooLarge },
        // Would be 2^124 cells if it were expanded.
        { "full square of the deepest level", FullSquare(62), TMacrocellReader::kTooLarge },
        { "more leaves than the field has room for", "[M2]\n*$\n*$\n*$\n*$\n*$\n*$\n*$\n*$\n*$\n",
            TMacrocellReader::kTooLarge },
        { "more level-one nodes than there are different ones",
            "[M2]\n" +
                [] {
                    std::string lines;
                    for (int32 i = 0; i < 17; i++)
                        lines += "1 0 0 0 1\n";
                    return lines;
                }(),
            TMacrocellReader::kTooLarge },
        { "child that is not yet there", "[M2]\n*$\n4 0 0 0 2\n", TMacrocellReader::kBadTree },
        { "child of itself", "[M2]\n4 0 0 0 1\n", TMacrocellReader::kBadTree },
        { "child beyond every node", "[M2]\n*$\n4 0 0 0 99999999999999999999\n",
            TMacrocellReader::kBadTree },
        { "child of the wrong level", "[M2]\n*$\n5 0 0 0 1\n", TMacrocellReader::kBadTree },
        { "leaf in a level-two node", "[M2]\n*$\n2 1 0 0 0\n", TMacrocellReader::kBadTree },
        { "level zero", "[M2]\n0 0 0 0 0\n", TMacrocellReader::kBadTree },
        { "level beyond the deepest", "[M2]\n63 0 0 0 0\n", TMacrocellReader::kBadTree },
        { "four numbers", "[M2]\n*$\n4 0 0 0\n", TMacrocellReader::kBadTree },
        { "six numbers", "[M2]\n*$\n4 0 0 0 1 1\n", TMacrocellReader::kBadTree },
        { "signed number", "[M2]\n*$\n4 0 0 0 -1\n", TMacrocellReader::kBadTree },
        { "commas", "[M2]\n*$\n4,0,0,0,1\n", TMacrocellReader::kBadTree },
        { "words", "[M2]\n*$\nhello\n", TMacrocellReader::kBadTree },
        { "leaf row of nine cells", "[M2]\n*********$\n", TMacrocellReader::kBadTree },
        { "leaf of nine rows", "[M2]\n$$$$$$$$*$\n", TMacrocellReader::kBadTree },
        { "leaf of nine row ends", "[M2]\n$$$$$$$$$\n", TMacrocellReader::kBadTree },
        { "leaf with another letter", "[M2]\n*o$\n", TMacrocellReader::kBadTree },
        { "cut inside a node line", std::string(kGliderFile, sizeof kGliderFile - 4),
            TMacrocellReader::kBadTree },
        { "cell of state two", "[M2]\n#R WireWorld\n1 0 2 0 0\n", TMacrocellReader::kMultiState },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32 size = std::string(c.name).find("field of two") != std::string::npos ? 2
            : std::string(c.name).find("room") != std::string::npos                      ? 8
                                                                                         : 20;
        TMacrocellReader reader;
        EXPECT_EQ(reader.Read(c.text.data(), c.text.size(), size, size), c.result);
        EXPECT_TRUE(reader.Runs().empty());
        EXPECT_EQ(reader.Width(), 0);
        EXPECT_TRUE(reader.Rule().empty());
    }
}

// What a tree may hold at a level is what a box the field's size can touch there.
TEST(MacrocellReader, NodesOfALevelAreBoundedByTheSquaresTheFieldTouches)
{
    EXPECT_EQ(TMacrocellReader::MostNodes(3, 1, 1), 1);
    EXPECT_EQ(TMacrocellReader::MostNodes(3, 8, 8), 4);
    EXPECT_EQ(TMacrocellReader::MostNodes(3, 9, 1), 2);
    EXPECT_EQ(TMacrocellReader::MostNodes(3, 10, 1), 3);
    EXPECT_EQ(TMacrocellReader::MostNodes(3, 10000, 10000), 1251 * 1251);
    EXPECT_EQ(TMacrocellReader::MostNodes(62, 10000, 10000), 4);
    // The lowest levels hold no more than their different nodes.
    EXPECT_EQ(TMacrocellReader::MostNodes(1, 3, 3), 4);
    EXPECT_EQ(TMacrocellReader::MostNodes(1, 10000, 10000), 16);
    EXPECT_EQ(TMacrocellReader::MostNodes(2, 10000, 10000), 83521);

    // A field of 8 × 8 takes the four leaves of a square that straddles their corner.
    const std::string corner = "[M2]\n$$$$$$$.......*$\n$$$$$$$*$\n.......*$\n*$\n4 1 2 3 4\n";
    TMacrocellReader reader;
    ASSERT_EQ(reader.Read(corner.data(), corner.size(), 8, 8), TMacrocellReader::kOk);
    EXPECT_EQ(LiveCells(reader.Runs()), (Cells { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } }));
    const std::string fifth = "[M2]\n*$\n" + corner.substr(5);
    EXPECT_EQ(reader.Read(fifth.data(), fifth.size(), 8, 8), TMacrocellReader::kTooLarge);
}

// A Macrocell text reaches the field through the same pattern as the other forms, by its
// content, with its rule.
TEST(MacrocellReader, IsReadAsAPatternText)
{
    TPatternText pattern;
    ASSERT_EQ(pattern.Read(kGliderFile, sizeof kGliderFile - 1, 20, 20, true), TPatternText::kOk);
    EXPECT_EQ(pattern.GetFormat(), TPatternText::kMacrocell);
    EXPECT_EQ(LiveCells(pattern.Runs()), kGlider);
    EXPECT_TRUE(pattern.ConwayRule());
    ASSERT_TRUE(pattern.Rule().has_value());
    EXPECT_EQ(pattern.Rule()->Text(), "B3/S23");

    const std::string highLife = "[M2] (golly 3.3)\n#R B36/S23\n*$\n4 1 0 0 0\n";
    ASSERT_EQ(pattern.Read(highLife.data(), highLife.size(), 20, 20, false), TPatternText::kOk);
    EXPECT_FALSE(pattern.ConwayRule());
    ASSERT_TRUE(pattern.Rule().has_value());
    EXPECT_EQ(pattern.Rule()->Text(), "B36/S23");

    const struct {
        std::string text;
        TPatternText::Result result;
    } refusals[] = {
        { "[M2]\n*$\n4 0 0 0 7\n", TPatternText::kBadTree },
        { "[M2]\n1 0 0 3 0\n", TPatternText::kMultiState },
        { FullSquare(5), TPatternText::kTooLarge },
    };
    for (const auto& refusal : refusals) {
        EXPECT_EQ(
            pattern.Read(refusal.text.data(), refusal.text.size(), 20, 20, false), refusal.result);
        EXPECT_TRUE(pattern.Runs().empty());
        EXPECT_FALSE(pattern.Rule().has_value());
    }
}

} // namespace
