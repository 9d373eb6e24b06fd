/*
 * Checks the menus and the control panel against the state of the running program, which the
 * fixture starts afresh for each test. A test changes something through a posted command, a key,
 * the clipboard or a control, then reads labels, states and targets with the window locked. An
 * item keeps the state its last refresh gave it, so a test that wants the current one first opens
 * a menu or calls ChangeMBarState. The command 'gost' is a toggle: one post starts a run and the
 * next ends it, so the posts come in pairs.
 */
#include "QuelvoAppTest.h"

#include <Button.h>
#include <Clipboard.h>
#include <Message.h>
#include <MessageCodes.h>
#include <TextControl.h>

#include <vector>

namespace {

// One menu item by its place in its menu (separators count) and whether it is enabled
// while idle and while a run lasts.
struct ItemState {
    int32 menu;
    int32 index;
    const char* name;
    bool idle;
    bool running;
};

// Edit's item 2, Paste, has no row because its state also depends on the clipboard;
// PasteNeedsFieldDataOnTheClipboard covers it. Positions count separators, so Save is 3 although
// it is the third command.
const std::vector<ItemState>& StateTable()
{
    static const std::vector<ItemState> table = {
        { LL::FileMenu, 0, "New", true, false },
        { LL::FileMenu, 1, "Open", true, false },
        { LL::FileMenu, 3, "Save", true, false },
        { LL::FileMenu, 4, "Save As", true, false },
        { LL::FileMenu, 6, "Quit", true, true },
        { LL::EditMenu, 0, "Cut", true, false },
        { LL::EditMenu, 1, "Copy", true, false },
        { LL::EditMenu, 4, "Select All", true, false },
        { LL::GeneMenu, 0, "Go", true, false },
        { LL::GeneMenu, 1, "Stop", false, true },
        { LL::GeneMenu, 2, "Step", true, false },
        { LL::GeneMenu, 3, "Enbloc", true, false },
        { LL::ToolMenu, 0, "Setting", true, false },
        { LL::ToolMenu, 1, "Resize To Fit", true, true },
        { LL::ToolMenu, 3, "Random", true, false },
        { LL::HelpMenu, 0, "Help", true, true },
        { LL::HelpMenu, 2, "About", true, true },
    };
    return table;
}

class MenuStateTest : public QuelvoAppTest {
protected:
    // The settings must be written before Start, because the application's constructor reads them.
    void SetUp() override
    {
        // Runs of a twentieth of a second keep the tests short.
        WriteSettings("[ CustomSet ]\nInterval = 50\n");
        Start();
    }

    // Reads the stored state without refreshing it. The answer leaves through a captured variable
    // since Locked takes a call that returns nothing; if the lock fails, the failure is recorded
    // and the result is false. The index must name an existing item, as ItemAt's result is used
    // unchecked.
    bool Enabled(int32 menu, int32 index)
    {
        bool enabled = false;
        Locked([&] { enabled = Menu(menu)->ItemAt(index)->IsEnabled(); });
        return enabled;
    }

    // The name must belong to a BControl in the window; for any other view the cast gives null,
    // which is then dereferenced.
    bool ControlEnabled(const char* name)
    {
        bool enabled = false;
        Locked([&] { enabled = dynamic_cast<BControl*>(fWindow->FindView(name))->IsEnabled(); });
        return enabled;
    }

    // Each menu opened by a click, as the user looks at it.
    void CheckMenus(bool running)
    {
        for (int32 menu :
            { LL::FileMenu, LL::EditMenu, LL::GeneMenu, LL::ToolMenu, LL::HelpMenu }) {
            // Opening comes before reading so that the items show the present state and not that
            // of an earlier refresh.
            OpenMenu(menu);
            for (const ItemState& item : StateTable()) {
                if (item.menu != menu)
                    continue;
                SCOPED_TRACE(item.name);
                EXPECT_EQ(Enabled(item.menu, item.index), running ? item.running : item.idle);
            }
            // Escape closes the menu, so the next title is clicked with no menu in the way.
            CloseMenus();
        }
    }

