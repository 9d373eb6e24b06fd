#include "QuelvoAppTest.h"

#include <TextControl.h>

#include <string>

namespace {

constexpr int32 kCtrl = B_COMMAND_KEY | B_CONTROL_KEY;

// The Enbloc count is a text field: while it has the focus, Select All and the
// clipboard keys work on its text, not on the cells; elsewhere they are the Edit
// menu's.
class TextFieldKeysTest : public QuelvoAppTest {
protected:
    void SetUp() override { Start(); }

    BTextControl* Count()
    {
        return dynamic_cast<BTextControl*>(fWindow->FindView("TxtCtrlEnbloc"));
    }

    std::string CountText()
    {
        std::string text;
        Locked([&] { text = Count()->Text(); });
        return text;
    }

    BRect Selection()
    {
        BRect selection;
        Locked([&] { selection = gxAppPrivacy->SelRect; });
        return selection;
    }

    void Press(const char* key, int32 modifiers = kCtrl)
    {
        ASSERT_TRUE(fDriver->Key(key, modifiers));
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    std::string Desktop() { return fRunner->Display().ClipboardText(); }
};

TEST_F(TextFieldKeysTest, TheCountFieldKeepsSelectAllAndTheClipboardKeys)
{
    BPoint centre;
    Locked([&] { centre = CentreInWindow(Count(), Count()->Bounds()); });
    ASSERT_TRUE(fDriver->Click(centre));
    ASSERT_TRUE(fDriver->WaitForIdle());
    const std::string count = CountText();
    ASSERT_FALSE(count.empty());
    fRunner->Display().SetClipboardText("before");

    Press("a");
    EXPECT_EQ(Selection(), BRect(0, 0, 0, 0));
    Press("c");
    EXPECT_EQ(Desktop(), count);
    EXPECT_FALSE(ClipHasData());
    Press("7", 0);
    EXPECT_EQ(CountText(), "7");

    Press("a");
    Press("x");
    EXPECT_EQ(CountText(), "");
    EXPECT_EQ(Desktop(), "7");
    fRunner->Display().SetClipboardText("42");
    Press("v");
    EXPECT_EQ(CountText(), "42");
    EXPECT_FALSE(ClipHasData());
    EXPECT_EQ(Selection(), BRect(0, 0, 0, 0));

    // With the focus on the field of cells the keys are the menu's again.
    Locked([&] { Field()->MakeFocus(true); });
    Press("a");
    EXPECT_EQ(Selection(), BRect(0, 0, gxCustomSet->XBlocks - 1, gxCustomSet->YBlocks - 1));
    Press("c");
    EXPECT_TRUE(ClipHasData());
    EXPECT_EQ(CountText(), "42");
}

} // namespace
