#pragma once

// The clock behind a window's pulses: a thread that posts B_PULSE to the window
// every period while the period is above 0 and the window has views that want
// pulses. A pulse is not posted while the previous one still waits in the queue,
// so a window slower than its pulse rate is never more than one pulse behind
// the input queued after it; any further throttling is the business of the
// window's message filters.

#include <OS.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class BLooper;

class PulseTimer {
public:
    // Pulses come at most this often, so a tiny rate cannot flood the queue.
    static constexpr bigtime_t kShortestPeriod = 1000;

    // wanted counts the window's views that want pulses; it must outlive the timer.
    PulseTimer(BLooper* target, const std::atomic<int32>* wanted);
    ~PulseTimer();
    PulseTimer(const PulseTimer&) = delete;
    PulseTimer& operator=(const PulseTimer&) = delete;

    // A new period starts counting from now; 0 or less stops the pulses.
    void SetPeriod(bigtime_t period);
    // The period starts counting again from now: the window has just begun to want
    // pulses, and the first must come one whole period later, not whenever the
    // clock happened to be. No pulse is posted after this returns until then.
    void Restart();

private:
    void Run();
    bool PulseWaiting() const;

    BLooper* fTarget;
    const std::atomic<int32>* fWanted;
    std::mutex fLock;
    std::condition_variable fChanged;
    bigtime_t fPeriod = 0;
    bool fRestart = false;
    bool fQuit = false;
    std::thread fThread;
};
