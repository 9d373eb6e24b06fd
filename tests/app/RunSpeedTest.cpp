/*
 * Checks how the program counts generations, answers input and undoes its work while runs and
 * jumps go on. StartWith comes first in each test: it writes the settings, starts the program and
 * adds the probe to the main window, and Level, Count, Running, Live and Print read through that
 * probe. Input goes in through the window drivers, and the tests poll the state until it changes
 * or a time limit passes. OpenJump, TypeInJump and DialogGone follow one another around each
 * accepted jump. TearDown ends a run that is still going and takes the probe out before the
 * program stops.
 */
#include "QuelvoAppTest.h"
#include "WindowProbe.h"

#include <JumpWindow.h>
#include <RunStep.h>

#include <Entry.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TextControl.h>

#include <fstream>
#include <set>
#include <utility>

namespace {

using Cells = std::set<std::pair<int32, int32>>;

// The step of runs, full speed and the jump in the whole program, driven by keys,
// menus and the Jump dialog. While a fast run goes on the window is asked what it
// sees by messages (WindowProbe) rather than under its lock.
class RunSpeedTest : public QuelvoAppTest {
protected:
    // The run is stopped and the probe removed in one question, answered by the window itself, so
    // no slice of the run comes between the two. The probe has to leave the window while it still
    // exists, since it is a member of the fixture and not the window's own.
    void TearDown() override
    {
        if (fWindow != nullptr && fProbeAdded) {
            fProbe.Ask([&] {
                if (gxAppPrivacy->GeneShifting)
                    Field()->StopGeneShift();
                fWindow->RemoveHandler(&fProbe);
            });
        }
        fDialogDriver.reset();
        Stop();
    }

    // The text is added to the same settings section, so each setting in it needs its own line
    // end. The settings are written before Start, so that the program begins with them.
    void StartWith(const char* customSet = "")
    {
        WriteSettings(std::string("[ CustomSet ]\nInterval = 50\n") + customSet);
        Start();
        Locked([&] { fWindow->AddHandler(&fProbe); });
        fProbeAdded = true;
    }

    // The starting value of -1 is no level, so a question that fails cannot pass for a real
    // answer.
    int32 Level()
    {
        int32 level = -1;
        EXPECT_TRUE(fProbe.Ask([&] { level = Field()->RunStep().Level(); }));
        return level;
    }
    int32 Count()
    {
        int32 count = -1;
        EXPECT_TRUE(fProbe.Ask([&] { count = Field()->GetGeneCount(); }));
        return count;
    }
    // Starts as true, so a failed question reads as a run still going and WaitForEnd does not take
    // it for the end.
    bool Running()
    {
        bool running = true;
        EXPECT_TRUE(fProbe.Ask([&] { running = gxAppPrivacy->GeneShifting; }));
        return running;
    }
    std::string StepLine()
    {
        std::string text;
        EXPECT_TRUE(fProbe.Ask([&] { text = Panel()->StatsText(TCtrlView::kStep); }));
        return text;
    }
    // Gives the live cells as pairs of column and row. A set compares equal whatever order the
    // cells were found in, so it can be held against Glider or a written list.
    Cells Live()
    {
        Cells live;
        EXPECT_TRUE(fProbe.Ask([&] {
            uint8** map = Field()->CurrentMap();
            for (int32 x = 0; x < gxCustomSet->XBlocks; x++)
                for (int32 y = 0; y < gxCustomSet->YBlocks; y++)
                    if (map[x][y] != 0)
                        live.insert({ x, y });
        }));
        return live;
    }
    // A sum over every cell of a large field, to tell two fields apart.
    uint64 Print()
    {
        // Each live cell adds a number made from its place, and the 1 lets the cell at 0, 0 count
        // too: the cell at 1, 0 adds 40504. Equal fields give equal sums, and no set of millions
        // of cells has to be built.
        uint64 print = 0;
        EXPECT_TRUE(fProbe.Ask([&] {
            uint8** map = Field()->CurrentMap();
            for (int32 x = 0; x < gxCustomSet->XBlocks; x++)
                for (int32 y = 0; y < gxCustomSet->YBlocks; y++)
                    if (map[x][y] != 0)
                        print += uint64(x) * 40503u + uint64(y) * 2654435761u + 1;
        }));
        return print;
    }
    // Returns once the message is in the queue, not when the field has handled it. A Count
    // straight after it may therefore still be the one from before the run.
    void PostOnly(uint32 command)
    {
        BMessage message(command);
        ASSERT_EQ(fWindow->PostMessage(&message, Field()), B_OK);
    }
    void Press(const char* bytes, int32 modifiers = 0)
    {
        ASSERT_TRUE(fDriver->Key(bytes, modifiers));
        // The empty question is a round trip through the window, which lets the tests read the
        // effect of a key straight after Press without waiting for an idle window.
        ASSERT_TRUE(fProbe.Ask([] {}));
    }
    bool WaitForEnd()
    {
        return RetryUntil(60000000, [&] { return !Running(); });
    }

