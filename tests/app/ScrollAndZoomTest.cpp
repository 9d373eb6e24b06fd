#include "QuelvoAppTest.h"

#include <Framebuffer.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <TextControl.h>

#include <cmath>

namespace {

class ScrollAndZoomTest : public QuelvoAppTest {
protected:
    void StartWith(const char* customSet)
    {
        WriteSettings(std::string("[ CustomSet ]\n") + customSet);
        Start();
        Locked([&] {
            auto* scroll = dynamic_cast<BScrollView*>(Field()->Parent());
            ASSERT_NE(scroll, nullptr);
            fHorizontal = scroll->ScrollBar(B_HORIZONTAL);
            fVertical = scroll->ScrollBar(B_VERTICAL);
        });
    }

    BPoint Scroll()
    {
        BPoint scroll;
        Locked([&] { scroll = BPoint(fHorizontal->Value(), fVertical->Value()); });
        return scroll;
    }
    BPoint ScrollMax()
    {
        float min = 0;
        BPoint max;
        Locked([&] {
            fHorizontal->GetRange(&min, &max.x);
            fVertical->GetRange(&min, &max.y);
        });
        return max;
    }
    void ScrollTo(float x, float y)
    {
        Locked([&] {
            fHorizontal->SetValue(x);
            fVertical->SetValue(y);
        });
        ASSERT_TRUE(fDriver->WaitForIdle());
    }
    BPoint BlockSize()
    {
        BPoint size;
        Locked([&] { size = BPoint(gxCustomSet->XBlockSize, gxCustomSet->YBlockSize); });
        return size;
    }

    // Window coordinates of the top-left pixel the field view shows, and the size of
    // what it shows.
    BPoint VisibleOrigin()
    {
        BPoint origin;
        Locked([&] {
            BPoint screen = Field()->ConvertToScreen(Field()->Bounds().LeftTop());
            origin = screen - fWindow->Frame().LeftTop();
        });
        return origin;
    }
    BPoint VisibleSize()
    {
        BPoint size;
        Locked([&] { size = BPoint(Field()->Bounds().Width(), Field()->Bounds().Height()); });
        return size;
    }
    BRect InWindow(const char* view)
    {
        BRect frame;
        Locked([&] {
            BView* found = fWindow->FindView(view);
            ASSERT_NE(found, nullptr);
            frame = found->ConvertToScreen(found->Bounds());
            frame.OffsetBy(-fWindow->Frame().left, -fWindow->Frame().top);
        });
        return frame;
    }

    // The cell whose pixels the window point shows.
    BPoint CellAt(BPoint where)
    {
        BPoint view = where - VisibleOrigin() + Scroll();
        BPoint block = BlockSize();
        return BPoint(std::floor(view.x / block.x), std::floor(view.y / block.y));
    }
    void SetCell(BPoint cell, uint8 value)
    {
        Locked([&] {
            Field()->CurrentMap()[static_cast<int32>(cell.x)][static_cast<int32>(cell.y)] = value;
            Field()->RedrawMap();
        });
        ASSERT_TRUE(fDriver->WaitForIdle());
    }
    bool ShowsLive(BPoint where)
    {
        display_pixel live = Framebuffer::PixelFor(gxCustomSet->LifeColor);
        return fDriver->Pixel(static_cast<int32>(where.x), static_cast<int32>(where.y)) == live;
    }

    void Wheel(BPoint where, float deltaX, float deltaY, int32 modifiers = 0)
    {
        ASSERT_TRUE(fDriver->MouseMoved(where, 0));
        ASSERT_TRUE(fDriver->Wheel(deltaX, deltaY, modifiers));
        ASSERT_TRUE(fDriver->WaitForIdle());
    }
    void Press(char key)
    {
        const char bytes[] = { key, '\0' };
        ASSERT_TRUE(fDriver->Key(bytes));
        ASSERT_TRUE(fDriver->WaitForIdle());
    }
    BView* Focus()
    {
        BView* focus = nullptr;
        Locked([&] { focus = fWindow->CurrentFocus(); });
        return focus;
    }

