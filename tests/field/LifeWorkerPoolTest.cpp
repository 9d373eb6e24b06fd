#include <LifeWorkerPool.h>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Many jobs in a row on the same pool: every task of every job runs exactly once, on a
// slot of the pool, and has run by the time Run returns.
TEST(LifeWorkerPool, RunsEveryTaskOnceBeforeReturning)
{
    for (int32 threads : { 1, 2, 5 }) {
        LifeWorkerPool pool(threads);
        EXPECT_EQ(pool.Threads(), threads);
        std::vector<std::atomic<int32>> runs(97);
        std::atomic<int32> badSlots { 0 };
        for (int32 job = 0; job < 300; job++) {
            int32 count = job % 98;
            auto task = [&](int32 slot, int32 index) {
                if (slot < 0 || slot >= threads)
                    badSlots++;
                runs[index]++;
            };
            pool.Run(count, task);
            for (int32 index = 0; index < 97; index++)
                ASSERT_EQ(runs[index].exchange(0), index < count ? 1 : 0)
                    << threads << " threads, job " << job << ", task " << index;
        }
        EXPECT_EQ(badSlots.load(), 0);
    }
}

} // namespace