    // Null when the menu or the item is missing. Call it under the window's lock or inside a
    // question to the probe, as it looks at the live menu.
    BMenuItem* ViewItem(int32 index)
    {
        BMenu* menu = ViewMenu();
        return menu != nullptr ? menu->ItemAt(index) : nullptr;
    }

    // Opens the Jump dialog with Ctrl+J; the main window's thread waits in it.
    void OpenJump()
    {
        ASSERT_TRUE(fDriver->Key("j", B_COMMAND_KEY));
        WaitForDialog(&fDialog, &fDialogDriver);
    }
    // The old text is cleared under the dialog's lock, which is released before the typing because
    // the dialog's own thread needs it to handle the keys. Enter then gives the answer, which
    // either ends the dialog or shows a refusal.
    void TypeInJump(const std::string& text)
    {
        ASSERT_TRUE(fDialog->Lock());
        auto* field = dynamic_cast<BTextControl*>(fDialog->FindView("JumpText"));
        ASSERT_NE(field, nullptr);
        field->SetText("");
        fDialog->Unlock();
        for (char c : text)
            ASSERT_TRUE(fDialogDriver->Key(std::string(1, c).c_str()));
        ASSERT_TRUE(fDialogDriver->Key("\n"));
        ASSERT_TRUE(fDialogDriver->WaitForIdle());
    }
    std::string JumpError()
    {
        std::string text;
        if (fDialog->Lock()) {
            auto* line = dynamic_cast<BStringView*>(fDialog->FindView("JumpError"));
            // A missing line gives a text of its own, so that it is not mistaken for a line with
            // no error in it.
            text = line != nullptr ? line->Text() : "(none)";
            fDialog->Unlock();
        }
        return text;
    }
    // After the answer that ends the dialog.
    void DialogGone()
    {
        // The driver and the pointer are dropped first, as the window behind them is going away.
        // The wait then looks for the dialog by its type among the application's windows and never
        // touches the old pointer.
        fDialogDriver.reset();
        fDialog = nullptr;
        ASSERT_TRUE(RetryUntil(kTimeout, [&] {
            for (int32 i = 0; i < be_app->CountWindows(); i++)
                if (dynamic_cast<TJumpWindow*>(be_app->WindowAt(i)) != nullptr)
                    return false;
            return true;
        }));
    }

    // A glider that moves one cell right and down every four generations.
    static Cells Glider(int32 shift = 0)
    {
        // The shift is the number of generations divided by four, and the remainder by 20 wraps
        // the shape round the edges. With a shift of 25 the cell 1, 0 becomes 26, 25 and so 6, 5.
        Cells cells;
        for (auto [x, y] : Cells { { 1, 0 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } })
            cells.insert({ (x + shift) % 20, (y + shift) % 20 });
        return cells;
    }
    // Writes straight into the current map and clears nothing, so the field has to be empty
    // beforehand for Live to equal Glider.
    void PlaceGlider()
    {
        ASSERT_TRUE(fProbe.Ask([&] {
            for (auto [x, y] : Glider())
                Field()->CurrentMap()[x][y] = 1;
        }));
    }

