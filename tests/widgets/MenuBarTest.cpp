/*
 * Checks how a menu bar sizes itself, and that a menu taller than its window can still be used to
 * the end. The tests fill fBar first and then call Show(), whose driver injects input and reads
 * back pixels. The checks combine frames reported by the views with those pixels, so layout and
 * drawing have to agree.
 */
#include "MenuWindow.h"

#include <ControlLook.h>
#include <Font.h>

namespace {

// Red lands in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; alpha is dropped, so the result
// can be compared directly with a pixel from the driver.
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
    // -1 stands for no ink found, so a title that is not drawn fails the check on top below.
    int32 top = -1;
    int32 bottom = -1;
    // The scan runs two rows past the bar, so that ink spilling over its lower edge raises bottom
    // and fails the test.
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
    // x = 590 lies beyond the old right edge of 399, so the new part of the bar must have been
    // painted too.
    EXPECT_EQ(driver.Pixel(590, 2), Pack(ControlLook::MenuColor()));
}

class ShortWindowTest : public MenuWindowTest {
protected:
    // The frame runs from 100 to 169, which makes 69 the last visible row in window coordinates.
    ShortWindowTest()
        : MenuWindowTest(BRect(100, 100, 499, 169))
    {
        fMenu = new BMenu("Tall");
        for (uint32 i = 0; i < 5; i++)
            fMenu->AddItem(Item(("Item " + std::to_string(i)).c_str(), 'itm0' + i));
        fBar->AddItem(fMenu);
    }

    BMenu* fMenu;
};

// The menu is taller than the window: it is cut off at the window's bottom,
// and the keys and the wheel bring its last item into sight.
TEST_F(ShortWindowTest, EveryItemOfAMenuTallerThanItsWindowCanBeReached)
{
    WindowDriver& driver = Show();
    Click(fBar->ItemAt(0));
    BMenuItem* last = fMenu->ItemAt(4);
    EXPECT_GT(ItemFrame(last).bottom, 69);
    EXPECT_GT(ItemFrame(fMenu->ItemAt(0)).top, ItemFrame(fBar->ItemAt(0)).bottom);

    for (int32 i = 0; i < 5; i++)
        Type(B_DOWN_ARROW);
    BRect shown = ItemFrame(last);
    EXPECT_LE(shown.bottom, 69);
    EXPECT_EQ(driver.Pixel(shown.left + 5, shown.top + 3), Pack(ControlLook::HighlightColor()));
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

} // namespace
