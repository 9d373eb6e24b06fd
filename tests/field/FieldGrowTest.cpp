/*
 * Checks what happens when a pattern does not fit the field: the program asks whether to enlarge,
 * and the answer decides between a larger field and no change at all. The tests with a question
 * show the window, bring in a pattern, answer the alert, wait for the window to go idle and only
 * then compare the cells and the field size. The size lives in the global settings record and the
 * cells in the field, so the tests change both with the window locked. The last test resizes
 * directly, with no question.
 */
#include "FieldCells.h"
#include "FieldWindow.h"

#include <ExtraMsg.h>
#include <MessageCodes.h>
#include <SampleList.h>

#include <Alert.h>
#include <AppDefs.h>
#include <Entry.h>

#include <string>
#include <vector>

namespace {

// A pattern larger than the default 20 x 20 field, opened, imported or pasted.
class FieldGrowTest : public FieldWindowTest {
protected:
    std::string Question(
        const std::string& pattern, const std::string& field, const std::string& enlarged) const
    {
        // The expected text is made from the program's own English message, so rewording that
        // message does not break the tests. The three placeholders have to stay in it: for a
        // missing one find gives npos, and replace then throws.
        std::string text = TExtraMsg::kEnglish[XM::AskEnlarge];
        auto put = [&](const std::string& name, const std::string& size) {
            text.replace(text.find(name), name.size(), size);
        };
        put("{pattern}", pattern);
        put("{field}", field);
        put("{new}", enlarged);
        return AlertCaption() + text;
    }

