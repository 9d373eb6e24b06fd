/*
 * Addresses a looper by id and a handler by pointer, and reaches both through LooperRegistry.
 * SetTo fills the two fields once it has checked that handler and looper belong together, and the
 * other methods work from what it stored. An id of -1 means that no target was set.
 */
#include "Messenger.h"

#include "Looper.h"
#include "LooperRegistry.h"
#include "Message.h"

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
{
    SetTo(handler, looper, result);
}

BMessenger::BMessenger(BLooper* looper)
{
    SetTo(nullptr, looper, nullptr);
}

void BMessenger::SetTo(const BHandler* handler, const BLooper* looper, status_t* result)
{
    status_t status = B_OK;
    if (handler != nullptr) {
        const BLooper* own = handler->Looper();
        if (own == nullptr)
            status = B_BAD_VALUE;
        else if (looper != nullptr && looper != own)
            status = B_MISMATCHED_VALUES;
        else
            looper = own;
    } else if (looper == nullptr) {
        status = B_BAD_VALUE;
    }
    // On failure both fields keep their defaults, so the messenger stays invalid even if the
    // caller passed no result pointer to learn why.
    if (status == B_OK) {
        fLooperId = looper->fId;
        fHandler = const_cast<BHandler*>(handler);
    }
    if (result != nullptr)
        *result = status;
}

bool BMessenger::IsValid() const
{
    return fLooperId != -1 && LooperRegistry::IsAlive(fLooperId);
}

status_t BMessenger::SendMessage(BMessage* message) const
{
    if (message == nullptr)
        return B_BAD_VALUE;
    if (fLooperId == -1)
        return B_BAD_PORT_ID;
    return LooperRegistry::Post(fLooperId, *message, fHandler, fHandler == nullptr);
}

status_t BMessenger::SendMessage(uint32 command) const
{
    BMessage message(command);
    return SendMessage(&message);
}

// A null result has two meanings, the preferred handler or a looper that is gone; only the looper
// output tells them apart.
BHandler* BMessenger::Target(BLooper** looper) const
{
    BLooper* found = fLooperId == -1 ? nullptr : LooperRegistry::Find(fLooperId);
    if (looper != nullptr)
        *looper = found;
    return found != nullptr ? fHandler : nullptr;
}

bool BMessenger::LockTarget() const
{
    return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
    if (fLooperId == -1)
        return B_BAD_PORT_ID;
    status_t status;
    LooperRegistry::Lock(fLooperId, timeout, &status);
    return status;
}

bool BMessenger::operator==(const BMessenger& other) const
{
    // Compares the stored address without asking the registry, so messengers to a looper that is
    // gone can still be equal, as are two without a target.
    return fLooperId == other.fLooperId && fHandler == other.fHandler;
}
