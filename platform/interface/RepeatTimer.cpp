#include "RepeatTimer.h"

#include <Looper.h>
#include <Message.h>

#include <chrono>

RepeatTimer::~RepeatTimer()
{
    Stop();
}

void RepeatTimer::Start(
    BLooper* looper, BHandler* handler, uint32 what, bigtime_t delay, bigtime_t period)
{
    Stop();
    if (looper == nullptr || period <= 0)
        return;
    fStop = false;
    fThread = std::thread(&RepeatTimer::Run, this, looper, handler, what, delay, period);
}

// Usually called from the looper's thread with the looper locked; the timer's
// thread posts without holding its own lock, so it never waits for this one.
void RepeatTimer::Stop()
{
    if (!fThread.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(fLock);
        fStop = true;
    }
    fStopped.notify_all();
    fThread.join();
}

// A message posted just as Stop() is called may still arrive; receivers ignore
// a repeat that comes when nothing is held. Once Stop() has returned the thread
// is gone, so none arrives after the receiver has been destroyed.
void RepeatTimer::Run(
    BLooper* looper, BHandler* handler, uint32 what, bigtime_t delay, bigtime_t period)
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(fLock);
    Clock::time_point next = Clock::now() + std::chrono::microseconds(delay);
    while (!fStopped.wait_until(lock, next, [this] { return fStop; })) {
        lock.unlock();
        BMessage message(what);
        looper->PostMessage(&message, handler);
        lock.lock();
        next = Clock::now() + std::chrono::microseconds(period);
    }
}
