#include "MenuWindow.h"

#include <AppDefs.h>
#include <ControlLook.h>

#include <atomic>
#include <cstring>

namespace {

constexpr uint32 kNew = 'new_';
constexpr uint32 kOpen = 'open';
constexpr uint32 kQuit = 'quit';
constexpr uint32 kGo = 'gost';
constexpr uint32 kStop = 'stop';
constexpr uint32 kStep = 'step';
constexpr uint32 kAbout = 'abou';
constexpr uint32 kRefresh = 'cmnb';

display_pixel Pack(rgb_color color)
{
    return (uint32(color.red) << 16) | (uint32(color.green) << 8) | color.blue;
}

int32 Brightness(display_pixel pixel)
{
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
}

class PulsingView : public BView {
public:
    PulsingView()
        : BView(BRect(300, 250, 309, 259), "pulsing", B_FOLLOW_NONE, B_PULSE_NEEDED)
    {
    }
    void Pulse() override { fPulses++; }

    std::atomic<int32> fPulses { 0 };
};

// Turns the Stop item on and off when asked, as a program refreshes its
// menus when a notification arrives.
class Refresher : public BHandler {
public:
    explicit Refresher(BMenuItem* item)
        : fItem(item)
    {
    }
    void MessageReceived(BMessage* message) override
    {
        if (message->what == kRefresh)
            fItem->SetEnabled(!fItem->IsEnabled());
    }

private:
    BMenuItem* fItem;
};

// File: New (Ctrl+N), Open (disabled), a separator and Quit, which has no
// target; Gene: Go, Stop (which shares Ctrl+N with New) and Step; Help: About.
class MenuTest : public MenuWindowTest {
protected:
    MenuTest()
    {
        fFile = new BMenu("File");
        fFile->AddItem(fNew = Item("New", kNew, 'N'));
        fFile->AddItem(fOpen = Item("Open", kOpen, 'O'));
        fFile->AddSeparatorItem();
        fFile->AddItem(fQuit = Item("Quit", kQuit, 'Q', false));
        fOpen->SetEnabled(false);
        fBar->AddItem(fFile);
        fGene = new BMenu("Gene");
        fGene->AddItem(fGo = Item("Go", kGo, 'G'));
        fGene->AddItem(fStop = Item("Stop", kStop, 'N'));
        fGene->AddItem(fStep = Item("Step", kStep, 'T'));
        fStop->SetEnabled(false);
        fBar->AddItem(fGene);
        fHelp = new BMenu("Help");
        fHelp->AddItem(Item("About", kAbout));
        fBar->AddItem(fHelp);
    }

    BMenuItem* Title(int32 index) { return fBar->ItemAt(index); }

