#include "QuelvoAppTest.h"

#include <FieldGeometry.h>
#include <MessageCodes.h>

#include <Menu.h>
#include <MenuItem.h>
#include <ScrollBar.h>

#include <string>

namespace {

// The View menu's zoom, fit and grid, by their shortcuts as the real backend delivers
// them: Ctrl held, Shift raising a letter and leaving '=' as it is.
class ViewMenuTest : public QuelvoAppTest {
protected:
    void Type(const char* key, uint32 modifiers)
    {
        ASSERT_TRUE(fDriver->Key(key, B_COMMAND_KEY | B_CONTROL_KEY | modifiers));
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    // The zoom as the control panel shows it.
    std::string Zoom()
    {
        std::string zoom;
        Locked([&] { zoom = Panel()->StatsText(TCtrlView::kZoom); });
        return zoom;
    }

    BMenuItem* Item(uint32 command)
    {
        BMenuItem* found = nullptr;
        Locked([&] {
            BMenu* view = ViewMenu();
            for (int32 i = 0; view != nullptr && i < view->CountItems(); i++)
                if (view->ItemAt(i)->Command() == command)
                    found = view->ItemAt(i);
        });
        return found;
    }
};

TEST_F(ViewMenuTest, ZoomShortcutsStepThroughEveryZoom)
{
    WriteSettings("[ CustomSet ]\nXBlocks = 500\nYBlocks = 400\nXBlockSize = 2\nYBlockSize = 2\n");
    Start();
    EXPECT_EQ(Zoom(), "2:1");
    struct Press {
        const char* key;
        uint32 modifiers;
        const char* zoom;
    };
    const Press presses[] = {
        { "-", 0, "1:1" },
        { "-", 0, "1:2" },
        { "-", 0, "1:4" },
        { "-", 0, "1:8" },
        { "-", 0, "1:16" },
        { "-", 0, "1:16" },
        { "=", 0, "1:8" },
        { "=", B_SHIFT_KEY, "1:4" }, // the '+' of most keyboards
        { "+", 0, "1:2" }, // a '+' key of its own
        { "+", B_SHIFT_KEY, "1:1" },
        { "=", 0, "2:1" },
    };
    for (const Press& press : presses) {
        Type(press.key, press.modifiers);
        EXPECT_EQ(Zoom(), press.zoom) << press.key << " " << press.modifiers;
    }
    // Without Ctrl the keys zoom nothing.
    ASSERT_TRUE(fDriver->Key("+", B_SHIFT_KEY));
    ASSERT_TRUE(fDriver->Key("-"));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(Zoom(), "2:1");
    uint32 modifiers = 0;
    EXPECT_EQ(Item(MessageCode::kZoomIn)->Shortcut(&modifiers), '=');
    EXPECT_EQ(Item(MessageCode::kZoomOut)->Shortcut(&modifiers), '-');
}

// Ctrl+Shift+F fits the live cells, Ctrl+F still fits the window; Fit Selection is
// offered, and its shortcut works, only while more than one cell is selected.
TEST_F(ViewMenuTest, FitPatternAndFitSelectionByTheirShortcuts)
{
    WriteSettings(
        "[ CustomSet ]\nXBlocks = 2000\nYBlocks = 1500\nXBlockSize = 10\nYBlockSize = 10\n");
    Start();
    BRect before = fWindow->Frame();
    Locked([&] {
        uint8** map = Field()->CurrentMap();
        map[100][100] = 1;
        map[1899][1399] = 1;
    });
    Type("F", B_SHIFT_KEY);
    EXPECT_EQ(Zoom(), "1:8");
    Locked([&] { EXPECT_EQ(fWindow->Frame(), before); });

    BMenuItem* fitSelection = Item(MessageCode::kFitSelection);
    ASSERT_NE(fitSelection, nullptr);
    Locked([&] {
        fWindow->MenusBeginning();
        EXPECT_FALSE(fitSelection->IsEnabled());
    });
    Type("B", B_SHIFT_KEY);
    EXPECT_EQ(Zoom(), "1:8");

    Locked([&] { gxAppPrivacy->SelRect = BRect(10, 20, 29, 29); });
    Type("B", B_SHIFT_KEY);
    Locked([&] { EXPECT_TRUE(fitSelection->IsEnabled()); });
    // Twenty cells across take the largest block size that fits them in the view, and
    // the view scrolls to them.
    int32 block = 0;
    Locked([&] {
        BRect frame = Field()->Frame();
        block = gxCustomSet->XBlockSize;
        EXPECT_EQ(gxCustomSet->YBlockSize, block);
        EXPECT_LE(20 * block, frame.right - frame.left);
        EXPECT_GT(20 * TFieldGeometry::ZoomedSize(block, 1), frame.right - frame.left);
        EXPECT_GT(Field()->ScrollBar(B_HORIZONTAL)->Value(), 0);
        EXPECT_GT(Field()->ScrollBar(B_VERTICAL)->Value(), 0);
    });
    EXPECT_EQ(Zoom(), std::to_string(block) + ":1");
}

// Zoomed out, Resize to Fit fits the window to the field's pixels, fewer by the step.
TEST_F(ViewMenuTest, ResizeToFitZoomedOutFitsTheFieldsPixels)
{
    WriteSettings(
        "[ CustomSet ]\nXBlocks = 2400\nYBlocks = 2000\nXBlockSize = 1\nYBlockSize = 1\n");
    Start();
    Type("-", 0);
    Type("-", 0);
    EXPECT_EQ(Zoom(), "1:4");
    Type("f", 0);
    Locked([&] {
        // 600 x 500 pixels, the 100-pixel panel and the 14-pixel scroll bars.
        EXPECT_EQ(fWindow->Frame().Width(), 600 + 100 + 14);
        EXPECT_EQ(fWindow->Frame().Height(), Bar()->Frame().bottom + 1 + 500 + 14);
    });
}

// Ctrl+L shows the grid and marks its item; the settings file keeps it under its own key,
// written only while the grid is shown, and the next start reads it back.
TEST_F(ViewMenuTest, ShowGridIsASettingKeptAcrossStarts)
{
    Start();
    BMenuItem* grid = Item(MessageCode::kShowGrid);
    ASSERT_NE(grid, nullptr);
    uint32 modifiers = 0;
    EXPECT_EQ(grid->Shortcut(&modifiers), 'L');
    Locked([&] { EXPECT_FALSE(grid->IsMarked()); });
    Type("l", 0);
    Locked([&] {
        EXPECT_TRUE(grid->IsMarked());
        EXPECT_EQ(gxCustomSet->ShowGrid, 1);
    });
    QuitWithShortcut();
    std::string settings = TempFolder::Read(SettingsFile());
    EXPECT_NE(settings.find("\nShowGrid = 1\n"), std::string::npos) << settings;

    ResetRecords();
    Start();
    grid = Item(MessageCode::kShowGrid);
    Locked([&] {
        fWindow->MenusBeginning();
        EXPECT_TRUE(grid->IsMarked());
    });
    Type("l", 0);
    QuitWithShortcut();
    settings = TempFolder::Read(SettingsFile());
    EXPECT_EQ(settings.find("ShowGrid"), std::string::npos) << settings;

    // Any number but 0 in the file shows the grid.
    ResetRecords();
    WriteSettings("[ CustomSet ]\nShowGrid = 7\n");
    Start();
    Locked([&] { EXPECT_EQ(gxCustomSet->ShowGrid, 1); });
}

} // namespace
