#include "FieldCells.h"
#include "FieldWindow.h"

#include <DensityWindow.h>
#include <ExtraMsg.h>
#include <FieldKeyFilter.h>
#include <MessageCodes.h>

#include <Alert.h>
#include <AppDefs.h>
#include <Button.h>
#include <StringView.h>
#include <TextControl.h>

#include <memory>
#include <string>

namespace {

// A field of 7 x 5 cells, small enough that its expected states are written out.
class FieldSelectionEditTest : public FieldWindowTest {
protected:
    static constexpr int32 kColumns = 7;
    static constexpr int32 kRows = 5;
    // Three cells in the 2 x 3 block at (5, 1), by the right edge, and one outside it.
    const CellSet kStart = { { 5, 1 }, { 6, 1 }, { 5, 3 }, { 2, 2 } };
    const BRect kBlock = BRect(5, 1, 6, 3);

    FieldSelectionEditTest()
    {
        gxCustomSet->XBlocks = kColumns;
        gxCustomSet->YBlocks = kRows;
    }

    void Start(const CellSet& cells, BRect selection)
    {
        Locked([&] {
            SetCells(*fField, LiveCells(*fField), 0);
            SetCells(*fField, cells);
            gxAppPrivacy->SelRect = selection;
        });
    }

    bool CanUndo()
    {
        bool can = false;
        Locked([&] { can = fField->CanUndo(); });
        return can;
    }

    bool DensityDialogUp()
    {
        for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
            if (dynamic_cast<TDensityWindow*>(window) != nullptr)
                return true;
        }
        return false;
    }

    // The Random Fill dialog, once it is up.
    TDensityWindow* WaitForDensityDialog()
    {
        TDensityWindow* found = nullptr;
        RetryUntil(5000000, [&] {
            for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
                auto* dialog = dynamic_cast<TDensityWindow*>(window);
                if (dialog == nullptr)
                    continue;
                bool shown = false;
                RunLocked(
                    dialog, [&] { shown = dialog->DisplayWindow() != 0 && !dialog->IsHidden(); });
                if (shown)
                    found = dialog;
            }
            return found != nullptr;
        });
        return found;
    }
};

// Each edit against the state worked out by hand, and back by one undo.
TEST_F(FieldSelectionEditTest, EachEditIsOneStepOfUndo)
{
    struct Case {
        const char* name;
        uint32 command;
        CellSet live;
        BRect selection;
    };
    // The turns put the block's top-left cell where it was; a 2 x 3 block becomes
    // 3 x 2 and runs across the right edge into column 0.
    const Case cases[] = {
        { "clear", MessageCode::kSelClear, { { 2, 2 } }, kBlock },
        { "clear outside", MessageCode::kSelClearOutside, { { 5, 1 }, { 6, 1 }, { 5, 3 } },
            kBlock },
        { "flip horizontally", MessageCode::kSelFlipHorizontally,
            { { 6, 1 }, { 5, 1 }, { 6, 3 }, { 2, 2 } }, kBlock },
        { "flip vertically", MessageCode::kSelFlipVertically,
            { { 5, 3 }, { 6, 3 }, { 5, 1 }, { 2, 2 } }, kBlock },
        { "rotate clockwise", MessageCode::kSelRotateClockwise,
            { { 5, 1 }, { 0, 1 }, { 0, 2 }, { 2, 2 } }, BRect(5, 1, 7, 2) },
        { "rotate anticlockwise", MessageCode::kSelRotateAnticlockwise,
            { { 5, 1 }, { 5, 2 }, { 0, 2 }, { 2, 2 } }, BRect(5, 1, 7, 2) },
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kStart, kBlock);
        Send(c.command);
        EXPECT_EQ(Live(), c.live);
        EXPECT_EQ(Selection(), c.selection);
        Send(MessageCode::kUndo);
        EXPECT_EQ(Live(), kStart);
    }
}

