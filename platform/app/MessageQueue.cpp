#include "MessageQueue.h"

#include "Message.h"

#include <OS.h>

#include <chrono>

BMessageQueue::BMessageQueue() = default;

BMessageQueue::~BMessageQueue() = default;

void BMessageQueue::AddMessage(BMessage* message)
{
    if (message == nullptr)
        return;
    // Notified with the lock held: a looper may take the message and delete its queue
    // as soon as the lock is free, and nothing of the queue may be touched after that.
    std::lock_guard lock(fMutex);
    fMessages.emplace_back(message);
    fArrived.notify_one();
}

bool BMessageQueue::RemoveMessage(BMessage* message)
{
    std::lock_guard lock(fMutex);
    for (auto it = fMessages.begin(); it != fMessages.end(); ++it) {
        if (it->get() == message) {
            // Released before the erase, which would otherwise delete the message being given
            // back.
            it->release();
            fMessages.erase(it);
            return true;
        }
    }
    return false;
}

// The caller must hold fMutex.
BMessage* BMessageQueue::TakeFirst()
{
    if (fMessages.empty())
        return nullptr;
    BMessage* message = fMessages.front().release();
    fMessages.pop_front();
    return message;
}

BMessage* BMessageQueue::NextMessage()
{
    std::lock_guard lock(fMutex);
    return TakeFirst();
}

BMessage* BMessageQueue::WaitForMessage(bigtime_t timeout)
{
    std::unique_lock lock(fMutex);
    auto arrived = [this] { return !fMessages.empty(); };
    // Waits longer than a year are taken as waiting for ever, which also keeps the
    // deadline arithmetic of the clock from overflowing.
    constexpr bigtime_t kForever = bigtime_t(365) * 24 * 3600 * 1000000;
    // A timeout of zero or less skips both waits, so the call only polls.
    if (timeout >= kForever)
        fArrived.wait(lock, arrived);
    else if (timeout > 0)
        fArrived.wait_for(lock, std::chrono::microseconds(timeout), arrived);
    return TakeFirst();
}

BMessage* BMessageQueue::FindMessage(int32 index) const
{
    std::lock_guard lock(fMutex);
    if (index < 0 || static_cast<size_t>(index) >= fMessages.size())
        return nullptr;
    return fMessages[static_cast<size_t>(index)].get();
}

BMessage* BMessageQueue::FindMessage(uint32 what, int32 index) const
{
    std::lock_guard lock(fMutex);
    int32 seen = 0;
    for (const auto& message : fMessages) {
        // Only messages with a matching what advance seen, so index 1 means the second match. A
        // negative index finds nothing.
        if (message->what == what && seen++ == index)
            return message.get();
    }
    return nullptr;
}

int32 BMessageQueue::CountMessages() const
{
    std::lock_guard lock(fMutex);
    return static_cast<int32>(fMessages.size());
}

bool BMessageQueue::IsEmpty() const
{
    return CountMessages() == 0;
}

bool BMessageQueue::Lock()
{
    fMutex.lock();
    return true;
}

void BMessageQueue::Unlock()
{
    fMutex.unlock();
}
