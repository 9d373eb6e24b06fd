/*
 * Checks the field view's drawing by the pixels that end up on the display. A field of random
 * cells is drawn over the same blank colour by DrawMap and by one plain fill per cell, and the two
 * pictures must match. The other tests look at which pixels a scrolled cell covers and at the
 * scroll bars' range and proportion. View, map and settings are used inside Locked, and pixels are
 * read back outside it.
 */
#include "FieldWindow.h"

#include <ScrollBar.h>

#include <random>
#include <vector>

namespace {

class FieldDrawingTest : public FieldWindowTest {
protected:
    // Gives the field a new size and block size, as the settings dialog does.
    void Reshape(int32 columns, int32 rows, int32 blockWidth, int32 blockHeight)
    {
        Locked([&] {
            // The old map goes while the settings still hold its size; the new one is made once
            // they hold the new size.
            fField->DestroyMapArray();
            gxCustomSet->XBlocks = columns;
            gxCustomSet->YBlocks = rows;
            gxCustomSet->XBlockSize = blockWidth;
            gxCustomSet->YBlockSize = blockHeight;
            fField->CreateMapArray();
            fField->RedrawMap();
            // Seeded from the size, so a case gets the same cells on each run: about one in five
            // live, with bytes from 1 to 4.
            std::mt19937 random(columns * 31 + rows);
            for (int32 x = 0; x < columns; x++)
                for (int32 y = 0; y < rows; y++)
                    fField->CurrentMap()[x][y] = random() % 5 == 0 ? 1 + random() % 4 : 0;
        });
    }

    // What the display shows of the field view's part of the window.
    std::vector<display_pixel> Shown()
    {
        BRect frame;
        Locked([&] {
            // Pending updates are drawn first, so that the pixels read below are current.
            fWindow->UpdateIfNeeded();
            frame = fField->ConvertToScreen(fField->Bounds());
            frame.OffsetBy(-fWindow->Frame().left, -fWindow->Frame().top);
        });
        std::vector<display_pixel> pixels;
        for (int32 y = static_cast<int32>(frame.top); y <= static_cast<int32>(frame.bottom); y++)
            for (int32 x = static_cast<int32>(frame.left); x <= static_cast<int32>(frame.right);
                 x++)
                pixels.push_back(fDriver->Pixel(x, y));
        return pixels;
    }

    // Paints the whole view in a colour no cell has, so that what a drawing leaves
    // alone shows.
    void Blank()
    {
        Locked([&] {
            fField->SetDrawingMode(B_OP_COPY);
            fField->SetHighColor(make_color(1, 2, 3));
            fField->FillRect(fField->Bounds(), B_SOLID_HIGH);
        });
    }

