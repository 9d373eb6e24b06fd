/*
 * Checks the font engine by measuring text and by drawing it into framebuffers whose pixels are
 * then examined. It covers heights and widths, fallback to another font, malformed UTF-8,
 * clipping, drawing modes and use from several threads. Since glyph shapes depend on the font, the
 * tests compare ranges, relations and whole drawings with each other and hold no fixed picture.
 * The tests share one engine, FontEngine::Default(), while each drawing has its own buffer.
 */
#include <FontEngine.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr display_pixel kWhite = 0x00FFFFFF;
constexpr rgb_color kBlack = make_color(0, 0, 0);
constexpr rgb_color kWhiteColor = make_color(255, 255, 255);
constexpr float kSize = 12;

struct Ink {
    int32 count = 0;
    int32 outside = 0;
};

// Counts the pixels the text changed, and those of them outside box.
Ink Measure(const Framebuffer& buffer, BRect box)
{
    Ink ink;
    for (int32 y = 0; y < buffer.Height(); y++) {
        for (int32 x = 0; x < buffer.Width(); x++) {
            // The buffer has to start out white: any other value counts as ink, even a faint grey
            // at a glyph's edge.
            if (buffer.GetPixel(x, y) == kWhite)
                continue;
            ink.count++;
            if (!box.Contains(BPoint(x, y)))
                ink.outside++;
        }
    }
    return ink;
}

// Text past the right edge is lost, so callers with longer strings pass a larger width; otherwise
// two drawings could differ only where nobody looks.
std::vector<display_pixel> Draw(const char* text, int32 width = 40, int32 height = 24)
{
    Framebuffer buffer(width, height, kWhite);
    FontEngine::Default().DrawString(
        buffer, text, BPoint(2, 16), kSize, kBlack, kWhiteColor, B_OP_OVER);
    // Copied because the buffer ends with this function.
    return std::vector<display_pixel>(buffer.Bits(), buffer.Bits() + width * height);
}

} // namespace

TEST(FontEngineTest, HeightFitsTheSize)
{
    // Leading starts below zero so that the check for zero or more also shows that it was written.
    float ascent = 0, descent = 0, leading = -1;
    FontEngine::Default().GetHeight(kSize, &ascent, &descent, &leading);
    EXPECT_GT(ascent, 8);
    EXPECT_GT(descent, 1);
    EXPECT_LT(ascent, 15);
    EXPECT_LT(descent, ascent);
    EXPECT_GE(leading, 0);
    float bigAscent = 0;
    FontEngine::Default().GetHeight(2 * kSize, &bigAscent, nullptr, nullptr);
    // Twice the size should give about twice the ascent; 1.6 leaves room for rounding and hinting.
    EXPECT_GT(bigAscent, ascent * 1.6f);
}

TEST(FontEngineTest, LatinTextDrawsInsideItsBox)
{
    FontEngine& engine = FontEngine::Default();
    float ascent, descent, leading;
    engine.GetHeight(kSize, &ascent, &descent, &leading);
    Framebuffer buffer(80, 30, kWhite);
    BPoint baseline(5, 20);
    float width
        = engine.DrawString(buffer, "Hello, Life", baseline, kSize, kBlack, kWhiteColor, B_OP_OVER);
    EXPECT_EQ(width, engine.StringWidth("Hello, Life", kSize));
    // y grows downwards, so the ascent is taken off the baseline and the descent added to it.
    BRect box(baseline.x, baseline.y - ascent, baseline.x + width, baseline.y + descent);
    Ink ink = Measure(buffer, box);
    EXPECT_GT(ink.count, 60);
    EXPECT_EQ(ink.outside, 0);
    // Cutting the changed rectangle to the box leaves it the same only if it already lay inside.
    EXPECT_EQ(buffer.Dirty() & box, buffer.Dirty());
    // Capital letters stand on the baseline row.
    bool onBaseline = false, belowBaseline = false;
    // A buffer with this one letter, because the comma and the y in the text above may reach below
    // the baseline.
    Framebuffer capital(20, 30, kWhite);
    engine.DrawString(capital, "H", baseline, kSize, kBlack, kWhiteColor, B_OP_OVER);
    for (int32 x = 0; x < capital.Width(); x++) {
        onBaseline |= capital.GetPixel(x, 20) != kWhite;
        belowBaseline |= capital.GetPixel(x, 21) != kWhite;
    }
    EXPECT_TRUE(onBaseline);
    EXPECT_FALSE(belowBaseline);
}

