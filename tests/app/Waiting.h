#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A count that tests wait on: one thread adds, another waits until it reaches a value.
// Waits give up after a few seconds so that a fault fails the test instead of
// hanging it.
class Counter {
public:
    void Add()
    {
        {
            std::lock_guard lock(fMutex);
            fValue++;
        }
        fChanged.notify_all();
    }

    bool WaitFor(int value)
    {
        std::unique_lock lock(fMutex);
        return fChanged.wait_for(lock, std::chrono::seconds(5), [&] { return fValue >= value; });
    }

    int Value()
    {
        std::lock_guard lock(fMutex);
        return fValue;
    }

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    int fValue = 0;
};
