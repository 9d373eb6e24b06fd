/*
 * Pins BRect's geometry: edges belong to the rectangle, so a width is right minus left, and an
 * invalid rectangle stands for nothing in common.
 */
#include <Rect.h>

#include <gtest/gtest.h>

TEST(Rect, EdgesAreInclusive)
{
    BRect rect(0, 0, 9, 9);
    EXPECT_EQ(rect.Width(), 9);
    EXPECT_EQ(rect.IntegerHeight(), 9);
    EXPECT_TRUE(rect.Contains(BPoint(9, 9)));
    EXPECT_FALSE(rect.Contains(BPoint(9, 10)));
    EXPECT_TRUE(rect.Intersects(BRect(9, 9, 20, 20)));
    EXPECT_FALSE(rect.Intersects(BRect(10, 0, 20, 9)));
    EXPECT_FALSE(BRect().IsValid());
    EXPECT_FALSE(BRect().Intersects(rect));
}

TEST(Rect, MovesAndCombines)
{
    BRect rect(10, 20, 30, 60);
    EXPECT_EQ(rect.OffsetToCopy(0, 0), BRect(0, 0, 20, 40));
    EXPECT_EQ(rect.OffsetByCopy(-5, 5), BRect(5, 25, 25, 65));
    EXPECT_EQ(rect.InsetByCopy(2, 3), BRect(12, 23, 28, 57));
    EXPECT_EQ(rect & BRect(0, 0, 15, 25), BRect(10, 20, 15, 25));
    // The overlap would run from x 10 to x 5, so the result is invalid.
    EXPECT_FALSE((rect & BRect(0, 0, 5, 5)).IsValid());
    EXPECT_EQ(rect | BRect(0, 0, 5, 5), BRect(0, 0, 30, 60));
    // An invalid rectangle adds nothing to a union.
    EXPECT_EQ(BRect() | rect, rect);
}
