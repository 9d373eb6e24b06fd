/*
 * Drops a pulse when the looper's queue is too long and dispatches it otherwise, also when there
 * is no looper to ask.
 */
#include "PulseFilter.h"

#include <AppDefs.h>
#include <Looper.h>
#include <MessageQueue.h>

namespace {
// More waiting messages than this and a pulse is dropped.
constexpr int32 kMaxWaiting = 4;
}

TPulseFilter::TPulseFilter()
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE, B_PULSE)
{
}

TPulseFilter::~TPulseFilter() = default;

filter_result TPulseFilter::Filter(BMessage*, BHandler**)
{
    BLooper* looper = Looper();
    if (looper == nullptr)
        return B_DISPATCH_MESSAGE;
    // Four waiting messages still let the pulse through; five drop it.
    if (looper->MessageQueue()->CountMessages() > kMaxWaiting)
        return B_SKIP_MESSAGE;
    return B_DISPATCH_MESSAGE;
}
