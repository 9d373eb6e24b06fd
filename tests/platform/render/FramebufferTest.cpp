/*
 * Checks what Framebuffer paints by reading pixels back and comparing sets of coordinates, so that
 * stray pixels fail a test as surely as missing ones. Painted collects what differs from the fill,
 * Box builds the expected set, and Bounds reduces a set to the rectangle that Dirty() should
 * report. Later tests cover dirty tracking, copying and resizing. No buffer is shared between
 * tests, so their order does not matter.
 */
#include <Framebuffer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr display_pixel kWhite = 0x00FFFFFF;
constexpr rgb_color kRed = make_color(255, 0, 0);
constexpr display_pixel kRedPixel = 0x00FF0000;

using PixelSet = std::set<std::pair<int32, int32>>;

// The coordinates of every pixel that differs from the fill colour.
PixelSet Painted(const Framebuffer& buffer, display_pixel fill = kWhite)
{
    PixelSet painted;
    for (int32 y = 0; y < buffer.Height(); y++) {
        for (int32 x = 0; x < buffer.Width(); x++) {
            if (buffer.GetPixel(x, y) != fill)
                painted.insert({ x, y });
        }
    }
    return painted;
}

// Both corners are included, so Box(1, 1, 3, 3) holds nine pixels. Crossed edges give an empty
// set.
PixelSet Box(int32 left, int32 top, int32 right, int32 bottom)
{
    PixelSet box;
    for (int32 y = top; y <= bottom; y++) {
        for (int32 x = left; x <= right; x++)
            box.insert({ x, y });
    }
    return box;
}

// The first pixel replaces the invalid default rectangle instead of joining it, so the default's
// own coordinates do not widen the result. An empty set returns that default.
BRect Bounds(const PixelSet& pixels)
{
    BRect bounds;
    for (const auto& [x, y] : pixels) {
        BRect pixel(x, y, x, y);
        bounds = bounds.IsValid() ? (bounds | pixel) : pixel;
    }
    return bounds;
}

} // namespace

TEST(FramebufferTest, FillRectCoversBothEdges)
{
    Framebuffer buffer(12, 12, kWhite);
    buffer.FillRect(BRect(0, 0, 9, 9), kRed, B_OP_COPY);
    EXPECT_EQ(Painted(buffer), Box(0, 0, 9, 9));
    EXPECT_EQ(buffer.GetPixel(9, 9), kRedPixel);
    EXPECT_EQ(buffer.GetPixel(10, 9), kWhite);
    EXPECT_EQ(buffer.GetPixel(9, 10), kWhite);
    // Fractional edges are floored on every side.
    Framebuffer fractional(12, 12, kWhite);
    // Flooring gives 1, 1, 3 and 3. Rounding to nearest would put the top at 2 and the bottom at
    // 4.
    fractional.FillRect(BRect(1.5f, 1.9f, 3.2f, 3.99f), kRed, B_OP_OVER);
    EXPECT_EQ(Painted(fractional), Box(1, 1, 3, 3));
}