    WindowProbe fProbe;
    // Tells TearDown whether the window still holds the probe and can be asked to remove it.
    bool fProbeAdded = false;
    // Owned by the program; null whenever no dialog is open.
    TJumpWindow* fDialog = nullptr;
    std::unique_ptr<WindowDriver> fDialogDriver;
};

TEST_F(RunSpeedTest, TheViewMenuAndTheKeysMoveTheStep)
{
    StartWith();
    Locked([&] {
        struct Expected {
            int32 index;
            int32 label;
            uint32 code;
            char shortcut;
            const char* shown;
        };
        const Expected items[] = {
            { 8, XM::Faster, 'fstr', ']', "Ctrl+]" },
            { 9, XM::Slower, 'slwr', '[', "Ctrl+[" },
            { 10, XM::JumpToGeneration, 'jump', 'J', "Ctrl+J" },
        };
        for (const Expected& e : items) {
            BMenuItem* item = ViewItem(e.index);
            ASSERT_NE(item, nullptr) << e.index;
            EXPECT_STREQ(item->Label(), gxExtraMsg->Text(e.label));
            EXPECT_EQ(item->Command(), e.code);
            // Starts at 1 so that the 0 expected below shows the call has written to it.
            uint32 modifiers = 1;
            EXPECT_EQ(item->Shortcut(&modifiers), e.shortcut);
            EXPECT_EQ(modifiers, 0u);
            EXPECT_EQ(item->ShortcutLabel(), e.shown);
            EXPECT_EQ(item->Target(), Field());
        }
    });
    auto states = [&] {
        std::pair<bool, bool> enabled;
        Locked([&] {
            // Called by hand because it brings the items' enabled states up to date without a menu
            // being opened. The pair holds Faster first and Slower second.
            fWindow->MenusBeginning();
            enabled = { ViewItem(8)->IsEnabled(), ViewItem(9)->IsEnabled() };
        });
        return enabled;
    };
    EXPECT_EQ(states(), std::make_pair(true, false)) << "Slower has nothing below 1";
    Press("[", B_COMMAND_KEY);
    EXPECT_EQ(Level(), 0);
    Press("]", B_COMMAND_KEY);
    Press("]", B_COMMAND_KEY);
    EXPECT_EQ(Level(), 2);
    // The step doubles with each level: level 0 is a step of 1, and level 2 is 4.
    EXPECT_EQ(StepLine(), std::string(gxExtraMsg->Text(XM::StatStep)) + " 4");
    EXPECT_EQ(states(), std::make_pair(true, true));
    // The keys work whatever has the focus but a text being typed.
    Press("+");
    Press("=");
    EXPECT_EQ(Level(), 4);
    Press("-");
    EXPECT_EQ(Level(), 3);
    // More presses than there are levels left above 3, so the level has to stop at full speed and
    // not run past it.
    for (int32 i = 0; i < 20; i++)
        Press("]", B_COMMAND_KEY);
    EXPECT_EQ(Level(), TRunStep::kFullSpeed);
    EXPECT_EQ(StepLine(), gxExtraMsg->Text(XM::StatFullSpeed));
    EXPECT_EQ(states(), std::make_pair(false, true)) << "nothing is faster than full speed";
    Press("[", B_COMMAND_KEY);
    EXPECT_EQ(Level(), 16);

    Locked([&] {
        auto* count = dynamic_cast<BTextControl*>(fWindow->FindView("TxtCtrlEnbloc"));
        ASSERT_NE(count, nullptr);
        // Emptied so that the minus typed next is the whole text. Had the key reached the step as
        // well, the level would have gone from 16 to 15.
        count->SetText("");
        count->MakeFocus(true);
    });
    Press("-");
    EXPECT_EQ(Level(), 16) << "a minus typed into the count is the count's";
    Locked([&] {
        EXPECT_STREQ(dynamic_cast<BTextControl*>(fWindow->FindView("TxtCtrlEnbloc"))->Text(), "-");
    });
}

// Go at full speed on a field where generations take a while: between slices the
// window opens a menu, scrolls on the wheel and takes Stop, and generations go on
// between the answers until Stop.
TEST_F(RunSpeedTest, AtFullSpeedMenusTheWheelAndStopAreAnsweredWhileGenerationsGoOn)
{
    // Nine million cells make a generation slow, and at one pixel a cell the field is larger than
    // the view, so the wheel has somewhere to scroll.
    StartWith("XBlocks = 3000\nYBlocks = 3000\nXBlockSize = 1\nYBlockSize = 1\n");
    Post('rndm', Field());
    // One press moves one level, so this many presses from level 0 end at full speed.
    for (int32 i = 0; i < TRunStep::kFullSpeed; i++)
        Press("]", B_COMMAND_KEY);
    ASSERT_EQ(Level(), TRunStep::kFullSpeed);
    PostOnly('gost');
    int32 last = Count();
    // Counts on from the figure the previous call ended with, so each call asks for at least one
    // more generation than the last one saw.
    auto advanced = [&] {
        int32 now = last;
        bool moved = RetryUntil(kTimeout, [&] {
            now = Count();
            return now > last;
        });
        last = now;
        return moved;
    };
    ASSERT_TRUE(advanced());

    BMenu* gene = nullptr;
    BPoint title;
    Locked([&] { gene = Menu(LL::GeneMenu); });
    title = Centre(gene->Superitem());
    ASSERT_TRUE(fDriver->Click(title));
    bool stopOffered = false;
    ASSERT_TRUE(RetryUntil(kTimeout, [&] {
        bool shown = false;
        fProbe.Ask([&] {
            shown = !gene->IsHidden();
            // Read in the same question as the menu's visibility, so the answer belongs to the
            // menu as it stands open.
            stopOffered = gene->ItemAt(1)->IsEnabled();
        });
        return shown;
    }));
    EXPECT_TRUE(stopOffered);
    ASSERT_TRUE(advanced()) << "the run stood still while the menu was open";
    ASSERT_TRUE(fDriver->Key("\x1b"));
    ASSERT_TRUE(RetryUntil(kTimeout, [&] {
        bool hidden = false;
        fProbe.Ask([&] { hidden = gene->IsHidden(); });
        return hidden;
    }));

    BScrollBar* vertical = nullptr;
    BPoint middle;
    Locked([&] {
        vertical = dynamic_cast<BScrollView*>(Field()->Parent())->ScrollBar(B_VERTICAL);
        middle = CentreInWindow(Field(), Field()->Bounds());
    });
    // The pointer is put over the field first, so that the wheel turn goes there.
    ASSERT_TRUE(fDriver->MouseMoved(middle, 0));
    ASSERT_TRUE(fDriver->Wheel(0, 3));
    ASSERT_TRUE(RetryUntil(kTimeout, [&] {
        float value = 0;
        fProbe.Ask([&] { value = vertical->Value(); });
        return value > 0;
    }));
    ASSERT_TRUE(advanced());
    EXPECT_TRUE(Running());

    // Stop by its shortcut, as the user would.
    ASSERT_TRUE(fDriver->Key("n", B_COMMAND_KEY));
    ASSERT_TRUE(WaitForEnd());
    // The count is read again after the window has gone idle; a slice still waiting in the queue
    // would have raised it.
    int32 stopped = Count();
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(Count(), stopped);
    EXPECT_EQ(Level(), TRunStep::kFullSpeed) << "Stop keeps the step";
}

TEST_F(RunSpeedTest, QuitDuringAFullSpeedRunEndsTheProgram)
{
    StartWith("XBlocks = 2000\nYBlocks = 2000\nXBlockSize = 1\nYBlockSize = 1\n");
    Post('rndm', Field());
    for (int32 i = 0; i < TRunStep::kFullSpeed; i++)
        Press("]", B_COMMAND_KEY);
    PostOnly('gost');
    int32 first = Count();
    // Waits for a generation to be finished, so that the program is asked to quit in the middle of
    // a run and not before it.
    ASSERT_TRUE(RetryUntil(kTimeout, [&] { return Count() > first; }));
    fProbeAdded = false;
    // The probe stays with the window, which goes with the program.
    QuitWithShortcut();
}

// The application hands the file to the field with the window locked, which a run at
// full speed must leave to it between slices.
TEST_F(RunSpeedTest, AFileHandedOverAtFullSpeedStopsTheRunAndOpens)
{
    std::string pattern = fConfig / "blinker.qvf";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the application is told of it. The third row has cells 1 to 3 alive, which gives the
    // pairs expected at the end.
    std::ofstream(pattern) << "QVMD$1\n5\n5\n00000\n00000\n01110\n00000\n00000\n";
    StartWith("XBlocks = 2000\nYBlocks = 2000\nXBlockSize = 1\nYBlockSize = 1\n");
    Post('rndm', Field());
    for (int32 i = 0; i < TRunStep::kFullSpeed; i++)
        Press("]", B_COMMAND_KEY);
    PostOnly('gost');
    int32 first = Count();
    ASSERT_TRUE(RetryUntil(kTimeout, [&] { return Count() > first; }));
    BMessage refs(B_REFS_RECEIVED);
    entry_ref ref;
    ASSERT_EQ(BEntry(pattern.c_str()).GetRef(&ref), B_OK);
    refs.AddRef("refs", &ref);
    ASSERT_EQ(be_app->PostMessage(&refs), B_OK);
    ASSERT_TRUE(RetryUntil(kTimeout, [&] {
        bool opened = false;
        // The field is 2000 cells wide until the file is opened, so a width of 5 can only come
        // from the file.
        fProbe.Ask([&] { opened = gxCustomSet->XBlocks == 5; });
        return opened;
    }));
    EXPECT_FALSE(Running());
    EXPECT_EQ(Live(), (Cells { { 1, 2 }, { 2, 2 }, { 3, 2 } }));
}

TEST_F(RunSpeedTest, TheJumpDialogGoesToAGenerationOrOnByNAndRefusesWhatItCannot)
{
    StartWith();
    PlaceGlider();
    OpenJump();
    struct Refusal {
        const char* text;
        int32 message;
    };
    // All four texts go into the same open dialog at generation 0. There 0 is refused as already
    // reached, and 9999999999 is more than an int32 can hold.
    for (const Refusal& refusal :
        { Refusal { "abc", XM::ErrJumpNotNumber }, Refusal { "", XM::ErrJumpNotNumber },
            Refusal { "0", XM::ErrJumpPassed }, Refusal { "9999999999", XM::ErrJumpTooFar } }) {
        SCOPED_TRACE(refusal.text);
        TypeInJump(refusal.text);
        EXPECT_EQ(JumpError(), gxExtraMsg->Text(refusal.message));
        ASSERT_TRUE(fDialog->Lock());
        EXPECT_FALSE(fDialog->IsHidden()) << "a refused text leaves the dialog open";
        fDialog->Unlock();
    }
    TypeInJump("+40");
    DialogGone();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Count(), 40);
    // 40 generations at four to a cell make a shift of 10.
    EXPECT_EQ(Live(), Glider(10));

