#include "QuelvoAppTest.h"

#include <Framebuffer.h>
#include <MessageCodes.h>
#include <TextControl.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<int32, int32>>;

// The statistics under the control panel's buttons in the whole program: what the panel
// holds, what it draws, and runs that Stop When Settled ends.
class StatsLineTest : public QuelvoAppTest, public ::testing::WithParamInterface<int32> {
protected:
    void SetUp() override
    {
        // Runs of a twentieth of a second keep the tests short.
        WriteSettings(
            "[ CustomSet ]\nInterval = 50\nLanguage = " + std::to_string(GetParam()) + "\n");
        Start();
    }

    std::string Stats(int32 line)
    {
        std::string text;
        Locked([&] { text = Panel()->StatsText(line); });
        return text;
    }

    bool Running()
    {
        bool running = false;
        Locked([&] { running = gxAppPrivacy->GeneShifting; });
        return running;
    }

    // Toggles each cell with a click, as the user does.
    void Click(const Cells& cells)
    {
        BPoint origin;
        Locked(
            [&] { origin = Field()->ConvertToScreen(BPoint(0, 0)) - fWindow->Frame().LeftTop(); });
        for (auto [x, y] : cells) {
            BPoint where(origin.x + x * gxCustomSet->XBlockSize + 4,
                origin.y + y * gxCustomSet->YBlockSize + 4);
            ASSERT_TRUE(fDriver->Click(where));
            ASSERT_TRUE(fDriver->WaitForIdle());
        }
    }

    int64 LiveCells()
    {
        int64 live = 0;
        Locked([&] {
            uint8** map = Field()->CurrentMap();
            for (int32 x = 0; x < gxCustomSet->XBlocks; x++)
                for (int32 y = 0; y < gxCustomSet->YBlocks; y++)
                    live += map[x][y] != 0;
        });
        return live;
    }

    // Pixels of the line that the display shows in another colour than the panel's.
    int32 InkedPixels(int32 line)
    {
        BRect frame;
        rgb_color background;
        Locked([&] {
            frame = Panel()->ConvertToScreen(Panel()->StatsFrame(line));
            frame.OffsetBy(-fWindow->Frame().left, -fWindow->Frame().top);
            background = Panel()->ViewColor();
        });
        display_pixel paper = Framebuffer::PixelFor(background);
        int32 inked = 0;
        for (int32 y = static_cast<int32>(frame.top); y <= static_cast<int32>(frame.bottom); y++)
            for (int32 x = static_cast<int32>(frame.left); x <= static_cast<int32>(frame.right);
                 x++)
                inked += fDriver->Pixel(x, y) != paper;
        return inked;
    }

