/*
 * These tests inject mouse input through a window's driver and check what its views learn of it,
 * either by polling GetMouse inside MouseDown or through the mouse hooks. The views collect their
 * findings in the window's thread; the test waits until the window is idle and locks it before
 * reading them. Holding that same lock while injecting makes input pile up in the queue, which is
 * how the tests fix what a poll finds waiting. Points go in as window coordinates and come out in
 * those of the view.
 */
#include "WindowTest.h"

#include <AppDefs.h>
#include <View.h>

#include <algorithm>
#include <string>

namespace {

struct Sample {
    BPoint where;
    uint32 buttons;
    // Only equality is written out; the != in the polling loop is derived from it by the C++20
    // rules.
    bool operator==(const Sample& other) const
    {
        return where == other.where && buttons == other.buttons;
    }
};

// Lets a failed check print the sample as a point and button mask.
std::ostream& operator<<(std::ostream& out, const Sample& sample)
{
    return out << "(" << sample.where.x << ", " << sample.where.y << ") " << sample.buttons;
}

// Polls the mouse from MouseDown until the buttons are released, as editing
// loops do, and keeps what the press message said and what every poll answered.
class PollingView : public BView {
public:
    explicit PollingView(BRect frame)
        : BView(frame, "polling", B_FOLLOW_NONE, 0)
    {
    }

    void MouseDown(BPoint where) override
    {
        fDown = where;
        fPresses++;
        // The press is read from the message itself, since GetMouse may already answer a later
        // state. The fallback point (-1, -1) shows that the message or its field was absent.
        BMessage* press = Window()->CurrentMessage();
        fPressWhat = press != nullptr ? press->what : 0;
        fPress = { press != nullptr ? press->GetPoint("where", BPoint(-1, -1)) : BPoint(-1, -1),
            press != nullptr ? uint32(press->GetInt32("buttons", 0)) : 0 };
        BPoint point;
        uint32 buttons;
        GetMouse(&point, &buttons, true);
        // The first answer is kept even if no button is down any more, so the list is not empty
        // when the loop calls back().
        fSamples.push_back({ point, buttons });
        // This holds up the window's thread until a poll reports the release, so other messages
        // wait meanwhile. Repeated equal answers are stored once, which keeps the list independent
        // of how often the loop ran.
        while (buttons != 0) {
            snooze(1000);
            GetMouse(&point, &buttons, true);
            if (fSamples.back() != Sample { point, buttons })
                fSamples.push_back({ point, buttons });
        }
    }

    BPoint fDown;
    int32 fPresses = 0;
    uint32 fPressWhat = 0;
    Sample fPress {};
    std::vector<Sample> fSamples;
};

// Notes which hook got which point.
class TrackingView : public BView {
public:
    TrackingView(BRect frame, const char* name, std::vector<std::string>* log)
        : BView(frame, name, B_FOLLOW_NONE, 0)
        , fLog(log)
    {
    }

    void MouseDown(BPoint where) override { Note("down", where); }
    void MouseUp(BPoint where) override { Note("up", where); }
    void MouseMoved(BPoint where, uint32 transit, const BMessage*) override
    {
        // The transit code becomes part of the text: 0 entered, 1 inside, 2 exited, 3 outside the
        // view.
        Note("moved" + std::to_string(transit), where);
    }

private:
    // Builds entries such as "inner moved3 100,-10"; the cast to int drops fractions of the
    // coordinates.
    void Note(const std::string& what, BPoint where)
    {
        fLog->push_back(std::string(Name()) + " " + what + " " + std::to_string(int(where.x)) + ","
            + std::to_string(int(where.y)));
    }

