/*
 * Holds a model message and a target, and sends stamped copies of the message. The target is
 * either a handler still waiting for a looper or a messenger; setting one clears the other, and
 * ResolvePending turns the first into the second when the target is asked for or a message is
 * sent.
 */
#include "Invoker.h"

#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <OS.h>

namespace {

// The type under which "source" travels: the address of the invoker.
constexpr type_code kPointerType = 'PNTR';

} // namespace

BInvoker::BInvoker() = default;

BInvoker::BInvoker(BMessage* message, const BHandler* handler, const BLooper* looper)
    : fMessage(message)
{
    SetTarget(handler, looper);
}

BInvoker::BInvoker(BMessage* message, BMessenger target)
    : fMessage(message)
    , fMessenger(target)
{
}

BInvoker::~BInvoker() = default;

status_t BInvoker::SetMessage(BMessage* message)
{
    // Resetting to the message already held would delete it and leave a dangling pointer.
    if (message != fMessage.get())
        fMessage.reset(message);
    return B_OK;
}

uint32 BInvoker::Command() const
{
    return fMessage != nullptr ? fMessage->what : 0;
}

status_t BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
    // The old target goes first, so it does not survive a failed call.
    fPending = nullptr;
    fMessenger = BMessenger();
    if (handler == nullptr && looper == nullptr)
        return B_OK;
    if (handler != nullptr && handler->Looper() == nullptr && looper == nullptr) {
        fPending = handler;
        return B_OK;
    }
    status_t result;
    fMessenger = BMessenger(handler, looper, &result);
    if (result != B_OK)
        fMessenger = BMessenger();
    return result;
}

status_t BInvoker::SetTarget(BMessenger messenger)
{
    fPending = nullptr;
    fMessenger = messenger;
    return B_OK;
}

void BInvoker::ResolvePending() const
{
    if (fPending != nullptr && fPending->Looper() != nullptr) {
        fMessenger = BMessenger(fPending);
        fPending = nullptr;
    }
}

BHandler* BInvoker::Target(BLooper** looper) const
{
    ResolvePending();
    if (fPending != nullptr) {
        if (looper != nullptr)
            *looper = nullptr;
        // Not yet in a looper, but reported as the target all the same, with a null looper.
        return const_cast<BHandler*>(fPending);
    }
    BLooper* found = nullptr;
    BHandler* handler = fMessenger.Target(&found);
    if (looper != nullptr)
        *looper = found;
    // A messenger to a looper's preferred handler names no handler; the
    // looper is the one that receives.
    return handler != nullptr ? handler : found;
}

BMessenger BInvoker::Messenger() const
{
    ResolvePending();
    return fMessenger;
}

bool BInvoker::HasTarget() const
{
    // Says that a target was set, not that it can be reached: a waiting handler counts, though
    // Messenger() is still empty for it.
    return fPending != nullptr || fMessenger != BMessenger();
}

status_t BInvoker::Invoke(BMessage* message)
{
    return Send(message, this, BMessenger());
}

status_t BInvoker::Send(BMessage* message, const void* source, const BMessenger& fallback)
{
    if (message == nullptr)
        message = fMessage.get();
    if (message == nullptr)
        return B_BAD_VALUE;
    // The fallback stands in only when no target was set. A handler still without a looper gives
    // an empty messenger and so B_BAD_PORT_ID.
    BMessenger target = HasTarget() ? Messenger() : fallback;
    if (!target.IsValid())
        return B_BAD_PORT_ID;
    // Stamping a copy keeps the model message clean; otherwise repeated invocations would pile up
    // "when" and "source" values in it.
    BMessage copy(*message);
    copy.AddInt64("when", system_time());
    // The data is the pointer's own value, not the object behind it.
    copy.AddData("source", kPointerType, &source, sizeof(source));
    return target.SendMessage(&copy);
}
