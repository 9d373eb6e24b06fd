/*
 * Checks that a window sends pulses only when a view asks for them and the rate is not zero, and
 * that a common filter can thin out a backlog. The view and the filter count in the window's
 * thread while the test sleeps, then compares the counts. The counters are atomic because the test
 * reads them without the window lock.
 */
#include "WindowTest.h"

#include <AppDefs.h>
#include <Looper.h>
#include <MessageFilter.h>
#include <MessageQueue.h>
#include <View.h>

#include <atomic>

namespace {

class PulsingView : public BView {
public:
    explicit PulsingView(uint32 flags)
        : BView(BRect(0, 0, 9, 9), "pulsing", B_FOLLOW_NONE, flags)
    {
    }

    void Pulse() override { fPulses++; }

    std::atomic<int32> fPulses { 0 };
};

// Sees every pulse and drops those that find more than four messages waiting,
// the way a program keeps pulses from piling up.
class CrowdFilter : public BMessageFilter {
public:
    CrowdFilter()
        : BMessageFilter(B_PULSE)
    {
    }

    filter_result Filter(BMessage*, BHandler**) override
    {
        fSeen++;
        // The pulse being filtered has already left the queue, so this counts only the messages
        // behind it.
        if (Looper()->MessageQueue()->CountMessages() > 4) {
            fDropped++;
            return B_SKIP_MESSAGE;
        }
        return B_DISPATCH_MESSAGE;
    }

    std::atomic<int32> fSeen { 0 };
    std::atomic<int32> fDropped { 0 };
};

class PulseTest : public WindowTest { };

TEST_F(PulseTest, PulsesComeAtTheRateOnlyWhileAViewNeedsThem)
{
    BWindow* window = NewWindow();
    auto* view = new PulsingView(0);
    window->AddChild(view);
    window->SetPulseRate(20000);
    WindowDriver& driver = Show(window);

    // That is 15 periods of 20 ms, enough for pulses to show up if the missing flag did not hold
    // them back.
    snooze(300000);
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_EQ(view->fPulses.load(), 0);

    InWindow(window, driver, [view] { view->SetFlags(view->Flags() | B_PULSE_NEEDED); });
    snooze(500000);
    ASSERT_TRUE(driver.WaitForIdle());
    int32 running = view->fPulses.load();
    // 25 periods of 20 ms; the bounds only tell pulses from none and from a flood.
    EXPECT_GE(running, 5);
    EXPECT_LE(running, 40);

    InWindow(window, driver, [view] { view->SetFlags(view->Flags() & ~B_PULSE_NEEDED); });
    // Counted afresh rather than taken from "running", because more pulses may have come before
    // the flag was cleared.
    int32 stopped = view->fPulses.load();
    snooze(300000);
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_EQ(view->fPulses.load(), stopped);

    // Now the view wants pulses but the rate is zero, which must keep the count unchanged.
    InWindow(window, driver, [view, window] {
        view->SetFlags(view->Flags() | B_PULSE_NEEDED);
        window->SetPulseRate(0);
    });
    snooze(300000);
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_EQ(view->fPulses.load(), stopped);
}

TEST_F(PulseTest, ACommonFilterSeesEveryPulseAndCanDropItWhenTheQueueIsFull)
{
    BWindow* window = NewWindow();
    auto* view = new PulsingView(B_PULSE_NEEDED);
    window->AddChild(view);
    auto* filter = new CrowdFilter;
    window->AddCommonFilter(filter);
    window->SetPulseRate(5000);
    WindowDriver& driver = Show(window);

    // While the test holds the lock the window handles nothing and pulses pile up.
    ASSERT_TRUE(window->Lock());
    snooze(200000);
    int32 waiting = window->MessageQueue()->CountMessages();
    // Stopping the pulses before unlocking leaves a fixed backlog to drain.
    window->SetPulseRate(0);
    window->Unlock();
    ASSERT_TRUE(driver.WaitForIdle());

    EXPECT_GT(waiting, 8);
    EXPECT_GE(filter->fSeen.load(), waiting);
    // With 40 pulses waiting, the first finds 39 behind it and is dropped, and so on until only
    // four remain behind one. The last five pass, so 35 are dropped.
    EXPECT_GE(filter->fDropped.load(), waiting - 5);
    EXPECT_EQ(view->fPulses.load(), filter->fSeen.load() - filter->fDropped.load());
}

} // namespace
