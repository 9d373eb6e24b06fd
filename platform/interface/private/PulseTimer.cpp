#include "PulseTimer.h"

#include <AppDefs.h>
#include <Looper.h>
#include <MessageQueue.h>

#include <chrono>

PulseTimer::PulseTimer(BLooper* target, const std::atomic<int32>* wanted)
    : fTarget(target)
    , fWanted(wanted)
    , fThread(&PulseTimer::Run, this)
{
}

PulseTimer::~PulseTimer()
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        fQuit = true;
    }
    fChanged.notify_all();
    fThread.join();
}

void PulseTimer::SetPeriod(bigtime_t period)
{
    if (period > 0 && period < kShortestPeriod)
        period = kShortestPeriod;
    {
        std::lock_guard<std::mutex> guard(fLock);
        if (period == fPeriod)
            return;
        fPeriod = period;
        fRestart = true;
    }
    fChanged.notify_all();
}

void PulseTimer::Restart()
{
    {
        std::lock_guard<std::mutex> guard(fLock);
        fRestart = true;
    }
    fChanged.notify_all();
}

void PulseTimer::Run()
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(fLock);
    Clock::time_point next = Clock::now();
    while (!fQuit) {
        if (fPeriod <= 0) {
            fChanged.wait(lock, [this] { return fQuit || fPeriod > 0; });
            fRestart = true;
            continue;
        }
        std::chrono::microseconds period(fPeriod);
        if (fRestart) {
            fRestart = false;
            next = Clock::now() + period;
        }
        if (fChanged.wait_until(lock, next, [this] { return fQuit || fRestart; }))
            continue;
        // Posted under the lock, so that a pulse of the old count never comes after
        // Restart() has returned.
        if (fWanted->load() > 0 && !PulseWaiting())
            fTarget->PostMessage(B_PULSE);
        // A late wake-up does not make up for the pulses it missed.
        next += period;
        Clock::time_point now = Clock::now();
        if (next < now)
            next = now + period;
    }
}

// The looper takes a pulse out of its queue before its filters see it, so a
// pulse that a filter skips no longer counts as waiting.
bool PulseTimer::PulseWaiting() const
{
    return fTarget->MessageQueue()->FindMessage(B_PULSE) != nullptr;
}
