#include "FieldCells.h"
#include "FieldRecords.h"

#include <FieldView.h>

#include <Common.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace {

class FieldViewTest : public ::testing::Test {
protected:
    // A field of the given size, made the way the settings make it.
    TFieldView& Field(int32 columns, int32 rows)
    {
        gxCustomSet->XBlocks = columns;
        gxCustomSet->YBlocks = rows;
        fView = std::make_unique<TFieldView>(BRect(0, 0, 199, 199));
        return *fView;
    }

    FieldRecords fRecords;
    std::unique_ptr<TFieldView> fView;
};

TEST_F(FieldViewTest, StartsWithDeadCellsAndCountersAtZero)
{
    TFieldView& view = Field(20, 20);
    EXPECT_TRUE(LiveCells(view).empty());
    EXPECT_EQ(view.GetGeneCount(), 0);
    EXPECT_EQ(view.GetGeneTarget(), 0);
    EXPECT_EQ(view.CurrentMapIndex(), 0);
    EXPECT_EQ(view.Name(), std::string("FieldView"));
    EXPECT_EQ(view.ViewColor(), make_color(0, 0, 0, 0));
    EXPECT_EQ(view.ResizingMode(), uint32(B_FOLLOW_ALL_SIDES));
    EXPECT_EQ(view.Flags(), uint32(B_WILL_DRAW | B_FRAME_EVENTS));
}

TEST_F(FieldViewTest, BlinkerTurnsAndTurnsBackFlippingTheCurrentMap)
{
    TFieldView& view = Field(20, 20);
    CellSet across = { { 9, 10 }, { 10, 10 }, { 11, 10 } };
    CellSet down = { { 10, 9 }, { 10, 10 }, { 10, 11 } };
    SetCells(view, across);
    view.NextGeneration();
    EXPECT_EQ(LiveCells(view), down);
    EXPECT_EQ(view.CurrentMapIndex(), 1);
    EXPECT_EQ(view.GetGeneCount(), 1);
    view.NextGeneration();
    EXPECT_EQ(LiveCells(view), across);
    EXPECT_EQ(view.CurrentMapIndex(), 0);
    EXPECT_EQ(view.GetGeneCount(), 2);
}

TEST_F(FieldViewTest, GliderCrossesTheRightAndBottomEdgesAndComesBackWhole)
{
    // A glider moves one cell right and one down every four generations, so on a
    // 20 x 20 torus it is back where it started after 80, having crossed both edges.
    TFieldView& view = Field(20, 20);
    CellSet glider = { { 18, 16 }, { 19, 17 }, { 17, 18 }, { 18, 18 }, { 19, 18 } };
    SetCells(view, glider);
    for (int i = 0; i < 8; i++)
        view.NextGeneration();
    // Two cells on: its cells now stand at columns 0 and rows 0 beyond the edges.
    CellSet moved;
    for (auto [x, y] : glider)
        moved.insert({ (x + 2) % 20, (y + 2) % 20 });
    EXPECT_EQ(LiveCells(view), moved);
    for (int i = 8; i < 80; i++)
        view.NextGeneration();
    EXPECT_EQ(LiveCells(view), glider);
}

TEST_F(FieldViewTest, CellWithTwoNeighboursKeepsItsByteAndWithThreeBecomesOne)
{
    TFieldView& view = Field(20, 20);
    uint8** map = view.CurrentMap();
    // (5, 5) holds 2 and has two live neighbours; (10, 5) holds 7 and has three.
    map[5][5] = 2;
    map[4][5] = 1;
    map[6][5] = 1;
    map[10][5] = 7;
    map[9][4] = 1;
    map[11][4] = 1;
    map[10][6] = 1;
    view.NextGeneration();
    map = view.CurrentMap();
    EXPECT_EQ(map[5][5], 2);
    EXPECT_EQ(map[10][5], 1);
}

TEST_F(FieldViewTest, NarrowAndFlatFieldsCountWrappedNeighboursAsOftenAsTheyStand)
{
    // On a field one or two cells wide, a cell is its own or its neighbour's
    // neighbour several times over; the view must agree with the plain rule.
    const std::pair<int32, int32> sizes[]
        = { { 1, 7 }, { 2, 7 }, { 7, 1 }, { 7, 2 }, { 1, 1 }, { 2, 2 }, { 3, 5 } };
    std::mt19937 random(7);
    for (auto [columns, rows] : sizes) {
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        TFieldView& view = Field(columns, rows);
        std::vector<std::vector<uint8>> model(columns, std::vector<uint8>(rows));
        for (int32 x = 0; x < columns; x++)
            for (int32 y = 0; y < rows; y++)
                view.CurrentMap()[x][y] = model[x][y] = random() % 3 == 0 ? 1 + random() % 3 : 0;
        for (int generation = 0; generation < 4; generation++) {
            view.NextGeneration();
            model = ModelStep(model, columns, rows);
            for (int32 x = 0; x < columns; x++)
                for (int32 y = 0; y < rows; y++)
                    ASSERT_EQ(view.CurrentMap()[x][y], model[x][y]) << x << "," << y;
        }
    }
}

