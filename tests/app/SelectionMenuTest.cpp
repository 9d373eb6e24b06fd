/*
 * Checks the menu entries for editing a selection and for pattern info against a started program:
 * their labels, commands, targets and shortcuts, and when they are enabled. The fixture writes
 * settings and starts the program, and its finders look the items up afresh on each call. The
 * first test changes the selection or the run, has the window update its menu bar state, then
 * reads the items under the window's lock. The second goes through the keyboard to the alert.
 */
#include "QuelvoAppTest.h"

#include <Message.h>
#include <MessageCodes.h>

#include <AppDefs.h>

#include <string>
#include <vector>

namespace {

class SelectionMenuTest : public QuelvoAppTest {
protected:
    void SetUp() override
    {
        // Must come before Start, which reads the file; the short interval keeps the run below
        // quick.
        WriteSettings("[ CustomSet ]\nInterval = 50\n");
        Start();
    }

    // The Selection submenu and Pattern Info, found by what they are.
    BMenuItem* SelectionItem()
    {
        BMenu* pattern = PatternMenu();
        for (int32 i = 0; BMenuItem* item = pattern->ItemAt(i); i++) {
            if (item->Submenu() != nullptr
                && std::string(item->Label()) == gxExtraMsg->Text(XM::SelectionMenu))
                return item;
        }
        return nullptr;
    }
    BMenuItem* InfoItem()
    {
        BMenu* pattern = PatternMenu();
        for (int32 i = 0; BMenuItem* item = pattern->ItemAt(i); i++) {
            if (item->Command() == MessageCode::kPatternInfo)
                return item;
        }
        return nullptr;
    }

    // The items of the submenu that are not separators.
    std::vector<BMenuItem*> Edits()
    {
        std::vector<BMenuItem*> items;
        BMenu* menu = SelectionItem()->Submenu();
        for (int32 i = 0; BMenuItem* item = menu->ItemAt(i); i++) {
            // Separators carry command 0 and are dropped, so positions here match a plain list of
            // the edits.
            if (item->Command() != 0)
                items.push_back(item);
        }
        return items;
    }

    // AllEnabled(false) holds only if the submenu's own item and every edit are disabled; a single
    // enabled one makes it false.
    bool AllEnabled(bool enabled)
    {
        bool all = SelectionItem()->IsEnabled() == enabled;
        for (BMenuItem* item : Edits())
            all = all && item->IsEnabled() == enabled;
        return all;
    }
};

TEST_F(SelectionMenuTest, TheEditsOfTheSelectionAreOfferedForMoreThanOneCellWhileIdle)
{
    struct Expected {
        int32 label;
        uint32 code;
    };
    // In menu order, since items are compared by index.
    const Expected edits[] = {
        { XM::SelClear, MessageCode::kSelClear },
        { XM::SelClearOutside, MessageCode::kSelClearOutside },
        { XM::SelFlipH, MessageCode::kSelFlipHorizontally },
        { XM::SelFlipV, MessageCode::kSelFlipVertically },
        { XM::SelRotateCw, MessageCode::kSelRotateClockwise },
        { XM::SelRotateCcw, MessageCode::kSelRotateAnticlockwise },
        { XM::SelRandomFill, MessageCode::kSelRandomFill },
    };
    Locked([&] {
        // Edits() dereferences SelectionItem(), so a null must stop the checks first.
        ASSERT_NE(SelectionItem(), nullptr);
        ASSERT_NE(InfoItem(), nullptr);
        std::vector<BMenuItem*> items = Edits();
        ASSERT_EQ(items.size(), std::size(edits));
        for (size_t i = 0; i < items.size(); i++) {
            SCOPED_TRACE(i);
            EXPECT_STREQ(items[i]->Label(), gxExtraMsg->Text(edits[i].label));
            EXPECT_EQ(items[i]->Command(), edits[i].code);
            EXPECT_EQ(items[i]->Shortcut(nullptr), 0);
            EXPECT_EQ(items[i]->Target(), Field());
        }
        // Starts nonzero so that the 0 expected below proves Shortcut() wrote it.
        uint32 modifiers = 1;
        EXPECT_STREQ(InfoItem()->Label(), gxExtraMsg->Text(XM::PatternInfo));
        EXPECT_EQ(InfoItem()->Command(), MessageCode::kPatternInfo);
        EXPECT_EQ(InfoItem()->Shortcut(&modifiers), 'I');
        EXPECT_EQ(modifiers, 0u);
        EXPECT_EQ(InfoItem()->Target(), Field());

        // One cell selected, as at start.
        fWindow->ChangeMBarState();
        EXPECT_TRUE(AllEnabled(false));
        EXPECT_TRUE(InfoItem()->IsEnabled());
        // Columns 2 to 3 of row 2, both ends included: two cells, the smallest selection that
        // enables the edits.
        gxAppPrivacy->SelRect = BRect(2, 2, 3, 2);
        fWindow->ChangeMBarState();
        EXPECT_TRUE(AllEnabled(true));
    });
    // A still life keeps the run going.
    Locked([&] {
        uint8** map = Field()->CurrentMap();
        map[1][1] = map[2][1] = map[1][2] = map[2][2] = 1;
    });
    Post(MessageCode::kGoStop, Field());
    Locked([&] {
        // Two cells are still selected, so only the run can disable the edits now.
        fWindow->ChangeMBarState();
        EXPECT_TRUE(AllEnabled(false));
        EXPECT_FALSE(InfoItem()->IsEnabled());
    });
    // The same command that started the run ends it.
    Post(MessageCode::kGoStop, Field());
}

TEST_F(SelectionMenuTest, CtrlIShowsPatternInfo)
{
    AlertDriver alerts(fRunner->Display());
    // Lower case without Shift matches the 'I' shortcut, whose extra modifiers are 0.
    ASSERT_TRUE(fDriver->Key("i", B_COMMAND_KEY));
    AlertDriver::Seen seen;
    ASSERT_TRUE(alerts.Answer(0, &seen));
    EXPECT_EQ(seen.text, std::string(AlertCaption()) + gxExtraMsg->Text(XM::InfoNoFile));
}

} // namespace
