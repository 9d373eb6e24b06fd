/*
 * A recursive lock built from an owner, a count and a condition variable; the mutex guards only
 * these fields and is not held while the lock itself is. Closing it makes current waiters and
 * later callers fail.
 */
#include "LooperLock.h"

#include <chrono>

status_t LooperLock::Acquire(bigtime_t timeout)
{
    thread_id self = CurrentThread();
    std::unique_lock lock(fMutex);
    if (fClosed)
        return B_BAD_VALUE;
    if (fOwner == self) {
        fCount++;
        return B_OK;
    }
    auto available = [this] { return fClosed || fCount == 0; };
    // Waits of a year or more are treated as endless, since adding a huge timeout to the clock's
    // current time could overflow.
    constexpr bigtime_t kForever = bigtime_t(365) * 24 * 3600 * 1000000;
    if (timeout >= kForever)
        fReleased.wait(lock, available);
    else if (!fReleased.wait_for(
                 lock, std::chrono::microseconds(timeout > 0 ? timeout : 0), available))
        return timeout > 0 ? B_TIMED_OUT : B_WOULD_BLOCK;
    // The wait also ends when the lock is closed, which must not count as getting it.
    if (fClosed)
        return B_BAD_VALUE;
    fOwner = self;
    fCount = 1;
    return B_OK;
}

void LooperLock::Release()
{
    std::lock_guard lock(fMutex);
    if (fOwner != CurrentThread() || fCount == 0)
        return;
    if (--fCount == 0) {
        fOwner = -1;
        fReleased.notify_one();
    }
}

int32 LooperLock::ReleaseAll()
{
    std::lock_guard lock(fMutex);
    if (fOwner != CurrentThread())
        return 0;
    int32 count = fCount;
    fCount = 0;
    fOwner = -1;
    fReleased.notify_one();
    return count;
}

status_t LooperLock::Reacquire(int32 count)
{
    if (count <= 0)
        return B_OK;
    status_t status = Acquire();
    if (status != B_OK)
        return status;
    std::lock_guard lock(fMutex);
    // Acquire() gave one level: restoring 3 adds 2.
    fCount += count - 1;
    return B_OK;
}

void LooperLock::Close()
{
    std::lock_guard lock(fMutex);
    fClosed = true;
    fOwner = -1;
    fCount = 0;
    // Every waiter has to learn of the closing, whereas a release can serve just one.
    fReleased.notify_all();
}

bool LooperLock::IsHeldByCaller() const
{
    std::lock_guard lock(fMutex);
    return fCount > 0 && fOwner == CurrentThread();
}

thread_id LooperLock::Owner() const
{
    std::lock_guard lock(fMutex);
    return fOwner;
}

int32 LooperLock::Count() const
{
    std::lock_guard lock(fMutex);
    return fCount;
}

thread_id LooperLock::CurrentThread()
{
    thread_local thread_id self = find_thread(nullptr);
    return self;
}
