/*
 * Decides which messages a filter applies to and what becomes of them. AppliesTo tests the
 * delivery, the source and the command; Filter leaves the verdict to the hook, which may also
 * change the target.
 */
#include "MessageFilter.h"

#include "Message.h"

// Here a command of 0 matches only messages whose what is 0, unlike in the constructor below.
BMessageFilter::BMessageFilter(uint32 command, filter_hook hook)
    : fCommand(command)
    , fAnyCommand(false)
    , fDelivery(B_ANY_DELIVERY)
    , fSource(B_ANY_SOURCE)
    , fHook(hook)
{
}

BMessageFilter::BMessageFilter(
    message_delivery delivery, message_source source, uint32 command, filter_hook hook)
    : fCommand(command)
    , fAnyCommand(command == 0)
    , fDelivery(delivery)
    , fSource(source)
    , fHook(hook)
{
}

BMessageFilter::~BMessageFilter() = default;

filter_result BMessageFilter::Filter(BMessage* message, BHandler** target)
{
    if (fHook != nullptr)
        return fHook(message, target, this);
    return B_DISPATCH_MESSAGE;
}

bool BMessageFilter::AppliesTo(const BMessage* message) const
{
    if (fDelivery == B_DROPPED_DELIVERY || fSource == B_REMOTE_SOURCE)
        return false;
    return fAnyCommand || message->what == fCommand;
}