    // The text is the same for every field name, so the name alone makes the difference between
    // the calls.
    void PutOnClipboard(const char* field)
    {
        ASSERT_TRUE(be_clipboard->Lock());
        be_clipboard->Clear();
        be_clipboard->Data()->AddString(field, "11\n11\n");
        // The new data reaches the clipboard only with Commit; until then Clear and AddString have
        // changed just this object's copy.
        ASSERT_EQ(be_clipboard->Commit(), B_OK);
        be_clipboard->Unlock();
    }
};

// Every row of the state table, idle and during a run, with the control panel's.
TEST_F(MenuStateTest, MenusAndPanelFollowTheRunState)
{
    CheckMenus(false);
    EXPECT_TRUE(ControlEnabled("ButtonStep"));
    EXPECT_TRUE(ControlEnabled("ButtonEnbloc"));
    EXPECT_TRUE(ControlEnabled("TxtCtrlEnbloc"));

    Post('gost', Field());
    // Checked before the menus, so that a run that never started fails here and not as a long list
    // of wrong item states.
    ASSERT_TRUE(gxAppPrivacy->GeneShifting);
    CheckMenus(true);
    // This button stays enabled in a run because it is also the way to stop it; only its label
    // changes.
    EXPECT_TRUE(ControlEnabled("ButtonGoStop"));
    EXPECT_FALSE(ControlEnabled("ButtonStep"));
    EXPECT_FALSE(ControlEnabled("ButtonEnbloc"));
    EXPECT_FALSE(ControlEnabled("TxtCtrlEnbloc"));
    Locked([&] {
        EXPECT_STREQ(dynamic_cast<BButton*>(fWindow->FindView("ButtonGoStop"))->Label(),
            gxLLMsg->Text(LL::StopButton));
    });

    Post('gost', Field());
    ASSERT_FALSE(gxAppPrivacy->GeneShifting);
    EXPECT_TRUE(ControlEnabled("ButtonStep"));
    Locked([&] {
        EXPECT_STREQ(dynamic_cast<BButton*>(fWindow->FindView("ButtonGoStop"))->Label(),
            gxLLMsg->Text(LL::GoButton));
    });
}

// Paste is enabled only while the clipboard holds field data, and not during a run.
TEST_F(MenuStateTest, PasteNeedsFieldDataOnTheClipboard)
{
    // Separators count here too: Cut is 0, Copy 1, Paste 2, and Select All follows at 4.
    const int32 paste = 2;
    OpenMenu(LL::EditMenu);
    EXPECT_FALSE(Enabled(LL::EditMenu, paste));
    CloseMenus();

    PutOnClipboard("SomethingElse");
    OpenMenu(LL::EditMenu);
    EXPECT_FALSE(Enabled(LL::EditMenu, paste));
    CloseMenus();

    PutOnClipboard("QuelvoFieldData");
    OpenMenu(LL::EditMenu);
    EXPECT_TRUE(Enabled(LL::EditMenu, paste));
    CloseMenus();

    // The clipboard still holds the field data from the step above, so only the run can disable
    // Paste now.
    Post('gost', Field());
    OpenMenu(LL::EditMenu);
    EXPECT_FALSE(Enabled(LL::EditMenu, paste));
    CloseMenus();
    Post('gost', Field());
}

// The end of a run refreshes the menu that is open at once; a closed one waits until
// it opens again.
TEST_F(MenuStateTest, EndOfARunRefreshesTheOpenMenuOnly)
{
    Post('gost', Field());
    OpenMenu(LL::GeneMenu);
    EXPECT_FALSE(Enabled(LL::GeneMenu, 0));
    EXPECT_TRUE(Enabled(LL::GeneMenu, 1));
    // The File menu was not opened, yet New is already disabled. This is the starting point for
    // the check after the run.
    EXPECT_FALSE(Enabled(LL::FileMenu, 0));

    // Ends the run while the Gene menu is still open.
    Post('gost', Field());
    bool open = false;
    // Without this check the new states below could come from a menu that had closed, and would
    // say nothing about refreshing an open one.
    Locked([&] { open = !Menu(LL::GeneMenu)->IsHidden(); });
    EXPECT_TRUE(open);
    EXPECT_TRUE(Enabled(LL::GeneMenu, 0));
    EXPECT_FALSE(Enabled(LL::GeneMenu, 1));
    // New would be enabled in an idle program. It still reads disabled because the File menu has
    // not been refreshed since the run ended.
    EXPECT_FALSE(Enabled(LL::FileMenu, 0));
    CloseMenus();
}

// The Enbloc item shows the count typed into the panel, in the catalogue's words.
TEST_F(MenuStateTest, EnblocLabelFollowsThePanelCount)
{
    Locked([&] {
        // The title is catalogue entry GeneMenu and the items follow it, so item 3 has entry
        // GeneMenu + 4.
        EXPECT_STREQ(Menu(LL::GeneMenu)->ItemAt(3)->Label(), gxLLMsg->Text(LL::GeneMenu + 4));
        dynamic_cast<BTextControl*>(fWindow->FindView("TxtCtrlEnbloc"))->SetText("4321");
    });
    // The label is read after the menu opens, when it has to carry the count typed above.
    OpenMenu(LL::GeneMenu);
    Locked([&] {
        std::string label = Menu(LL::GeneMenu)->ItemAt(3)->Label();
        EXPECT_NE(label.find("4321"), std::string::npos) << label;
        // size() counts bytes, so a letter that takes two bytes in UTF-8 uses up two of the 31.
        EXPECT_LE(label.size(), 31u);
    });
    CloseMenus();
}

// The menu tree: codes, shortcuts and where each command goes.
TEST_F(MenuStateTest, ItemsSendTheirCodesToTheirTargets)
{
    struct Expected {
        int32 menu;
        int32 index;
        uint32 code;
        char shortcut;
        int target; // 0 field view, 1 window, 2 application
    };
    // Go and Stop send the same code, since 'gost' toggles the run. New and Stop share the
    // shortcut N without a clash: by the state table New is enabled only while idle and Stop only
    // during a run. A shortcut of 0 means the item has none.
    const Expected items[] = {
        { LL::FileMenu, 0, 'new', 'N', 0 },
        { LL::FileMenu, 1, 'open', 'O', 0 },
        { LL::FileMenu, 3, 'save', 'S', 0 },
        { LL::FileMenu, 4, 'svas', '2', 0 },
        { LL::FileMenu, 6, B_QUIT_REQUESTED, 'Q', 1 },
        { LL::EditMenu, 0, B_CUT, 'X', 0 },
        { LL::EditMenu, 1, B_COPY, 'C', 0 },
        { LL::EditMenu, 2, B_PASTE, 'V', 0 },
        { LL::EditMenu, 4, B_SELECT_ALL, 'A', 0 },
        { LL::GeneMenu, 0, 'gost', 'G', 0 },
        { LL::GeneMenu, 1, 'gost', 'N', 0 },
        { LL::GeneMenu, 2, 'step', 'T', 0 },
        { LL::GeneMenu, 3, 'bloc', 'E', 0 },
        { LL::ToolMenu, 0, 'eset', 'P', 1 },
        { LL::ToolMenu, 1, 'rsiz', 'F', 1 },
        { LL::ToolMenu, 3, 'rndm', 'R', 0 },
        { LL::HelpMenu, 0, 'help', 'H', 2 },
        { LL::HelpMenu, 2, B_ABOUT_REQUESTED, 0, 2 },
    };
    Locked([&] {
        BMenuBar* bar = Bar();
        // The added Pattern and View menus stand between Tool and Help.
        ASSERT_EQ(bar->CountItems(), 7);
        // Help is fifth here but stands at 6 in the bar, behind the two added menus: i = 3 reads
        // item 3, i = 4 reads item 6.
        const int32 order[]
            = { LL::FileMenu, LL::EditMenu, LL::GeneMenu, LL::ToolMenu, LL::HelpMenu };
        for (int32 i = 0; i < 5; i++)
            EXPECT_STREQ(bar->ItemAt(i < 4 ? i : 6)->Label(), gxLLMsg->Text(order[i]));
        EXPECT_STREQ(bar->ItemAt(4)->Label(), gxExtraMsg->Text(XM::PatternMenu));
        EXPECT_STREQ(bar->ItemAt(5)->Label(), gxExtraMsg->Text(XM::ViewMenu));
        for (const Expected& e : items) {
            SCOPED_TRACE(testing::Message() << e.menu << "/" << e.index);
            BMenuItem* item = Menu(e.menu)->ItemAt(e.index);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->Command(), e.code);
            // Starts at a value other than the expected 0, so a Shortcut call that leaves it
            // untouched fails the check.
            uint32 modifiers = 1;
            EXPECT_EQ(item->Shortcut(&modifiers), e.shortcut);
            EXPECT_EQ(modifiers, 0u);
            // For a window command a null target is accepted as well as the window itself.
            BHandler* target = item->Target();
            if (e.target == 0)
                EXPECT_EQ(target, Field());
            else if (e.target == 1)
                EXPECT_TRUE(target == nullptr || target == fWindow);
            else
                EXPECT_EQ(target, be_app);
        }
    });
}

