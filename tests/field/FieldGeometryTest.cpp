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

// Below block size 1 on both axes come 2, 4, 8 and 16 cells a pixel; zooming in leaves
// them first; unequal blocks reach 1 x 1 before the zoom goes below it.
TEST(FieldGeometryTest, TheZoomGoesOnBelowOnePixelACellAndBack)
{
    using Zoom = TFieldGeometry::Zoom;
    struct Case {
        Zoom from;
        int32 step;
        Zoom to;
    };
    const Case cases[] = {
        { { 1, 1, 1 }, -1, { 1, 1, 2 } },
        { { 2, 2, 1 }, -3, { 1, 1, 4 } },
        { { 1, 1, 8 }, -1, { 1, 1, 16 } },
        { { 1, 1, 16 }, -1, { 1, 1, 16 } },
        { { 1, 1, 16 }, 1, { 1, 1, 8 } },
        { { 1, 1, 2 }, 2, { 2, 2, 1 } },
        { { 1, 1, 16 }, 14, { 32, 32, 1 } },
        { { 1, 3, 1 }, -1, { 1, 2, 1 } },
        { { 1, 3, 1 }, -3, { 1, 1, 2 } },
        { { 10, 5, 1 }, 1, { 12, 6, 1 } },
    };
    for (const Case& c : cases) {
        Zoom zoomed = TFieldGeometry::ZoomedBy(c.from, c.step);
        EXPECT_EQ(zoomed, c.to) << c.from.blockWidth << "x" << c.from.blockHeight
                                << " 1:" << c.from.cellsPerPixel << " by " << c.step << ": "
                                << zoomed.blockWidth << "x" << zoomed.blockHeight
                                << " 1:" << zoomed.cellsPerPixel;
    }
}

// Zoomed out the squares of cells are laid out as cells of one pixel: a field of 37 x 20
// cells at 1:4 is 10 x 5 pixels, a square that ends at the edge holds what is left.
TEST(FieldGeometryTest, ZoomedOutPixelsStandForSquaresOfCells)
{
    TFieldGeometry geometry(37, 20, 1, 1, 4);
    EXPECT_EQ(geometry.CellsPerPixel(), 4);
    EXPECT_EQ(geometry.Units(37), 10);
    EXPECT_EQ(geometry.Units(20), 5);
    EXPECT_EQ(geometry.CellsFrame(5, 4, 36, 19), BRect(1, 1, 10, 5));
    EXPECT_EQ(geometry.CellsFrame(3, 3, 3, 3), BRect(0, 0, 1, 1));
    // A view of 6 x 2 pixels scrolls 4 and 3 pixels over the field's 10 x 5.
    TFieldGeometry::ScrollRange range = geometry.Scrolling(6, 2);
    EXPECT_EQ(range.maxX, 4);
    EXPECT_EQ(range.maxY, 3);
    EXPECT_FLOAT_EQ(range.proportionX, 0.6f);
    // Pixels 1 .. 2 across and 0 .. 0 down are the cells 4 .. 11 and 0 .. 3.
    int32 left = 1, top = 0, right = 2, bottom = 0;
    geometry.CellsOfUnits(&left, &top, &right, &bottom);
    EXPECT_TRUE(left == 4 && top == 0 && right == 11 && bottom == 3)
        << left << " " << top << " " << right << " " << bottom;
    // The cells a pixel count only with blocks of 1 x 1.
    EXPECT_EQ(TFieldGeometry(37, 20, 2, 1, 4).CellsPerPixel(), 1);
    EXPECT_EQ(TFieldGeometry(37, 20, 1, 1, 99).CellsPerPixel(), 16);
    // Zooming out around pixel 25 (cell 100 at 1:4) shown 10 pixels in: at 1:8 the cell
    // is pixel 12.5, so the view scrolls to 2.5; back at 8:1 it is pixel 800.
    TFieldGeometry wide(1000, 1000, 1, 1, 4);
    EXPECT_EQ(wide.ZoomedScroll(BPoint(25, 25), BPoint(15, 15), { 1, 1, 8 }), BPoint(2.5f, 2.5f));
    EXPECT_EQ(wide.ZoomedScroll(BPoint(25, 25), BPoint(15, 15), { 8, 8, 1 }), BPoint(790, 790));
}

// Fit takes the closest zoom of all the steps at which the cells' pixels fit the view
// (right - left of its frame), and a scroll that centres them.
TEST(FieldGeometryTest, FittingTakesTheClosestZoomAtWhichTheCellsFit)
{
    TFieldGeometry field(9999, 9999, 10, 10);
    struct Case {
        int32 left, top, right, bottom;
        TFieldGeometry::Zoom zoom;
    };
    const float view = 400;
    const Case cases[] = {
        { 0, 0, 0, 0, { 32, 32, 1 } }, // one cell: the largest block
        { 10, 10, 59, 20, { 8, 8, 1 } }, // 50 cells: 8 pixels each make 400
        { 10, 10, 60, 20, { 6, 6, 1 } }, // 51 cells: 8 would be 408
        { 0, 0, 399, 9, { 1, 1, 1 } }, { 0, 0, 9, 400, { 1, 1, 2 } }, // 401 cells need two a pixel
        { 0, 0, 799, 0, { 1, 1, 2 } },
        // 800 cells from cell 1 lie across 401 squares of two; four a pixel it is.
        { 1, 0, 800, 0, { 1, 1, 4 } }, { 0, 0, 6399, 0, { 1, 1, 16 } },
        { 0, 0, 9998, 9998, { 1, 1, 16 } }, // nothing fits: the last step
    };
    for (const Case& c : cases) {
        TFieldGeometry fitted = field.Fitting(c.left, c.top, c.right, c.bottom, view, view);
        TFieldGeometry::Zoom zoom = fitted.Zoomed();
        EXPECT_EQ(zoom, c.zoom) << c.left << "," << c.top << " .. " << c.right << "," << c.bottom
                                << ": " << zoom.blockWidth << " 1:" << zoom.cellsPerPixel;
    }
    // Cells 10 .. 59 at 8 pixels: pixels 80 .. 480, centred in 400 from 80.
    TFieldGeometry fitted = field.Fitting(10, 10, 59, 59, view, view);
    EXPECT_EQ(fitted.CentredScroll(10, 10, 59, 59, view, view), BPoint(80, 80));
    // Near the top-left corner the scroll stops at 0.
    EXPECT_EQ(fitted.CentredScroll(0, 0, 1, 1, view, view), BPoint(0, 0));
}
