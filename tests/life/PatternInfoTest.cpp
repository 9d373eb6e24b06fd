/*
 * Checks which words of a pattern text are kept beside its cells: a name, comment lines and a mark
 * that something was dropped. The texts go through TPatternText or TLifeReader, which hand what
 * they find to a TPatternInfo, and one test fills a TPatternInfo directly to reach its limits.
 */
#include "CellMap.h"

#include <LifeReader.h>
#include <MemoryLineSource.h>
#include <PatternInfo.h>
#include <PatternText.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(PatternInfo, KeepsTheNameAndCommentsOfEachTextForm)
{
    struct Case {
        const char* name;
        std::string text;
        std::string patternName;
        Lines comments;
    };
    // An #O line adds no comment, blanks and line ends around a comment are trimmed, and a lone
    // "!" counts as an empty comment.
    const Case cases[] = {
        { "RLE before and inside the cells",
            "#N Glider\r\n#O someone\n#C The smallest spaceship.\n#c  lower case too \nx = 3, y "
            "= 3\nbo$2bo$\n#C between rows\n3o!\n",
            "Glider", { "The smallest spaceship.", "lower case too", "between rows" } },
        { "RLE, a second name ignored", "#N First\n#N Second\nx = 1, y = 1\no!\n", "First", {} },
        { "plaintext", "!Name: Blinker\n!Period 2.\n!\nOOO\n", "Blinker", { "Period 2.", "" } },
        { "no comments", "x = 1, y = 1\no!\n", "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPatternText pattern;
        ASSERT_EQ(pattern.Read(c.text.data(), c.text.size(), 100, 100, false), TPatternText::kOk);
        EXPECT_EQ(pattern.Info().Name(), c.patternName);
        EXPECT_EQ(pattern.Info().Comments(), c.comments);
        EXPECT_FALSE(pattern.Info().Truncated());
    }
    // A text refused keeps nothing of what it said.
    TPatternText refused;
    // The name comes before the size that causes the refusal, 200 columns against 100, so it must
    // be dropped again.
    std::string wide = "#N Wide\nx = 200, y = 1\n200o!\n";
    ASSERT_EQ(refused.Read(wide.data(), wide.size(), 100, 100, false), TPatternText::kTooLarge);
    EXPECT_TRUE(refused.Info().Empty());
}

TEST(PatternInfo, LifeFilesGiveTheirDescriptionLines)
{
    // The #D lines become comments without their mark; #N and #P add none.
    std::string text = "#D Acorn\n#D by Charles Corderman\n#N\n#P 0 0\n.*\n";
    TMemoryLineSource source(text.data(), text.size());
    CellMap map(5, 5);
    map.Fill(0);
    TPatternInfo info;
    TLifeReader::Read(source, map.Map(), 5, 5, nullptr, nullptr, &info);
    EXPECT_EQ(info.Comments(), (Lines { "Acorn", "by Charles Corderman" }));
    EXPECT_EQ(map.Population(), 1);
}

TEST(PatternInfo, BoundsWhatAFileCanMakeItKeep)
{
    TPatternInfo info;
    // A line cut at the bound keeps whole characters: "é" is two bytes.
    std::string line = std::string(TPatternInfo::kMaxLineBytes - 1, 'a') + "\xC3\xA9" + "tail";
    info.AddComment(line.data(), line.data() + line.size());
    ASSERT_EQ(info.Comments().size(), 1u);
    EXPECT_EQ(info.Comments()[0], std::string(TPatternInfo::kMaxLineBytes - 1, 'a'));
    // Control characters become blanks.
    std::string bell = "ring\abell";
    info.SetName(bell.data(), bell.data() + bell.size());
    EXPECT_EQ(info.Name(), "ring bell");

    std::string many;
    // Five lines more than fit: the first kMaxLines stay, so the last one kept carries the number
    // kMaxLines - 1.
    for (size_t i = 0; i < TPatternInfo::kMaxLines + 5; i++)
        many += "#C line " + std::to_string(i) + "\n";
    many += "x = 1, y = 1\no!\n";
    TPatternText pattern;
    ASSERT_EQ(pattern.Read(many.data(), many.size(), 10, 10, false), TPatternText::kOk);
    ASSERT_EQ(pattern.Info().Comments().size(), TPatternInfo::kMaxLines);
    EXPECT_EQ(
        pattern.Info().Comments().back(), "line " + std::to_string(TPatternInfo::kMaxLines - 1));
    EXPECT_TRUE(pattern.Info().Truncated());
}

} // namespace