// The Pattern menu: its codes and shortcuts, Shift told apart, and its states.
TEST_F(MenuStateTest, PatternMenuUndoesAndRedoesByItsShortcutsAndWaitsForARunToEnd)
{
    struct Expected {
        int32 index;
        int32 label;
        uint32 code;
        char shortcut;
        uint32 modifiers;
    };
    // Undo and Redo share Z, and V is also the shortcut of Edit's Paste; Shift alone tells each
    // pair apart. The command key is implied and not listed among the modifiers.
    const Expected items[] = {
        { 0, XM::Undo, MessageCode::kUndo, 'Z', 0 },
        { 1, XM::Redo, MessageCode::kRedo, 'Z', B_SHIFT_KEY },
        { 3, XM::PastePatternText, MessageCode::kPastePatternText, 'V', B_SHIFT_KEY },
        { 5, XM::ExportRle, MessageCode::kExportRle, 0, 0 },
        { 6, XM::ExportPng, MessageCode::kExportPng, 0, 0 },
    };
    Locked([&] {
        BMenu* menu = PatternMenu();
        ASSERT_NE(menu, nullptr);
        for (const Expected& e : items) {
            SCOPED_TRACE(e.index);
            BMenuItem* item = menu->ItemAt(e.index);
            EXPECT_STREQ(item->Label(), gxExtraMsg->Text(e.label));
            EXPECT_EQ(item->Command(), e.code);
            uint32 modifiers = 1;
            EXPECT_EQ(item->Shortcut(&modifiers), e.shortcut);
            EXPECT_EQ(modifiers, e.modifiers);
            EXPECT_EQ(item->Target(), Field());
        }
        // The samples beside the program, each importing its file.
        BMenu* samples = menu->ItemAt(8)->Submenu();
        ASSERT_NE(samples, nullptr);
        EXPECT_STREQ(menu->ItemAt(8)->Label(), gxExtraMsg->Text(XM::SamplesMenu));
        EXPECT_EQ(samples->CountItems(), 12);
        EXPECT_EQ(samples->ItemAt(0)->Command(), MessageCode::kOpenSample);
        EXPECT_EQ(samples->ItemAt(0)->Target(), Field());
    });

    // The live cells of the field, column by column.
    auto live = [&] {
        std::vector<int64> cells;
        Locked([&] {
            uint8** map = Field()->CurrentMap();
            // Numbers each cell x * YBlocks + y, which is unique because y stays below YBlocks:
            // with 100 rows, column 2 and row 3 give 203. The loops run in rising order, so equal
            // lists mean the same live cells.
            for (int32 x = 0; x < gxCustomSet->XBlocks; x++)
                for (int32 y = 0; y < gxCustomSet->YBlocks; y++)
                    if (map[x][y] != 0)
                        cells.push_back(int64(x) * gxCustomSet->YBlocks + y);
        });
        return cells;
    };
    Post('rndm', Field());
    std::vector<int64> random = live();
    // If the random fill left no cell alive, the empty field expected after the undo would prove
    // nothing.
    ASSERT_FALSE(random.empty());
    ASSERT_TRUE(fDriver->Key("z", B_COMMAND_KEY));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_TRUE(live().empty());
    // Ctrl+Z again has nothing left to undo; Ctrl+Shift+Z brings the cells back.
    ASSERT_TRUE(fDriver->Key("z", B_COMMAND_KEY));
    ASSERT_TRUE(fDriver->Key("Z", B_COMMAND_KEY | B_SHIFT_KEY));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(live(), random);

    Post('gost', Field());
    // Refreshes the item states directly, without opening a menu.
    Locked([&] { fWindow->ChangeMBarState(); });
    Locked([&] {
        BMenu* menu = PatternMenu();
        for (int32 index : { 0, 1, 3, 5, 6, 8 })
            EXPECT_FALSE(menu->ItemAt(index)->IsEnabled()) << index;
    });
    Post('gost', Field());
    Locked([&] {
        fWindow->ChangeMBarState();
        BMenu* menu = PatternMenu();
        // The refilled field can be undone again, while the redo above used up the one undone
        // change, so Redo is off.
        EXPECT_TRUE(menu->ItemAt(0)->IsEnabled());
        EXPECT_FALSE(menu->ItemAt(1)->IsEnabled());
        for (int32 index : { 3, 5, 6, 8 })
            EXPECT_TRUE(menu->ItemAt(index)->IsEnabled()) << index;
    });
}

