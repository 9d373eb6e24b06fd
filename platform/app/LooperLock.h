#pragma once

#include <OS.h>

#include <condition_variable>
#include <mutex>

// The lock of one looper: recursive, owned by one thread at a time, and able to
// outlive its looper. A looper's destructor closes the lock; a thread that was still
// waiting for it then gives up instead of taking the lock of a looper that is gone.
// Loopers hold it through a shared pointer, and so does every waiting thread.
class LooperLock {
public:
    // B_OK, B_TIMED_OUT, or B_BAD_VALUE when the lock is closed.
    status_t Acquire(bigtime_t timeout = B_INFINITE_TIMEOUT);
    // Does nothing unless the calling thread holds the lock.
    void Release();
    // Gives up every hold of the calling thread and says how many there were, so
    // that Reacquire can restore them.
    int32 ReleaseAll();
    status_t Reacquire(int32 count);
    // Wakes every waiter, which then fails; the holder keeps nothing.
    void Close();

    bool IsHeldByCaller() const;
    thread_id Owner() const;
    int32 Count() const;

    // The calling thread's id, cached per thread.
    static thread_id CurrentThread();

private:
    mutable std::mutex fMutex;
    std::condition_variable fReleased;
    thread_id fOwner = -1;
    int32 fCount = 0;
    bool fClosed = false;
};
