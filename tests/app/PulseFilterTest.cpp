/*
 * Calls the filter by hand on a looper that is never run, so posted messages stay queued and its
 * verdict can be checked at each queue length.
 */
#include <PulseFilter.h>

#include <AppDefs.h>
#include <Looper.h>
#include <Message.h>
#include <MessageQueue.h>

#include <gtest/gtest.h>

namespace {

// A pulse is dropped exactly when more than four messages wait behind it.
TEST(PulseFilter, DropsAPulseOnlyWhileMoreThanFourMessagesWait)
{
    auto* looper = new BLooper("pulsed");
    auto* filter = new TPulseFilter;
    looper->AddCommonFilter(filter);
    EXPECT_EQ(filter->Command(), uint32(B_PULSE));
    EXPECT_FALSE(filter->FiltersAnyCommand());

    BMessage pulse(B_PULSE);
    BHandler* target = looper;
    // Each pass posts one more message: with 4 waiting the pulse is dispatched, with 5 it is
    // skipped.
    for (int32 waiting = 0; waiting <= 6; waiting++) {
        SCOPED_TRACE(waiting);
        EXPECT_EQ(looper->MessageQueue()->CountMessages(), waiting);
        EXPECT_EQ(
            filter->Filter(&pulse, &target), waiting > 4 ? B_SKIP_MESSAGE : B_DISPATCH_MESSAGE);
        EXPECT_EQ(target, looper);
        looper->PostMessage('wait');
    }
    looper->Quit();
}

}