// Files opened or saved come first in the Recent Files submenu, each reopening its
// file; files that have gone are left out, and an empty list shows one disabled item.
TEST_F(MenuStateTest, RecentFilesListTheFilesOpenedAndSaved)
{
    auto recent = [&] {
        std::vector<std::string> labels;
        // Opens the Pattern menu first, so that the submenu is read as a user would find it.
        OpenMenu(-1);
        Locked([&] {
            BMenu* menu = PatternMenu()->ItemAt(9)->Submenu();
            for (int32 i = 0; i < menu->CountItems(); i++)
                labels.push_back(menu->ItemAt(i)->Label());
            // The item shown for an empty list has no message and must be disabled; a file's item
            // has one and must be enabled.
            EXPECT_EQ(menu->ItemAt(0)->IsEnabled(), menu->ItemAt(0)->Message() != nullptr);
        });
        CloseMenus();
        return labels;
    };
    Locked(
        [&] { EXPECT_STREQ(PatternMenu()->ItemAt(9)->Label(), gxExtraMsg->Text(XM::RecentMenu)); });
    EXPECT_EQ(recent(), (std::vector<std::string> { gxExtraMsg->Text(XM::RecentNone) }));

    std::string first = fRuntime / "first.rle";
    std::string second = fRuntime / "second.qvf";
    ASSERT_TRUE(TempFolder::Write(first, "x = 1, y = 1\no!\n"));
    ASSERT_TRUE(TempFolder::Write(second, "QVMD$1\n2\n2\n11\n11\n"));
    // Waiting after each file fixes the order in which they are opened, and with it the order of
    // the list.
    for (const std::string& path : { first, second }) {
        BMessage open(B_REFS_RECEIVED);
        entry_ref ref;
        BEntry(path.c_str()).GetRef(&ref);
        open.AddRef("refs", &ref);
        ASSERT_EQ(BMessenger(Field()).SendMessage(&open), B_OK);
        ASSERT_TRUE(fDriver->WaitForIdle());
    }
    EXPECT_EQ(recent(), (std::vector<std::string> { second, first }));

    // Picking the older one opens it again and puts it first.
    std::filesystem::remove(second);
    // The menu has not been opened since the second file was deleted, so the older file is still
    // expected at index 1. Invoke sends the item's message as a click on it would.
    Locked([&] {
        BMenuItem* item = PatternMenu()->ItemAt(9)->Submenu()->ItemAt(1);
        EXPECT_EQ(item->Command(), uint32(B_REFS_RECEIVED));
        EXPECT_EQ(item->Target(), Field());
        item->Invoke();
    });
    ASSERT_TRUE(fDriver->WaitForIdle());
    // Two files were opened, but the deleted one is left out when the menu opens again.
    EXPECT_EQ(recent(), (std::vector<std::string> { first }));
}

}