    // The drawing the slow way: one fill per visible cell, as the field was first
    // drawn.
    void DrawCellByCell()
    {
        Locked([&] {
            int32 bw = gxCustomSet->XBlockSize;
            int32 bh = gxCustomSet->YBlockSize;
            BRect frame = fField->Frame();
            int32 x0 = static_cast<int32>(fField->ScrollBar(B_HORIZONTAL)->Value()) / bw;
            int32 y0 = static_cast<int32>(fField->ScrollBar(B_VERTICAL)->Value()) / bh;
            // The end is exclusive, and the 2 extra cells make up for both divisions rounding
            // down. With blocks of 10, a scroll of 35 and a frame 150 across, x0 is 3 and x1 is
            // 20: pixels 30 to 200 are filled where 35 to 185 show.
            int32 x1 = std::min(
                static_cast<int32>(frame.right - frame.left) / bw + x0 + 2, gxCustomSet->XBlocks);
            int32 y1 = std::min(
                static_cast<int32>(frame.bottom - frame.top) / bh + y0 + 2, gxCustomSet->YBlocks);
            fField->SetHighColor(gxCustomSet->LifeColor);
            fField->SetLowColor(gxCustomSet->EmptyColor);
            // The order matters: a BRect includes its far edges, so with blocks of 10 cell 3 fills
            // 30 to 40 and cell 4 then paints over 40. The last cell keeps its far edge.
            for (int32 x = x0; x < x1; x++)
                for (int32 y = y0; y < y1; y++)
                    fField->FillRect(BRect(x * bw, y * bh, (x + 1) * bw, (y + 1) * bh),
                        fField->CurrentMap()[x][y] != 0 ? B_SOLID_HIGH : B_SOLID_LOW);
        });
    }
};

TEST_F(FieldDrawingTest, DrawMapPaintsExactlyWhatAFillPerCellPaints)
{
    Show();
    struct Case {
        int32 columns, rows, blockWidth, blockHeight;
        float scrollX, scrollY;
    };
    const Case cases[] = {
        { 400, 300, 1, 1, 0, 0 },
        { 400, 300, 1, 1, 35, 17 },
        { 200, 200, 2, 2, 101, 33 },
        { 60, 60, 10, 10, 35, 0 },
        { 90, 40, 7, 3, 12.5f, 9 },
        { 15, 12, 3, 7, 0, 0 }, // smaller than the view: nothing beyond the field
        { 1, 1, 10, 10, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.columns << "x" << c.rows << " of " << c.blockWidth << "x" << c.blockHeight
            << " at " << c.scrollX << "," << c.scrollY);
        Reshape(c.columns, c.rows, c.blockWidth, c.blockHeight);
        Locked([&] { fField->ScrollTo(BPoint(c.scrollX, c.scrollY)); });
        ASSERT_TRUE(fDriver->WaitForIdle());
        // Both pictures start from the blank colour, so a pixel that DrawMap misses, or paints
        // beyond the field, counts as differing.
        Blank();
        DrawCellByCell();
        std::vector<display_pixel> expected = Shown();
        Blank();
        Locked([&] { fField->DrawMap(); });
        std::vector<display_pixel> drawn = Shown();
        ASSERT_EQ(drawn.size(), expected.size());
        size_t differing = 0;
        for (size_t i = 0; i < drawn.size(); i++)
            differing += drawn[i] != expected[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u);
        // Two blank pictures would match as well, so both colours must appear; a single cell can
        // show only one.
        if (c.columns > 1) {
            EXPECT_GT(std::count(drawn.begin(), drawn.end(), Framebuffer::PixelFor(kLive)), 0);
            EXPECT_GT(std::count(drawn.begin(), drawn.end(), Framebuffer::PixelFor(kDead)), 0);
        }
    }
}

TEST_F(FieldDrawingTest, ScrolledFieldShowsTheCellsUnderTheViewsCorner)
{
    Show();
    Reshape(60, 60, 10, 10);
    Locked([&] {
        // Clears the random cells Reshape left, so that cell (3, 2) is the only live one.
        for (int32 x = 0; x < 60; x++)
            for (int32 y = 0; y < 60; y++)
                fField->CurrentMap()[x][y] = 0;
        fField->CurrentMap()[3][2] = 1;
        fField->ScrollTo(BPoint(35, 20));
        fField->DrawMap();
    });
    ASSERT_TRUE(fDriver->WaitForIdle());
    // View pixel (35, 20) is now the top-left of what shows: inside cell (3, 2).
    BPoint corner = InWindow(BPoint(0, 0));
    EXPECT_EQ(fDriver->Pixel(int32(corner.x), int32(corner.y)), Framebuffer::PixelFor(kLive));
    // The cell's far edges are painted by the cells after it.
    int32 x = static_cast<int32>(corner.x);
    int32 y = static_cast<int32>(corner.y);
    // From the corner at (35, 20) this is pixel (39, 29), the last the cell keeps of its own;
    // column 40 and row 30 go to its neighbours.
    EXPECT_EQ(fDriver->Pixel(x + 4, y + 9), Framebuffer::PixelFor(kLive));
    EXPECT_EQ(fDriver->Pixel(x + 5, y), Framebuffer::PixelFor(kDead));
    EXPECT_EQ(fDriver->Pixel(x, y + 10), Framebuffer::PixelFor(kDead));
}

TEST_F(FieldDrawingTest, ScrollBarsSpanTheFieldBeyondTheView)
{
    Show(BRect(100, 100, 100 + 100 + 150 + 14, 100 + 150 + 14));
    Locked([&] {
        BRect frame = fField->Frame();
        EXPECT_EQ(frame.right - frame.left, 150);
        EXPECT_EQ(frame.bottom - frame.top, 150);
        float min, max;
        fField->ScrollBar(B_HORIZONTAL)->GetRange(&min, &max);
        EXPECT_EQ(min, 0);
        // The field spans 200 each way: 200 - 150 = 50 is left to scroll, and 150 / 200 = 0.75 of
        // it shows.
        EXPECT_EQ(max, 50);
        EXPECT_FLOAT_EQ(fField->ScrollBar(B_HORIZONTAL)->Proportion(), 0.75f);
        fField->ScrollBar(B_VERTICAL)->GetRange(&min, &max);
        EXPECT_EQ(max, 50);
        EXPECT_FLOAT_EQ(fField->ScrollBar(B_VERTICAL)->Proportion(), 0.75f);
    });
}

} // namespace
