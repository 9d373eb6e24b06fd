#pragma once

// An invoker sends a copy of its model message to a target each time it is
// invoked: controls and menu items are invokers. The target is kept as a
// messenger, so invoking after the target's looper has gone fails cleanly
// instead of touching freed memory.
//
// A handler that does not belong to a looper yet may still be given as the
// target (programs often set targets while they build their views); it is
// turned into a messenger the first time it is needed after it has joined
// one, so it must not be deleted before that.

#include <Messenger.h>
#include <SupportDefs.h>

#include <memory>

class BHandler;
class BLooper;
class BMessage;

class BInvoker {
public:
    BInvoker();
    BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper = nullptr);
    BInvoker(BMessage* message, BMessenger target);
    virtual ~BInvoker();
    BInvoker(const BInvoker&) = delete;
    BInvoker& operator=(const BInvoker&) = delete;

    // Takes ownership of the message; null removes it.
    virtual status_t SetMessage(BMessage* message);
    BMessage* Message() const { return fMessage.get(); }
    uint32 Command() const;

    // A null handler with a looper addresses the looper's preferred handler;
    // both null removes the target. B_MISMATCHED_VALUES when the handler
    // belongs to another looper than the one given.
    virtual status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr);
    virtual status_t SetTarget(BMessenger messenger);
    // The target handler and its looper, while that looper exists.
    BHandler* Target(BLooper** looper = nullptr) const;
    BMessenger Messenger() const;
    bool HasTarget() const;

    // Sends a copy of message (or of the model message when it is null) with
    // "when" (int64, system_time) and "source" (the invoker) added. B_BAD_VALUE
    // when there is no message, B_BAD_PORT_ID when there is no live target.
    virtual status_t Invoke(BMessage* message = nullptr);

protected:
    // The sending behind Invoke, for subclasses that name another source or
    // fall back to another target when none is set.
    status_t Send(BMessage* message, const void* source, const BMessenger& fallback);

private:
    void ResolvePending() const;

    std::unique_ptr<BMessage> fMessage;
    mutable BMessenger fMessenger;
    mutable const BHandler* fPending = nullptr;
};
