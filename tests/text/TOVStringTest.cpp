/*
 * Checks C string helpers that write their result into a caller's buffer and return a number.
 * Positions count from 1, and 0 stands for "not found"; a start below 1 acts like 1. Tables of
 * inputs drive the trim, mid and instr tests, while the repstr tests run call after call on one
 * buffer. Several tests pass the same buffer as source and destination, because the helpers have
 * to work in place as well.
 */
#include "TOVString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct TrimCase {
    const char* source;
    const char* left;
    const char* right;
    const char* both;
};

// The blanks are space, tab, carriage return, line feed, vertical tab and form feed. Byte 0xA0 has
// to stay, though isspace() may accept it in some locales, and so do the bytes of a multi-byte
// character.
const TrimCase kTrimCases[] = {
    { " \t\rabc", "abc", " \t\rabc", "abc" },
    { "abc \r\n", "abc \r\n", "abc", "abc" },
    { "\v\f a b \f\v", "a b \f\v", "\v\f a b", "a b" },
    { "\xE3\x81\x82 ", "\xE3\x81\x82 ", "\xE3\x81\x82", "\xE3\x81\x82" },
    { " \xA0", "\xA0", " \xA0", "\xA0" },
    { " \t \r\n", "", "", "" },
    { "", "", "", "" },
};

using TrimFunction = int32 (*)(char*, const char*);

void ExpectTrim(TrimFunction function, const char* source, const char* expected)
{
    // Exactly the room the result needs, so that a write past it is caught.
    std::vector<char> separate(strlen(expected) + 1, 'x');
    EXPECT_EQ(function(separate.data(), source), static_cast<int32>(strlen(expected))) << source;
    EXPECT_STREQ(separate.data(), expected);

    char inPlace[64];
    strcpy(inPlace, source);
    // Source and destination are the same array, so a left trim has to move the text down over
    // itself without losing characters.
    EXPECT_EQ(function(inPlace, inPlace), static_cast<int32>(strlen(expected))) << source;
    EXPECT_STREQ(inPlace, expected);
}

TEST(TOVStringTest, TrimsOnlyTheSixBlanks)
{
    for (const TrimCase& c : kTrimCases) {
        ExpectTrim(trimleft, c.source, c.left);
        ExpectTrim(trimright, c.source, c.right);
        ExpectTrim(trim, c.source, c.both);
    }
}

struct MidCase {
    int32 start;
    // 0 means up to the end of the text, and a negative count gives an empty result.
    int32 count;
    const char* expected;
};

TEST(TOVStringTest, MidCopiesARangeAndZeroMeansToTheEnd)
{
    // Start 2 with count 3 gives "bcd". With count 0x7fffffff, start + count would overflow an
    // int32, so the count has to be limited by the text that is left. A start of 7 or 8 lies
    // beyond the six characters and gives an empty string.
    const MidCase cases[] = {
        { 2, 3, "bcd" },
        { 2, 0, "bcdef" },
        { 2, 10, "bcdef" },
        { 2, 0x7fffffff, "bcdef" },
        { 6, 1, "f" },
        { 7, 0, "" },
        { 8, 2, "" },
        { 2, -1, "" },
        { 1, 6, "abcdef" },
        { 0, 2, "ab" },
        { -5, 0, "abcdef" },
    };
    for (const MidCase& c : cases) {
        char dest[16];
        memset(dest, 'x', sizeof dest);
        EXPECT_EQ(mid(dest, "abcdef", c.start, c.count), static_cast<int32>(strlen(c.expected)))
            << c.start << "," << c.count;
        EXPECT_STREQ(dest, c.expected) << c.start << "," << c.count;
    }
}

TEST(TOVStringTest, MidWorksInPlace)
{
    char text[] = "abcdef";
    EXPECT_EQ(mid(text, text, 2, 0), 5);
    EXPECT_STREQ(text, "bcdef");
    // The text is "bcdef" by now, so position 3 is 'd'.
    EXPECT_EQ(mid(text, text, 3, 2), 2);
    EXPECT_STREQ(text, "de");
}

