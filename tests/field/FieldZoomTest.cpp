#include "FieldCells.h"
#include "FieldWindow.h"

#include <ScrollBar.h>

#include <random>
#include <vector>

namespace {

// The field view zoomed out below one pixel a cell, fitted to cells, and with its grid.
class FieldZoomTest : public FieldWindowTest {
protected:
    static constexpr rgb_color kBlank = { 1, 2, 3, 0 };

    // A dead field of the size, at block size 1 and one pixel a cell.
    void Reshape(int32 columns, int32 rows)
    {
        Locked([&] {
            while (fField->ZoomedOut())
                fField->Zoom(1, BPoint(0, 0));
            fField->DestroyMapArray();
            gxCustomSet->XBlocks = columns;
            gxCustomSet->YBlocks = rows;
            gxCustomSet->XBlockSize = 1;
            gxCustomSet->YBlockSize = 1;
            fField->CreateMapArray();
            fField->RedrawMap();
        });
    }

    void ZoomOutTo(int32 cellsPerPixel)
    {
        Locked([&] {
            while (fField->CellsPerPixel() < cellsPerPixel)
                ASSERT_TRUE(fField->Zoom(-1, BPoint(0, 0)));
            fField->RedrawMap();
        });
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    BPoint Scroll()
    {
        BPoint scroll;
        Locked([&] {
            scroll = BPoint(
                fField->ScrollBar(B_HORIZONTAL)->Value(), fField->ScrollBar(B_VERTICAL)->Value());
        });
        return scroll;
    }

    BPoint ScrollMax()
    {
        BPoint max;
        Locked([&] {
            float min;
            fField->ScrollBar(B_HORIZONTAL)->GetRange(&min, &max.x);
            fField->ScrollBar(B_VERTICAL)->GetRange(&min, &max.y);
        });
        return max;
    }

    // The view's frame width and height (right - left, bottom - top).
    BPoint ViewSize()
    {
        BPoint size;
        Locked([&] {
            BRect frame = fField->Frame();
            size = BPoint(frame.right - frame.left, frame.bottom - frame.top);
        });
        return size;
    }

    // Paints the whole view in a colour no cell has, then draws the field.
    void BlankAndDraw()
    {
        Locked([&] {
            fField->SetDrawingMode(B_OP_COPY);
            fField->SetHighColor(kBlank);
            fField->FillRect(fField->Bounds(), B_SOLID_HIGH);
            fField->DrawMap();
            fWindow->UpdateIfNeeded();
        });
    }

    // The display's pixel at view pixel (x, y) of the field, scrolled as it is.
    display_pixel ShownAt(BPoint scroll, int32 x, int32 y)
    {
        BPoint at = InWindow(BPoint(static_cast<float>(x) - scroll.x, y - scroll.y));
        return fDriver->Pixel(static_cast<int32>(at.x), static_cast<int32>(at.y));
    }

    std::string Zoom()
    {
        std::string zoom;
        Locked([&] { zoom = fCtrl->StatsText(TCtrlView::kZoom); });
        return zoom;
    }
};

// At each step, on a field whose sides are no multiple of it, scrolled: every pixel the
// view shows is live exactly when a cell of its square is, the square at the far edge
// painting its far edge too.
TEST_F(FieldZoomTest, ZoomedOutPixelsShowWhetherAnyCellOfTheirSquareIsLive)
{
    Show();
    std::mt19937 random(3);
    for (int32 side : { 2, 4, 8, 16 }) {
        // Larger than the view, 231 x 241 pixels.
        const int32 columns = 230 * side + side / 2 + 1;
        const int32 rows = 240 * side + 1;
        SCOPED_TRACE(testing::Message() << columns << "x" << rows << " at 1:" << side);
        Reshape(columns, rows);
        CellSet live;
        for (int32 n = 0; n < columns * rows / (side * side * 3); n++)
            live.insert(
                { static_cast<int32>(random() % columns), static_cast<int32>(random() % rows) });
        live.insert({ columns - 1, rows - 1 });
        Locked([&] { SetCells(*fField, live); });
        ZoomOutTo(side);
        const int32 wide = (columns + side - 1) / side;
        const int32 high = (rows + side - 1) / side;
        std::vector<std::vector<bool>> squares(wide, std::vector<bool>(high, false));
        for (auto [x, y] : live)
            squares[x / side][y / side] = true;
        // Scrolled a little, and to the far corner, where the last squares show.
        for (float to : { 6.0f, 1e6f }) {
            Locked([&] {
                fField->ScrollBar(B_HORIZONTAL)->SetValue(to + 1);
                fField->ScrollBar(B_VERTICAL)->SetValue(to);
            });
            ASSERT_TRUE(fDriver->WaitForIdle());
            BlankAndDraw();
            BPoint scroll = Scroll();
            BPoint size = ViewSize();
            size_t differing = 0, lit = 0;
            for (int32 y = static_cast<int32>(scroll.y); y <= scroll.y + size.y; y++) {
                for (int32 x = static_cast<int32>(scroll.x); x <= scroll.x + size.x; x++) {
                    bool expected = squares[std::min(x, wide - 1)][std::min(y, high - 1)];
                    display_pixel shown = ShownAt(scroll, x, y);
                    differing += shown != Framebuffer::PixelFor(expected ? kLive : kDead) ? 1 : 0;
                    lit += shown == Framebuffer::PixelFor(kLive) ? 1 : 0;
                }
            }
            EXPECT_EQ(differing, 0u) << "scrolled to " << scroll.x << "," << scroll.y;
            EXPECT_GT(lit, 0u);
            if (to > 6) {
                EXPECT_EQ(scroll, BPoint(wide - size.x, high - size.y));
            }
        }
        EXPECT_EQ(Zoom(), "1:" + std::to_string(side));
    }
}

// The scroll bars span the field's pixels, fewer by the step; a block size set to
// anything but 1 ends the zoom out; the panel shows each zoom.
TEST_F(FieldZoomTest, ScrollBarsFollowTheZoomAndABlockSizeEndsIt)
{
    Show();
    Reshape(999, 777);
    BPoint size = ViewSize();
    EXPECT_EQ(ScrollMax(), BPoint(999 - size.x, 777 - size.y));
    EXPECT_EQ(Zoom(), "1:1");
    ZoomOutTo(4);
    // 250 x 195 pixels.
    EXPECT_EQ(ScrollMax(), BPoint(std::max(0.0f, 250 - size.x), std::max(0.0f, 195 - size.y)));
    EXPECT_EQ(Zoom(), "1:4");
    Locked([&] {
        EXPECT_FLOAT_EQ(fField->ScrollBar(B_HORIZONTAL)->Proportion(), size.x / 250);
        gxCustomSet->XBlockSize = 8;
        gxCustomSet->YBlockSize = 4;
        fField->RedrawMapRqtd();
        EXPECT_EQ(fField->CellsPerPixel(), 1);
        gxCustomSet->XBlockSize = 1;
        gxCustomSet->YBlockSize = 1;
        fField->RedrawMapRqtd();
        EXPECT_EQ(fField->CellsPerPixel(), 1);
        gxCustomSet->XBlockSize = 8;
        fField->RedrawMapRqtd();
    });
    EXPECT_EQ(Zoom(), "8×1:1");
    EXPECT_EQ(ScrollMax(), BPoint(999 * 8 - size.x, 777 - size.y));
}

// Zoomed out the left button edits nothing; the right button selects every cell of the
// squares it spans, and Select All outlines the field's pixels.
TEST_F(FieldZoomTest, ZoomedOutTheMouseSelectsWholeSquaresAndEditsNothing)
{
    Show();
    Reshape(100, 90);
    ZoomOutTo(4);
    ASSERT_TRUE(fDriver->Click(InWindow(BPoint(3.5f, 2.5f))));
    ASSERT_TRUE(fDriver->MouseDown(InWindow(BPoint(5.5f, 5.5f))));
    ASSERT_TRUE(fDriver->MouseMoved(InWindow(BPoint(9.5f, 6.5f))));
    ASSERT_TRUE(fDriver->MouseUp(InWindow(BPoint(9.5f, 6.5f))));
    ASSERT_TRUE(fDriver->WaitForIdle());
    Locked([&] { EXPECT_EQ(LiveCells(*fField), CellSet {}); });

    // From pixel (6, 5) back to (2, 1): cells 8 .. 27 across and 4 .. 23 down.
    const int32 right = B_SECONDARY_MOUSE_BUTTON;
    ASSERT_TRUE(fDriver->MouseDown(InWindow(BPoint(6.5f, 5.5f)), right));
    ASSERT_TRUE(fDriver->MouseMoved(InWindow(BPoint(2.5f, 1.5f)), right));
    ASSERT_TRUE(fDriver->MouseUp(InWindow(BPoint(2.5f, 1.5f))));
    ASSERT_TRUE(fDriver->WaitForIdle());
    Locked([&] { EXPECT_EQ(gxAppPrivacy->SelRect, BRect(8, 4, 27, 23)); });
    // To beyond the field's far corner: the selection ends with its last cells.
    ASSERT_TRUE(fDriver->MouseDown(InWindow(BPoint(20.5f, 20.5f)), right));
    ASSERT_TRUE(fDriver->MouseMoved(InWindow(BPoint(190, 190)), right));
    ASSERT_TRUE(fDriver->MouseUp(InWindow(BPoint(190, 190))));
    ASSERT_TRUE(fDriver->WaitForIdle());
    Locked([&] { EXPECT_EQ(gxAppPrivacy->SelRect, BRect(80, 80, 99, 89)); });

    // The outline of Select All inverts the field's pixels 0 .. 25 and 0 .. 23.
    BlankAndDraw();
    BPoint scroll = Scroll();
    display_pixel before = ShownAt(scroll, 25, 10);
    Locked([&] {
        fField->MenuSelAllClicked();
        fWindow->UpdateIfNeeded();
    });
    EXPECT_NE(ShownAt(scroll, 25, 10), before);
    EXPECT_EQ(ShownAt(scroll, 26, 10), Framebuffer::PixelFor(kBlank));
    EXPECT_EQ(ShownAt(scroll, 24, 10), Framebuffer::PixelFor(kDead));
}

// Fit Pattern and Fit Selection take the closest zoom at which the cells fit the view and
// put them in its middle; a dead field, or a selection of one cell, changes nothing.
TEST_F(FieldZoomTest, FitTakesTheClosestZoomAndCentresTheCells)
{
    Show();
    Reshape(3000, 2000);
    const BPoint size = ViewSize();
    struct Case {
        int32 left, top, width, height;
        int32 block, cellsPerPixel;
    };
    // The view is 205 x 225 pixels.
    const Case cases[] = {
        { 1500, 1000, 3, 3, 32, 1 }, // a blinker's box: 96 pixels
        { 100, 200, 25, 10, 8, 1 },
        { 10, 10, 200, 20, 1, 1 },
        { 10, 10, 206, 20, 1, 2 },
        { 0, 0, 1600, 1500, 1, 8 },
        { 0, 0, 3000, 2000, 1, 16 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.width << "x" << c.height << " at " << c.left << "," << c.top);
        Locked([&] {
            for (int32 x = 0; x < 3000; x++)
                std::fill(fField->CurrentMap()[x], fField->CurrentMap()[x] + 2000, 0);
            fField->CurrentMap()[c.left][c.top] = 1;
            fField->CurrentMap()[c.left + c.width - 1][c.top + c.height - 1] = 1;
            EXPECT_TRUE(fField->FitPattern());
            EXPECT_EQ(gxCustomSet->XBlockSize, c.block);
            EXPECT_EQ(gxCustomSet->YBlockSize, c.block);
            EXPECT_EQ(fField->CellsPerPixel(), c.cellsPerPixel);
        });
        ASSERT_TRUE(fDriver->WaitForIdle());
        // Both corner cells show, and the box's middle is the view's, within a pixel and
        // unless the field's edge stopped the scroll.
        BPoint scroll = Scroll();
        float unit = static_cast<float>(c.block) / static_cast<float>(c.cellsPerPixel);
        float middleX = (c.left + c.width / 2.0f) * unit - scroll.x;
        float middleY = (c.top + c.height / 2.0f) * unit - scroll.y;
        if (scroll.x > 0 && scroll.x < ScrollMax().x) {
            EXPECT_NEAR(middleX, size.x / 2, c.block + 1);
        }
        if (scroll.y > 0 && scroll.y < ScrollMax().y) {
            EXPECT_NEAR(middleY, size.y / 2, c.block + 1);
        }
        for (auto [x, y] :
            { std::pair(c.left, c.top), std::pair(c.left + c.width - 1, c.top + c.height - 1) }) {
            int32 px = static_cast<int32>(x * unit) / c.block * c.block;
            int32 py = static_cast<int32>(y * unit) / c.block * c.block;
            EXPECT_GE(px, scroll.x);
            EXPECT_LE(px + c.block - 1, scroll.x + size.x);
            EXPECT_GE(py, scroll.y);
            EXPECT_LE(py + c.block - 1, scroll.y + size.y);
            EXPECT_EQ(ShownAt(scroll, px, py), Framebuffer::PixelFor(kLive)) << x << "," << y;
        }
    }
    EXPECT_EQ(Zoom(), "1:16");

    // A dead field: nothing moves.
    Locked([&] {
        for (int32 x = 0; x < 3000; x++)
            std::fill(fField->CurrentMap()[x], fField->CurrentMap()[x] + 2000, 0);
        EXPECT_FALSE(fField->FitPattern());
        EXPECT_EQ(fField->CellsPerPixel(), 16);

        // The selection: 40 x 30 cells fit at 4 pixels a cell.
        gxAppPrivacy->SelRect = BRect(2000, 1000, 2039, 1029);
        EXPECT_TRUE(fField->HasSelectionToFit());
        EXPECT_TRUE(fField->FitSelection());
        EXPECT_EQ(gxCustomSet->XBlockSize, 4);
        EXPECT_EQ(fField->CellsPerPixel(), 1);
        gxAppPrivacy->SelRect = BRect(5, 5, 5, 5);
        EXPECT_FALSE(fField->HasSelectionToFit());
        EXPECT_FALSE(fField->FitSelection());
        EXPECT_EQ(gxCustomSet->XBlockSize, 4);
        // Cells partly outside the field are fitted as far as they lie inside; none
        // inside, nothing.
        EXPECT_FALSE(fField->FitRect(3000, 0, 10, 10));
        EXPECT_FALSE(fField->FitRect(0, 0, 0, 10));
        EXPECT_TRUE(fField->FitRect(2990, 1990, 100, 100));
        EXPECT_EQ(gxCustomSet->XBlockSize, 16);
    });
    EXPECT_EQ(Zoom(), "16:1");
    EXPECT_EQ(Scroll(), ScrollMax());
}

// The grid, when set, lines the cells from 4 pixels on in the colour halfway between the
// empty and the life colours; at 3 pixels it is not drawn.
TEST_F(FieldZoomTest, TheGridIsDrawnFromFourPixelsACell)
{
    Show();
    Reshape(40, 40);
    Locked([&] {
        fField->CurrentMap()[2][1] = 1;
        gxCustomSet->ShowGrid = 1;
        gxCustomSet->XBlockSize = 4;
        gxCustomSet->YBlockSize = 4;
        fField->RedrawMap();
    });
    BlankAndDraw();
    const display_pixel grid = Framebuffer::PixelFor(make_color(229, 178, 204));
    BPoint origin(0, 0);
    EXPECT_EQ(ShownAt(origin, 8, 5), grid);
    EXPECT_EQ(ShownAt(origin, 9, 4), grid);
    EXPECT_EQ(ShownAt(origin, 0, 0), grid);
    EXPECT_EQ(ShownAt(origin, 9, 5), Framebuffer::PixelFor(kLive));
    EXPECT_EQ(ShownAt(origin, 13, 5), Framebuffer::PixelFor(kDead));
    Locked([&] {
        gxCustomSet->XBlockSize = 3;
        gxCustomSet->YBlockSize = 3;
        fField->RedrawMap();
    });
    BlankAndDraw();
    for (int32 x = 0; x < 20; x++)
        for (int32 y = 0; y < 20; y++)
            EXPECT_NE(ShownAt(origin, x, y), grid) << x << "," << y;
    EXPECT_EQ(ShownAt(origin, 6, 3), Framebuffer::PixelFor(kLive));
}

} // namespace
