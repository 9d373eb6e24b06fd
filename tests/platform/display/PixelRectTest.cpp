/*
 * Checks the conversion from float rectangles to whole pixels with inclusive edges. Clip() cuts a
 * rectangle to an image and may come out empty, while Frame() forces its input into limits a
 * window can have. Infinite-looking and NaN edges are included, since converting those to int
 * directly is undefined.
 */
#include <PixelRect.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kHuge = 1e30f;

TEST(PixelRect, ClipFloorsEdgesAndStaysInsideTheImage)
{
    struct Case {
        BRect rect;
        PixelRect expected;
    };
    // Against a 10 x 10 image the last pixel is 9. An edge at 5.5 floors to 5, -0.5 floors to -1
    // and is then clipped to 0, and 40 is cut to 9.
    const Case cases[] = {
        { BRect(0, 0, 9, 9), PixelRect(0, 0, 9, 9) },
        { BRect(2.7f, 3.2f, 4.9f, 5.5f), PixelRect(2, 3, 4, 5) },
        { BRect(-5, -5, 3, 3), PixelRect(0, 0, 3, 3) },
        { BRect(-0.5f, 8, 20, 40), PixelRect(0, 8, 9, 9) },
        { BRect(-kHuge, -kHuge, kHuge, kHuge), PixelRect(0, 0, 9, 9) },
        { BRect(9.5f, 9.5f, 9.9f, 9.9f), PixelRect(9, 9, 9, 9) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom);
        EXPECT_EQ(PixelRect::Clip(c.rect, 10, 10), c.expected);
    }
}

TEST(PixelRect, ClipRefusesWhatCoversNoPixelOfTheImage)
{
    // The rectangle ending at -0.5 shows why edges are floored: it becomes -1, above the image,
    // where dropping the fraction would give row 0.
    const BRect rects[] = {
        BRect(),
        BRect(5, 5, 4, 9),
        BRect(10, 0, 20, 5),
        BRect(0, -3, 5, -0.5f),
        BRect(kNaN, 0, 5, 5),
        BRect(0, 0, 5, kNaN),
        BRect(kHuge, kHuge, kHuge, kHuge),
    };
    for (const BRect& rect : rects)
        EXPECT_TRUE(PixelRect::Clip(rect, 10, 10).IsEmpty());
    EXPECT_TRUE(PixelRect::Clip(BRect(0, 0, 5, 5), 0, 10).IsEmpty());
}

TEST(PixelRect, FrameAlwaysGivesACreatableWindow)
{
    EXPECT_EQ(PixelRect::Frame(BRect(100, 50, 499, 349)), PixelRect(100, 50, 499, 349));
    // Edges in the wrong order shrink to one pixel at the left-top corner, as 10 to 10 is still
    // one pixel wide.
    EXPECT_EQ(PixelRect::Frame(BRect(10, 10, 5, 5)), PixelRect(10, 10, 10, 10));
    EXPECT_EQ(PixelRect::Frame(BRect(kNaN, kNaN, kNaN, kNaN)), PixelRect(0, 0, 0, 0));
    PixelRect huge = PixelRect::Frame(BRect(-kHuge, 0, kHuge, 10));
    EXPECT_EQ(huge.left, -PixelRect::kMaxOffset);
    EXPECT_EQ(huge.Width(), PixelRect::kMaxSide);
    EXPECT_EQ(huge.Height(), 11);
}

TEST(PixelRect, UnionIgnoresEmptySides)
{
    PixelRect a(1, 2, 3, 4);
    EXPECT_EQ(a.Union(PixelRect()), a);
    EXPECT_EQ(PixelRect().Union(a), a);
    // The smaller left and top and the larger right and bottom win: 0, 2, 3 and 6.
    EXPECT_EQ(a.Union(PixelRect(0, 5, 2, 6)), PixelRect(0, 2, 3, 6));
}

} // namespace
