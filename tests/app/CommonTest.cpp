/*
 * Pins down the records and small helpers declared in Common.h. It covers default values, the
 * order of the settings fields, number parsing, and the global pointers before anything has set
 * them. The tests need no application or display and build the records they look at, so apart from
 * the check of the global pointers they do not depend on one another.
 */
#include "Common.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

TEST(CommonTest, FreshRecordsHoldTheDefaults)
{
    TCustomSet set;
    EXPECT_EQ(set.Interval, 500);
    EXPECT_EQ(set.Language, 1);
    EXPECT_EQ(set.XBlockSize, 10);
    EXPECT_EQ(set.YBlockSize, 10);
    EXPECT_EQ(set.XBlocks, 20);
    EXPECT_EQ(set.YBlocks, 20);
    EXPECT_EQ(set.CtrlViewColor, (rgb_color { 255, 255, 204, 0 }));
    EXPECT_EQ(set.EmptyColor, (rgb_color { 204, 204, 255, 0 }));
    EXPECT_EQ(set.LifeColor, (rgb_color { 255, 153, 153, 0 }));

    TExitState exitState;
    EXPECT_EQ(exitState.WindowFrame, BRect(100, 100, 500, 400));
    EXPECT_STREQ(exitState.OPanelPath, "");
    EXPECT_STREQ(exitState.SPanelPath, "");
    EXPECT_EQ(sizeof exitState.OPanelPath, 1024u);
    EXPECT_EQ(sizeof exitState.SPanelPath, 1024u);

    TAppPrivacy privacy;
    EXPECT_FALSE(privacy.GeneShifting);
    EXPECT_TRUE(privacy.Untitled);
    // A default-constructed entry refers to no file, so its check must fail.
    EXPECT_NE(privacy.DataEntry.InitCheck(), B_OK);
    EXPECT_EQ(privacy.SelRect, BRect(0, 0, 0, 0));
}

TEST(CommonTest, SettingsFieldsStandInTheirOrder)
{
    // The settings dialog and the settings file walk the record in this order.
    EXPECT_LT(offsetof(TCustomSet, Interval), offsetof(TCustomSet, Language));
    EXPECT_LT(offsetof(TCustomSet, Language), offsetof(TCustomSet, XBlockSize));
    EXPECT_LT(offsetof(TCustomSet, XBlockSize), offsetof(TCustomSet, YBlockSize));
    EXPECT_LT(offsetof(TCustomSet, YBlockSize), offsetof(TCustomSet, XBlocks));
    EXPECT_LT(offsetof(TCustomSet, XBlocks), offsetof(TCustomSet, YBlocks));
    EXPECT_LT(offsetof(TCustomSet, YBlocks), offsetof(TCustomSet, CtrlViewColor));
    EXPECT_LT(offsetof(TCustomSet, CtrlViewColor), offsetof(TCustomSet, EmptyColor));
    EXPECT_LT(offsetof(TCustomSet, EmptyColor), offsetof(TCustomSet, LifeColor));
}

struct StrToIntCase {
    const char* text;
    int len;
    int expected;
};

TEST(CommonTest, StrToIntConvertsTheFirstLenCharacters)
{
    // The length counts the characters read, a leading space included: " 123" with 3 reads " 12"
    // and gives 12. After the sign, parsing stops at the first character that is no digit, and a
    // length of 0 or less gives 0. Values out of range are clamped: 4294967296 is 2 to the 32nd
    // and would wrap to 0 in 32 bits, yet must give INT_MAX.
    const StrToIntCase cases[] = {
        { "12345", 4, 1234 },
        { "", 4, 0 },
        { "-7", 4, -7 },
        { " 42", 4, 42 },
        { " 123", 3, 12 },
        { "a12", 3, 0 },
        { "+15", 4, 15 },
        { "12x9", 4, 12 },
        { "99999", 5, 99999 },
        { "123456789", 9, 123456789 },
        { "7", 0, 0 },
        { "7", -1, 0 },
        { "99999999999999999999", 20, INT_MAX },
        { "-99999999999999999999", 21, INT_MIN },
        { "4294967296", 10, INT_MAX },
        { "-2147483648", 11, INT_MIN },
    };
    for (const StrToIntCase& c : cases)
        EXPECT_EQ(StrToInt(c.text, c.len), c.expected) << '"' << c.text << "\" " << c.len;
}

TEST(CommonTest, StrToIntStopsAtLenEvenWithoutATerminator)
{
    // No zero byte follows the 7, so the length alone must end the scan; with 2 the result is 56
    // although another digit stands next.
    const char digits[3] = { '5', '6', '7' };
    EXPECT_EQ(StrToInt(digits, 3), 567);
    EXPECT_EQ(StrToInt(digits, 2), 56);
}

TEST(CommonTest, MaxAndSwap)
{
    EXPECT_EQ(Max(2, 5), 5);
    EXPECT_EQ(Max(5, 2), 5);
    EXPECT_EQ(Max(-1.5f, -2.5f), -1.5f);

    float a = 1, b = 2;
    Swap(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

// Holds only while nothing run earlier in the same process has set these globals.
TEST(CommonTest, GlobalRecordsStartNull)
{
    EXPECT_EQ(gxCustomSet, nullptr);
    EXPECT_EQ(gxExitState, nullptr);
    EXPECT_EQ(gxAppPrivacy, nullptr);
}

} // namespace
