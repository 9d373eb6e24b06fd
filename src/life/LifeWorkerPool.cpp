#include "LifeWorkerPool.h"

#include <algorithm>
#include <chrono>

namespace {

// How long a worker watches for the next job before it sleeps.
constexpr std::chrono::microseconds kWorkerSpin(200);

// How long the caller watches for the end of a job before it sleeps: long enough for
// workers woken from sleep to do their share, since the caller has nothing else to do.
constexpr std::chrono::microseconds kCallerSpin(2000);

template <typename Done> bool SpinUntil(std::chrono::microseconds time, Done done)
{
    auto deadline = std::chrono::steady_clock::now() + time;
    for (int32 round = 0;; round++) {
        if (done())
            return true;
        if ((round & 15) == 15 && std::chrono::steady_clock::now() > deadline)
            return false;
        // Yielding rather than pausing matters: the scheduler often wakes a worker on
        // the CPU of the thread that woke it, which would otherwise spin it out.
        std::this_thread::yield();
    }
}

} // namespace

// When the system refuses a thread, the ones already started are stopped before the
// failure is passed on, since a joinable thread must not be destroyed.
LifeWorkerPool::LifeWorkerPool(int32 threads)
{
    try {
        for (int32 slot = 1; slot < threads; slot++)
            fWorkers.emplace_back([this, slot] { WorkerLoop(slot); });
    } catch (...) {
        Stop();
        throw;
    }
}

LifeWorkerPool::~LifeWorkerPool()
{
    Stop();
}

void LifeWorkerPool::Stop()
{
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fStopping.store(true, std::memory_order_relaxed);
        // Moving the job on lets a spinning worker see the stop without sleeping first.
        fJob.fetch_add(1, std::memory_order_release);
    }
    fWake.notify_all();
    for (std::thread& worker : fWorkers)
        worker.join();
}

void LifeWorkerPool::RunJob(int32 slots, void* context, Call call)
{
    slots = std::min(slots, Threads());
    if (slots <= 0)
        return;
    if (slots == 1) {
        call(context, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fContext = context;
        fCall = call;
        fSlots = slots;
        fBusy.store(static_cast<int32>(fWorkers.size()), std::memory_order_relaxed);
        fJob.fetch_add(1, std::memory_order_release);
    }
    fWake.notify_all();
    call(context, 0);
    // Every worker must have left the job before the next one is posted.
    AwaitIdle();
}

void LifeWorkerPool::AwaitIdle()
{
    auto idle = [this] { return fBusy.load(std::memory_order_acquire) == 0; };
    if (SpinUntil(kCallerSpin, idle))
        return;
    std::unique_lock<std::mutex> lock(fMutex);
    fDone.wait(lock, idle);
}

// Returns false when the pool is being destroyed.
bool LifeWorkerPool::AwaitJob(uint64 seen)
{
    auto posted = [this, seen] { return fJob.load(std::memory_order_acquire) != seen; };
    if (!SpinUntil(kWorkerSpin, posted)) {
        std::unique_lock<std::mutex> lock(fMutex);
        fWake.wait(lock, posted);
    }
    return !fStopping.load(std::memory_order_relaxed);
}

void LifeWorkerPool::WorkerLoop(int32 slot)
{
    uint64 seen = 0;
    while (AwaitJob(seen)) {
        seen = fJob.load(std::memory_order_acquire);
        if (slot < fSlots)
            fCall(fContext, slot);
        if (fBusy.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // Taking the lock orders this wake-up after the caller's check of fBusy.
            std::lock_guard<std::mutex> lock(fMutex);
            fDone.notify_one();
        }
    }
}
