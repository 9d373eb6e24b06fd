#include <LifeWorkerPool.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Many jobs in a row on the same pool: every slot asked for runs exactly once and has
// run by the time Run returns; slot 0 is the calling thread, and each slot keeps its
// thread from job to job, so that a band of work stays in one thread's cache.
TEST(LifeWorkerPool, RunsEachSlotOnceOnItsOwnThread)
{
    for (int32 threads : { 1, 2, 5 }) {
        LifeWorkerPool pool(threads);
        EXPECT_EQ(pool.Threads(), threads);
        std::vector<std::atomic<int32>> runs(threads + 2);
        std::vector<std::thread::id> owners(threads);
        bool sameOwners = true;
        for (int32 job = 0; job < 300; job++) {
            int32 slots = job % (threads + 2);
            auto task = [&](int32 slot) {
                runs[slot]++;
                if (job == threads + 1)
                    owners[slot] = std::this_thread::get_id();
                else if (job > threads + 1 && owners[slot] != std::this_thread::get_id())
                    sameOwners = false;
            };
            pool.Run(slots, task);
            for (int32 slot = 0; slot < threads + 2; slot++)
                ASSERT_EQ(runs[slot].exchange(0), slot < std::min(slots, threads) ? 1 : 0)
                    << threads << " threads, job " << job << ", slot " << slot;
        }
        EXPECT_TRUE(sameOwners);
        EXPECT_EQ(owners[0], std::this_thread::get_id());
        for (int32 slot = 1; slot < threads; slot++)
            EXPECT_NE(owners[slot], owners[slot - 1]);
    }
}

} // namespace
