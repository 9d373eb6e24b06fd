#pragma once

#include <OS.h>

class BHandler;
class BLooper;
class BMessage;

// Addresses a handler of a looper, safely: the messenger keeps the looper's id, not
// its pointer, and every call first checks that the looper still exists. A message
// for a handler that has left its looper is dropped when it comes up for delivery.
class BMessenger {
public:
    BMessenger() = default;
    // The handler's own looper; a looper given as well must be that one
    // (B_MISMATCHED_VALUES). A null handler addresses the looper's preferred handler.
    BMessenger(
        const BHandler* handler, const BLooper* looper = nullptr, status_t* result = nullptr);
    // The looper's preferred handler.
    BMessenger(BLooper* looper);

    bool IsValid() const;
    // B_BAD_VALUE for a null message, B_BAD_PORT_ID when the looper is gone.
    status_t SendMessage(BMessage* message) const;
    status_t SendMessage(uint32 command) const;

    // The handler (null for the preferred one) and its looper while the looper
    // exists; null otherwise. The pointers are only safe to use with the looper locked.
    BHandler* Target(BLooper** looper) const;
    bool LockTarget() const;
    status_t LockTargetWithTimeout(bigtime_t timeout) const;

    bool operator==(const BMessenger& other) const;
    bool operator!=(const BMessenger& other) const { return !(*this == other); }

private:
    void SetTo(const BHandler* handler, const BLooper* looper, status_t* result);

    int32 fLooperId = -1;
    BHandler* fHandler = nullptr;
};
