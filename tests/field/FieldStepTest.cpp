#include "FieldCells.h"
#include "FieldWindow.h"
#include "WindowProbe.h"

#include <ExtraMsg.h>
#include <LifeReference.h>
#include <RunStep.h>

#include <TextControl.h>

#include <vector>

namespace {

// Runs at a step above one generation a pulse, at full speed and as jumps, in the
// field as the main window holds it.
class FieldStepTest : public FieldWindowTest {
protected:
    void TearDown() override
    {
        if (fWindow != nullptr && fProbeAdded) {
            // A run that a failed check left going is stopped first.
            BMessenger(fField).SendMessage('gost');
            fProbe.Ask([&] {
                if (gxAppPrivacy->GeneShifting)
                    fField->StopGeneShift();
                fWindow->RemoveHandler(&fProbe);
            });
        }
    }

    void AddProbe()
    {
        Locked([&] { fWindow->AddHandler(&fProbe); });
        fProbeAdded = true;
    }

    void SetStep(int32 level)
    {
        while (Level() < level)
            Send('fstr');
        while (Level() > level)
            Send('slwr');
        ASSERT_EQ(Level(), level);
    }

    int32 Level()
    {
        int32 level = -1;
        Locked([&] { level = fField->RunStep().Level(); });
        return level;
    }

    void SetCount(const char* text)
    {
        Locked([&] {
            auto* count = dynamic_cast<BTextControl*>(fWindow->FindView("TxtCtrlEnbloc"));
            ASSERT_NE(count, nullptr);
            count->SetText(text);
        });
    }

    // What the window's thread sees, asked by message, so that a run's slices cannot
    // keep the test from the lock.
    struct Seen {
        int32 count = -1;
        int64 generation = -1;
        bool running = true;
    };
    Seen Look()
    {
        Seen seen;
        EXPECT_TRUE(fProbe.Ask([&] {
            seen.count = fField->GetGeneCount();
            seen.generation = fField->Generation();
            seen.running = gxAppPrivacy->GeneShifting;
        }));
        return seen;
    }
    bool WaitForEnd()
    {
        return RetryUntil(60000000, [&] { return !Look().running; });
    }

    // A glider on the 20 x 20 torus: it comes back to the same cells every 80 generations.
    static CellSet Glider() { return { { 1, 0 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } }; }
    static CellSet GliderAfter(int64 generations)
    {
        const int32 side = 20;
        std::vector<std::vector<uint8>> columns[2];
        std::vector<uint8*> pointers[2];
        for (int32 m = 0; m < 2; m++) {
            columns[m].assign(side, std::vector<uint8>(side));
            for (int32 x = 0; x < side; x++)
                pointers[m].push_back(columns[m][x].data());
        }
        for (auto [x, y] : Glider())
            columns[0][x][y] = 1;
        int32 current = 0;
        for (int64 i = 0; i < generations % 80; i++) {
            LifeReferenceStep(pointers[current].data(), pointers[1 - current].data(), side, side);
            current = 1 - current;
        }
        CellSet live;
        for (int32 x = 0; x < side; x++)
            for (int32 y = 0; y < side; y++)
                if (columns[current][x][y] != 0)
                    live.insert({ x, y });
        return live;
    }