// The turned selection runs across the edge, and the next edit takes all of it.
TEST_F(FieldSelectionEditTest, ASelectionAcrossTheEdgeIsEditedWhole)
{
    Show();
    Start(kStart, kBlock);
    Send(MessageCode::kSelRotateClockwise);
    ASSERT_EQ(Selection(), BRect(5, 1, 7, 2));
    // Its outline, inverted, in two parts: from column 5 to the edge and in column 0,
    // whose cells in row 1 are both live now.
    const display_pixel outline = Framebuffer::PixelFor(make_color(0, 102, 102, 0));
    for (BPoint corner : { BPoint(50, 10), BPoint(0, 10) }) {
        BPoint where = InWindow(corner);
        EXPECT_EQ(fDriver->Pixel(static_cast<int32>(where.x), static_cast<int32>(where.y)), outline)
            << corner.x;
    }
    // Columns 5, 6 and 0 mirrored.
    Send(MessageCode::kSelFlipHorizontally);
    EXPECT_EQ(Live(), (CellSet { { 0, 1 }, { 5, 1 }, { 5, 2 }, { 2, 2 } }));
    Send(MessageCode::kSelClear);
    EXPECT_EQ(Live(), (CellSet { { 2, 2 } }));
    for (int step = 0; step < 3; step++)
        Send(MessageCode::kUndo);
    EXPECT_EQ(Live(), kStart);
}

TEST_F(FieldSelectionEditTest, NothingChangesForOneCellDuringARunOrForATurnThatWouldNotFit)
{
    Show();
    const uint32 commands[] = { MessageCode::kSelClear, MessageCode::kSelClearOutside,
        MessageCode::kSelFlipHorizontally, MessageCode::kSelFlipVertically,
        MessageCode::kSelRotateClockwise, MessageCode::kSelRotateAnticlockwise,
        MessageCode::kSelRandomFill };
    // One cell; a selection beyond the field's last column, as one made before the
    // field became smaller; corners out of order.
    for (BRect selection : { BRect(5, 1, 5, 1), BRect(7, 0, 9, 2), BRect(3, 3, 1, 1) }) {
        Start(kStart, selection);
        Locked([&] { EXPECT_FALSE(fField->CanEditSelection()); });
        for (uint32 command : commands)
            Send(command);
        EXPECT_EQ(Live(), kStart);
        EXPECT_FALSE(CanUndo());
    }

    // A still life, so the run has cells to keep and never ends by itself.
    const CellSet block = { { 1, 1 }, { 2, 1 }, { 1, 2 }, { 2, 2 } };
    Start(block, BRect(0, 0, 4, 4));
    Send(MessageCode::kGoStop);
    ASSERT_TRUE(Running());
    Locked([&] { EXPECT_FALSE(fField->CanEditSelection()); });
    for (uint32 command : commands)
        Send(command);
    Send(MessageCode::kGoStop);
    EXPECT_EQ(Live(), block);

    // Six columns would turn into six rows of a field of five.
    Start(kStart, BRect(0, 1, 5, 2));
    for (uint32 command :
        { MessageCode::kSelRotateClockwise, MessageCode::kSelRotateAnticlockwise }) {
        BMessenger(fField).SendMessage(command);
        AlertDriver::Seen seen;
        ASSERT_TRUE(fAlerts.Answer(0, &seen));
        ASSERT_TRUE(fDriver->WaitForIdle());
        EXPECT_EQ(
            seen.text, std::string(AlertCaption()) + TExtraMsg::kEnglish[XM::ErrRotateTooLarge]);
        EXPECT_EQ(Live(), kStart);
        EXPECT_EQ(Selection(), BRect(0, 1, 5, 2));
    }
}

