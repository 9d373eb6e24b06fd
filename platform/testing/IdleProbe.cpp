/*
 * Numbered probe messages pass through the looper's own queue, and Filter reports under fLock
 * which number arrived and whether the queue was then empty. The thread in WaitForIdle sleeps on
 * fSeen and posts another probe after each report of a queue that was not empty.
 */
#include "IdleProbe.h"

#include <Looper.h>
#include <Message.h>
#include <MessageQueue.h>

#include <chrono>

IdleProbe::IdleProbe()
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, kProbe)
{
}

filter_result IdleProbe::Filter(BMessage* message, BHandler**)
{
    int64 sequence = 0;
    message->FindInt64("sequence", &sequence);
    bool empty = Looper()->MessageQueue()->IsEmpty();
    {
        std::lock_guard<std::mutex> guard(fLock);
        if (sequence > fLastSeen) {
            fLastSeen = sequence;
            fQueueEmpty = empty;
        }
    }
    fSeen.notify_all();
    return B_SKIP_MESSAGE;
}

bool IdleProbe::WaitForIdle(BLooper* looper, bigtime_t timeout)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(timeout);
    std::unique_lock<std::mutex> lock(fLock);
    while (true) {
        int64 sequence = ++fLastSent;
        // Filter takes fLock to report, so it is not held while posting.
        lock.unlock();
        BMessage probe(kProbe);
        probe.AddInt64("sequence", sequence);
        if (looper->PostMessage(&probe) != B_OK)
            return false;
        lock.lock();
        // A probe left over from a wait that timed out has a lower number and cannot end this one.
        if (!fSeen.wait_until(lock, deadline, [&] { return fLastSeen >= sequence; }))
            return false;
        if (fQueueEmpty)
            return true;
    }
}
