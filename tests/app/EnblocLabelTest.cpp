#include <EnblocLabel.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct LabelCase {
    const char* format;
    int32 count;
    const char* label;
};

// The language file's text is outside input: only its first integer conversion gets
// the count, and nothing else in it is ever read as a conversion.
TEST(EnblocLabel, OnlyTheFirstIntegerConversionTakesTheCount)
{
    const LabelCase cases[] = {
        { "Enbloc %d generations", 10, "Enbloc 10 generations" },
        { "一括で %d 世代進める", 999, "一括で 999 世代進める" },
        { "%ld gens", -3, "-3 gens" },
        { "%5d|", 42, "   42|" },
        { "%-4i|", 7, "7   |" },
        { "%x", 255, "ff" },
        { "100%% %d", 2, "100% 2" },
        { "%s and %d", 5, "%s and 5" },
        { "%d %d %n", 1, "1 %d %n" },
        { "%999d", 1, "%999d" },
        { "%*d", 1, "%*d" },
        { "%.3d", 1, "001" },
        { "no number", 1, "no number" },
        { "trailing %", 1, "trailing %" },
        { "%l", 1, "%l" },
        { "", 1, "" },
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(TEnblocLabel::Format(c.format, c.count), c.label);
    }
    EXPECT_EQ(TEnblocLabel::Format(nullptr, 1), "");
}

// The label fits a 32-byte buffer and never ends inside a character.
TEST(EnblocLabel, LongLabelsAreCutOnACharacterBoundary)
{
    std::string ascii = TEnblocLabel::Format("Enbloc %d generations, all at once", 123456789);
    EXPECT_EQ(ascii, std::string("Enbloc 123456789 generations, all at once").substr(0, 31));

    // Ten three-byte characters are 30 bytes; the eleventh would end at byte 33.
    std::string kana = TEnblocLabel::Format("あいうえおかきくけこさ%d", 1);
    EXPECT_EQ(kana, "あいうえおかきくけこ");
    EXPECT_EQ(TEnblocLabel::CutUtf8("ab\xE3\x81\x82", 4), "ab");
    EXPECT_EQ(TEnblocLabel::CutUtf8("abc", 3), "abc");
    EXPECT_EQ(TEnblocLabel::CutUtf8("\x80\x80\x80\x80", 2), "");
}

}
