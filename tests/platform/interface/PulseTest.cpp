#include "WindowTest.h"

#include <AppDefs.h>
#include <Looper.h>
#include <MessageFilter.h>
#include <MessageQueue.h>
#include <View.h>
#include <WindowSearch.h>

#include <atomic>
#include <chrono>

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

// Notes when its first pulse came.
class FirstPulseView : public PulsingView {
public:
    using Clock = std::chrono::steady_clock;

    FirstPulseView()
        : PulsingView(0)
    {
    }

    void Pulse() override
    {
        if (fPulses.load() == 0)
            fFirst = Clock::now();
        PulsingView::Pulse();
    }

    Clock::time_point fFirst;
};

// Sees every pulse and lets it through or skips it.
class SkipFilter : public BMessageFilter {
public:
    SkipFilter()
        : BMessageFilter(B_PULSE)
    {
    }

    filter_result Filter(BMessage*, BHandler**) override
    {
        fSeen++;
        return fSkip ? B_SKIP_MESSAGE : B_DISPATCH_MESSAGE;
    }

    std::atomic<int32> fSeen { 0 };
    std::atomic<bool> fSkip { false };
};

int32 CountPulsesWaiting(BLooper* looper)
{
    BMessageQueue* queue = looper->MessageQueue();
    queue->Lock();
    int32 count = 0;
    while (queue->FindMessage(B_PULSE, count) != nullptr)
        count++;
    queue->Unlock();
    return count;
}

class PulseTest : public WindowTest { };

TEST_F(PulseTest, PulsesComeAtTheRateOnlyWhileAViewNeedsThem)
{
    BWindow* window = NewWindow();
    auto* view = new PulsingView(0);
    window->AddChild(view);
    window->SetPulseRate(20000);
    WindowDriver& driver = Show(window);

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
    int32 stopped = view->fPulses.load();
    snooze(300000);
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_EQ(view->fPulses.load(), stopped);

    InWindow(window, driver, [view, window] {
        view->SetFlags(view->Flags() | B_PULSE_NEEDED);
        window->SetPulseRate(0);
    });
    snooze(300000);
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_EQ(view->fPulses.load(), stopped);
}

// A run that starts halfway through the clock's period (the last one ended a moment
// ago) gets its first pulse a whole period after it started, not at the old tick.
TEST_F(PulseTest, TheFirstPulseComesAWholePeriodAfterPulsesAreWanted)
{
    constexpr bigtime_t kPeriod = 400000;
    BWindow* window = NewWindow();
    auto* first = new PulsingView(B_PULSE_NEEDED);
    auto* second = new FirstPulseView;
    window->AddChild(first);
    window->AddChild(second);
    window->SetPulseRate(kPeriod);
    WindowDriver& driver = Show(window);
    ASSERT_TRUE(RetryUntil(10000000, [first] { return first->fPulses.load() > 0; }));
    InWindow(window, driver, [first] { first->SetFlags(first->Flags() & ~B_PULSE_NEEDED); });

    // Half a period on from the last tick, which only places the start; the check
    // below is a lower bound, which a slow machine cannot break.
    snooze(kPeriod / 2);
    FirstPulseView::Clock::time_point started;
    InWindow(window, driver, [second, &started] {
        started = FirstPulseView::Clock::now();
        second->SetFlags(second->Flags() | B_PULSE_NEEDED);
    });
    ASSERT_TRUE(RetryUntil(10000000, [second] { return second->fPulses.load() > 0; }));
    EXPECT_GE(second->fFirst - started, std::chrono::microseconds(kPeriod));
    InWindow(window, driver, [window] { window->SetPulseRate(0); });
}

TEST_F(PulseTest, ABusyWindowHasOnePulseWaitingAndSkippedPulsesDoNotStopThem)
{
    BWindow* window = NewWindow();
    auto* view = new PulsingView(B_PULSE_NEEDED);
    window->AddChild(view);
    auto* filter = new SkipFilter;
    window->AddCommonFilter(filter);
    window->SetPulseRate(5000);
    WindowDriver& driver = Show(window);

    // While the test holds the lock the window handles nothing: 40 periods pass.
    ASSERT_TRUE(window->Lock());
    snooze(200000);
    EXPECT_EQ(CountPulsesWaiting(window), 1);
    window->Unlock();
    ASSERT_TRUE(driver.WaitForIdle());

    // Every pulse is skipped, yet they keep coming.
    filter->fSkip = true;
    snooze(20000);
    int32 seen = filter->fSeen.load();
    int32 delivered = view->fPulses.load();
    snooze(200000);
    EXPECT_GE(filter->fSeen.load() - seen, 5);
    EXPECT_EQ(view->fPulses.load(), delivered);

    filter->fSkip = false;
    snooze(200000);
    EXPECT_GE(view->fPulses.load() - delivered, 5);
    InWindow(window, driver, [window] { window->SetPulseRate(0); });
}

} // namespace
