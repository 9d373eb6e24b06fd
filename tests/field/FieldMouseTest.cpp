/*
 * Drives the field with mouse events sent through the display and checks which cells are toggled
 * and which are selected. The left button toggles cells along its path, and the right button
 * selects a rectangle of cells. Events are only queued by the driver, so a test waits for the
 * window to go idle, or for a cell to show on the screen, before it relies on the result. Cells
 * are 10 pixels wide and high, which makes the default 20 x 20 field 200 pixels on each side.
 */
#include "FieldCells.h"
#include "FieldWindow.h"

namespace {

class FieldMouseTest : public FieldWindowTest {
protected:
    static constexpr int32 kRight = B_SECONDARY_MOUSE_BUTTON;

    // A right-button drag from one view point to another, released there.
    void SelectDrag(BPoint from, BPoint to)
    {
        // A failed assertion ends only this helper; the calling test goes on and then fails on the
        // selection it compares.
        ASSERT_TRUE(fDriver->MouseDown(InWindow(from), kRight));
        ASSERT_TRUE(fDriver->MouseMoved(InWindow(to), kRight));
        ASSERT_TRUE(fDriver->MouseUp(InWindow(to)));
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    // Gives view coordinates, which still have to pass through InWindow: cell (5, 5) has its
    // middle at (55, 55).
    static BPoint Middle(int32 x, int32 y) { return BPoint(x * 10 + 5, y * 10 + 5); }
};

TEST_F(FieldMouseTest, DragBackToTheFirstCellLeavesItAsItWas)
{
    Show();
    ASSERT_TRUE(fDriver->MouseDown(CellCentre(3, 4)));
    ASSERT_TRUE(ShowsCell(3, 4, kLive));
    ASSERT_TRUE(fDriver->MouseMoved(CellCentre(4, 4)));
    ASSERT_TRUE(ShowsCell(4, 4, kLive));
    ASSERT_TRUE(fDriver->MouseMoved(CellCentre(3, 4)));
    // Coming back into a cell toggles it again, so (3, 4) goes from dead to live and back within
    // one drag.
    ASSERT_TRUE(ShowsCell(3, 4, kDead));
    ASSERT_TRUE(fDriver->MouseUp(CellCentre(3, 4), 0));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(Live(), (CellSet { { 4, 4 } }));
}

TEST_F(FieldMouseTest, StillButtonTogglesItsCellOnceAndAByteTwoStaysLive)
{
    Show();
    Locked([&] { fField->CurrentMap()[2][2] = 2; });
    ASSERT_TRUE(fDriver->MouseDown(CellCentre(6, 6)));
    ASSERT_TRUE(ShowsCell(6, 6, kLive));
    // The button is held still for 150 ms; a toggle repeated while it is down could leave the cell
    // dead.
    snooze(150000);
    ASSERT_TRUE(fDriver->MouseUp(CellCentre(6, 6), 0));
    ASSERT_TRUE(fDriver->Click(CellCentre(2, 2)));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(Cell(6, 6), 1);
    // The click takes the byte from 2 to 3 and not to 0, while an empty cell goes from 0 to 1.
    EXPECT_EQ(Cell(2, 2), 3);
}

TEST_F(FieldMouseTest, QuickClicksWithTheirReleaseQueuedToggleOneCellEach)
{
    Show();
    for (int i = 0; i < 5; i++)
        ASSERT_TRUE(fDriver->Click(CellCentre(i, 7)));
    // The second click on column 0 turns that cell off again, so four of the five cells remain.
    // Nothing is awaited between the clicks, which lets them pile up in the queue.
    ASSERT_TRUE(fDriver->Click(CellCentre(0, 7)));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(Live(), (CellSet { { 1, 7 }, { 2, 7 }, { 3, 7 }, { 4, 7 } }));
}

TEST_F(FieldMouseTest, FastDragLeavesAContinuousTrail)
{
    Show();
    ASSERT_TRUE(fDriver->MouseDown(CellCentre(1, 1)));
    // A single move jumps eight columns and four rows, so the cells in between have to be filled
    // in by the field.
    ASSERT_TRUE(fDriver->MouseMoved(CellCentre(9, 5)));
    ASSERT_TRUE(fDriver->MouseUp(CellCentre(9, 5), 0));
    ASSERT_TRUE(fDriver->WaitForIdle());
    CellSet live = Live();
    ASSERT_EQ(live.size(), 9u);
    int32 column = 1;
    int32 previousRow = 1;
    // The loop relies on the set being ordered by column: columns must run 1 to 9 without a gap,
    // and the row may change by at most one from each to the next.
    for (auto [x, y] : live) {
        EXPECT_EQ(x, column++);
        EXPECT_LE(std::abs(y - previousRow), 1);
        previousRow = y;
    }
    EXPECT_TRUE(live.count({ 1, 1 }));
    EXPECT_TRUE(live.count({ 9, 5 }));
}

TEST_F(FieldMouseTest, OtherButtonsPointsBeyondTheFieldAndClicksDuringARunChangeNothing)
{
    Show();
    ASSERT_TRUE(fDriver->Click(CellCentre(2, 2), B_PRIMARY_MOUSE_BUTTON | kRight));
    ASSERT_TRUE(fDriver->Click(CellCentre(3, 3), B_TERTIARY_MOUSE_BUTTON));
    // The view is wider and taller than the 200-pixel field.
    ASSERT_TRUE(fDriver->Click(InWindow(BPoint(203, 100))));
    ASSERT_TRUE(fDriver->Click(InWindow(BPoint(100, 215))));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(Selection(), BRect(0, 0, 0, 0));

    // The same message starts the run and later stops it; the click falls in between.
    Send('gost');
    ASSERT_TRUE(fDriver->Click(CellCentre(4, 4)));
    ASSERT_TRUE(fDriver->WaitForIdle());
    Send('gost');
    EXPECT_TRUE(Live().empty());
}

TEST_F(FieldMouseTest, RightDragSelectsTheCellsBetweenPressAndRelease)
{
    Show();
    struct Case {
        BPoint from, to;
        BRect selected;
    };
    // The selection holds the first and last cell on each axis, both included, whatever the
    // direction of the drag. Points outside are pulled to the nearest edge: (204, 222) ends at
    // cell (19, 19), and (-30, 30) ends at column 0, row 3.
    const Case cases[] = {
        { Middle(5, 5), Middle(2, 8), BRect(2, 5, 5, 8) },
        { Middle(5, 5), Middle(8, 2), BRect(5, 2, 8, 5) },
        // Released beyond the right and bottom edges, and beyond the left one.
        { Middle(15, 16), BPoint(204, 222), BRect(15, 16, 19, 19) },
        { Middle(3, 4), BPoint(-30, 30), BRect(0, 3, 3, 4) },
    };
    for (const Case& c : cases) {
        SelectDrag(c.from, c.to);
        EXPECT_EQ(Selection(), c.selected);
    }
    // A quick right click selects the one cell under the pointer.
    ASSERT_TRUE(fDriver->Click(CellCentre(7, 8), kRight));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(Selection(), BRect(7, 8, 7, 8));
}

TEST_F(FieldMouseTest, RubberBandShowsUpAndLeftOfThePressAndLeavesNothingAtTheAnchor)
{
    Show();
    // Flipping the three colour bytes of the dead colour gives the pixel that an inverting outline
    // leaves on an empty cell.
    display_pixel inverted = Framebuffer::PixelFor(kDead) ^ 0xFFFFFF;
    ASSERT_TRUE(fDriver->MouseDown(InWindow(Middle(5, 5)), kRight));
    ASSERT_TRUE(fDriver->MouseMoved(InWindow(BPoint(23, 27)), kRight));
    // The outline's top edge runs along the pointer's row, left of the anchor.
    BPoint edge = InWindow(BPoint(35, 27));
    EXPECT_TRUE(RetryUntil(
        5000000, [&] { return fDriver->Pixel(int32(edge.x), int32(edge.y)) == inverted; }));
    ASSERT_TRUE(fDriver->MouseUp(InWindow(BPoint(23, 27))));
    ASSERT_TRUE(fDriver->WaitForIdle());
    // The release at (23, 27) lies in cell (2, 2) and the press in cell (5, 5).
    EXPECT_EQ(Selection(), BRect(2, 2, 5, 5));
    // Both this point and the edge point lie inside the final selection, away from its outline, so
    // they must have the dead colour again.
    BPoint anchor = InWindow(BPoint(50, 50));
    EXPECT_EQ(fDriver->Pixel(int32(anchor.x), int32(anchor.y)), Framebuffer::PixelFor(kDead));
    EXPECT_EQ(fDriver->Pixel(int32(edge.x), int32(edge.y)), Framebuffer::PixelFor(kDead));
    // What stays is the outline of the cells selected.
    BPoint corner = InWindow(BPoint(20, 20));
    EXPECT_EQ(fDriver->Pixel(int32(corner.x), int32(corner.y)), inverted);
}

TEST_F(FieldMouseTest, SelectAllTakesTheWholeField)
{
    Show();
    Send(B_SELECT_ALL);
    // The bounds are cell indexes, so 20 columns and rows end at 19.
    EXPECT_EQ(Selection(), BRect(0, 0, 19, 19));
}

} // namespace
