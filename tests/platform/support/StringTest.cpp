/*
 * Checks building, indexing, comparing, searching and upper-casing of BString on short literals,
 * with strings of its own in each test.
 */
#include <String.h>

#include <gtest/gtest.h>

TEST(String, AssignAppendIndexAndCompare)
{
    BString text("ab");
    text += "cd";
    text += 'e';
    // Takes only the first 2 of the 5 bytes, so the text ends in "fg".
    text.Append("fghij", 2);
    EXPECT_STREQ(text.String(), "abcdefg");
    EXPECT_EQ(text.Length(), 7);
    EXPECT_EQ(text[0], 'a');
    EXPECT_EQ(text[6], 'g');
    EXPECT_EQ(text[7], '\0');
    EXPECT_EQ(text[-1], '\0');
    EXPECT_EQ(text.Compare("abcdefg"), 0);
    EXPECT_LT(text.Compare("b"), 0);
    EXPECT_EQ(BString(nullptr).Length(), 0);
    EXPECT_EQ(text.FindFirst("de"), 3);
    EXPECT_EQ(text.FindFirst("x"), -1);
}

TEST(String, ToUpperTouchesAsciiLettersOnly)
{
    BString text("ExitState z9 \xE3\x81\x82");
    text.ToUpper();
    EXPECT_STREQ(text.String(), "EXITSTATE Z9 \xE3\x81\x82");
}