TEST(FramebufferTest, FillRectStaysInsideClipAndBuffer)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The expected set is the overlap of rectangle, clip and the 8 by 8 buffer: (5, 6) to (100,
    // 100) leaves columns 5 to 7 and rows 6 to 7. Infinite edges are cut like large finite ones,
    // but a NaN edge or crossed edges paint nothing.
    struct Case {
        BRect rect;
        BRect clip;
        PixelSet expected;
    } cases[] = {
        { BRect(-5, -5, 2, 3), BRect(0, 0, 7, 7), Box(0, 0, 2, 3) },
        { BRect(5, 6, 100, 100), BRect(0, 0, 7, 7), Box(5, 6, 7, 7) },
        { BRect(-1e30f, -1e30f, 1e30f, 1e30f), BRect(0, 0, 7, 7), Box(0, 0, 7, 7) },
        { BRect(-inf, 2, inf, 2), BRect(0, 0, 7, 7), Box(0, 2, 7, 2) },
        { BRect(0, 0, 7, 7), BRect(2, 3, 4, 5), Box(2, 3, 4, 5) },
        { BRect(0, 0, 7, 7), BRect(-10, 6, 100, 100), Box(0, 6, 7, 7) },
        { BRect(0, 0, 3, 3), BRect(5, 5, 7, 7), {} },
        { BRect(8, 0, 20, 7), BRect(0, 0, 7, 7), {} },
        { BRect(3, 3, 2, 2), BRect(0, 0, 7, 7), {} },
        { BRect(nan, 0, 5, 5), BRect(0, 0, 7, 7), {} },
        { BRect(0, 0, 7, 7), BRect(20, 20, 30, 30), {} },
    };
    for (const Case& test : cases) {
        Framebuffer buffer(8, 8, kWhite);
        buffer.SetClip(test.clip);
        buffer.FillRect(test.rect, kRed, B_OP_COPY);
        // The outline lies within what the fill may cover, so this call must add nothing. A pixel
        // painted outside the rectangle or the clip shows up in the set.
        buffer.StrokeRect(test.rect, kRed, B_OP_COPY);
        PixelSet painted = Painted(buffer);
        EXPECT_EQ(painted, test.expected)
            << test.rect.left << "," << test.rect.top << "," << test.rect.right << ","
            << test.rect.bottom << " clip " << test.clip.left << "," << test.clip.top;
        EXPECT_EQ(buffer.Dirty(), Bounds(test.expected));
    }
}

TEST(FramebufferTest, InvertingTwiceRestoresPixels)
{
    Framebuffer buffer(6, 6, kWhite);
    buffer.SetPixel(2, 2, 0x00123456);
    buffer.FillRect(BRect(1, 1, 3, 3), kRed, B_OP_INVERT);
    // Inverting flips the 24 colour bits and leaves the top byte zero: 0xFFFFFF - 0x123456 =
    // 0xEDCBA9. The red passed in does not show in the result.
    EXPECT_EQ(buffer.GetPixel(2, 2), 0x00EDCBA9u);
    EXPECT_EQ(buffer.GetPixel(1, 1), 0x00000000u);
    EXPECT_EQ(buffer.GetPixel(4, 4), kWhite);
    buffer.FillRect(BRect(1, 1, 3, 3), kRed, B_OP_INVERT);
    EXPECT_EQ(buffer.GetPixel(2, 2), 0x00123456u);
    EXPECT_EQ(Painted(buffer), Box(2, 2, 2, 2));
}

TEST(FramebufferTest, StrokeRectPaintsOutlineOnce)
{
    Framebuffer buffer(8, 8, kWhite);
    buffer.StrokeRect(BRect(1, 1, 5, 4), kRed, B_OP_COPY);
    PixelSet outline = Box(1, 1, 5, 4);
    for (const auto& inner : Box(2, 2, 4, 3))
        outline.erase(inner);
    EXPECT_EQ(Painted(buffer), outline);

    // An inverted outline of one row or one column inverts each pixel once, so a
    // thin selection outline is visible and goes away when drawn again.
    struct Case {
        BRect rect;
        PixelSet expected;
    } thin[] = {
        { BRect(2, 3, 6, 3), Box(2, 3, 6, 3) },
        { BRect(4, 1, 4, 6), Box(4, 1, 4, 6) },
        { BRect(3, 3, 3, 3), Box(3, 3, 3, 3) },
        { BRect(1, 1, 2, 2), Box(1, 1, 2, 2) },
    };
    // In the 2 by 2 case all four pixels are corners, shared by two sides. Inverting side after
    // side without skipping them would turn them white again and leave the set empty.
    for (const Case& test : thin) {
        Framebuffer inverted(8, 8, kWhite);
        inverted.StrokeRect(test.rect, kRed, B_OP_INVERT);
        EXPECT_EQ(Painted(inverted), test.expected);
        inverted.StrokeRect(test.rect, kRed, B_OP_INVERT);
        EXPECT_TRUE(Painted(inverted).empty());
    }
}

