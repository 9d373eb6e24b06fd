#include "MenuWindow.h"

#include <AppDefs.h>
#include <ControlLook.h>
#include <MenuTracker.h>

#include <string>

namespace {

display_pixel Pack(rgb_color color)
{
    return (uint32(color.red) << 16) | (uint32(color.green) << 8) | color.blue;
}

constexpr BRect kScreen(0, 0, 639, 479);

// A screen of 640 by 480 pixels, with the window placed by each test.
// Pattern is the program's menu, with a submenu of samples; Long has more
// items than the screen has room for.
class MenuPlacementTest : public MenuWindowTest {
protected:
    MenuPlacementTest()
    {
        MenuTracker::SetAimGraceForTesting(60000000);
        fApplication.Display().SetScreenFrame(kScreen);
        fPattern = new BMenu("Pattern");
        const char* labels[] = { "Undo", "Redo", nullptr, "Paste Pattern Text", nullptr,
            "Export RLE...", "Export PNG...", nullptr, "Samples", "Recent Files", nullptr,
            "Stop When Settled" };
        for (const char* label : labels) {
            if (label == nullptr) {
                fPattern->AddSeparatorItem();
            } else if (std::string(label) == "Samples") {
                fSamples = Numbered("Samples", "Sample pattern", 10);
                fPattern->AddItem(fSamples);
            } else if (std::string(label) == "Recent Files") {
                fPattern->AddItem(Numbered("Recent Files", "/home/user/recent", 2));
            } else {
                fPattern->AddItem(Item(label, 'patt'));
            }
        }
        fLast = fPattern->ItemAt(fPattern->CountItems() - 1);
        fLast->SetMessage(new BMessage('stls'));
        fBar->AddItem(fPattern);
        fLong = Numbered("Long", "Row", 30);
        fBar->AddItem(fLong);
    }

    ~MenuPlacementTest() override { MenuTracker::SetAimGraceForTesting(MenuTracker::kAimGrace); }

    // A menu of count items labelled "<label> <n>", each sending 'n' + n.
    BMenu* Numbered(const char* title, const char* label, int32 count)
    {
        auto* menu = new BMenu(title);
        for (int32 i = 0; i < count; i++)
            menu->AddItem(Item((label + (" " + std::to_string(i))).c_str(), 'n' + i));
        return menu;
    }

    void PlaceWindow(BRect frame)
    {
        fWindow->MoveTo(frame.LeftTop());
        fWindow->ResizeTo(frame.Width(), frame.Height());
    }

    // Where an open menu stands on the screen, and a rectangle of the
    // window's coordinates moved onto the screen.
    BRect MenuOnScreen(BMenu* menu)
    {
        BRect frame;
        Locked([&] { frame = menu->ConvertToScreen(menu->Bounds()); });
        return frame;
    }
    BRect ToScreen(BRect rect)
    {
        BPoint corner;
        Locked([&] { corner = fWindow->Frame().LeftTop(); });
        return rect.OffsetByCopy(corner.x, corner.y);
    }
    BPoint FromScreen(BPoint where)
    {
        BPoint corner;
        Locked([&] { corner = fWindow->Frame().LeftTop(); });
        return where - corner;
    }

    // The item is shown and takes the pointer: resting on it highlights it,
    // and a click chooses it.
    void PointAndChoose(BMenuItem* item, uint32 what)
    {
        BRect frame = ItemFrame(item);
        MoveOnScreen(Centre(item));
        EXPECT_EQ(ScreenPixel(frame.left + 5, frame.top + 3), Pack(ControlLook::HighlightColor()));
        Click(item);
        EXPECT_EQ(Sent(), std::vector<uint32> { what });
        EXPECT_TRUE(Hidden(item->Menu()));
    }

    // Rests the pointer on the scroll arrow at the open menu's bottom or top
    // until the menu has scrolled as far as it goes, to the given offset.
    void ScrollByArrowTo(BMenu* menu, float offset, bool down)
    {
        BRect panel = MenuOnScreen(menu);
        float y = down ? panel.bottom - ControlLook::kMenuShadow - 4 : panel.top + 4;
        MoveOnScreen(FromScreen(BPoint(panel.left + 20, y)));
        EXPECT_TRUE(WaitUntil([&] { return menu->Bounds().top == offset; }))
            << "scrolled to " << menu->Bounds().top << ", not " << offset;
    }