    WindowProbe fProbe;
    bool fProbeAdded = false;
};

struct TargetCase {
    int32 level; // TRunStep's: 0 for 1 generation a pulse, kFullSpeed for full speed
    const char* count;
    int32 generations;
};

// Each run must end on its target exactly, however the generations fall into pulses
// and slices: the last pulse computes only what is left.
TEST_F(FieldStepTest, RunsWithATargetStopOnItAtEveryStep)
{
    const TargetCase cases[] = {
        { 0, "3", 3 },
        { 1, "5", 5 },
        { 1, "8", 8 },
        { 2, "10", 10 },
        { 2, "12", 12 },
        { 2, "1", 1 },
        { 16, "100001", 100001 },
        { 16, "65536", 65536 },
        { TRunStep::kFullSpeed, "1", 1 },
        { TRunStep::kFullSpeed, "12345", 12345 },
        { TRunStep::kFullSpeed, "131072", 131072 },
    };
    Show();
    AddProbe();
    Locked([&] { SetCells(*fField, Glider()); });
    int32 total = 0;
    for (const TargetCase& test : cases) {
        SCOPED_TRACE(std::string("level ") + std::to_string(test.level) + ", " + test.count);
        SetStep(test.level);
        SetCount(test.count);
        Send('bloc');
        ASSERT_TRUE(WaitForEnd());
        total += test.generations;
        Seen seen = Look();
        EXPECT_EQ(seen.count, total) << "every generation counts once";
        EXPECT_EQ(seen.generation, total);
        Locked([&] {
            EXPECT_EQ(fField->GetGeneTarget(), total);
            EXPECT_EQ(LiveCells(*fField), GliderAfter(total));
            EXPECT_EQ(fField->Flags() & B_PULSE_NEEDED, 0u);
        });
    }
    // No pulse or slice goes on once the last run has ended.
    snooze(200000);
    EXPECT_EQ(Look().count, total);
}

// Step reaches its target of one generation at every step.
TEST_F(FieldStepTest, StepIsOneGenerationAtAnyStep)
{
    Show();
    AddProbe();
    Locked([&] { SetCells(*fField, Glider()); });
    for (int32 level : { 3, TRunStep::kFullSpeed }) {
        SetStep(level);
        Send('step');
        ASSERT_TRUE(WaitForEnd());
    }
    EXPECT_EQ(Look().count, 2);
    Locked([&] { EXPECT_EQ(LiveCells(*fField), GliderAfter(2)); });
}

TEST_F(FieldStepTest, TheStepLineShowsTheStepAndStaysFromRunToRun)
{
    Show();
    auto line = [&] {
        std::string text;
        Locked([&] { text = fCtrl->StatsText(TCtrlView::kStep); });
        return text;
    };
    EXPECT_EQ(line(), "");
    SetStep(6);
    EXPECT_EQ(line(), std::string(TExtraMsg::Shown(XM::StatStep)) + " 64");
    Send('step');
    ASSERT_TRUE(WaitForRunEnd());
    EXPECT_EQ(Level(), 6) << "a run keeps the step";
    SetStep(TRunStep::kFullSpeed);
    EXPECT_EQ(line(), TExtraMsg::Shown(XM::StatFullSpeed));
    Send('slwr');
    EXPECT_EQ(line(), std::string(TExtraMsg::Shown(XM::StatStep)) + " 65536");
    SetStep(0);
    EXPECT_EQ(line(), "");
}

// Go at full speed on a field that takes a while: the window answers between slices,
// generations go on between the answers, and Stop ends the run.
TEST_F(FieldStepTest, FullSpeedAnswersTheWindowsMessagesWhileItRuns)
{
    gxCustomSet->XBlocks = 1500;
    gxCustomSet->YBlocks = 1500;
    gxCustomSet->XBlockSize = 1;
    gxCustomSet->YBlockSize = 1;
    Show();
    AddProbe();
    Send('cmar');
    Send('rndm');
    SetStep(TRunStep::kFullSpeed);
    ASSERT_EQ(BMessenger(fField).SendMessage('gost'), B_OK);
    int32 last = Look().count;
    for (int32 round = 0; round < 3; round++) {
        // Waits for the generations to move on, each time asking the window afresh.
        int32 now = last;
        ASSERT_TRUE(RetryUntil(30000000, [&] {
            now = Look().count;
            return now > last;
        }));
        EXPECT_TRUE(Look().running);
        last = now;
    }
    ASSERT_EQ(BMessenger(fField).SendMessage('gost'), B_OK);
    ASSERT_TRUE(WaitForEnd());
    Seen stopped = Look();
    snooze(100000);
    EXPECT_EQ(Look().count, stopped.count) << "slices went on after Stop";
}

TEST_F(FieldStepTest, AJumpGoesExactlyThereAsOneUndoStepAndKeepsTheStep)
{
    Show();
    AddProbe();
    Locked([&] { SetCells(*fField, Glider()); });
    SetStep(3);
    Locked([&] { fField->StartJump(1000003); });
    ASSERT_TRUE(WaitForEnd());
    Seen seen = Look();
    EXPECT_EQ(seen.count, 1000003);
    EXPECT_EQ(seen.generation, 1000003);
    Locked([&] {
        EXPECT_EQ(LiveCells(*fField), GliderAfter(1000003));
        EXPECT_FALSE(fField->Jumping());
        EXPECT_EQ(
            fCtrl->StatsText(TCtrlView::kStep), std::string(TExtraMsg::Shown(XM::StatStep)) + " 8");
    });
    EXPECT_EQ(Level(), 3);
    Send('undo');
    Locked([&] { EXPECT_EQ(LiveCells(*fField), Glider()); });
    Send('redo');
    Locked([&] { EXPECT_EQ(LiveCells(*fField), GliderAfter(1000003)); });
}

// A jump draws nothing while it goes on; stopped, it shows the generation it reached.
TEST_F(FieldStepTest, AJumpStoppedShowsTheGenerationItReached)
{
    gxCustomSet->XBlocks = 1200;
    gxCustomSet->YBlocks = 1200;
    Show();
    AddProbe();
    Send('cmar');
    Send('rndm');
    Locked([&] { fField->StartJump(2000000000); });
    ASSERT_TRUE(RetryUntil(30000000, [&] { return Look().count >= 2; }));
    std::string progress;
    fProbe.Ask([&] { progress = fCtrl->StatsText(TCtrlView::kStep); });
    EXPECT_EQ(progress.rfind(TExtraMsg::Shown(XM::StatJump), 0), 0u) << progress;
    ASSERT_EQ(BMessenger(fField).SendMessage('gost'), B_OK);
    ASSERT_TRUE(WaitForEnd());
    ASSERT_TRUE(fDriver->WaitForIdle());
    int32 reached = 0;
    Locked([&] {
        reached = fField->GetGeneCount();
        EXPECT_FALSE(fField->Jumping());
        EXPECT_EQ(fCtrl->StatsText(TCtrlView::kStep), "");
    });
    EXPECT_GE(reached, 2);
    EXPECT_LT(reached, 2000000000);
    // Every cell the view shows is drawn as the map has it.
    int32 wrong = 0;
    for (int32 x = 0; x < 15; x++) {
        for (int32 y = 0; y < 15; y++) {
            BPoint where = CellCentre(x, y);
            display_pixel wanted = Framebuffer::PixelFor(Cell(x, y) != 0 ? kLive : kDead);
            if (fDriver->Pixel(static_cast<int32>(where.x), static_cast<int32>(where.y)) != wanted)
                wrong++;
        }
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
