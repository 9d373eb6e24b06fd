#pragma once

// Posts one message to a handler again and again while a button is held: once
// after a first delay, then at a steady period, until Stop(). Controls that act
// repeatedly while pressed (the arrows and trough of a scroll bar) use it, so
// their window's thread is never kept waiting and pulses go on meanwhile.

#include <OS.h>

#include <condition_variable>
#include <mutex>
#include <thread>

class BHandler;
class BLooper;

class RepeatTimer {
public:
    RepeatTimer() = default;
    // Stops the timer; no message is posted once the destructor has returned.
    ~RepeatTimer();
    RepeatTimer(const RepeatTimer&) = delete;
    RepeatTimer& operator=(const RepeatTimer&) = delete;

    // Starts posting what to handler, which must belong to looper; a running
    // timer is stopped first.
    void Start(BLooper* looper, BHandler* handler, uint32 what, bigtime_t delay, bigtime_t period);
    void Stop();
    bool IsRunning() const { return fThread.joinable(); }

private:
    void Run(BLooper* looper, BHandler* handler, uint32 what, bigtime_t delay, bigtime_t period);

    std::mutex fLock;
    std::condition_variable fStopped;
    bool fStop = false;
    std::thread fThread;
};