struct InstrCase {
    const char* text;
    const char* pattern;
    int32 start;
    int32 expected;
};

TEST(TOVStringTest, InstrFindsTheFirstMatchAtOrAfterStart)
{
    // A match may begin at the start position itself: "=" from 5 gives 5, and from 6 it gives 8.
    // An empty pattern matches where the search starts, up to the place just after the last
    // character: for "abc" a start of 4 gives 4, but 5 gives 0.
    const InstrCase cases[] = {
        { "abcd=ef=g", "=", 1, 5 },
        { "abcd=ef=g", "=", 5, 5 },
        { "abcd=ef=g", "=", 6, 8 },
        { "abcd=ef=g", "=", 9, 0 },
        { "abcd=e", "=", 6, 0 },
        { "ab", "abc", 1, 0 },
        { "xxabab", "ab", 1, 3 },
        { "xxabab", "ab", 4, 5 },
        { "abab", "abab", 1, 1 },
        { "abc", "", 2, 2 },
        { "abc", "", 4, 4 },
        { "abc", "", 5, 0 },
        { "", "", 1, 1 },
        { "", "a", 1, 0 },
        { "a=b", "=", 0, 2 },
        { "a=b", "=", -3, 2 },
        { "a=b", "=", 0x7fffffff, 0 },
    };
    for (const InstrCase& c : cases)
        EXPECT_EQ(instr(c.text, c.pattern, c.start), c.expected)
            << c.text << " / " << c.pattern << " @" << c.start;
}

TEST(TOVStringTest, RepstrReplacesOneMatchPerCall)
{
    char text[64] = "one\\ntwo\\nthree";
    // The result is the length of the replaced pattern, here a backslash and an 'n', and not the
    // position of the match. A loop can therefore repeat the call until it gets 0.
    EXPECT_EQ(repstr(text, text, "\\n", "\n", 1), 2);
    EXPECT_STREQ(text, "one\ntwo\\nthree");
    EXPECT_EQ(repstr(text, text, "\\n", "\n", 1), 2);
    EXPECT_STREQ(text, "one\ntwo\nthree");
    EXPECT_EQ(repstr(text, text, "\\n", "\n", 1), 0);
    EXPECT_STREQ(text, "one\ntwo\nthree");
}

TEST(TOVStringTest, RepstrGrowsShrinksAndKeepsDestOnMiss)
{
    char dest[64];
    // The search begins at position 3, behind the first '-', so the one at position 4 is replaced.
    EXPECT_EQ(repstr(dest, "a-b-c", "-", "<=>", 3), 1);
    EXPECT_STREQ(dest, "a-b<=>c");
    EXPECT_EQ(repstr(dest, "abcabc", "abc", "", 1), 3);
    EXPECT_STREQ(dest, "abc");
    EXPECT_EQ(repstr(dest, "abc", "abc", "xyz", 0), 3);
    EXPECT_STREQ(dest, "xyz");

    // On a miss nothing is written, not even a copy of the source, so a caller that needs the text
    // in dest must put it there itself.
    strcpy(dest, "untouched");
    EXPECT_EQ(repstr(dest, "a-b", "-", "+", 3), 0);
    EXPECT_STREQ(dest, "untouched");
    EXPECT_EQ(repstr(dest, "a-b", "--", "+", 1), 0);
    EXPECT_STREQ(dest, "untouched");
}

TEST(TOVStringTest, RepstrWithEmptyPatternInsertsAtStart)
{
    char dest[16];
    // The insertion happens and the result is still 0, the length of the empty pattern. The return
    // value alone cannot tell this from a miss.
    EXPECT_EQ(repstr(dest, "abc", "", "XY", 2), 0);
    EXPECT_STREQ(dest, "aXYbc");
    EXPECT_EQ(repstr(dest, "abc", "", "XY", 4), 0);
    EXPECT_STREQ(dest, "abcXY");
}

} // namespace