TEST(FramebufferTest, StrokeLineIncludesBothEnds)
{
    // From (0, 0) to (4, 2) the line runs halfway between two rows at x = 1 (0.5) and x = 3 (1.5);
    // the larger rows, 1 and 2, are expected.
    struct Case {
        BPoint from;
        BPoint to;
        PixelSet expected;
    } cases[] = {
        { BPoint(1, 2), BPoint(5, 2), Box(1, 2, 5, 2) },
        { BPoint(3, 6), BPoint(3, 0), Box(3, 0, 3, 6) },
        { BPoint(4, 4), BPoint(4, 4), Box(4, 4, 4, 4) },
        { BPoint(0, 0), BPoint(3, 3), { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } } },
        { BPoint(6, 0), BPoint(3, 3), { { 6, 0 }, { 5, 1 }, { 4, 2 }, { 3, 3 } } },
        { BPoint(0, 0), BPoint(4, 2), { { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 2 }, { 4, 2 } } },
        { BPoint(-100, 3), BPoint(100, 3), Box(0, 3, 7, 3) },
    };
    for (const Case& test : cases) {
        Framebuffer forward(8, 8, kWhite);
        forward.StrokeLine(test.from, test.to, kRed, B_OP_COPY);
        // Swapping the ends must not change how such halfway points are resolved.
        Framebuffer backward(8, 8, kWhite);
        backward.StrokeLine(test.to, test.from, kRed, B_OP_COPY);
        EXPECT_EQ(Painted(forward), test.expected) << test.from.x << "," << test.from.y;
        EXPECT_EQ(Painted(forward), Painted(backward)) << test.from.x << "," << test.from.y;
    }
    // A diagonal far beyond the buffer still paints exactly its diagonal.
    Framebuffer huge(8, 8, kWhite);
    // These ends do not fit in int32, so they must be cut down before any conversion, and both
    // coordinates alike to stay on x = y.
    huge.StrokeLine(BPoint(-1e30f, -1e30f), BPoint(1e30f, 1e30f), kRed, B_OP_COPY);
    PixelSet diagonal;
    for (int32 i = 0; i < 8; i++)
        diagonal.insert({ i, i });
    EXPECT_EQ(Painted(huge), diagonal);
}

