#pragma once

#include <SupportDefs.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of worker threads, started once and kept for the pool's lifetime, that
// share out the numbered tasks of one job at a time. The thread that calls Run works
// on the job too (as slot 0) and returns when every task is done, so a job costs two
// handovers between threads and nothing is started or allocated per job.
class LifeWorkerPool {
public:
    // `threads` counts the calling thread, so a pool of 1 has no workers.
    explicit LifeWorkerPool(int32 threads);
    ~LifeWorkerPool();

    LifeWorkerPool(const LifeWorkerPool&) = delete;
    LifeWorkerPool& operator=(const LifeWorkerPool&) = delete;

    int32 Threads() const { return static_cast<int32>(fWorkers.size()) + 1; }

    // Calls task(slot, index) once for every index in [0, count), spread over the
    // threads; slot, in [0, Threads()), names the thread, so tasks may use per-slot
    // scratch without locking. Only one Run may be in progress at a time.
    template <typename Task> void Run(int32 count, Task& task)
    {
        RunJob(count, &task, [](void* context, int32 slot, int32 index) {
            (*static_cast<Task*>(context))(slot, index);
        });
    }

private:
    using Call = void (*)(void* context, int32 slot, int32 index);

    void RunJob(int32 count, void* context, Call call);
    void WorkerLoop(int32 slot);
    void Drain(int32 slot);

    std::vector<std::thread> fWorkers;
    std::mutex fMutex;
    std::condition_variable fWake;
    std::condition_variable fDone;
    uint64 fJob = 0;
    int32 fBusy = 0;
    bool fStopping = false;

    void* fContext = nullptr;
    Call fCall = nullptr;
    int32 fCount = 0;
    std::atomic<int32> fNext { 0 };
};
