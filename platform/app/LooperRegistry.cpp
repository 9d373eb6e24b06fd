#include "LooperRegistry.h"

#include "Looper.h"
#include "LooperLock.h"

#include <map>
#include <mutex>

namespace {

struct Entry {
    BLooper* looper;
    std::shared_ptr<LooperLock> lock;
};

// Both are never destroyed: a window whose thread is still deleting it while the
// process exits leaves the registry after the static destructors have run.
std::mutex& Mutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::map<int32, Entry>& Loopers()
{
    static auto* loopers = new std::map<int32, Entry>;
    return *loopers;
}

int32 gNextId = 1;

} // namespace

int32 LooperRegistry::Add(BLooper* looper, std::shared_ptr<LooperLock> lock)
{
    std::lock_guard guard(Mutex());
    int32 id = gNextId++;
    Loopers()[id] = Entry { looper, std::move(lock) };
    return id;
}

void LooperRegistry::Remove(int32 id)
{
    std::lock_guard guard(Mutex());
    Loopers().erase(id);
}

int32 LooperRegistry::Count()
{
    std::lock_guard guard(Mutex());
    return static_cast<int32>(Loopers().size());
}

bool LooperRegistry::IsAlive(int32 id)
{
    std::lock_guard guard(Mutex());
    return Loopers().count(id) != 0;
}

status_t LooperRegistry::Post(int32 id, const BMessage& message, BHandler* handler, bool preferred)
{
    // The looper leaves the registry before its queue is destroyed, and both happen
    // under this mutex's protection, so the queue is there for as long as we hold it.
    std::lock_guard guard(Mutex());
    auto found = Loopers().find(id);
    if (found == Loopers().end())
        return B_BAD_PORT_ID;
    found->second.looper->Enqueue(message, handler, preferred);
    return B_OK;
}

BLooper* LooperRegistry::Lock(int32 id, bigtime_t timeout, status_t* status)
{
    std::shared_ptr<LooperLock> lock;
    BLooper* looper = nullptr;
    {
        std::lock_guard guard(Mutex());
        auto found = Loopers().find(id);
        if (found != Loopers().end()) {
            looper = found->second.looper;
            lock = found->second.lock;
        }
    }
    status_t result = lock ? lock->Acquire(timeout) : B_BAD_PORT_ID;
    if (status != nullptr)
        *status = result == B_BAD_VALUE ? B_BAD_PORT_ID : result;
    return result == B_OK ? looper : nullptr;
}

BLooper* LooperRegistry::Find(int32 id)
{
    std::lock_guard guard(Mutex());
    auto found = Loopers().find(id);
    return found == Loopers().end() ? nullptr : found->second.looper;
}

// A looper leaves the registry in its destructor, before its members go, so its
// thread id can be read here under the mutex.
BLooper* LooperRegistry::FindByThread(thread_id thread)
{
    if (thread < 0)
        return nullptr;
    std::lock_guard guard(Mutex());
    for (const auto& [id, entry] : Loopers()) {
        if (entry.looper->Thread() == thread)
            return entry.looper;
    }
    return nullptr;
}