TEST(FontEngineTest, JapaneseTextFallsBackToAFontWithTheGlyphs)
{
    FontEngine& engine = FontEngine::Default();
    std::string primary = engine.FamilyFor('A');
    ASSERT_FALSE(primary.empty());
    for (uint32 kanji : { 0x65E5u, 0x672Cu, 0x8A9Eu }) {
        std::string family = engine.FamilyFor(kanji);
        EXPECT_FALSE(family.empty());
        // A family other than the one used for 'A' shows that the engine went on to another font.
        EXPECT_NE(family, primary) << std::hex << kanji;
    }
    // Each character is its own drawing, unlike the missing-glyph box a character
    // no font has gets.
    std::vector<display_pixel> missing = Draw("\xF4\x8F\xBF\xBD");
    std::vector<display_pixel> sun = Draw("日");
    std::vector<display_pixel> book = Draw("本");
    EXPECT_NE(sun, missing);
    EXPECT_NE(book, missing);
    EXPECT_NE(sun, book);

    Framebuffer buffer(60, 24, kWhite);
    float width
        = engine.DrawString(buffer, "日本語", BPoint(0, 16), kSize, kBlack, kWhiteColor, B_OP_OVER);
    EXPECT_GE(width, 3 * 10);
    for (int32 i = 0; i < 3; i++) {
        // Each character should fill about a third of the width. With a width of 36 the parts are
        // 0 to 11, 12 to 23 and 24 to 35; the 1 is taken off because BRect includes its right
        // edge.
        float left = i * width / 3;
        Ink ink = Measure(buffer, BRect(left, 0, left + width / 3 - 1, 23));
        EXPECT_GT(ink.count - ink.outside, 15) << "character " << i;
    }
}

TEST(FontEngineTest, StringWidthGrowsWithTheText)
{
    FontEngine& engine = FontEngine::Default();
    float one = engine.StringWidth("W", kSize);
    float two = engine.StringWidth("WW", kSize);
    EXPECT_GT(one, 5);
    // Exactly twice, so two of the same letter add neither kerning nor a rounding difference.
    EXPECT_EQ(two, 2 * one);
    EXPECT_GT(engine.StringWidth("Generation", kSize), engine.StringWidth("Gen", kSize));
    EXPECT_GT(engine.StringWidth("W", 2 * kSize), one * 1.6f);
    // The length stops the measuring after the two letters W, and the rest adds nothing.
    EXPECT_EQ(engine.StringWidth("WWxyz", 2, kSize), two);
    EXPECT_GT(engine.StringWidth("日本", kSize), engine.StringWidth("日", kSize));
    EXPECT_EQ(engine.StringWidth("", kSize), 0);
    // Null text and sizes of zero or less measure as 0, the same as an empty string.
    EXPECT_EQ(engine.StringWidth(nullptr, kSize), 0);
    EXPECT_EQ(engine.StringWidth("W", 0), 0);
    EXPECT_EQ(engine.StringWidth("W", -3), 0);
}