    OpenJump();
    // Without a plus the number is the generation to reach, not a distance: the run goes from 40
    // to 100, a shift of 25 in all, and the spaces are ignored.
    TypeInJump(" 100 ");
    DialogGone();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(Count(), 100);
    EXPECT_EQ(Live(), Glider(25));

    // Behind now: refused; Escape then leaves everything as it was.
    OpenJump();
    TypeInJump("60");
    EXPECT_EQ(JumpError(), gxExtraMsg->Text(XM::ErrJumpPassed));
    ASSERT_TRUE(fDialogDriver->Key("\x1b"));
    DialogGone();
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(Count(), 100);
    EXPECT_FALSE(Running());

    // Each jump is one step back.
    Press("z", B_COMMAND_KEY);
    // The first undo returns to generation 40, where the second jump began, and the next one to
    // the glider as it was placed.
    EXPECT_EQ(Live(), Glider(10));
    Press("z", B_COMMAND_KEY);
    EXPECT_EQ(Live(), Glider(0));
}

TEST_F(RunSpeedTest, EscapeEndsALongJumpWhereItGotAndUndoGoesBackBeforeIt)
{
    StartWith("XBlocks = 1500\nYBlocks = 1500\n");
    Post('rndm', Field());
    // Taken after the random fill and before the jump, as the state that a single undo has to
    // bring back.
    uint64 before = Print();
    OpenJump();
    // Fits in an int32, so the dialog accepts it, yet it is far too many generations to finish
    // before Escape.
    TypeInJump("+2000000000");
    DialogGone();
    ASSERT_TRUE(RetryUntil(kTimeout, [&] { return Count() >= 2; }));
    EXPECT_TRUE(Running());
    // Starts as true, so only a real answer from the menu can satisfy the check below.
    bool jumpOffered = true;
    ASSERT_TRUE(fProbe.Ask([&] {
        fWindow->MenusBeginning();
        jumpOffered = ViewItem(10)->IsEnabled();
    }));
    EXPECT_FALSE(jumpOffered) << "no jump while one goes on";
    ASSERT_TRUE(fDriver->Key("\x1b"));
    ASSERT_TRUE(WaitForEnd());
    int32 reached = Count();
    EXPECT_GE(reached, 2);
    EXPECT_LT(reached, 2000000000);
    uint64 after = Print();
    EXPECT_NE(after, before);
    Press("z", B_COMMAND_KEY);
    EXPECT_EQ(Print(), before);
}

} // namespace
