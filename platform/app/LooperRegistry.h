#pragma once

#include <OS.h>

#include <memory>

class BHandler;
class BLooper;
class BMessage;
class LooperLock;

// Every looper of the process by its id. Messengers name their looper by id and come
// here for each use, so a messenger whose looper is gone finds nothing instead of a
// dangling pointer. Ids are never reused.
class LooperRegistry {
public:
    static int32 Add(BLooper* looper, std::shared_ptr<LooperLock> lock);
    static void Remove(int32 id);
    static bool IsAlive(int32 id);
    // Queues a copy of the message; B_BAD_PORT_ID when the looper is gone.
    static status_t Post(int32 id, const BMessage& message, BHandler* handler, bool preferred);
    // The looper, locked by the calling thread, or null when it is gone or the lock
    // was not had in time.
    static BLooper* Lock(
        int32 id, bigtime_t timeout = B_INFINITE_TIMEOUT, status_t* status = nullptr);
    // The looper's pointer without any guarantee past the call; for comparisons.
    static BLooper* Find(int32 id);
    // The looper whose loop runs in the thread, or null.
    static BLooper* FindByThread(thread_id thread);
    // How many loopers exist, those still being deleted included.
    static int32 Count();
};