TEST(FontEngineTest, InvalidUtf8IsReplacementCharacter)
{
    FontEngine& engine = FontEngine::Default();
    const std::string replacement = "\xEF\xBF\xBD";
    // Without a width of its own, the replacement character would make the comparisons of widths
    // below say little.
    ASSERT_GT(engine.StringWidth(replacement.c_str(), kSize), 0);
    // Some literals are split after an escape because a hex escape runs on over the hex digits
    // that follow, and a letter such as b would become part of it.
    struct Case {
        std::string input;
        std::string same;
    } cases[] = {
        { "a\xFF"
          "b",
            "a" + replacement + "b" },
        { "\x80\x80", replacement + replacement },
        { "a\xE6\x97", "a" + replacement },
        { "\xE6\x97"
          "a",
            replacement + "a" },
        { "\xC0\xAF", replacement + replacement },
        { "\xED\xA0\x80", replacement + replacement + replacement },
        { "\xF4\x90\x80\x80", replacement + replacement + replacement + replacement },
        { "\xF0\x9F\x98", replacement },
        { "x\tx\n", "xx" },
    };
    // A sequence that starts well but is cut short gives one replacement, as "\xE6\x97" does.
    // Where the second byte already rules the sequence out, each byte gives its own, so
    // "\xED\xA0\x80" gives three. Tab and newline take no width and leave no ink.
    for (const Case& test : cases) {
        EXPECT_EQ(engine.StringWidth(test.input.c_str(), kSize),
            engine.StringWidth(test.same.c_str(), kSize))
            << test.same.size();
        EXPECT_EQ(Draw(test.input.c_str(), 80), Draw(test.same.c_str(), 80)) << test.same.size();
    }
}

TEST(FontEngineTest, TextIsClippedAndModesDiffer)
{
    FontEngine& engine = FontEngine::Default();
    Framebuffer clipped(40, 24, kWhite);
    clipped.SetClip(BRect(0, 0, 5, 23));
    engine.DrawString(clipped, "MMMM", BPoint(0, 16), kSize, kBlack, kWhiteColor, B_OP_OVER);
    Ink ink = Measure(clipped, BRect(0, 0, 5, 23));
    EXPECT_GT(ink.count, 0);
    EXPECT_EQ(ink.outside, 0);
    // Places far outside the buffer, some too large for an int32, must neither fail nor add ink.
    for (BPoint far : { BPoint(-1e9f, 10), BPoint(10, 1e9f), BPoint(1e30f, -1e30f) })
        engine.DrawString(clipped, "MMMM", far, kSize, kBlack, kWhiteColor, B_OP_OVER);
    EXPECT_EQ(Measure(clipped, BRect(0, 0, 5, 23)).count, ink.count);

    // Over a red ground, B_OP_OVER blends into the red; B_OP_COPY blends into the
    // given background and so leaves no red tint in the glyph's edges.
    Framebuffer over(40, 24, 0x00FF0000);
    Framebuffer copy(40, 24, 0x00FF0000);
    engine.DrawString(over, "o", BPoint(2, 16), kSize, kBlack, kWhiteColor, B_OP_OVER);
    engine.DrawString(copy, "o", BPoint(2, 16), kSize, kBlack, kWhiteColor, B_OP_COPY);
    int32 reddish = 0, drawn = 0, tinted = 0;
    for (int32 i = 0; i < 40 * 24; i++) {
        display_pixel o = over.Bits()[i], c = copy.Bits()[i];
        // Red is the top byte of the three and blue the lowest. Black blended into red gives a
        // dark red such as 0x800000, where red exceeds blue.
        reddish += o != 0x00FF0000 && (o >> 16) > (o & 0xFF);
        drawn += c != 0x00FF0000;
        // Black blended into the white background gives greys, in which red and blue are equal, so
        // any difference would come from the ground.
        tinted += c != 0x00FF0000 && (c >> 16) != (c & 0xFF);
    }
    EXPECT_GT(reddish, 0);
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(tinted, 0);
}

TEST(FontEngineTest, DrawsTheSameFromManyThreads)
{
    const char* text = "Quelvo 日本語 Life";
    // Made before the threads start, as the result that each of them has to repeat.
    std::vector<display_pixel> expected = Draw(text, 160);
    float width = FontEngine::Default().StringWidth(text, kSize);
    std::vector<std::thread> threads;
    // One element for each thread, so they count without a lock; they are read only after the
    // joins.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; t++) {
        threads.emplace_back([&, t] {
            FontEngine& engine = FontEngine::Default();
            for (int i = 0; i < 20; i++) {
                // Sizes run from 9 to 13 and start at a different one in each thread, so the
                // engine is asked for several sizes at once while the results at kSize must not
                // change.
                float size = 9 + (i + t) % 5;
                engine.StringWidth(text, size);
                if (Draw(text, 160) != expected || engine.StringWidth(text, kSize) != width)
                    failures[t]++;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}
