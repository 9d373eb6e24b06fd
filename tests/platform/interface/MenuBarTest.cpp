#include "MenuWindow.h"

#include <ControlLook.h>
#include <Font.h>

namespace {

display_pixel Pack(rgb_color color)
{
    return (uint32(color.red) << 16) | (uint32(color.green) << 8) | color.blue;
}

bool IsInk(display_pixel pixel)
{
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 300;
}

class MenuBarTest : public MenuWindowTest { };

TEST_F(MenuBarTest, TheBarTakesTheWindowsWidthAndItsFontsHeightAndFollowsAResize)
{
    auto* file = new BMenu("File");
    file->AddItem(Item("New", 'new_'));
    fBar->AddItem(file);
    auto* large = new BMenuBar(BRect(0, 150, 0, 150), "large");
    BFont font;
    font.SetSize(24);
    large->SetFont(&font);
    large->AddItem(new BMenu("Gene"));
    fPanel->AddChild(large);
    // Attaching sizes the bar, so a window can lay out its views below it
    // before it is shown.
    EXPECT_EQ(fBar->Frame().Width(), 399);
    EXPECT_GT(fBar->Frame().Height(), 10);
    WindowDriver& driver = Show();

    BRect bar;
    float line = 0;
    Locked([&] {
        bar = fBar->Frame();
        line = ControlLook::LineHeight(fBar);
        EXPECT_EQ(large->Frame().Width(), 399);
        EXPECT_GT(large->Frame().Height(), bar.Height() + 8);
    });
    EXPECT_EQ(bar.LeftTop(), BPoint(0, 0));
    EXPECT_EQ(bar.Width(), 399);
    EXPECT_GE(bar.Height() + 1, line + 4);
    EXPECT_LE(bar.Height() + 1, 2 * line);

    // The title's ink stands inside the bar, clear of its edges.
    BRect title = ItemFrame(fBar->ItemAt(0));
    int32 top = -1;
    int32 bottom = -1;
    for (int32 y = 0; y <= bar.bottom + 2; y++) {
        for (int32 x = title.left; x <= title.right; x++) {
            if (IsInk(driver.Pixel(x, y))) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    }
    EXPECT_GT(top, 0);
    EXPECT_LT(bottom, bar.bottom);
    EXPECT_GE(bottom - top + 1, line / 2);

    ASSERT_TRUE(driver.Resize(599, 199));
    ASSERT_TRUE(driver.WaitForIdle());
    Locked([&] {
        EXPECT_EQ(fBar->Frame().Width(), 599);
        EXPECT_EQ(fBar->Frame().Height(), bar.Height());
    });
    EXPECT_EQ(driver.Pixel(590, 2), Pack(ControlLook::MenuColor()));
}

class ShortWindowTest : public MenuWindowTest {
protected:
    // At the bottom of the screen, whose last row is the window's last.
    ShortWindowTest()
        : MenuWindowTest(BRect(100, 954, 499, 1023))
    {
        fMenu = new BMenu("Tall");
        for (uint32 i = 0; i < 5; i++)
            fMenu->AddItem(Item(("Item " + std::to_string(i)).c_str(), 'itm0' + i));
        fBar->AddItem(fMenu);
    }

    BMenu* fMenu;
};

// The menu is taller than the room below the window's bar: it opens above
// the bar, on the screen, and the keys, the wheel and the mouse reach every
// item.
TEST_F(ShortWindowTest, EveryItemOfAMenuTallerThanItsWindowCanBeReached)
{
    WindowDriver& driver = Show();
    Click(fBar->ItemAt(0));
    BMenuItem* last = fMenu->ItemAt(4);
    EXPECT_LT(ItemFrame(last).bottom, ItemFrame(fBar->ItemAt(0)).top);
    EXPECT_GE(ItemFrame(fMenu->ItemAt(0)).top, -954);

    for (int32 i = 0; i < 5; i++)
        Type(B_DOWN_ARROW);
    BRect shown = ItemFrame(last);
    EXPECT_LE(shown.bottom, 69);
    EXPECT_EQ(ScreenPixel(shown.left + 5, shown.top + 3), Pack(ControlLook::HighlightColor()));
    Type(B_ENTER);
    EXPECT_EQ(Sent(), std::vector<uint32> { 'itm4' });

    Click(fBar->ItemAt(0));
    ASSERT_TRUE(driver.MouseMoved(Centre(fMenu->ItemAt(0)), 0));
    ASSERT_TRUE(fApplication.Display().InjectWheel(driver.Id(), 0, 10));
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_LE(ItemFrame(last).bottom, 69);
    Click(last);
    EXPECT_EQ(Sent(), std::vector<uint32> { 'itm4' });
}

// A small window at the screen's right edge: its menu is wider and taller
// than the window, so it opens in a pop-up that reaches past the window's
// edges, moved left to stay on the screen, with a thin shadow, and the items
// beyond the window are drawn, highlighted and chosen there.
class SmallWindowTest : public MenuWindowTest {
protected:
    SmallWindowTest()
        : MenuWindowTest(BRect(1200, 100, 1279, 139))
    {
        fMenu = new BMenu("File");
        fMenu->AddItem(Item("Open a pattern file", 'open'));
        fMenu->AddItem(Item("Save the pattern as", 'save'));
        fMenu->AddItem(fQuit = Item("Quit", 'quit'));
        fBar->AddItem(fMenu);
    }

    std::vector<HeadlessDisplay::WindowInfo> Popups()
    {
        std::vector<HeadlessDisplay::WindowInfo> popups;
        for (const HeadlessDisplay::WindowInfo& info : fApplication.Display().Windows()) {
            if ((info.flags & DISPLAY_POPUP) != 0)
                popups.push_back(info);
        }
        return popups;
    }

    BMenu* fMenu;
    BMenuItem* fQuit;
};

TEST_F(SmallWindowTest, AMenuOpensOverTheWindowsEdgesAndStaysOnTheScreen)
{
    Show();
    EXPECT_TRUE(Popups().empty());
    Click(fBar->ItemAt(0));
    ASSERT_FALSE(Hidden(fMenu));

    std::vector<HeadlessDisplay::WindowInfo> popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    BRect popup = popups[0].frame;
    BRect title = ItemFrame(fBar->ItemAt(0)).OffsetByCopy(1200, 100);
    EXPECT_TRUE(popups[0].shown);
    EXPECT_GT(popup.Width(), 79);
    EXPECT_GT(popup.bottom, 139);
    EXPECT_EQ(popup.right, 1279);
    EXPECT_EQ(popup.top, title.bottom + 1);
    EXPECT_EQ(fApplication.Display().FrontWindow(), popups[0].id);

    // A thin shadow along the right and bottom edges, darker than the panel.
    BRect panel = popup.OffsetByCopy(-1200, -100);
    auto brightness = [](display_pixel pixel) {
        return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    };
    BPoint middle((panel.left + panel.right) / 2, (panel.top + panel.bottom) / 2);
    for (BPoint edge : { BPoint(panel.right, middle.y), BPoint(middle.x, panel.bottom) })
        EXPECT_LT(brightness(ScreenPixel(edge)), 600u) << edge.x << ", " << edge.y;
    EXPECT_EQ(ScreenPixel(middle.x, panel.bottom - 4), Pack(ControlLook::MenuColor()));

    BRect quit = ItemFrame(fQuit);
    EXPECT_GT(quit.top, 39);
    EXPECT_LT(quit.left, 0);
    BPoint inside(quit.left + 4, quit.top + 3);
    EXPECT_EQ(ScreenPixel(inside), Pack(ControlLook::MenuColor()));
    MoveOnScreen(Centre(fQuit));
    EXPECT_EQ(ScreenPixel(inside), Pack(ControlLook::HighlightColor()));
    Click(fQuit);
    EXPECT_EQ(Sent(), std::vector<uint32> { 'quit' });
    EXPECT_TRUE(Hidden(fMenu));
    EXPECT_TRUE(Popups().empty());
}

} // namespace
