#include "QuelvoAppTest.h"

#include <MessageCodes.h>
#include <RuleWindow.h>

#include <Alert.h>
#include <Button.h>
#include <TextControl.h>

namespace {

class RuleDialogTest : public QuelvoAppTest {
protected:
    void SetUp() override
    {
        Start();
        Post('rndm', Field());
        Locked([&] { fCellsBefore = Cells(); });
    }

    // A test that failed with the dialog open ends it, so that the program can quit.
    void TearDown() override
    {
        if (fDialog != nullptr)
            BMessenger(fDialog).SendMessage(B_QUIT_REQUESTED);
    }

    std::vector<uint8> Cells()
    {
        std::vector<uint8> cells;
        uint8** map = Field()->CurrentMap();
        for (int32 x = 0; x < gxCustomSet->XBlocks; x++)
            cells.insert(cells.end(), map[x], map[x] + gxCustomSet->YBlocks);
        return cells;
    }

    // Opens the dialog with Ctrl+U, as the user does; the main window's thread then
    // waits inside the dialog until it has ended.
    void OpenDialog()
    {
        ASSERT_TRUE(fDriver->Key("u", B_COMMAND_KEY));
        WaitForDialog(&fDialog, &fDialogDriver);
    }

    void InDialog(const std::function<void()>& call)
    {
        ASSERT_TRUE(fDialog->Lock());
        call();
        fDialog->Unlock();
    }

    std::string FieldText()
    {
        std::string text;
        InDialog([&] { text = fDialog->RuleField->Text(); });
        return text;
    }

    void Click(BButton* button)
    {
        BPoint centre;
        InDialog([&] { centre = CentreInWindow(button, button->Bounds()); });
        ASSERT_TRUE(fDialogDriver->Click(centre));
    }

    // The dialog has ended and the main window answers again.
    void Ended()
    {
        fDialogDriver.reset();
        fDialog = nullptr;
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    std::string Rule()
    {
        std::string rule;
        Locked([&] { rule = Field()->Rule().Text(); });
        return rule;
    }

    std::vector<uint8> fCellsBefore;
    TRuleWindow* fDialog = nullptr;
    std::unique_ptr<WindowDriver> fDialogDriver;
};

// The dialog opens on the rule in use; a named rule's button puts its text in the field,
// and OK gives it to the field, the settings and the control panel, leaving the cells
// and the undo history as they were.
TEST_F(RuleDialogTest, PresetOrTypedRuleIsTakenWithOk)
{
    bool couldUndo = false;
    Locked([&] { couldUndo = Field()->CanUndo(); });
    OpenDialog();
    EXPECT_EQ(FieldText(), "B3/S23");
    Click(fDialog->PresetButton[1]);
    ASSERT_TRUE(fDialogDriver->WaitForIdle());
    EXPECT_EQ(FieldText(), "B36/S23");
    Click(fDialog->ButtonOK);
    Ended();
    EXPECT_EQ(Rule(), "B36/S23");
    Locked([&] {
        EXPECT_STREQ(gxCustomSet->Rule.Text, "B36/S23");
        EXPECT_EQ(Panel()->StatsText(TCtrlView::kRule), "B36/S23");
        EXPECT_EQ(Cells(), fCellsBefore);
        EXPECT_EQ(Field()->CanUndo(), couldUndo);
    });

    // A rule typed in the older survival/birth form is taken in the canonical one; the
    // next opening shows the rule in use.
    OpenDialog();
    EXPECT_EQ(FieldText(), "B36/S23");
    InDialog([&] { fDialog->RuleField->SetText(" 1357/1357 "); });
    ASSERT_TRUE(fDialogDriver->Key("\n"));
    Ended();
    EXPECT_EQ(Rule(), "B1357/S1357");

    // The next generation follows the new rule.
    Post(MessageCode::kStep, Field());
    ASSERT_TRUE(RetryUntil(kTimeout, [&] {
        bool idle = false;
        Locked([&] { idle = !gxAppPrivacy->GeneShifting; });
        return idle;
    }));
    Locked([&] { EXPECT_EQ(Field()->Generation(), 1); });
}

// A text that names no rule the program runs is refused with a message that says how a
// rule is written, and the dialog stays for another try; Cancel and Escape keep the rule.
TEST_F(RuleDialogTest, WrongTextIsRefusedAndCancelKeepsTheRule)
{
    OpenDialog();
    // One driver for every alert, so that one answered is never taken for the next.
    AlertDriver alerts(fRunner->Display());
    for (const char* text : { "B2/S/3", "B2/S34H", "B9/S23", "hello" }) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(RetryUntil(kTimeout, [&] { return !alerts.AnyShown(); }));
        InDialog([&] { fDialog->RuleField->SetText(text); });
        Click(fDialog->ButtonOK);
        AlertDriver::Seen seen;
        ASSERT_TRUE(alerts.Answer(0, &seen));
        EXPECT_EQ(seen.text,
            std::string(AlertCaption()) + TExtraMsg::kEnglish[XM::ErrBadRule] + "\n" + text);
        ASSERT_TRUE(RetryUntil(kTimeout, [&] { return !alerts.AnyShown(); }));
        ASSERT_TRUE(fDialogDriver->WaitForIdle());
        bool open = false;
        InDialog([&] { open = !fDialog->IsHidden(); });
        EXPECT_TRUE(open);
    }
    Click(fDialog->ButtonCancel);
    Ended();
    EXPECT_EQ(Rule(), "B3/S23");

    OpenDialog();
    InDialog([&] { fDialog->RuleField->SetText("B2/S"); });
    ASSERT_TRUE(fDialogDriver->Key("\x1b"));
    Ended();
    EXPECT_EQ(Rule(), "B3/S23");
    Locked([&] { EXPECT_STREQ(gxCustomSet->Rule.Text, "B3/S23"); });
}

// Rule... is offered between runs only, as the settings are.
TEST_F(RuleDialogTest, RuleIsNotOfferedDuringARun)
{
    BMenuItem* item = nullptr;
    Locked([&] { item = PatternMenu()->FindItem(MessageCode::kRule); });
    ASSERT_NE(item, nullptr);
    uint32 modifiers = 0;
    Locked([&] {
        EXPECT_EQ(item->Shortcut(&modifiers), 'U');
        fWindow->ChangeMenuPatternState();
        EXPECT_TRUE(item->IsEnabled());
    });
    Post(MessageCode::kGoStop, Field());
    Locked([&] {
        fWindow->ChangeMenuPatternState();
        EXPECT_FALSE(item->IsEnabled());
    });
    Post(MessageCode::kGoStop, Field());
    Locked([&] {
        fWindow->ChangeMenuPatternState();
        EXPECT_TRUE(item->IsEnabled());
    });
}

} // namespace
