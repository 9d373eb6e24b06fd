#pragma once

#include <SupportDefs.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class BMessage;

// The messages waiting for a looper, oldest first. Every call is thread-safe; a
// caller that needs several calls to see one state (scan, then remove) holds Lock()
// around them. The queue owns the messages it holds.
class BMessageQueue {
public:
    BMessageQueue();
    ~BMessageQueue();

    BMessageQueue(const BMessageQueue&) = delete;
    BMessageQueue& operator=(const BMessageQueue&) = delete;

    // Takes ownership; a null message is ignored.
    void AddMessage(BMessage* message);
    // Gives the message back to the caller; false when it is not in the queue.
    bool RemoveMessage(BMessage* message);
    // The oldest message, now owned by the caller, or null.
    BMessage* NextMessage();
    // Waits up to timeout microseconds for a message and takes the oldest; null when
    // none came. Must not be called while holding Lock().
    BMessage* WaitForMessage(bigtime_t timeout);

    // Messages still owned by the queue; null when there is no such message.
    BMessage* FindMessage(int32 index) const;
    BMessage* FindMessage(uint32 what, int32 index = 0) const;
    int32 CountMessages() const;
    bool IsEmpty() const;

    bool Lock();
    void Unlock();

private:
    BMessage* TakeFirst();

    mutable std::recursive_mutex fMutex;
    std::condition_variable_any fArrived;
    std::deque<std::unique_ptr<BMessage>> fMessages;
};