    BMenu* fFile;
    BMenu* fGene;
    BMenu* fHelp;
    BMenuItem* fNew;
    BMenuItem* fOpen;
    BMenuItem* fQuit;
    BMenuItem* fGo;
    BMenuItem* fStop;
    BMenuItem* fStep;
};

TEST_F(MenuTest, MenusBeginningRunsBeforeAMenuOpensAndIsHiddenIsFalseOnlyWhileOpen)
{
    bool hiddenAtBeginning = false;
    fWindow->fOnBeginning = [&] { hiddenAtBeginning = fFile->IsHidden(); };
    WindowDriver& driver = Show();
    EXPECT_TRUE(Hidden(fFile));
    BPoint newItem(30, ItemFrame(Title(0)).bottom + 10);
    EXPECT_EQ(driver.Pixel(newItem.x, newItem.y), kPanel);

    // Pressing the title opens the menu; releasing over it leaves it open.
    ASSERT_TRUE(driver.MouseDown(Centre(Title(0))));
    ASSERT_TRUE(driver.WaitForIdle());
    Locked([&] {
        EXPECT_EQ(fWindow->fBeginnings, 1);
        EXPECT_TRUE(hiddenAtBeginning);
        EXPECT_FALSE(fFile->IsHidden());
        EXPECT_TRUE(fGene->IsHidden());
    });
    ASSERT_TRUE(driver.MouseUp(Centre(Title(0))));
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_FALSE(Hidden(fFile));
    EXPECT_EQ(ScreenPixel(newItem), Pack(ControlLook::MenuColor()));
    // The menu stands over the window, not in it.
    EXPECT_EQ(driver.Pixel(newItem.x, newItem.y), kPanel);

    Type(B_ESCAPE);
    EXPECT_TRUE(Hidden(fFile));
    EXPECT_EQ(ScreenPixel(newItem), kPanel);

    // A click elsewhere closes it too, and chooses nothing; a click on the
    // open menu's title closes it, and one on another title moves there.
    Click(Title(0));
    ASSERT_TRUE(driver.Click(BPoint(350, 250)));
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_TRUE(Hidden(fFile));
    Click(Title(0));
    Click(Title(1));
    EXPECT_TRUE(Hidden(fFile));
    EXPECT_FALSE(Hidden(fGene));
    Click(Title(1));
    EXPECT_TRUE(Hidden(fGene));
    EXPECT_TRUE(Sent().empty());
    Locked([&] {
        EXPECT_EQ(fWindow->CountOverlays(), 0);
        EXPECT_EQ(fWindow->fBeginnings, 3);
    });
}

TEST_F(MenuTest, ChoosingAnEnabledItemSendsItsMessageOnceAndADisabledOneNothing)
{
    WindowDriver& driver = Show();

    // Click the title, then the item.
    Click(Title(0));
    Click(fOpen);
    EXPECT_FALSE(Hidden(fFile));
    Click(fNew);
    EXPECT_TRUE(Hidden(fFile));
    EXPECT_EQ(Sent(), std::vector<uint32> { kNew });

    // Press on the title, drag down to the item and let go there. Quit has no
    // target of its own, so its message goes to the window.
    ASSERT_TRUE(driver.MouseDown(Centre(Title(0))));
    ASSERT_TRUE(driver.WaitForIdle());
    BPoint quit = Centre(fQuit);
    ASSERT_TRUE(driver.MouseMoved(quit));
    ASSERT_TRUE(driver.MouseUp(quit));
    ASSERT_TRUE(driver.WaitForIdle());
    Locked([&] {
        ASSERT_EQ(fWindow->fMessages.size(), 1u);
        const BMessage& message = fWindow->fMessages[0];
        EXPECT_EQ(message.what, kQuit);
        int32 index = -1;
        EXPECT_EQ(message.FindInt32("index", &index), B_OK);
        EXPECT_EQ(index, 3);
        EXPECT_TRUE(message.HasInt64("when"));
        const void* data = nullptr;
        ssize_t size = 0;
        ASSERT_EQ(message.FindData("source", B_ANY_TYPE, &data, &size), B_OK);
        ASSERT_EQ(size, ssize_t(sizeof(void*)));
        BMenuItem* source;
        std::memcpy(&source, data, sizeof(source));
        EXPECT_EQ(source, fQuit);
    });
    EXPECT_EQ(Sent(), std::vector<uint32> { kQuit });

    // Letting go over a disabled item or a separator chooses nothing.
    ASSERT_TRUE(driver.MouseDown(Centre(Title(0))));
    ASSERT_TRUE(driver.WaitForIdle());
    BRect separator = ItemFrame(fFile->ItemAt(2));
    BPoint line(separator.left + 20, separator.top + 2);
    ASSERT_TRUE(driver.MouseMoved(line));
    ASSERT_TRUE(driver.MouseUp(line));
    Click(fOpen);
    EXPECT_FALSE(Hidden(fFile));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MenuTest, KeysMoveBetweenItemsAndMenusAndEnterChooses)
{
    struct Case {
        std::vector<char> keys;
        std::vector<uint32> sent;
    };
    const Case cases[] = {
        { { B_DOWN_ARROW, B_ENTER }, { kNew } },
        // Down passes over the disabled item and the separator.
        { { B_DOWN_ARROW, B_DOWN_ARROW, B_ENTER }, { kQuit } },
        { { B_DOWN_ARROW, B_DOWN_ARROW, B_DOWN_ARROW, B_ENTER }, { kNew } },
        { { B_UP_ARROW, B_ENTER }, { kQuit } },
        // Right opens the next menu with its first item highlighted.
        { { B_RIGHT_ARROW, B_ENTER }, { kGo } },
        { { B_RIGHT_ARROW, B_DOWN_ARROW, B_ENTER }, { kStep } },
        { { B_RIGHT_ARROW, B_RIGHT_ARROW, B_LEFT_ARROW, B_SPACE }, { kGo } },
        // Left from the first menu goes round to the last.
        { { B_LEFT_ARROW, B_ENTER }, { kAbout } },
        { { B_DOWN_ARROW, B_ESCAPE, B_ENTER }, {} },
        // Enter with nothing highlighted chooses nothing.
        { { B_ENTER, B_ESCAPE }, {} },
    };
    Show();
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.sent));
        Click(Title(0));
        for (char key : test.keys)
            Type(key);
        EXPECT_EQ(Sent(), test.sent);
        EXPECT_TRUE(Hidden(fFile));
        EXPECT_TRUE(Hidden(fGene));
        EXPECT_TRUE(Hidden(fHelp));
    }
}