    // The second cell sits in the last column and row of a 20 x 20 field, where a resize that
    // drops or shifts edge cells would show.
    const CellSet kBefore = { { 4, 4 }, { 19, 19 } };
};

// Thirty cells in a row, wider than the field, placed around the centre of a field
// that is then 30 wide.
const char kWide[] = "#N Long line\nx = 30, y = 1\n30o!\n";

CellSet WideRow(int32 y)
{
    CellSet cells;
    for (int32 x = 0; x < 30; x++)
        cells.insert({ x, y });
    return cells;
}

TEST_F(FieldGrowTest, TheQuestionGivesBothSizesAndEnlargeIsTheDefault)
{
    Show();
    Locked([&] { SetCells(*fField, kBefore); });
    Open("wide.rle", kWide, false);
    AlertDriver::Seen seen;
    // WaitForAlert leaves the alert open, so its text and buttons can be compared before the key
    // answers it.
    ASSERT_TRUE(fAlerts.WaitForAlert(&seen));
    // The new size takes the larger value on each axis: 30 against 20 columns gives 30, while 1
    // against 20 rows leaves 20.
    EXPECT_EQ(seen.text, Question("30 x 1", "20 x 20", "30 x 20"));
    EXPECT_EQ(seen.buttons, (std::vector<std::string> { "text8", "Enlarge" }));
    EXPECT_EQ(seen.defaultButton, 1);
    // Return takes the default button.
    ASSERT_TRUE(fAlerts.AnswerWithKey("\n"));
    ASSERT_TRUE(fDriver->WaitForIdle());
    // Opening replaces the old cells, and the single row of the pattern lands on row 10 of the 20.
    EXPECT_EQ(State(), (FieldState { WideRow(10), 30, 20 }));
    Locked([&] {
        EXPECT_EQ(fField->FileName(), "wide.rle");
        EXPECT_EQ(fField->PatternInfo().Name(), "Long line");
    });
    // One step back gives the field as it was, at its old size.
    Send(MessageCode::kUndo);
    EXPECT_EQ(State(), (FieldState { kBefore, 20, 20 }));
}

TEST_F(FieldGrowTest, CancelChangesNothing)
{
    Show();
    Locked([&] { SetCells(*fField, kBefore); });
    // The first round presses button 0 and the second sends Escape. Neither may leave an undo
    // step, a file name or pattern information behind.
    for (const char* key : { "", "\x1b" }) {
        SCOPED_TRACE(key[0] == '\0' ? "button" : "escape");
        Open("wide.rle", kWide, false);
        if (key[0] == '\0')
            ASSERT_TRUE(fAlerts.Answer(0));
        else
            ASSERT_TRUE(fAlerts.AnswerWithKey(key));
        ASSERT_TRUE(fDriver->WaitForIdle());
        EXPECT_EQ(State(), (FieldState { kBefore, 20, 20 }));
        Locked([&] {
            EXPECT_FALSE(fField->CanUndo());
            EXPECT_TRUE(fField->FileName().empty());
            EXPECT_TRUE(fField->PatternInfo().Empty());
        });
    }
}

// A paste keeps every cell where it was; the block goes across the new right edge.
TEST_F(FieldGrowTest, PastePatternTextEnlargesKeepingTheCells)
{
    Show();
    Locked([&] {
        SetCells(*fField, kBefore);
        gxAppPrivacy->SelRect = BRect(18, 2, 18, 2);
    });
    fApplication.Display().SetClipboardText("x = 25, y = 2\n25o$25o!\n");
    BMessenger(fField).SendMessage(MessageCode::kPastePatternText);
    AlertDriver::Seen seen;
    ASSERT_TRUE(fAlerts.Answer(1, &seen));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(seen.text, Question("25 x 2", "20 x 20", "25 x 20"));
    // From column 18 the first seven cells of each row reach column 24, and the other 18 wrap
    // round to columns 0 to 17, so rows 2 and 3 are full.
    CellSet expected = kBefore;
    for (int32 x = 0; x < 25; x++) {
        expected.insert({ x, 2 });
        expected.insert({ x, 3 });
    }
    EXPECT_EQ(State(), (FieldState { expected, 25, 20 }));
    Send(MessageCode::kUndo);
    EXPECT_EQ(State(), (FieldState { kBefore, 20, 20 }));

    // A higher pattern in a wider field grows only the height.
    Locked([&] {
        // The order matters: the new width is set first, the map is then created again, and the
        // cells go into that new map.
        gxCustomSet->XBlocks = 40;
        fField->CreateMapArray();
        SetCells(*fField, kBefore);
        gxAppPrivacy->SelRect = BRect(0, 0, 0, 0);
    });
    std::string column = "x = 1, y = 22\n";
    for (int32 y = 0; y < 21; y++)
        column += "o$";
    fApplication.Display().SetClipboardText((column + "o!\n").c_str());
    BMessenger(fField).SendMessage(MessageCode::kPastePatternText);
    ASSERT_TRUE(fAlerts.Answer(1, &seen));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(seen.text, Question("1 x 22", "40 x 20", "40 x 22"));
    EXPECT_EQ(State().rows, 22);
    // The 22 cells of the pasted column stand in column 0 and miss both cells of kBefore, which
    // makes 24.
    EXPECT_EQ(State().live.size(), 24u);
}

// The Gosper gun is 36 cells wide; its name and comment come with it.
TEST_F(FieldGrowTest, ASampleLargerThanTheFieldAsksToo)
{
    Show();
    std::string gun;
    // The sample is found by its file name, so the test does not depend on the folder it is
    // installed in.
    for (const TSampleList::Sample& sample : TSampleList::Installed()) {
        if (sample.path.find("gosper-glider-gun.rle") != std::string::npos)
            gun = sample.path;
    }
    ASSERT_FALSE(gun.empty());
    BMessage open(MessageCode::kOpenSample);
    open.AddString("path", gun.c_str());
    BMessenger(fField).SendMessage(&open);
    AlertDriver::Seen seen;
    ASSERT_TRUE(fAlerts.Answer(1, &seen));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(seen.text, Question("36 x 9", "20 x 20", "36 x 20"));
    FieldState state = State();
    EXPECT_EQ(state.columns, 36);
    // Nine rows fit into 20, so only the width changes.
    EXPECT_EQ(state.rows, 20);
    EXPECT_EQ(state.live.size(), 36u);
    Locked([&] {
        EXPECT_EQ(fField->PatternInfo().Name(), "Gosper glider gun");
        EXPECT_EQ(fField->PatternInfo().Comments(),
            (std::vector<std::string> {
                "The first gun found: a new glider every 30 generations." }));
    });
}

TEST_F(FieldGrowTest, ResizingKeepsTheCellsThatStillFit)
{
    Show();
    Locked([&] {
        SetCells(*fField, kBefore);
        fField->ResizeField(30, 25);
        EXPECT_EQ(gxCustomSet->XBlocks, 30);
        EXPECT_EQ(gxCustomSet->YBlocks, 25);
        EXPECT_EQ(LiveCells(*fField), kBefore);
        // At 10 columns the cell in column 19 no longer fits, although the 30 rows would hold it.
        fField->ResizeField(10, 30);
        EXPECT_EQ(LiveCells(*fField), (CellSet { { 4, 4 } }));
    });
}

} // namespace
