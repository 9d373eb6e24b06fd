/*
 * Checks how the field runs generations: one step, a fixed number of them, or an endless run until
 * it is stopped. Commands go to the field as messages, and the window's pulse then drives the
 * longer runs. While a run lasts the control panel is disabled, and at its end the panel comes
 * back and the menus are refreshed once. The helpers look at the window and the field only while
 * the window is locked.
 */
#include "FieldCells.h"
#include "FieldWindow.h"

#include <TextControl.h>

namespace {

class FieldRunTest : public FieldWindowTest {
protected:
    void SetCount(const char* text)
    {
        Locked([&] {
            auto* count = dynamic_cast<BTextControl*>(fWindow->FindView("TxtCtrlEnbloc"));
            // The assertion leaves the lambda when the control is missing, so the null pointer is
            // not used.
            ASSERT_NE(count, nullptr);
            count->SetText(text);
        });
    }

    bool PanelEnabled()
    {
        bool enabled = false;
        Locked([&] {
            // The step button stands for the whole panel; if it cannot be found, the panel counts
            // as disabled.
            auto* step = dynamic_cast<BControl*>(fWindow->FindView("ButtonStep"));
            enabled = step != nullptr && step->IsEnabled();
        });
        return enabled;
    }

    int32 Count()
    {
        int32 count = 0;
        Locked([&] { count = fField->GetGeneCount(); });
        return count;
    }
};

TEST_F(FieldRunTest, StepAdvancesOneGenerationAndGivesThePanelAndMenusBack)
{
    Show();
    Locked([&] { SetCells(*fField, { { 4, 5 }, { 5, 5 }, { 6, 5 } }); });
    Send('step');
    EXPECT_EQ(Count(), 1);
    EXPECT_FALSE(Running());
    Locked([&] {
        // Three cells in a row turn into three in a column around the same centre, (5, 5).
        EXPECT_EQ(LiveCells(*fField), (CellSet { { 5, 4 }, { 5, 5 }, { 5, 6 } }));
        // A single step must not leave the field asking for pulses.
        EXPECT_EQ(fField->Flags() & B_PULSE_NEEDED, 0u);
    });
    EXPECT_EQ(fWindow->fMenuRefreshes.load(), 1);
    EXPECT_TRUE(PanelEnabled());
}

TEST_F(FieldRunTest, EnblocOfFiveRunsFiveGenerationsOnThePulseAndStops)
{
    Show();
    SetCount("5");
    Send('bloc');
    // The pulse rate is in microseconds, so this is one pulse every 50 ms.
    Locked([&] { EXPECT_EQ(fWindow->PulseRate(), 50000); });
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(Count(), 5);
    // No pulse reaches the field once the run has ended.
    snooze(200000);
    EXPECT_EQ(Count(), 5);
    EXPECT_TRUE(PanelEnabled());
    EXPECT_EQ(fWindow->fMenuRefreshes.load(), 1);
}

TEST_F(FieldRunTest, EnblocWithoutAPositiveCountDoesNothing)
{
    Show();
    for (const char* text : { "0", "-3", "abc", "" }) {
        SCOPED_TRACE(text);
        SetCount(text);
        Send('bloc');
        EXPECT_FALSE(Running());
        EXPECT_EQ(Count(), 0);
        EXPECT_TRUE(PanelEnabled());
    }
    // A refused count starts no run, so there is no end of a run to refresh the menus either.
    EXPECT_EQ(fWindow->fMenuRefreshes.load(), 0);
}

TEST_F(FieldRunTest, GoRunsUntilStoppedAtTheIntervalSet)
{
    // The interval is in milliseconds and is set before the window is shown; the pulse rate below
    // is the same time in microseconds.
    gxCustomSet->Interval = 60;
    Show();
    Send('gost');
    EXPECT_TRUE(Running());
    EXPECT_FALSE(PanelEnabled());
    Locked([&] { EXPECT_EQ(fWindow->PulseRate(), 60000); });
    ASSERT_TRUE(RetryUntil(5000000, [&] { return Count() >= 3; }));
    // A target of 0 goes with a run that has no set end.
    Locked([&] { EXPECT_EQ(fField->GetGeneTarget(), 0); });
    Send('gost');
    EXPECT_FALSE(Running());
    int32 stopped = Count();
    snooze(200000);
    EXPECT_EQ(Count(), stopped);
    EXPECT_TRUE(PanelEnabled());
}

TEST_F(FieldRunTest, NewAsksAndClearsOnlyOnTheSecondButton)
{
    Show();
    Locked([&] {
        SetCells(*fField, { { 1, 1 }, { 2, 3 } });
        // These values differ from those of a new field, so that a clearing, or the lack of one,
        // can be seen.
        gxAppPrivacy->Untitled = false;
        gxAppPrivacy->SelRect = BRect(1, 2, 3, 4);
    });
    BMessenger(fField).SendMessage('new');
    AlertDriver::Seen seen;
    ASSERT_TRUE(fAlerts.Answer(0, &seen));
    EXPECT_EQ(seen.text, std::string(AlertCaption()) + "text55");
    EXPECT_EQ(seen.buttons, (std::vector<std::string> { "text14", "text21" }));
    ASSERT_TRUE(fDriver->WaitForIdle());
    Locked([&] {
        EXPECT_EQ(LiveCells(*fField).size(), 2u);
        EXPECT_FALSE(gxAppPrivacy->Untitled);
    });

    BMessenger(fField).SendMessage('new');
    ASSERT_TRUE(fAlerts.Answer(1));
    ASSERT_TRUE(fDriver->WaitForIdle());
    Locked([&] {
        EXPECT_TRUE(LiveCells(*fField).empty());
        EXPECT_TRUE(gxAppPrivacy->Untitled);
        // New clears the cells and the title but keeps the selection.
        EXPECT_EQ(gxAppPrivacy->SelRect, BRect(1, 2, 3, 4));
    });
}

} // namespace