// New starts disabled and Stop enabled; MenusBeginning puts them right for
// the state before the shortcut is looked up, so the enabled one of the two
// that share Ctrl+N is always the one the state wants.
TEST_F(MenuTest, AShortcutSharedByADisabledAndAnEnabledItemChoosesTheEnabledOne)
{
    bool running = false;
    fWindow->fOnBeginning = [&] {
        fNew->SetEnabled(!running);
        fStop->SetEnabled(running);
    };
    Locked([&] {
        fNew->SetEnabled(false);
        fStop->SetEnabled(true);
    });
    Show();

    Type('n', B_COMMAND_KEY | B_CONTROL_KEY);
    EXPECT_EQ(Sent(), std::vector<uint32> { kNew });
    Locked([&] { running = true; });
    Type('n', B_COMMAND_KEY | B_CONTROL_KEY);
    EXPECT_EQ(Sent(), std::vector<uint32> { kStop });

    // Upper case is the same key; other modifiers make another shortcut; the
    // only item with Ctrl+O is disabled; and a shortcut typed while a menu is
    // open closes it and is chosen as well.
    Type('N', B_COMMAND_KEY | B_CONTROL_KEY);
    Type('n', B_COMMAND_KEY | B_CONTROL_KEY | B_SHIFT_KEY);
    Type('o', B_COMMAND_KEY | B_CONTROL_KEY);
    Type('n');
    EXPECT_EQ(Sent(), std::vector<uint32> { kStop });
    Click(Title(0));
    Locked([&] { running = false; });
    Type('t', B_COMMAND_KEY | B_CONTROL_KEY);
    EXPECT_TRUE(Hidden(fFile));
    EXPECT_EQ(Sent(), std::vector<uint32> { kStep });
}

TEST_F(MenuTest, TheWindowGoesOnWhileAMenuIsOpenAndAChangedItemIsDrawnAtOnce)
{
    auto* pulsing = new PulsingView;
    fPanel->AddChild(pulsing);
    Refresher refresher(fStop);
    fWindow->AddHandler(&refresher);
    fWindow->SetPulseRate(10000);
    WindowDriver& driver = Show();

    Click(Title(1));
    int32 before = pulsing->fPulses.load();
    snooze(200000);
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_GE(pulsing->fPulses.load() - before, 5);
    EXPECT_FALSE(Hidden(fGene));

    // The darkest pixel of the item is its label's ink.
    auto ink = [&] {
        BRect frame = ItemFrame(fStop);
        int32 darkest = 3 * 255;
        for (int32 y = frame.top; y <= frame.bottom; y++) {
            for (int32 x = frame.left; x <= frame.right; x++)
                darkest = std::min(darkest, Brightness(ScreenPixel(x, y)));
        }
        return darkest;
    };
    int32 disabled = ink();
    BMessage refresh(kRefresh);
    ASSERT_EQ(fWindow->PostMessage(&refresh, &refresher), B_OK);
    ASSERT_TRUE(driver.WaitForIdle());
    int32 enabled = ink();
    EXPECT_LT(enabled, disabled - 100);

    // A longer label widens the open menu.
    float width = ItemFrame(fStop).Width();
    Locked([&] { fStop->SetLabel("Stop the run of generations"); });
    ASSERT_TRUE(driver.WaitForIdle());
    BRect wider = ItemFrame(fStop);
    EXPECT_GT(wider.Width(), width + 50);
    EXPECT_EQ(ScreenPixel(wider.right - 2, wider.top + 2), Pack(ControlLook::MenuColor()));

    Locked([&] { fWindow->RemoveHandler(&refresher); });
}

TEST_F(MenuTest, ASubmenuOpensBesideItsItemAndGoesWithIt)
{
    auto* recent = new BMenu("Recent");
    BMenuItem* first = Item("first", 'rec1');
    recent->AddItem(first);
    recent->AddItem(Item("second", 'rec2'));
    Locked([&] { fFile->AddItem(recent, 1); });
    WindowDriver& driver = Show();

    Click(Title(0));
    BMenuItem* opener = fFile->ItemAt(1);
    MoveOnScreen(Centre(opener));
    EXPECT_FALSE(Hidden(recent));
    EXPECT_GE(ItemFrame(first).left, ItemFrame(opener).right);
    Click(recent->ItemAt(1));
    EXPECT_EQ(Sent(), std::vector<uint32> { 'rec2' });
    EXPECT_TRUE(Hidden(recent));

    // By keys: Right enters it, Left leaves it.
    Click(Title(0));
    for (char key : { B_DOWN_ARROW, B_DOWN_ARROW, B_RIGHT_ARROW, B_DOWN_ARROW, B_LEFT_ARROW,
             B_RIGHT_ARROW, B_ENTER })
        Type(key);
    EXPECT_EQ(Sent(), std::vector<uint32> { 'rec1' });

    // Taking the item out of its menu while its submenu is open closes it.
    Click(Title(0));
    ASSERT_TRUE(driver.MouseMoved(Centre(opener), 0));
    ASSERT_TRUE(driver.WaitForIdle());
    Locked([&] { delete fFile->RemoveItem(1); });
    ASSERT_TRUE(driver.WaitForIdle());
    Locked([&] { EXPECT_EQ(fWindow->CountOverlays(), 1); });
    Click(fNew);
    EXPECT_EQ(Sent(), std::vector<uint32> { kNew });
}

} // namespace