// Delete and Backspace clear the selection whatever button has the focus; Space and
// Return step and go while the field has it.
TEST_F(FieldSelectionEditTest, KeysClearStepAndGo)
{
    Show();
    auto filter = std::make_unique<TFieldKeyFilter>(fField);
    Locked([&] { fWindow->AddCommonFilter(filter.get()); });
    for (const char* key : { "\x7f", "\b" }) {
        SCOPED_TRACE(key[0] == '\b' ? "backspace" : "delete");
        Start(kStart, kBlock);
        Locked([&] { fCtrl->FindView("ButtonGoStop")->MakeFocus(true); });
        ASSERT_TRUE(fDriver->Key(key));
        ASSERT_TRUE(fDriver->WaitForIdle());
        EXPECT_EQ(Live(), (CellSet { { 2, 2 } }));
    }

    // A blinker turns each generation.
    const CellSet across = { { 1, 2 }, { 2, 2 }, { 3, 2 } };
    const CellSet down = { { 2, 1 }, { 2, 2 }, { 2, 3 } };
    Start(across, BRect(0, 0, 0, 0));
    Locked([&] { fField->MakeFocus(true); });
    ASSERT_TRUE(fDriver->Key(" "));
    ASSERT_TRUE(fDriver->WaitForIdle());
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(Live(), down);
    Locked([&] { EXPECT_EQ(fField->GetGeneCount(), 1); });

    ASSERT_TRUE(fDriver->Key("\n"));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_TRUE(Running());
    ASSERT_TRUE(fDriver->Key("\n"));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_FALSE(Running());
    Locked([&] { fWindow->RemoveCommonFilter(filter.get()); });
}

TEST_F(FieldSelectionEditTest, RandomFillAsksItsDensityAndFillsOnlyTheSelection)
{
    Show();
    Start(kStart, kBlock);

    // A bad density is told in the dialog, which stays; 100 % makes every cell live.
    BMessenger(fField).SendMessage(MessageCode::kSelRandomFill);
    TDensityWindow* dialog = WaitForDensityDialog();
    ASSERT_NE(dialog, nullptr);
    WindowDriver keys(fApplication.Display(), dialog);
    ASSERT_TRUE(keys.WaitForIdle());
    RunLocked(dialog, [&] {
        EXPECT_STREQ(dialog->DensityField()->Text(), "20");
        EXPECT_TRUE(dialog->DensityField()->IsFocus());
        dialog->DensityField()->SetText("0");
    });
    ASSERT_TRUE(keys.Key("\n"));
    ASSERT_TRUE(keys.WaitForIdle());
    RunLocked(dialog, [&] {
        EXPECT_STREQ(dialog->ErrorLine()->Text(), TExtraMsg::kEnglish[XM::DensityBad]);
        dialog->DensityField()->SetText("100");
    });
    // The field's window waits for the dialog meanwhile, so the cells are looked at after.
    ASSERT_TRUE(keys.Key("\n"));
    ASSERT_TRUE(RetryUntil(5000000, [&] { return Live().size() == 7; }));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(
        Live(), (CellSet { { 5, 1 }, { 6, 1 }, { 5, 2 }, { 6, 2 }, { 5, 3 }, { 6, 3 }, { 2, 2 } }));
    Send(MessageCode::kUndo);
    EXPECT_EQ(Live(), kStart);

    // Escape cancels, and the dialog offers the density last taken.
    BMessenger(fField).SendMessage(MessageCode::kSelRandomFill);
    dialog = WaitForDensityDialog();
    ASSERT_NE(dialog, nullptr);
    WindowDriver again(fApplication.Display(), dialog);
    ASSERT_TRUE(again.WaitForIdle());
    RunLocked(dialog, [&] { EXPECT_STREQ(dialog->DensityField()->Text(), "100"); });
    ASSERT_TRUE(again.Key("\x1b"));
    ASSERT_TRUE(RetryUntil(5000000, [&] { return !DensityDialogUp(); }));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(Live(), kStart);
}

TEST(DensityWindow, ReadsAWholePercentage)
{
    const std::pair<const char*, int32> cases[] = { { "1", 1 }, { "100", 100 }, { " 35 ", 35 },
        { "50%", 50 }, { "050", 50 }, { "0", 0 }, { "101", 0 }, { "", 0 }, { "abc", 0 },
        { "5x", 0 }, { "-5", 0 }, { "2.5", 0 }, { "99999999999", 0 } };
    for (const auto& [text, density] : cases)
        EXPECT_EQ(TDensityWindow::ParseDensity(text), density) << text;
}

} // namespace