    BScrollBar* fHorizontal = nullptr;
    BScrollBar* fVertical = nullptr;
};

// A notch scrolls three of the bar's 10-pixel steps; Shift or a sideways turn goes
// across; the bars keep the field within their ranges, and the field is drawn where
// it was scrolled to.
TEST_F(ScrollAndZoomTest, TheWheelScrollsDownShiftAndTheWheelAcrossWithinTheRanges)
{
    StartWith("XBlocks = 400\nYBlocks = 300\nXBlockSize = 10\nYBlockSize = 10\n");
    BPoint middle = VisibleOrigin() + BPoint(50, 50);
    Wheel(middle, 0, 1);
    EXPECT_EQ(Scroll(), BPoint(0, 30));
    Wheel(middle, 0, 2);
    EXPECT_EQ(Scroll(), BPoint(0, 90));
    Wheel(middle, 0, 1, B_SHIFT_KEY);
    EXPECT_EQ(Scroll(), BPoint(30, 90));
    Wheel(middle, 1, 0);
    EXPECT_EQ(Scroll(), BPoint(60, 90));

    SetCell(BPoint(6, 9), 1);
    EXPECT_TRUE(ShowsLive(VisibleOrigin() + BPoint(5, 5)));
    EXPECT_FALSE(ShowsLive(VisibleOrigin() + BPoint(15, 5)));

    Wheel(middle, 0, -100);
    EXPECT_EQ(Scroll(), BPoint(60, 0));
    Wheel(middle, 0, 1000, B_SHIFT_KEY);
    EXPECT_EQ(Scroll(), BPoint(ScrollMax().x, 0));
    Wheel(middle, 0, 1000);
    EXPECT_EQ(Scroll(), ScrollMax());
    EXPECT_EQ(BlockSize(), BPoint(10, 10));
}

// Ctrl and the wheel zoom as Zoom In and Zoom Out do, around the cell under the
// pointer: it is still under the pointer afterwards, and drawn there. At the ends of
// the steps nothing changes, the view does not scroll, and the settings file keeps
// the last size.
TEST_F(ScrollAndZoomTest, CtrlAndTheWheelZoomAroundTheCellUnderThePointer)
{
    StartWith("XBlocks = 1000\nYBlocks = 1000\nXBlockSize = 8\nYBlockSize = 8\n");
    ScrollTo(2004, 1500);
    struct Turn {
        float across; // where the pointer is, as a share of what the view shows
        float down;
        float delta;
        float block; // the block size afterwards
    };
    const Turn turns[] = {
        { 0.1f, 0.1f, -1, 12 },
        { 0.5f, 0.5f, -1, 16 },
        { 0.9f, 0.8f, -1, 24 },
        { 0.2f, 0.9f, 1, 16 },
        { 0.7f, 0.3f, 2, 12 },
        { 0.5f, 0.5f, 1, 8 },
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(testing::Message() << turn.across << ", " << turn.down << ": " << turn.delta);
        BPoint size = VisibleSize();
        BPoint block = BlockSize();
        // The middle of the cell there, so that rounding to whole pixels cannot move
        // the pointer into the next one.
        BPoint cell = CellAt(VisibleOrigin() + BPoint(size.x * turn.across, size.y * turn.down));
        BPoint pointer = VisibleOrigin() - Scroll()
            + BPoint((cell.x + 0.5f) * block.x, (cell.y + 0.5f) * block.y);
        SetCell(cell, 1);
        ASSERT_TRUE(ShowsLive(pointer));
        Wheel(pointer, 0, turn.delta, B_CONTROL_KEY);
        EXPECT_EQ(BlockSize(), BPoint(turn.block, turn.block));
        EXPECT_EQ(CellAt(pointer), cell);
        EXPECT_TRUE(ShowsLive(pointer));
        SetCell(cell, 0);
    }

    BPoint pointer = VisibleOrigin() + BPoint(40, 40);
    for (float block : { 12, 16, 24, 32, 32 }) {
        Wheel(pointer, 0, -1, B_CONTROL_KEY | B_COMMAND_KEY);
        EXPECT_EQ(BlockSize(), BPoint(block, block));
    }
    BPoint scroll = Scroll();
    Wheel(pointer, 0, -1, B_CONTROL_KEY);
    Wheel(pointer, 1, 0, B_CONTROL_KEY);
    EXPECT_EQ(BlockSize(), BPoint(32, 32));
    EXPECT_EQ(Scroll(), scroll);

    // Below block size 1 come 2, 4, 8 and 16 cells a pixel, the block size staying 1.
    for (int notch = 0; notch < 9; notch++)
        Wheel(pointer, 0, 1, B_CONTROL_KEY);
    EXPECT_EQ(BlockSize(), BPoint(1, 1));
    for (int32 cells : { 2, 4, 8, 16 }) {
        Wheel(pointer, 0, 1, B_CONTROL_KEY);
        EXPECT_EQ(BlockSize(), BPoint(1, 1));
        Locked([&] { EXPECT_EQ(Field()->CellsPerPixel(), cells); });
    }
    scroll = Scroll();
    Wheel(pointer, 0, 1, B_CONTROL_KEY);
    EXPECT_EQ(BlockSize(), BPoint(1, 1));
    Locked([&] { EXPECT_EQ(Field()->CellsPerPixel(), 16); });
    EXPECT_EQ(Scroll(), scroll);

    // The View menu is open to a run, and so is the wheel.
    Post('gost', Field());
    for (int notch = 0; notch < 5; notch++)
        Wheel(pointer, 0, -1, B_CONTROL_KEY);
    Post('gost', Field());
    EXPECT_EQ(BlockSize(), BPoint(2, 2));
    Locked([&] { EXPECT_EQ(Field()->CellsPerPixel(), 1); });

    QuitWithShortcut();
    std::string settings = TempFolder::Read(SettingsFile());
    EXPECT_NE(settings.find("XBlockSize = 2\nYBlockSize = 2\n"), std::string::npos) << settings;
}

// The arrow keys scroll by a small step and the page keys by a page while a button has
// the focus, and move the caret while the Enbloc count is being typed in or the
// highlight while a menu is open; a click on the field ends the typing, the middle
// button does nothing.
TEST_F(ScrollAndZoomTest, ArrowKeysScrollTheFieldUnlessTheEnblocCountIsBeingTyped)
{
    StartWith("XBlocks = 400\nYBlocks = 300\nXBlockSize = 10\nYBlockSize = 10\n");
    BView* goStop = Focus();
    ASSERT_NE(goStop, nullptr);
    EXPECT_STREQ(goStop->Name(), "ButtonGoStop");
    const struct {
        char key;
        BPoint scroll;
    } keys[] = {
        { B_RIGHT_ARROW, BPoint(10, 0) },
        { B_DOWN_ARROW, BPoint(10, 10) },
        { B_DOWN_ARROW, BPoint(10, 20) },
        { B_UP_ARROW, BPoint(10, 10) },
        { B_LEFT_ARROW, BPoint(0, 10) },
        { B_LEFT_ARROW, BPoint(0, 10) },
        { B_UP_ARROW, BPoint(0, 0) },
        { B_UP_ARROW, BPoint(0, 0) },
        { B_PAGE_DOWN, BPoint(0, VisibleSize().y + 1) },
        { B_PAGE_UP, BPoint(0, 0) },
    };
    for (const auto& key : keys) {
        Press(key.key);
        EXPECT_EQ(Scroll(), key.scroll) << static_cast<int>(key.key);
    }
    EXPECT_EQ(Focus(), goStop);
    EXPECT_FALSE(gxAppPrivacy->GeneShifting);
    // An open menu keeps its keys.
    OpenMenu(LL::FileMenu);
    Press(B_DOWN_ARROW);
    EXPECT_EQ(Scroll(), BPoint(0, 0));
    CloseMenus();

    BRect count = InWindow("TxtCtrlEnbloc");
    ASSERT_TRUE(fDriver->Click(BPoint(count.right - 3, (count.top + count.bottom) / 2)));
    ASSERT_TRUE(fDriver->WaitForIdle());
    std::string before;
    Locked(
        [&] { before = dynamic_cast<BTextControl*>(fWindow->FindView("TxtCtrlEnbloc"))->Text(); });
    ASSERT_FALSE(before.empty());
    Press(B_END);
    Press(B_LEFT_ARROW);
    Press(B_DOWN_ARROW);
    Press('7');
    auto text = [&] {
        std::string now;
        Locked(
            [&] { now = dynamic_cast<BTextControl*>(fWindow->FindView("TxtCtrlEnbloc"))->Text(); });
        return now;
    };
    std::string typed = before;
    typed.insert(typed.size() - 1, "7");
    EXPECT_EQ(text(), typed);
    EXPECT_EQ(Scroll(), BPoint(0, 0));

    BPoint cell = VisibleOrigin() + BPoint(25, 25);
    ASSERT_TRUE(fDriver->Click(cell, B_TERTIARY_MOUSE_BUTTON));
    ASSERT_TRUE(fDriver->WaitForIdle());
    Locked([&] { EXPECT_EQ(Field()->CurrentMap()[2][2], 0); });
    EXPECT_STREQ(Focus()->Name(), "TxtCtrlEnbloc");

    ASSERT_TRUE(fDriver->Click(cell));
    ASSERT_TRUE(fDriver->WaitForIdle());
    Locked([&] { EXPECT_EQ(Field()->CurrentMap()[2][2], 1); });
    EXPECT_EQ(Focus(), Field());
    Press(B_RIGHT_ARROW);
    Press(B_DOWN_ARROW);
    EXPECT_EQ(Scroll(), BPoint(10, 10));
    EXPECT_EQ(text(), typed);
}

} // namespace