    // Not owned, and shared by the views of a test, so that the order of calls across views can be
    // checked.
    std::vector<std::string>* fLog;
};

class MouseTest : public WindowTest { };

TEST_F(MouseTest, AMouseDownLoopFollowsTheDragInOrderUntilTheRelease)
{
    BWindow* window = NewWindow();
    auto* view = new PollingView(BRect(20, 10, 119, 89));
    window->AddChild(view);
    WindowDriver& driver = Show(window);

    // The view starts at (20, 10), so (30, 20) in the window is (10, 10) in the view. The later
    // point (150, 95) becomes (130, 85), outside its 100 by 80 pixels, yet the loop must still
    // hear of it.
    ASSERT_TRUE(driver.MouseDown(BPoint(30, 20), B_PRIMARY_MOUSE_BUTTON));
    ASSERT_TRUE(driver.MouseMoved(BPoint(40, 25), B_PRIMARY_MOUSE_BUTTON));
    ASSERT_TRUE(driver.MouseMoved(BPoint(150, 95), B_PRIMARY_MOUSE_BUTTON));
    ASSERT_TRUE(driver.MouseUp(BPoint(150, 95), 0));
    ASSERT_TRUE(driver.WaitForIdle());

    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(view->fDown, BPoint(10, 10));
    const std::vector<Sample> steps {
        { BPoint(10, 10), B_PRIMARY_MOUSE_BUTTON },
        { BPoint(20, 15), B_PRIMARY_MOUSE_BUTTON },
        { BPoint(130, 85), B_PRIMARY_MOUSE_BUTTON },
        { BPoint(130, 85), 0 },
    };
    // Depending on how far the input ran ahead of the loop, polls may have
    // skipped moves, but never the release, and never gone back.
    auto step = steps.begin();
    for (const Sample& sample : view->fSamples) {
        // The search resumes at the last match, not after it, so skipped steps are fine, but a
        // sample from an earlier step is not found and fails the test.
        step = std::find(step, steps.end(), sample);
        ASSERT_NE(step, steps.end()) << sample;
    }
    EXPECT_EQ(view->fSamples.back(), steps.back());
    window->Unlock();
}

// Everything is injected while the window is busy, so it all waits in the
// queue when MouseDown runs, as with a tap on a touchpad or a click into a
// window that is still drawing.
TEST_F(MouseTest, AQuickClickShowsItsPressInTheMessageAndItsReleaseToTheFirstPoll)
{
    for (int32 button : { B_PRIMARY_MOUSE_BUTTON, B_SECONDARY_MOUSE_BUTTON }) {
        SCOPED_TRACE(button);
        BWindow* window = NewWindow();
        auto* view = new PollingView(BRect(20, 10, 119, 89));
        window->AddChild(view);
        WindowDriver& driver = Show(window);

        // With the lock held the window cannot dispatch the press before the release is queued
        // too.
        ASSERT_TRUE(window->Lock());
        ASSERT_TRUE(driver.MouseDown(BPoint(30, 20), button));
        ASSERT_TRUE(driver.MouseUp(BPoint(30, 20), 0));
        window->Unlock();
        ASSERT_TRUE(driver.WaitForIdle());

        ASSERT_TRUE(window->Lock());
        EXPECT_EQ(view->fPresses, 1);
        EXPECT_EQ(view->fPressWhat, uint32(B_MOUSE_DOWN));
        EXPECT_EQ(view->fPress, (Sample { BPoint(10, 10), uint32(button) }));
        // The only sample already has no button down, so a loop relying on GetMouse alone would
        // miss which button was pressed; fPress still has it.
        EXPECT_EQ(view->fSamples, (std::vector<Sample> { { BPoint(10, 10), 0 } }));
        window->Unlock();
        Quit(window);
    }
}

TEST_F(MouseTest, APollAnswersTheLatestOfTheWaitingMovesButNeverSkipsAPressOrARelease)
{
    BWindow* window = NewWindow();
    auto* view = new PollingView(BRect(20, 10, 119, 89));
    window->AddChild(view);
    WindowDriver& driver = Show(window);

    ASSERT_TRUE(window->Lock());
    ASSERT_TRUE(driver.MouseDown(BPoint(30, 20)));
    // The last move, i = 50, is at (80, 30) in the window, or (60, 20) in the view: the one
    // position expected with the button down in the first loop.
    for (int i = 1; i <= 50; i++)
        ASSERT_TRUE(driver.MouseMoved(BPoint(30 + i, 20 + i / 5)));
    ASSERT_TRUE(driver.MouseUp(BPoint(80, 30)));
    // Lies between the clicks, when no loop is polling; as (61, 21) in the view it must not show
    // up among the samples.
    ASSERT_TRUE(driver.MouseMoved(BPoint(81, 31), 0));
    // Becomes (62, 22) in the view, the point the second MouseDown gets. Its first poll then goes
    // straight to the last waiting move, (64, 24).
    ASSERT_TRUE(driver.MouseDown(BPoint(82, 32)));
    ASSERT_TRUE(driver.MouseMoved(BPoint(83, 33)));
    ASSERT_TRUE(driver.MouseMoved(BPoint(84, 34)));
    ASSERT_TRUE(driver.MouseUp(BPoint(84, 34)));
    window->Unlock();
    ASSERT_TRUE(driver.WaitForIdle());

    ASSERT_TRUE(window->Lock());
    // Each loop saw the last of its moves, then its release; the move between
    // the clicks was not polled, and the second press reached MouseDown.
    EXPECT_EQ(view->fPresses, 2);
    EXPECT_EQ(view->fDown, BPoint(62, 22));
    const std::vector<Sample> expected {
        { BPoint(60, 20), B_PRIMARY_MOUSE_BUTTON },
        { BPoint(60, 20), 0 },
        { BPoint(64, 24), B_PRIMARY_MOUSE_BUTTON },
        { BPoint(64, 24), 0 },
    };
    EXPECT_EQ(view->fSamples, expected);
    window->Unlock();
}

TEST_F(MouseTest, APressGoesToTheDeepestViewAndTheDragStaysWithIt)
{
    std::vector<std::string> log;
    BWindow* window = NewWindow();
    auto* outer = new TrackingView(BRect(10, 10, 109, 89), "outer", &log);
    auto* inner = new TrackingView(BRect(20, 20, 49, 49), "inner", &log);
    // Has the same frame as inner and is added after it, so a press that reaches inner shows that
    // hidden views are passed over.
    auto* hidden = new TrackingView(BRect(20, 20, 49, 49), "hidden", &log);
    outer->AddChild(inner);
    outer->AddChild(hidden);
    hidden->Hide();
    auto* other = new TrackingView(BRect(120, 10, 179, 89), "other", &log);
    window->AddChild(outer);
    window->AddChild(other);
    WindowDriver& driver = Show(window);

    // inner begins at (30, 30) in the window, 10 for outer plus 20 of its own, so this is (5, 5)
    // inside it.
    ASSERT_TRUE(driver.MouseDown(BPoint(35, 35)));
    // Over other, but the button is still down, so inner gets the move, as (100, -10) with transit
    // 3, and other gets nothing.
    ASSERT_TRUE(driver.MouseMoved(BPoint(130, 20)));
    ASSERT_TRUE(driver.MouseUp(BPoint(131, 21)));
    // The first move after the release ends the hold: inner hears that the pointer left, then
    // other that it entered. The next move goes to other alone.
    ASSERT_TRUE(driver.MouseMoved(BPoint(132, 22), 0));
    ASSERT_TRUE(driver.MouseMoved(BPoint(133, 23), 0));
    ASSERT_TRUE(driver.Click(BPoint(15, 15)));
    ASSERT_TRUE(driver.WaitForIdle());

    const std::vector<std::string> expected {
        "inner down 5,5",
        "inner moved3 100,-10",
        "inner up 101,-9",
        "inner moved2 102,-8",
        "other moved0 12,12",
        "other moved1 13,13",
        "outer down 5,5",
        "outer up 5,5",
    };
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(log, expected);
    window->Unlock();
}

} // namespace
