#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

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

// A list that a looper's thread appends to while a test reads it on its own.
template <class T> class LockedList {
public:
    void Add(T value)
    {
        std::lock_guard lock(fMutex);
        fValues.push_back(std::move(value));
    }

    std::vector<T> Values()
    {
        std::lock_guard lock(fMutex);
        return fValues;
    }

private:
    std::mutex fMutex;
    std::vector<T> fValues;
};