TEST_F(FieldViewTest, DeadFieldStaysDeadWhileTheCountRises)
{
    TFieldView& view = Field(20, 20);
    for (int i = 0; i < 3; i++)
        view.NextGeneration();
    EXPECT_TRUE(LiveCells(view).empty());
    EXPECT_EQ(view.GetGeneCount(), 3);
}

TEST_F(FieldViewTest, RandomFillAddsAtMostAFifthAndClearsNothing)
{
    TFieldView& view = Field(20, 20);
    CellSet before = { { 0, 0 }, { 19, 19 }, { 7, 3 } };
    SetCells(view, before);
    view.MenuRandomClicked();
    CellSet after = LiveCells(view);
    EXPECT_LE(after.size(), before.size() + 80);
    EXPECT_GT(after.size(), before.size());
    for (auto cell : before)
        EXPECT_TRUE(after.count(cell));

    // 2 x 2 / 5 is 0: nothing to scatter.
    TFieldView& tiny = Field(2, 2);
    tiny.MenuRandomClicked();
    EXPECT_TRUE(LiveCells(tiny).empty());
}

TEST_F(FieldViewTest, RemadeMapsTakeTheNewSizeAllDeadAndKeepTheCurrentIndex)
{
    TFieldView& view = Field(20, 20);
    view.NextGeneration();
    SetCells(view, { { 3, 3 } });
    BMessage destroy('dmar');
    view.MessageReceived(&destroy);
    gxCustomSet->XBlocks = 31;
    gxCustomSet->YBlocks = 7;
    BMessage create('cmar');
    view.MessageReceived(&create);
    EXPECT_EQ(view.CurrentMapIndex(), 1);
    EXPECT_TRUE(LiveCells(view).empty());
    // Both maps have the new size: generations read one and write the other.
    SetCells(view, { { 29, 6 }, { 30, 6 }, { 0, 6 } });
    view.NextGeneration();
    EXPECT_EQ(LiveCells(view), (CellSet { { 30, 5 }, { 30, 6 }, { 30, 0 } }));
}

TEST_F(FieldViewTest, RunOfNGenerationsEndsAfterExactlyNWhereverTheCountStands)
{
    // Starting just below the top of 32 bits, the target wraps round: the run
    // still computes exactly its count, and a target that wraps to 0 still ends.
    const int32 starts[] = { 0, INT32_MAX - 1, -3, -1 };
    for (int32 start : starts) {
        for (int32 count : { 1, 3 }) {
            SCOPED_TRACE(std::to_string(start) + " + " + std::to_string(count));
            TFieldView& view = Field(8, 8);
            view.SetGeneCountForTesting(start);
            view.StartGeneShift(count);
            int32 pulses = 0;
            while (gxAppPrivacy->GeneShifting && pulses < 10) {
                view.Pulse();
                pulses++;
            }
            EXPECT_FALSE(gxAppPrivacy->GeneShifting);
            EXPECT_EQ(pulses, count - 1);
            EXPECT_EQ(view.GetGeneCount(), static_cast<int32>(uint32(start) + uint32(count)));
            EXPECT_EQ(view.Flags() & B_PULSE_NEEDED, 0u);
        }
    }
}

TEST_F(FieldViewTest, GoRunsWithoutTargetUntilStopped)
{
    TFieldView& view = Field(8, 8);
    BMessage go('gost');
    view.MessageReceived(&go);
    EXPECT_TRUE(gxAppPrivacy->GeneShifting);
    EXPECT_NE(view.Flags() & B_PULSE_NEEDED, 0u);
    EXPECT_EQ(view.GetGeneTarget(), 0);
    for (int i = 0; i < 25; i++)
        view.Pulse();
    EXPECT_TRUE(gxAppPrivacy->GeneShifting);
    view.MessageReceived(&go);
    EXPECT_FALSE(gxAppPrivacy->GeneShifting);
    EXPECT_EQ(view.Flags() & B_PULSE_NEEDED, 0u);
    EXPECT_EQ(view.GetGeneCount(), 26);
}

TEST_F(FieldViewTest, RefusedGenerationLeavesTheMapAndCountAndEndsTheRun)
{
    // A field of no columns is one the engine refuses.
    TFieldView& view = Field(0, 5);
    view.StartGeneShift(3);
    EXPECT_EQ(view.GetGeneCount(), 0);
    EXPECT_EQ(view.CurrentMapIndex(), 0);
    EXPECT_FALSE(gxAppPrivacy->GeneShifting);
    view.MenuRandomClicked();
    EXPECT_EQ(view.GetGeneCount(), 0);
}

TEST_F(FieldViewTest, NegativeOrZeroBlockSizesAreTakenAsOne)
{
    gxCustomSet->XBlockSize = 0;
    gxCustomSet->YBlockSize = -4;
    TFieldView& view = Field(20, 20);
    // Drawing, the scroll bars and the selection divide by the block size.
    view.DrawMap();
    view.SetScrlBar();
    view.MenuSelAllClicked();
    EXPECT_EQ(gxAppPrivacy->SelRect, BRect(0, 0, 19, 19));
}

} // namespace