TEST(FramebufferTest, ClippedLineKeepsItsPixels)
{
    Framebuffer whole(16, 16, kWhite);
    whole.StrokeLine(BPoint(1, 2), BPoint(14, 11), kRed, B_OP_COPY);
    Framebuffer clipped(16, 16, kWhite);
    clipped.SetClip(BRect(4, 0, 9, 15));
    clipped.StrokeLine(BPoint(1, 2), BPoint(14, 11), kRed, B_OP_COPY);
    // Clipping may only drop pixels. A line restarted at the clip edge from a rounded row could
    // step at other columns than the whole line. The clip spans all 16 rows, so filtering by
    // column is enough.
    PixelSet expected;
    for (const auto& pixel : Painted(whole)) {
        if (pixel.first >= 4 && pixel.first <= 9)
            expected.insert(pixel);
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(Painted(clipped), expected);

    // Inverting lines cover each pixel once: drawing one twice erases it.
    clipped.ResetClip();
    clipped.StrokeLine(BPoint(0, 15), BPoint(15, 3), kRed, B_OP_INVERT);
    clipped.StrokeLine(BPoint(0, 15), BPoint(15, 3), kRed, B_OP_INVERT);
    EXPECT_EQ(Painted(clipped), expected);
}

TEST(FramebufferTest, DirtyBoundsCollectChanges)
{
    Framebuffer buffer(20, 20, kWhite);
    EXPECT_FALSE(buffer.TakeDirty().IsValid());
    buffer.FillRect(BRect(2, 3, 4, 5), kRed, B_OP_COPY);
    buffer.StrokeLine(BPoint(10, 1), BPoint(12, 1), kRed, B_OP_COPY);
    buffer.SetPixel(30, 30, kRedPixel);
    // The union of (2, 3, 4, 5) and (10, 1, 12, 1); the pixel set outside the buffer must not
    // stretch it. Taking the bounds also resets them.
    EXPECT_EQ(buffer.TakeDirty(), BRect(2, 1, 12, 5));
    EXPECT_FALSE(buffer.Dirty().IsValid());
    buffer.MarkDirty(BRect(-5, 18, 3, 40));
    EXPECT_EQ(buffer.Dirty(), BRect(0, 18, 3, 19));
}

TEST(FramebufferTest, CopyFromHandlesOverlapAndEdges)
{
    Framebuffer buffer(6, 6, kWhite);
    for (int32 y = 0; y < 6; y++) {
        for (int32 x = 0; x < 6; x++)
            buffer.SetPixel(x, y, static_cast<display_pixel>(y * 16 + x));
    }
    Framebuffer original = buffer;
    // Scrolling the content down and right by one within the same buffer.
    buffer.CopyFrom(buffer, BRect(0, 0, 4, 4), BPoint(1, 1));
    // Source and target overlap, so copying from the top left onwards would read pixels it had
    // already overwritten.
    for (int32 y = 1; y < 6; y++) {
        for (int32 x = 1; x < 6; x++)
            EXPECT_EQ(buffer.GetPixel(x, y), original.GetPixel(x - 1, y - 1)) << x << "," << y;
    }
    EXPECT_EQ(buffer.GetPixel(0, 3), original.GetPixel(0, 3));
    // And up and left again, beyond the edges: only what fits is copied.
    buffer.CopyFrom(buffer, BRect(1, 1, 50, 50), BPoint(0, 0));
    for (int32 y = 0; y < 5; y++) {
        for (int32 x = 0; x < 5; x++)
            EXPECT_EQ(buffer.GetPixel(x, y), original.GetPixel(x, y)) << x << "," << y;
    }
    Framebuffer small(3, 3, kWhite);
    // Moving (-10, -10) to (-8, -9) shifts everything by two columns and one row, so original (0,
    // 0) lands on (2, 1). Pixel (1, 2) would come from column -1 and stays white.
    small.CopyFrom(original, BRect(-10, -10, 100, 100), BPoint(-8, -9));
    // The source rectangle's corner lands on the destination point.
    EXPECT_EQ(small.GetPixel(1, 2), kWhite);
    EXPECT_EQ(small.GetPixel(2, 1), original.GetPixel(0, 0));
    EXPECT_EQ(small.GetPixel(2, 2), original.GetPixel(0, 1));
}

TEST(FramebufferTest, ResizeKeepsSharedPixelsAndRefusesBadSizes)
{
    Framebuffer buffer(4, 4, kWhite);
    buffer.SetPixel(1, 2, kRedPixel);
    buffer.SetClip(BRect(0, 0, 1, 1));
    // Columns 4 and 5 are new and take the fill 0, row 3 is lost, and the rest is kept. The small
    // clip gives way to the whole new area.
    ASSERT_EQ(buffer.Resize(6, 3, 0), B_OK);
    EXPECT_EQ(buffer.GetPixel(1, 2), kRedPixel);
    EXPECT_EQ(buffer.GetPixel(5, 0), 0u);
    EXPECT_EQ(buffer.GetPixel(3, 0), kWhite);
    EXPECT_EQ(buffer.ClipRect(), BRect(0, 0, 5, 2));
    EXPECT_EQ(buffer.Resize(-1, 5), B_BAD_VALUE);
    EXPECT_EQ(buffer.Resize(5, Framebuffer::kMaxSide + 1), B_BAD_VALUE);
    EXPECT_EQ(buffer.Width(), 6);
    // An empty buffer is a valid state: drawing on it does nothing, and GetPixel answers 0 outside
    // the area.
    ASSERT_EQ(buffer.Resize(0, 0), B_OK);
    buffer.FillRect(BRect(0, 0, 10, 10), kRed, B_OP_COPY);
    buffer.StrokeLine(BPoint(0, 0), BPoint(5, 5), kRed, B_OP_INVERT);
    EXPECT_EQ(buffer.GetPixel(0, 0), 0u);
}
