#include "QuelvoAppTest.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

// The pace of a run in the whole program at the default interval of 500 ms: Go computes
// the first generation at once, the next comes a whole interval later, and the speed
// readout shows no figure drawn from two generations a moment apart.
class RunPaceTest : public QuelvoAppTest { };

// The second run of the two starts halfway between two ticks of the clock the first
// one ran on.
TEST_F(RunPaceTest, TheFirstPulseOfARunComesAnIntervalAfterGo)
{
    using Clock = std::chrono::steady_clock;
    WriteSettings("[ CustomSet ]\nInterval = 500\n");
    Start();
    Post('rndm', Field());
    int32 before = 0;
    Locked([&] { before = Field()->GetGeneCount(); });
    Post('gost', Field());
    ASSERT_TRUE(RetryUntil(kTimeout, [&] {
        int32 count = 0;
        Locked([&] { count = Field()->GetGeneCount(); });
        return count >= before + 2;
    }));
    Post('gost', Field());
    // Only places the start; the checks below are lower bounds, which a slow machine
    // cannot break.
    snooze(250000);

    Locked([&] { before = Field()->GetGeneCount(); });

    Clock::time_point go = Clock::now();
    Post('gost', Field());
    int32 atOnce = 0;
    Locked([&] { atOnce = Field()->GetGeneCount(); });
    EXPECT_EQ(atOnce, before + 1) << "Go computes one generation at once";

    int32 count = 0;
    std::string speed;
    ASSERT_TRUE(RetryUntil(kTimeout, [&] {
        Locked([&] {
            count = Field()->GetGeneCount();
            speed = Panel()->StatsText(TCtrlView::kSpeed);
        });
        return count >= before + 2;
    }));
    Clock::duration elapsed = Clock::now() - go;
    Post('gost', Field());
    EXPECT_GE(elapsed, std::chrono::milliseconds(500)) << "the first pulse came early";
    if (!speed.empty()) {
        EXPECT_LE(std::strtod(speed.c_str(), nullptr), 2.5) << speed;
    }
}

} // namespace