    BMenu* fPattern;
    BMenu* fSamples;
    BMenu* fLong;
    BMenuItem* fLast;
};

// The menu bar stands 90 pixels above the screen's bottom: the menu, too
// tall for the room below, opens above its title, whole, and its submenu
// beside it is moved up to fit as well.
TEST_F(MenuPlacementTest, AMenuWithNoRoomBelowOpensAboveItsTitleWhole)
{
    Locked([&] { PlaceWindow(BRect(100, 390, 499, 479)); });
    Show();
    Click(fBar->ItemAt(0));
    ASSERT_FALSE(Hidden(fPattern));
    BRect menu = MenuOnScreen(fPattern);
    BRect title = ToScreen(ItemFrame(fBar->ItemAt(0)));
    EXPECT_TRUE(kScreen.Contains(menu));
    EXPECT_LT(menu.bottom, title.top);
    EXPECT_GE(menu.bottom, title.top - 1 - ControlLook::kMenuShadow);
    EXPECT_TRUE(menu.Contains(ToScreen(ItemFrame(fPattern->ItemAt(0)))));
    EXPECT_TRUE(menu.Contains(ToScreen(ItemFrame(fLast))));
    PointAndChoose(fLast, 'stls');

    Click(fBar->ItemAt(0));
    MoveOnScreen(Centre(fSamples->Superitem()));
    ASSERT_FALSE(Hidden(fSamples));
    BRect submenu = MenuOnScreen(fSamples);
    EXPECT_TRUE(kScreen.Contains(submenu));
    EXPECT_GE(submenu.left, MenuOnScreen(fPattern).right - ControlLook::kMenuShadow - 1);
    BMenuItem* lastSample = fSamples->ItemAt(9);
    EXPECT_TRUE(submenu.Contains(ToScreen(ItemFrame(lastSample))));
    WalkOnScreen(BPoint(ItemFrame(fSamples->ItemAt(0)).left + 6, Centre(fSamples->Superitem()).y));
    WalkOnScreen(Centre(lastSample));
    PointAndChoose(lastSample, 'n' + 9);
}

// At the screen's right edge a submenu opens to the left of its menu, and
// the pointer carries into it there too.
TEST_F(MenuPlacementTest, ASubmenuAtTheScreensRightEdgeOpensToTheLeft)
{
    Locked([&] { PlaceWindow(BRect(440, 100, 639, 299)); });
    Show();
    Click(fBar->ItemAt(0));
    MoveOnScreen(Centre(fSamples->Superitem()));
    ASSERT_FALSE(Hidden(fSamples));
    BRect menu = MenuOnScreen(fPattern);
    BRect submenu = MenuOnScreen(fSamples);
    EXPECT_TRUE(kScreen.Contains(menu));
    EXPECT_TRUE(kScreen.Contains(submenu));
    EXPECT_LE(submenu.right, menu.left + ControlLook::kMenuShadow + 1);
    EXPECT_GT(submenu.right, menu.left - ControlLook::kMenuShadow);

    BRect first = ItemFrame(fSamples->ItemAt(0));
    WalkOnScreen(BPoint(first.right - 6, Centre(fSamples->Superitem()).y));
    WalkOnScreen(Centre(fSamples->ItemAt(3)));
    PointAndChoose(fSamples->ItemAt(3), 'n' + 3);
}

// A menu taller than the screen fits it and scrolls: with the pointer on the
// arrow at its bottom or top, with the wheel, and with the keys, which keep
// the highlighted item in sight.
TEST_F(MenuPlacementTest, AMenuTallerThanTheScreenFitsItAndScrollsToEveryItem)
{
    Locked([&] { PlaceWindow(BRect(100, 100, 499, 299)); });
    Show();
    BMenuItem* first = fLong->ItemAt(0);
    BMenuItem* last = fLong->ItemAt(29);
    Click(fBar->ItemAt(1));
    ASSERT_FALSE(Hidden(fLong));
    BRect menu = MenuOnScreen(fLong);
    EXPECT_TRUE(kScreen.Contains(menu));
    EXPECT_GT(menu.top, ToScreen(ItemFrame(fBar->ItemAt(1))).bottom);
    EXPECT_TRUE(menu.Contains(ToScreen(ItemFrame(first))));
    EXPECT_FALSE(menu.Contains(ToScreen(ItemFrame(last))));

    // The wheel scrolls the menu as far as it goes, which the arrows reach too.
    MoveOnScreen(Centre(fLong->ItemAt(5)));
    ASSERT_TRUE(fApplication.Display().InjectWheel(fPointerWindow, 0, 100));
    ASSERT_TRUE(fDriver->WaitForIdle());
    float end = 0;
    Locked([&] { end = fLong->Bounds().top; });
    EXPECT_GT(end, 0);
    PointAndChoose(last, 'n' + 29);

    Click(fBar->ItemAt(1));
    ScrollByArrowTo(fLong, end, true);
    PointAndChoose(last, 'n' + 29);

    Click(fBar->ItemAt(1));
    ScrollByArrowTo(fLong, end, true);
    ScrollByArrowTo(fLong, 0, false);
    PointAndChoose(first, 'n');

    // Up from the top goes round to the last item; Down then comes back to
    // the first, and on to the 25th.
    struct Case {
        std::vector<char> keys;
        int32 chosen;
    };
    const Case cases[] = {
        { { B_UP_ARROW }, 29 },
        { { B_UP_ARROW, B_DOWN_ARROW }, 0 },
        { std::vector<char>(25, B_DOWN_ARROW), 24 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.chosen);
        Click(fBar->ItemAt(1));
        // Opened by the mouse, nothing is highlighted yet: the first Down
        // takes the first item.
        for (char key : test.keys)
            Type(key);
        BRect item = ToScreen(ItemFrame(fLong->ItemAt(test.chosen)));
        EXPECT_TRUE(MenuOnScreen(fLong).Contains(item));
        EXPECT_EQ(ScreenPixel(ItemFrame(fLong->ItemAt(test.chosen)).LeftTop() + BPoint(5, 3)),
            Pack(ControlLook::HighlightColor()));
        Type(B_ENTER);
        EXPECT_EQ(Sent(), std::vector<uint32> { 'n' + static_cast<uint32>(test.chosen) });
    }
}

} // namespace