    void WaitUntilIdle()
    {
        ASSERT_TRUE(RetryUntil(kTimeout, [this] { return !Running(); }));
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    void TurnOnStopWhenSettled() { Post(MessageCode::kStopWhenSettled, fWindow); }
};

TEST_P(StatsLineTest, NumbersFollowStepsEnblocAndEdits)
{
    EXPECT_EQ(Stats(TCtrlView::kGenerationLabel), gxExtraMsg->Text(XM::StatGeneration));
    EXPECT_EQ(Stats(TCtrlView::kPopulationLabel), gxExtraMsg->Text(XM::StatPopulation));
    EXPECT_EQ(Stats(TCtrlView::kGeneration), "0");
    EXPECT_EQ(Stats(TCtrlView::kPopulation), "0");

    // A blinker, one click at a time, then a click that takes one cell away again.
    Click({ { 5, 5 }, { 6, 5 }, { 7, 5 }, { 9, 9 } });
    EXPECT_EQ(Stats(TCtrlView::kPopulation), "4");
    Click({ { 9, 9 } });
    EXPECT_EQ(Stats(TCtrlView::kPopulation), "3");

    Post('step', Field());
    EXPECT_EQ(Stats(TCtrlView::kGeneration), "1");
    EXPECT_EQ(Stats(TCtrlView::kPopulation), "3");
    EXPECT_EQ(Stats(TCtrlView::kSpeed), "");

    Locked([&] { dynamic_cast<BTextControl*>(fWindow->FindView("TxtCtrlEnbloc"))->SetText("5"); });
    Post('bloc', Field());
    WaitUntilIdle();
    EXPECT_EQ(Stats(TCtrlView::kGeneration), "6");
    EXPECT_EQ(Stats(TCtrlView::kPopulation), "3");

    // Random keeps the generation and counts the cells it made.
    Post('rndm', Field());
    EXPECT_EQ(Stats(TCtrlView::kGeneration), "6");
    EXPECT_EQ(Stats(TCtrlView::kPopulation), std::to_string(LiveCells()));
    EXPECT_GT(LiveCells(), 3);

    // Undo gives back the field and the generation it was at.
    Post(MessageCode::kUndo, Field());
    EXPECT_EQ(Stats(TCtrlView::kPopulation), "3");
    EXPECT_EQ(Stats(TCtrlView::kGeneration), "6");
    Post(MessageCode::kUndo, Field());
    EXPECT_EQ(Stats(TCtrlView::kGeneration), "1");
    Post(MessageCode::kRedo, Field());
    EXPECT_EQ(Stats(TCtrlView::kGeneration), "6");

    // A paste of the selection's cells over itself after a cut: the cut empties them.
    Locked([&] { gxAppPrivacy->SelRect = BRect(0, 0, 19, 19); });
    Post(B_CUT, Field());
    EXPECT_EQ(Stats(TCtrlView::kPopulation), "0");
    Post(B_PASTE, Field());
    EXPECT_EQ(Stats(TCtrlView::kPopulation), "3");

    // Both numbers are drawn, and nothing stands where the speed does while idle.
    EXPECT_GT(InkedPixels(TCtrlView::kGeneration), 0);
    EXPECT_GT(InkedPixels(TCtrlView::kPopulation), 0);
    EXPECT_GT(InkedPixels(TCtrlView::kGenerationLabel), 0);
    EXPECT_EQ(InkedPixels(TCtrlView::kSpeed), 0);
}

TEST_P(StatsLineTest, SpeedIsShownOnlyWhileRunning)
{
    Click({ { 5, 5 }, { 6, 5 }, { 7, 5 } });
    Post('gost', Field());
    ASSERT_TRUE(
        RetryUntil(kTimeout, [&] { return std::stoll(Stats(TCtrlView::kGeneration)) >= 6; }));
    std::string speed = Stats(TCtrlView::kSpeed);
    std::string unit = std::string(" ") + gxExtraMsg->Text(XM::StatSpeed);
    ASSERT_GT(speed.size(), unit.size());
    EXPECT_EQ(speed.substr(speed.size() - unit.size()), unit);
    double rate = std::strtod(speed.c_str(), nullptr);
    // A pulse every 50 ms: twenty a second at most, less the first pulse's head start.
    EXPECT_GT(rate, 0);
    EXPECT_LE(rate, 30);
    ASSERT_TRUE(RetryUntil(kTimeout, [this] { return InkedPixels(TCtrlView::kSpeed) > 0; }));

    Post('gost', Field());
    ASSERT_FALSE(Running());
    EXPECT_EQ(Stats(TCtrlView::kSpeed), "");
    EXPECT_EQ(InkedPixels(TCtrlView::kSpeed), 0);
    EXPECT_EQ(Stats(TCtrlView::kPopulation), "3");
    EXPECT_GE(std::stoll(Stats(TCtrlView::kGeneration)), 2);
}

// Every line fits the panel with the widest numbers it can be given: a generation count
// of ten digits, the population of the largest field, the fastest runs.
TEST_P(StatsLineTest, WidestLinesFitThePanel)
{
    std::string unit = gxExtraMsg->Text(XM::StatSpeed);
    const std::vector<std::string> texts = { gxExtraMsg->Text(XM::StatGeneration),
        gxExtraMsg->Text(XM::StatPopulation), "2147483647", "99980001", "99.9 " + unit,
        "1000 " + unit, "9999 " + unit, "999k " + unit, "9.9M " + unit, "999M " + unit,
        gxExtraMsg->Text(XM::StatSettled), gxExtraMsg->Text(XM::StatDead),
        std::string(gxExtraMsg->Text(XM::StatStep)) + " 65536", gxExtraMsg->Text(XM::StatFullSpeed),
        std::string(gxExtraMsg->Text(XM::StatJump)) + " 100 %" };
    Locked([&] {
        TCtrlView* panel = Panel();
        float room = panel->StatsFrame(0).Width() + 1;
        for (const std::string& text : texts)
            EXPECT_LE(panel->StringWidth(text.c_str()), room) << text;
        // Below the controls, whose height is the panel's optimum.
        EXPECT_GE(panel->StatsFrame(0).top, panel->OptimumHeight());
        for (int32 line = 0; line < TCtrlView::kStatsLines; line++)
            EXPECT_LE(panel->StatsFrame(line).bottom, panel->Bounds().bottom) << line;
    });
}

// The rule stands on the last lines: one when it fits, else its birth and its survival
// parts each on one, which even the widest rule's do.
TEST_P(StatsLineTest, RuleIsShownWhole)
{
    Locked([&] {
        TCtrlView* panel = Panel();
        float room = panel->StatsFrame(TCtrlView::kRule).Width() + 1;
        EXPECT_EQ(panel->StatsText(TCtrlView::kRule), "B3/S23");
        EXPECT_EQ(panel->StatsText(TCtrlView::kRuleMore), "");
        for (const LifeRule& rule :
            { *LifeRule::FromText("B3678/S34678"), LifeRule(0x1FF, 0x1FF) }) {
            SCOPED_TRACE(rule.Text());
            Field()->SetRule(rule);
            std::string first = panel->StatsText(TCtrlView::kRule);
            std::string second = panel->StatsText(TCtrlView::kRuleMore);
            EXPECT_EQ(second.empty() ? first : first + "/" + second, rule.Text());
            for (const std::string& text : { first, second })
                EXPECT_LE(panel->StringWidth(text.c_str()), room) << text;
        }
        Field()->SetRule(LifeRule());
        EXPECT_EQ(panel->StatsText(TCtrlView::kRule), "B3/S23");
        EXPECT_EQ(panel->StatsText(TCtrlView::kRuleMore), "");
    });
}

struct SettleCase {
    const char* name;
    Cells cells;
    bool stops;
    int32 ending; // the text shown after the run: XM::StatSettled, XM::StatDead or -1
    int64 generation; // where the run ends, for one that stops
};

// Under a rule with birth on 0 a dead field comes back to life, so it ends no run; one
// that comes back whole and stays so has settled.
TEST_P(StatsLineTest, DeadFieldRunsOnUnderBirthOnZero)
{
    TurnOnStopWhenSettled();
    Locked([&] { Field()->SetRule(*LifeRule::FromText("B0/S")); });
    int64 start = std::stoll(Stats(TCtrlView::kGeneration));
    Post('gost', Field());
    ASSERT_TRUE(RetryUntil(
        kTimeout, [&] { return std::stoll(Stats(TCtrlView::kGeneration)) - start >= 6; }));
    EXPECT_TRUE(Running());
    Post('gost', Field());
    WaitUntilIdle();

    Locked([&] { gxAppPrivacy->SelRect = BRect(0, 0, 19, 19); });
    Post(B_CUT, Field());
    Locked([&] { Field()->SetRule(*LifeRule::FromText("B0/S8")); });
    start = std::stoll(Stats(TCtrlView::kGeneration));
    Post('gost', Field());
    WaitUntilIdle();
    EXPECT_EQ(std::stoll(Stats(TCtrlView::kGeneration)) - start, 2);
    EXPECT_EQ(Stats(TCtrlView::kSpeed), gxExtraMsg->Text(XM::StatSettled));
    EXPECT_EQ(Stats(TCtrlView::kPopulation), "400");
}

TEST_P(StatsLineTest, StopWhenSettledEndsRunsOfStillAndDeadFields)
{
    const SettleCase cases[] = {
        { "block", { { 3, 3 }, { 4, 3 }, { 3, 4 }, { 4, 4 } }, true, XM::StatSettled, 1 },
        // Three cells of a block become the block, which the next generation leaves.
        { "pre-block", { { 3, 3 }, { 4, 3 }, { 3, 4 } }, true, XM::StatSettled, 2 },
        // A diagonal of three leaves its middle cell alone, which dies next.
        { "dying diagonal", { { 3, 3 }, { 4, 4 }, { 5, 5 } }, true, XM::StatDead, 2 },
        { "empty field", {}, true, XM::StatDead, 1 },
        // Period 2: the population stays, the cells do not.
        { "blinker", { { 3, 3 }, { 4, 3 }, { 5, 3 } }, false, -1, 0 },
        // A glider beside a block: the population stays, the change moves.
        { "glider and block",
            { { 3, 3 }, { 4, 3 }, { 3, 4 }, { 4, 4 }, { 11, 10 }, { 12, 11 }, { 10, 12 },
                { 11, 12 }, { 12, 12 } },
            false, -1, 0 },
    };
    TurnOnStopWhenSettled();
    for (const SettleCase& test : cases) {
        SCOPED_TRACE(test.name);
        Locked([&] { gxAppPrivacy->SelRect = BRect(0, 0, 19, 19); });
        Post(B_CUT, Field());
        Click(test.cells);
        int64 start = std::stoll(Stats(TCtrlView::kGeneration));
        Post('gost', Field());
        if (test.stops) {
            WaitUntilIdle();
            EXPECT_EQ(std::stoll(Stats(TCtrlView::kGeneration)) - start, test.generation);
            EXPECT_EQ(Stats(TCtrlView::kSpeed), gxExtraMsg->Text(test.ending));
            EXPECT_GT(InkedPixels(TCtrlView::kSpeed), 0);
        } else {
            ASSERT_TRUE(RetryUntil(
                kTimeout, [&] { return std::stoll(Stats(TCtrlView::kGeneration)) - start >= 6; }));
            EXPECT_TRUE(Running());
            Post('gost', Field());
            EXPECT_EQ(Stats(TCtrlView::kSpeed), "");
        }
    }
    // A Step ends the same way; an edit after it takes the note away.
    Post(B_CUT, Field());
    Click({ { 10, 10 } });
    Post('step', Field());
    EXPECT_EQ(Stats(TCtrlView::kSpeed), gxExtraMsg->Text(XM::StatDead));
    Click({ { 10, 10 } });
    EXPECT_EQ(Stats(TCtrlView::kSpeed), "");
}

TEST_P(StatsLineTest, StillFieldRunsOnWithoutStopWhenSettled)
{
    Click({ { 3, 3 }, { 4, 3 }, { 3, 4 }, { 4, 4 } });
    Post('gost', Field());
    ASSERT_TRUE(
        RetryUntil(kTimeout, [&] { return std::stoll(Stats(TCtrlView::kGeneration)) >= 4; }));
    EXPECT_TRUE(Running());
    Post('gost', Field());
    EXPECT_EQ(Stats(TCtrlView::kSpeed), "");
}

// The item is marked when the option is on, by clicks on it in the open menu.
TEST_P(StatsLineTest, StopWhenSettledItemIsMarkedWhenOn)
{
    BMenuItem* item = nullptr;
    Locked([&] {
        BMenu* pattern = PatternMenu();
        item = pattern->ItemAt(pattern->CountItems() - 1);
        EXPECT_STREQ(item->Label(), gxExtraMsg->Text(XM::StopWhenSettled));
    });
    for (bool on : { true, false }) {
        OpenMenu(-1);
        bool enabled = false;
        Locked([&] { enabled = item->IsEnabled(); });
        EXPECT_TRUE(enabled);
        ASSERT_TRUE(fDriver->Click(Centre(item)));
        ASSERT_TRUE(fDriver->WaitForIdle());
        bool marked = !on;
        bool option = !on;
        Locked([&] {
            marked = item->IsMarked();
            option = Field()->StopsWhenSettled();
        });
        EXPECT_EQ(marked, on);
        EXPECT_EQ(option, on);
    }
    // Offered during a run too, and still marked after one.
    TurnOnStopWhenSettled();
    Click({ { 3, 3 }, { 4, 3 }, { 5, 3 } });
    Post('gost', Field());
    OpenMenu(-1);
    Locked([&] {
        EXPECT_TRUE(item->IsEnabled());
        EXPECT_TRUE(item->IsMarked());
    });
    CloseMenus();
    Post('gost', Field());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, StatsLineTest, ::testing::Values(0, 1),
    [](const ::testing::TestParamInfo<int32>& info) {
        return std::string(info.param == 0 ? "Japanese" : "English");
    });

} // namespace
