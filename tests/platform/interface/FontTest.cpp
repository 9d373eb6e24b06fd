/*
 * Checks the measures of the built-in fonts, and how widths and sizes answer to odd lengths, null
 * text and a negative size.
 */
#include <Font.h>

#include <gtest/gtest.h>

namespace {

TEST(FontTest, ThePlainFontMeasuresTwelvePixelText)
{
    EXPECT_EQ(be_plain_font->Size(), 12);
    EXPECT_EQ(be_bold_font->Size(), 12);

    font_height height;
    be_plain_font->GetHeight(&height);
    EXPECT_GT(height.ascent, height.descent);
    EXPECT_GT(height.descent, 0);
    EXPECT_LE(height.ascent + height.descent, 18);

    float one = be_plain_font->StringWidth("W");
    EXPECT_GT(one, 0);
    // Widths simply add up, with no kerning between the letters.
    EXPECT_EQ(be_plain_font->StringWidth("WW"), 2 * one);
    EXPECT_EQ(be_plain_font->StringWidth("WWW", 1), one);
    // A length past the end of the text stops at its end.
    EXPECT_EQ(be_plain_font->StringWidth("W", 1000), one);
    EXPECT_EQ(be_plain_font->StringWidth(nullptr), 0);

    BFont larger(be_plain_font);
    larger.SetSize(24);
    EXPECT_GT(larger.StringWidth("W"), one);
    // A negative size is ignored, so the 24 set before stays.
    larger.SetSize(-1);
    EXPECT_EQ(larger.Size(), 24);
}

} // namespace
