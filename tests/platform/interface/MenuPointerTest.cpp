#include "MenuWindow.h"

#include <MenuTracker.h>
#include <SeparatorItem.h>

namespace {

constexpr uint32 kSample = 'smpl';
constexpr uint32 kRecent = 'rcnt';

// A bar like the program's: Tools, then Pattern with its two submenus next to
// each other (Samples, Recent Files) between separators, then View. The
// submenus' items send their code with their index in "which".
class MenuPointerTest : public MenuWindowTest {
protected:
    MenuPointerTest()
    {
        // Timing never decides a test of a path; the test of the delay sets
        // its own.
        MenuTracker::SetAimGraceForTesting(60000000);
        auto* tools = new BMenu("Tools");
        tools->AddItem(Item("Setting...", 'sett'));
        tools->AddItem(Item("Random", 'rand'));
        fBar->AddItem(tools);

        fPattern = new BMenu("Pattern");
        fPattern->AddItem(Item("Undo", 'undo', 'Z'));
        fPattern->AddItem(Item("Redo", 'redo'));
        fPattern->AddSeparatorItem();
        const char* samples[] = { "Acorn", "Glider", "Lightweight spaceship", "Gosper glider gun",
            "Pulsar", "R-pentomino", "Diehard", "Pentadecathlon" };
        fSamples = Submenu("Samples", kSample, samples);
        fPattern->AddItem(fSamples);
        const char* recent[]
            = { "/home/user/life/gun.rle", "/home/user/life/puffer.lif", "/tmp/soup.cells" };
        fRecent = Submenu("Recent Files", kRecent, recent);
        fPattern->AddItem(fRecent);
        fPattern->AddSeparatorItem();
        fPattern->AddItem(Item("Stop When Settled", 'stls'));
        fBar->AddItem(fPattern);

        auto* view = new BMenu("View");
        view->AddItem(Item("Zoom In", 'zmin'));
        view->AddItem(Item("Zoom Out", 'zmou'));
        fBar->AddItem(view);
    }

    ~MenuPointerTest() override { MenuTracker::SetAimGraceForTesting(MenuTracker::kAimGrace); }

    template <size_t N> BMenu* Submenu(const char* title, uint32 what, const char* (&labels)[N])
    {
        auto* menu = new BMenu(title);
        for (size_t i = 0; i < N; i++) {
            BMenuItem* item = Item(labels[i], what);
            item->Message()->AddInt32("which", static_cast<int32>(i));
            menu->AddItem(item);
        }
        return menu;
    }

    // The code and "which" of every message that came, in order.
    std::vector<std::pair<uint32, int32>> Chosen()
    {
        EXPECT_TRUE(fDriver->WaitForIdle());
        std::vector<std::pair<uint32, int32>> chosen;
        Locked([&] {
            for (const BMessage& message : fRecorder.fMessages)
                chosen.emplace_back(message.what, message.GetInt32("which", -1));
            fRecorder.fMessages.clear();
        });
        return chosen;
    }

    // Opens Pattern by a click on its title and rests the pointer on the item
    // of the submenu, which opens.
    void OpenBeside(BMenu* submenu)
    {
        Click(fBar->ItemAt(1));
        ASSERT_FALSE(Hidden(fPattern));
        MoveOnScreen(Centre(submenu->Superitem()));
        ASSERT_FALSE(Hidden(submenu));
    }

    BMenu* fPattern;
    BMenu* fSamples;
    BMenu* fRecent;
};

// The pointer goes from the submenu's item into the submenu, straight to the
// right or on a slant over the items below it, the way a hand takes, and
// clicks an item there. All the way the menu and its submenu stay open.
TEST_F(MenuPointerTest, ThePointerCarriesIntoASubmenuStraightOrAcrossTheItemsBelowAndChooses)
{
    struct Case {
        const char* name;
        bool samples;
        int32 target;
        bool slant;
    };
    const Case cases[] = {
        { "straight into Samples, then down", true, 2, false },
        { "on a slant over Recent Files and below", true, 6, true },
        { "on a slant to the last sample", true, 7, true },
        { "straight into Recent Files", false, 1, false },
    };
    Show();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        BMenu* submenu = test.samples ? fSamples : fRecent;
        OpenBeside(submenu);
        BPoint target = Centre(submenu->ItemAt(test.target));
        auto stillOpen = [&] {
            ASSERT_FALSE(Hidden(fPattern));
            ASSERT_FALSE(Hidden(submenu));
        };
        if (!test.slant) {
            BPoint opener = Centre(submenu->Superitem());
            WalkOnScreen(BPoint(ItemFrame(submenu->ItemAt(0)).left + 8, opener.y), stillOpen);
        }
        WalkOnScreen(target, stillOpen);
        if (HasFatalFailure())
            return;
        ClickScreen(target);
        std::pair<uint32, int32> expected(test.samples ? kSample : kRecent, test.target);
        EXPECT_EQ(Chosen(), (std::vector<std::pair<uint32, int32>> { expected }));
        EXPECT_TRUE(Hidden(fPattern));
        EXPECT_TRUE(Hidden(submenu));
    }
}

// Aiming at a submenu holds it open only while the pointer heads for it:
// going straight down moves on to the next item at once, and a pointer that
// rests on another item gets that item after a short delay.
TEST_F(MenuPointerTest, ASubmenuGivesWayWhenThePointerTurnsAwayOrRestsOnAnotherItem)
{
    Show();
    OpenBeside(fSamples);
    WalkOnScreen(Centre(fRecent->Superitem()));
    EXPECT_TRUE(Hidden(fSamples));
    EXPECT_FALSE(Hidden(fRecent));
    Type(B_ESCAPE);
    Type(B_ESCAPE);

    // The walk onto the item below keeps the submenu (the delay is long);
    // one more step there, with a short delay, gives way to the item.
    OpenBeside(fSamples);
    BRect below = ItemFrame(fRecent->Superitem());
    BPoint rest(below.right - 30, below.top + 3);
    WalkOnScreen(rest);
    EXPECT_FALSE(Hidden(fSamples));
    MenuTracker::SetAimGraceForTesting(100000);
    MoveOnScreen(rest + BPoint(1, 0));
    EXPECT_TRUE(WaitUntil([&] { return fSamples->IsHidden() && !fRecent->IsHidden(); }));

    // Back on the item the submenu is open from, nothing changes after the
    // delay, and the submenu takes a click.
    Type(B_ESCAPE);
    Type(B_ESCAPE);
    OpenBeside(fSamples);
    MoveOnScreen(rest);
    MoveOnScreen(Centre(fSamples->Superitem()));
    snooze(300000);
    EXPECT_TRUE(fDriver->WaitForIdle());
    EXPECT_FALSE(Hidden(fSamples));
    EXPECT_TRUE(Hidden(fRecent));
    WalkOnScreen(Centre(fSamples->ItemAt(0)));
    ClickScreen(Centre(fSamples->ItemAt(0)));
    EXPECT_EQ(Chosen(), (std::vector<std::pair<uint32, int32>> { { kSample, 0 } }));
}

} // namespace
