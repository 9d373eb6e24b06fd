/*
 * Shares a job's numbered tasks between the calling thread and the workers. RunJob() posts the job
 * under the mutex, the threads draw indexes from fNext in Drain(), and the call returns once each
 * worker has checked out through fBusy. Calls must not overlap, as they share one set of job
 * fields.
 */
#include "LifeWorkerPool.h"

LifeWorkerPool::LifeWorkerPool(int32 threads)
{
    // Slot 0 is the calling thread, so 4 threads means three workers.
    for (int32 slot = 1; slot < threads; slot++)
        fWorkers.emplace_back([this, slot] { WorkerLoop(slot); });
}

LifeWorkerPool::~LifeWorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fStopping = true;
    }
    fWake.notify_all();
    for (std::thread& worker : fWorkers)
        worker.join();
}

void LifeWorkerPool::RunJob(int32 count, void* context, Call call)
{
    if (count <= 0)
        return;
    if (fWorkers.empty() || count == 1) {
        for (int32 index = 0; index < count; index++)
            call(context, 0, index);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fContext = context;
        fCall = call;
        fCount = count;
        // Relaxed is enough here: the mutex hands the job's fields to the workers.
        fNext.store(0, std::memory_order_relaxed);
        fBusy = static_cast<int32>(fWorkers.size());
        fJob++;
    }
    fWake.notify_all();
    Drain(0);
    // Every worker must have left the job before the next one resets the task counter.
    std::unique_lock<std::mutex> lock(fMutex);
    fDone.wait(lock, [this] { return fBusy == 0; });
}

void LifeWorkerPool::Drain(int32 slot)
{
    for (;;) {
        int32 index = fNext.fetch_add(1, std::memory_order_relaxed);
        if (index >= fCount)
            return;
        fCall(fContext, slot, index);
    }
}

void LifeWorkerPool::WorkerLoop(int32 slot)
{
    uint64 seen = 0;
    std::unique_lock<std::mutex> lock(fMutex);
    for (;;) {
        // Comparing job numbers keeps a worker from taking the same job twice.
        fWake.wait(lock, [this, seen] { return fStopping || fJob != seen; });
        if (fStopping)
            return;
        seen = fJob;
        lock.unlock();
        Drain(slot);
        lock.lock();
        if (--fBusy == 0)
            fDone.notify_one();
    }
}
