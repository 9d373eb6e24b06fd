/*
 * Checks which view gets a press, a drag and a release, and in which coordinates. One test lets a
 * view poll the mouse from inside its MouseDown hook, the other logs the hooks of nested and
 * neighbouring views. The driver injects points in window coordinates, while the views record them
 * relative to their own left top corner. Results are read once the window is idle, under its lock.
 */
#include "WindowTest.h"

#include <AppDefs.h>
#include <View.h>

#include <string>

namespace {

struct Sample {
    BPoint where;
    uint32 buttons;
    // The != used on samples below is derived from this operator by the compiler, as C++20 allows.
    bool operator==(const Sample& other) const
    {
        return where == other.where && buttons == other.buttons;
    }
};

// Lets a failed comparison print the samples readably instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Sample& sample)
{
    return out << "(" << sample.where.x << ", " << sample.where.y << ") " << sample.buttons;
}

// Polls the mouse from MouseDown until the buttons are released, as editing
// loops do, and keeps what every poll answered.
class PollingView : public BView {
public:
    explicit PollingView(BRect frame)
        : BView(frame, "polling", B_FOLLOW_NONE, 0)
    {
    }

    void MouseDown(BPoint where) override
    {
        fDown = where;
        BPoint point;
        uint32 buttons;
        // Passing true makes GetMouse take waiting mouse messages from the queue in order. The
        // window thread is busy in this hook, so the moves and the release can only be seen this
        // way.
        GetMouse(&point, &buttons, true);
        fSamples.push_back({ point, buttons });
        while (buttons != 0) {
            snooze(1000);
            GetMouse(&point, &buttons, true);
            // A poll that finds nothing new repeats the last answer, so only changes are kept. The
            // sample stored before the loop guarantees that back() has an element.
            if (fSamples.back() != Sample { point, buttons })
                fSamples.push_back({ point, buttons });
        }
    }

    BPoint fDown;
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
        // The transit is logged as its number: 0 entered, 1 inside, 2 exited, 3 outside.
        Note("moved" + std::to_string(transit), where);
    }

private:
    void Note(const std::string& what, BPoint where)
    {
        fLog->push_back(std::string(Name()) + " " + what + " " + std::to_string(int(where.x)) + ","
            + std::to_string(int(where.y)));
    }

    std::vector<std::string>* fLog;
};

class MouseTest : public WindowTest { };

TEST_F(MouseTest, AMouseDownLoopSeesEveryInjectedStepInOrder)
{
    BWindow* window = NewWindow();
    auto* view = new PollingView(BRect(20, 10, 119, 89));
    window->AddChild(view);
    WindowDriver& driver = Show(window);

    ASSERT_TRUE(driver.MouseDown(BPoint(30, 20), B_PRIMARY_MOUSE_BUTTON));
    ASSERT_TRUE(driver.MouseMoved(BPoint(40, 25), B_PRIMARY_MOUSE_BUTTON));
    // This point lies outside the view, yet the poll still reports it: 150 - 20 and 95 - 10 give
    // (130, 85).
    ASSERT_TRUE(driver.MouseMoved(BPoint(150, 95), B_PRIMARY_MOUSE_BUTTON));
    // The release must be sent before waiting, since the polling loop holds the window thread
    // until no button is down.
    ASSERT_TRUE(driver.MouseUp(BPoint(150, 95), 0));
    ASSERT_TRUE(driver.WaitForIdle());

    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(view->fDown, BPoint(10, 10));
    const std::vector<Sample> expected {
        { BPoint(10, 10), B_PRIMARY_MOUSE_BUTTON },
        { BPoint(20, 15), B_PRIMARY_MOUSE_BUTTON },
        { BPoint(130, 85), B_PRIMARY_MOUSE_BUTTON },
        { BPoint(130, 85), 0 },
    };
    // The first poll may answer the press itself or the first move.
    std::vector<Sample> samples = view->fSamples;
    // Adding a missed press makes both cases comparable: a list starting at (20, 15) gets (10, 10)
    // put in front. Any other missing step still fails the comparison.
    if (!samples.empty() && samples.front() != expected.front())
        samples.insert(samples.begin(), expected.front());
    EXPECT_EQ(samples, expected);
    window->Unlock();
}

TEST_F(MouseTest, APressGoesToTheDeepestViewAndTheDragStaysWithIt)
{
    std::vector<std::string> log;
    BWindow* window = NewWindow();
    auto* outer = new TrackingView(BRect(10, 10, 109, 89), "outer", &log);
    auto* inner = new TrackingView(BRect(20, 20, 49, 49), "inner", &log);
    // It covers the same area as "inner" and is added after it, so it would take the press if
    // hidden views were not passed over.
    auto* hidden = new TrackingView(BRect(20, 20, 49, 49), "hidden", &log);
    outer->AddChild(inner);
    outer->AddChild(hidden);
    hidden->Hide();
    auto* other = new TrackingView(BRect(120, 10, 179, 89), "other", &log);
    window->AddChild(outer);
    window->AddChild(other);
    WindowDriver& driver = Show(window);

    // "inner" starts at 10 + 20 = 30 in the window, so 35 becomes 5. The drag to (130, 20) is over
    // "other" but still goes to "inner", as 100,-10. The first move after the release logs twice:
    // "inner" is left at 102,-8 and "other" entered at 12,12.
    ASSERT_TRUE(driver.MouseDown(BPoint(35, 35)));
    ASSERT_TRUE(driver.MouseMoved(BPoint(130, 20)));
    ASSERT_TRUE(driver.MouseUp(BPoint(131, 21)));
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
