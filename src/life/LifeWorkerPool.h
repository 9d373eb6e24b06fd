#pragma once

#include <SupportDefs.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of worker threads, started once and kept for the pool's lifetime, that
// run one job at a time. A job is one task per thread slot, and a slot always runs on
// the same thread, so work handed out the same way job after job finds its data still
// in that thread's cache. The thread that calls Run is slot 0 and returns when every
// slot is done; nothing is started or allocated per job.
//
// Waking a sleeping thread takes tens of microseconds, as long as a whole generation
// of a middling field, so a worker that has finished a job watches for the next one
// for a short while before it goes to sleep, and the caller watches for the end of a
// job the same way.
class LifeWorkerPool {
public:
    // `threads` counts the calling thread, so a pool of 1 has no workers. Throws
    // std::system_error when the system cannot start the threads.
    explicit LifeWorkerPool(int32 threads);
    ~LifeWorkerPool();

    LifeWorkerPool(const LifeWorkerPool&) = delete;
    LifeWorkerPool& operator=(const LifeWorkerPool&) = delete;

    int32 Threads() const { return static_cast<int32>(fWorkers.size()) + 1; }

    // Calls task(slot) once for every slot in [0, slots) on that slot's thread; slots
    // beyond Threads() are not run. Only one Run may be in progress at a time.
    template <typename Task> void Run(int32 slots, Task& task)
    {
        RunJob(
            slots, &task, [](void* context, int32 slot) { (*static_cast<Task*>(context))(slot); });
    }

private:
    using Call = void (*)(void* context, int32 slot);

    void RunJob(int32 slots, void* context, Call call);
    void WorkerLoop(int32 slot);
    void Stop();
    bool AwaitJob(uint64 seen);
    void AwaitIdle();

    std::vector<std::thread> fWorkers;
    std::mutex fMutex;
    std::condition_variable fWake;
    std::condition_variable fDone;
    // Each counter that threads poll or bump has a cache line of its own.
    alignas(64) std::atomic<uint64> fJob { 0 };
    alignas(64) std::atomic<int32> fBusy { 0 };
    std::atomic<bool> fStopping { false };

    void* fContext = nullptr;
    Call fCall = nullptr;
    int32 fSlots = 0;
};
