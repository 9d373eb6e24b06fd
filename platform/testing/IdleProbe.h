#pragma once

// A message filter that tells a test when a looper has caught up: a probe posted
// to the looper's queue is seen only after every message before it has been
// handled, and the filter notes whether anything was still waiting behind it.

#include <MessageFilter.h>
#include <OS.h>

#include <condition_variable>
#include <mutex>

class BLooper;

class IdleProbe : public BMessageFilter {
public:
    static constexpr uint32 kProbe = 'Qidl';

    IdleProbe();

    filter_result Filter(BMessage* message, BHandler** target) override;

    // Posts probes until one finds the queue empty behind it; false after the
    // timeout. The filter must have been added to looper.
    bool WaitForIdle(BLooper* looper, bigtime_t timeout);

private:
    std::mutex fLock;
    std::condition_variable fSeen;
    int64 fLastSent = 0;
    int64 fLastSeen = 0;
    bool fQueueEmpty = false;
};
