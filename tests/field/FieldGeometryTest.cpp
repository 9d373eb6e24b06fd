#include <FieldGeometry.h>

#include <gtest/gtest.h>

TEST(FieldGeometryTest, ZoomStepsStopAtTheEndsAndSnapBetweenSteps)
{
    struct Case {
        int32 size;
        int32 step;
        int32 zoomed;
    };
    const Case cases[] = { { 1, 1, 2 }, { 4, 1, 6 }, { 5, 1, 6 }, { 5, -1, 4 }, { 32, 1, 32 },
        { 1, -1, 1 }, { 2, 3, 6 }, { 40, -1, 32 } };
    for (const Case& c : cases)
        EXPECT_EQ(TFieldGeometry::ZoomedSize(c.size, c.step), c.zoomed) << c.size << " " << c.step;
}

TEST(FieldGeometryTest, AZoomKeepsTheAnchorsCellUnderIt)
{
    TFieldGeometry geometry(100, 100, 4, 4);
    // Pixel 50 of the field (cell 12.5) shown 30 pixels into the view: at block size 8
    // the cell's pixel is 100, so the view scrolls to 70; it never goes below 0.
    EXPECT_EQ(geometry.ZoomedScroll(BPoint(50, 50), BPoint(20, 20), 8, 8), BPoint(70, 70));
    EXPECT_EQ(geometry.ZoomedScroll(BPoint(50, 10), BPoint(20, 0), 2, 2), BPoint(0, 0));
}

TEST(FieldGeometryTest, SelectionsAreClampedToTheField)
{
    TFieldGeometry geometry(10, 8, 3, 3);
    int32 left, top, right, bottom;
    ASSERT_TRUE(geometry.SelectionInField(BRect(-5, 2, 40, 3.5f), &left, &top, &right, &bottom));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(right, 9);
    EXPECT_EQ(bottom, 3);
    EXPECT_FALSE(geometry.SelectionInField(BRect(10, 0, 12, 1), &left, &top, &right, &bottom));

    // A paste outside the field starts at the nearest cell.
    ASSERT_TRUE(geometry.PasteOrigin(BRect(30, -4, 31, -2), &left, &top));
    EXPECT_EQ(left, 9);
    EXPECT_EQ(top, 0);

    // An export of one cell, or of none, is an export of the whole field.
    int32 width, height;
    geometry.ExportRegion(nullptr, &left, &top, &width, &height);
    EXPECT_TRUE(left == 0 && top == 0 && width == 10 && height == 8);
    BRect one(4, 4, 4, 4);
    geometry.ExportRegion(&one, &left, &top, &width, &height);
    EXPECT_TRUE(left == 0 && top == 0 && width == 10 && height == 8);
    BRect some(2, 3, 4, 3);
    geometry.ExportRegion(&some, &left, &top, &width, &height);
    EXPECT_TRUE(left == 2 && top == 3 && width == 3 && height == 1);
}
