/*
 * Drives the field view in a shown window through its edits and checks that undo and redo land on
 * the exact states between them. A state is the live cells together with the field's columns and
 * rows, so a resize counts as much as an edit. One test records the state before each change and
 * walks that list back and forth; the other checks that a new change drops the redo and that a run
 * is undone whole.
 */
#include "FieldCells.h"
#include "FieldWindow.h"

#include <Entry.h>
#include <MessageCodes.h>

#include <string>
#include <vector>

namespace {

class FieldUndoTest : public FieldWindowTest {
protected:
    void Select(BRect cells)
    {
        Locked([&] { gxAppPrivacy->SelRect = cells; });
    }

    // Needs at least one cell, as the first is pressed and the last released. The live colour is
    // awaited on the display before the release, while the window's thread may still be in its
    // mouse loop.
    void Drag(std::vector<std::pair<int32, int32>> cells)
    {
        ASSERT_TRUE(fDriver->MouseDown(CellCentre(cells[0].first, cells[0].second)));
        for (auto [x, y] : cells)
            ASSERT_TRUE(fDriver->MouseMoved(CellCentre(x, y)));
        ASSERT_TRUE(ShowsCell(cells.back().first, cells.back().second, kLive));
        ASSERT_TRUE(fDriver->MouseUp(CellCentre(cells.back().first, cells.back().second), 0));
        ASSERT_TRUE(fDriver->WaitForIdle());
    }
};

// Every kind of change is one step, undone in turn back to the first field and redone
// forward to the last, the field's size with it.
TEST_F(FieldUndoTest, EveryKindOfChangeIsOneStepBackAndForward)
{
    Show();
    Locked([&] { SetCells(*fField, { { 1, 1 }, { 2, 1 }, { 3, 1 } }); });
    std::vector<FieldState> states;
    auto step = [&](const char* what, auto change) {
        SCOPED_TRACE(what);
        states.push_back(State());
        change();
        EXPECT_NE(State(), states.back()) << what << " changed nothing";
    };
    step("drag", [&] { Drag({ { 3, 4 }, { 4, 4 }, { 5, 4 } }); });
    step("random", [&] { Send('rndm'); });
    step("cut", [&] {
        Select(BRect(0, 0, 6, 6));
        Send(B_CUT);
    });
    step("paste", [&] {
        Select(BRect(12, 12, 12, 12));
        Send(B_PASTE);
    });
    step("pattern text", [&] {
        fApplication.Display().SetClipboardText("x = 3, y = 1\n3o!");
        Select(BRect(0, 0, 0, 0));
        Send(MessageCode::kPastePatternText);
    });
    step("step", [&] {
        Send('step');
        ASSERT_TRUE(WaitForRunEnd());
    });
    step("life file", [&] { Open("p.lif", "#Life 1.06\n0 0\n1 1\n"); });
    step("field size", [&] {
        Locked([&] {
            gxCustomSet->XBlocks = 30;
            gxCustomSet->YBlocks = 25;
        });
        Send('dmar');
        Send('cmar');
        Locked([&] { SetCells(*fField, {}); });
    });
    step("native file", [&] { Open("n.qvf", "QVMD$1\n4\n3\n0110\n0001\n1000\n"); });
    step("new", [&] {
        // Posted without waiting for idle, because the alert has to be answered first.
        BMessenger(fField).SendMessage('new');
        ASSERT_TRUE(fAlerts.Answer(1));
        ASSERT_TRUE(fDriver->WaitForIdle());
    });
    const FieldState last = State();

    // The condition tests n before decrementing it, so the ten steps are visited as 9 down to 0
    // and the body never sees a wrapped index.
    for (size_t n = states.size(); n-- > 0;) {
        Send(MessageCode::kUndo);
        EXPECT_EQ(State(), states[n]) << "undo back to before step " << n;
    }
    Locked([&] { EXPECT_FALSE(fField->CanUndo()); });
    Send(MessageCode::kUndo);
    EXPECT_EQ(State(), states[0]);
    for (size_t n = 1; n <= states.size(); n++) {
        Send(MessageCode::kRedo);
        // states[n] was taken before step n, which is also just after step n - 1; nothing was
        // recorded after the final step, hence last.
        EXPECT_EQ(State(), n < states.size() ? states[n] : last) << "redo of step " << n - 1;
    }
    Locked([&] { EXPECT_FALSE(fField->CanRedo()); });
}

TEST_F(FieldUndoTest, ANewChangeEndsTheRedoAndARunIsNotDisturbed)
{
    Show();
    Send('rndm');
    FieldState random = State();
    Send(MessageCode::kUndo);
    Locked([&] { EXPECT_TRUE(fField->CanRedo()); });
    Drag({ { 2, 2 } });
    Locked([&] {
        EXPECT_FALSE(fField->CanRedo());
        EXPECT_TRUE(fField->CanUndo());
    });

    // During a run undo and redo do nothing.
    Send('gost');
    ASSERT_TRUE(Running());
    Send(MessageCode::kUndo);
    EXPECT_TRUE(Running());
    Send('gost');
    ASSERT_TRUE(WaitForRunEnd());
    FieldState stopped = State();
    Send(MessageCode::kUndo);
    // A lone cell dies in the first generation, so the run ended on a dead field; one undo brings
    // back the cell from before the run, however many generations passed.
    EXPECT_EQ(State().live, (CellSet { { 2, 2 } }));
    Send(MessageCode::kRedo);
    EXPECT_EQ(State(), stopped);
    EXPECT_NE(State(), random);
}

} // namespace
