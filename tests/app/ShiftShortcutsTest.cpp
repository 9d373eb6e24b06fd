#include "QuelvoAppTest.h"

#include <Clipboard.h>
#include <Message.h>

#include <set>
#include <utility>

namespace {

// The shortcuts that take Shift, typed as the real backend delivers them: Ctrl held and
// the letter raised by Shift. Each must do its own command and not that of the same
// letter without Shift.
class ShiftShortcutsTest : public QuelvoAppTest {
protected:
    using Cells = std::set<std::pair<int32, int32>>;

    Cells Live()
    {
        Cells cells;
        Locked([&] {
            uint8** map = Field()->CurrentMap();
            for (int32 x = 0; x < gxCustomSet->XBlocks; x++)
                for (int32 y = 0; y < gxCustomSet->YBlocks; y++)
                    if (map[x][y] != 0)
                        cells.emplace(x, y);
        });
        return cells;
    }

    void Type(const char* letter, uint32 modifiers)
    {
        ASSERT_TRUE(fDriver->Key(letter, B_COMMAND_KEY | modifiers));
        ASSERT_TRUE(fDriver->WaitForIdle());
    }
};

TEST_F(ShiftShortcutsTest, CtrlShiftVPastesPatternTextAndCtrlShiftZRedoes)
{
    Start();
    const Cells glider = { { 1, 0 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } };
    // The desktop's clipboard holds a glider as RLE, the program's a single live cell.
    fRunner->Display().SetClipboardText("x = 3, y = 3\nbo$2bo$3o!\n");
    ASSERT_TRUE(be_clipboard->Lock());
    be_clipboard->Clear();
    be_clipboard->Data()->AddString("QuelvoFieldData", "1\n");
    ASSERT_EQ(be_clipboard->Commit(), B_OK);
    be_clipboard->Unlock();
    ASSERT_TRUE(Live().empty());

    Type("V", B_SHIFT_KEY);
    EXPECT_EQ(Live(), glider) << "Ctrl+Shift+V pastes the desktop's pattern text";
    Type("z", 0);
    EXPECT_TRUE(Live().empty()) << "Ctrl+Z undoes the paste";
    Type("Z", B_SHIFT_KEY);
    EXPECT_EQ(Live(), glider) << "Ctrl+Shift+Z redoes it";
    Type("z", 0);
    Type("v", 0);
    EXPECT_EQ(Live(), Cells({ { 0, 0 } })) << "Ctrl+V pastes the program's own clipboard";
}

} // namespace
