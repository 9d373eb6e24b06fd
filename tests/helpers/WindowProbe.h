#pragma once

// Asks a window something in its own thread, by a message that waits in its queue
// like any other: an answer proves that the window got round to its messages, and
// reading the views there needs no lock from the test's thread, which a window busy
// with one message after another may be slow to give up.

#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <OS.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class WindowProbe : public BHandler {
public:
    static constexpr uint32 kAsk = 'Qask';

    WindowProbe()
        : BHandler("WindowProbe")
    {
    }

    // Runs call in the window's thread when the window reaches the message; false when
    // that did not happen within the timeout. The probe must have been added to the
    // window (AddHandler, with the window locked).
    bool Ask(const std::function<void()>& call, bigtime_t timeout = 10000000)
    {
        std::unique_lock<std::mutex> lock(fLock);
        fCall = call;
        int64 sequence = ++fAsked;
        lock.unlock();
        BMessage message(kAsk);
        if (Looper() == nullptr || Looper()->PostMessage(&message, this) != B_OK)
            return false;
        lock.lock();
        bool answered = fAnswered.wait_for(
            lock, std::chrono::microseconds(timeout), [&] { return fDone >= sequence; });
        // A late answer must not run a call whose captures are gone.
        fCall = nullptr;
        return answered;
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what != kAsk) {
            BHandler::MessageReceived(message);
            return;
        }
        std::lock_guard<std::mutex> guard(fLock);
        if (fCall)
            fCall();
        fDone = fAsked;
        fAnswered.notify_all();
    }

private:
    std::mutex fLock;
    std::condition_variable fAnswered;
    std::function<void()> fCall;
    int64 fAsked = 0;
    int64 fDone = 0;
};
