/*
 * Checks that a BMessenger finds its handler or looper, delivers to it, and answers with set error
 * codes when it has no valid target. Counting handlers tally 'ping' messages on the looper's
 * thread while the test waits on their counters from its own. Loopers are made with new because
 * Quit() destroys them, so a looper pointer must not be followed after that call.
 */
#include "Waiting.h"

#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>

#include <gtest/gtest.h>

namespace {

class CountingHandler : public BHandler {
public:
    void MessageReceived(BMessage* message) override
    {
        if (message->what == 'ping')
            fPings.Add();
    }
    Counter fPings;
};

class CountingLooper : public BLooper {
public:
    // fHandler is not added to the looper. It just counts what reaches the looper itself, apart
    // from messages aimed at an added handler.
    void MessageReceived(BMessage* message) override { fHandler.MessageReceived(message); }
    CountingHandler fHandler;
};

TEST(Messenger, ReachesItsHandlerOrItsLooper)
{
    auto* looper = new CountingLooper;
    CountingHandler handler;
    looper->AddHandler(&handler);
    looper->Run();

    BMessenger toHandler(&handler);
    BMessenger toLooper(looper);
    ASSERT_TRUE(toHandler.IsValid());
    BLooper* found = nullptr;
    EXPECT_EQ(toHandler.Target(&found), &handler);
    EXPECT_EQ(found, looper);
    EXPECT_EQ(toHandler.SendMessage('ping'), B_OK);
    EXPECT_EQ(toLooper.SendMessage('ping'), B_OK);
    EXPECT_TRUE(handler.fPings.WaitFor(1));
    EXPECT_TRUE(looper->fHandler.fPings.WaitFor(1));

    // Leaves the looper locked for the two calls below. The handler is a local variable, so it is
    // detached before the looper goes.
    ASSERT_TRUE(toHandler.LockTarget());
    looper->RemoveHandler(&handler);
    looper->Quit();
}

TEST(Messenger, RefusesHandlersWithoutOrWithTheWrongLooper)
{
    auto* looper = new CountingLooper;
    BHandler loose;
    status_t status = B_OK;
    BMessenger noLooper(&loose, nullptr, &status);
    EXPECT_EQ(status, B_BAD_VALUE);
    EXPECT_FALSE(noLooper.IsValid());
    EXPECT_EQ(noLooper.SendMessage('ping'), B_BAD_PORT_ID);

    auto* other = new CountingLooper;
    BMessenger mismatched(looper, other, &status);
    EXPECT_EQ(status, B_MISMATCHED_VALUES);
    EXPECT_FALSE(mismatched.IsValid());
    BMessenger empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.SendMessage(nullptr), B_BAD_VALUE);
    looper->Quit();
    other->Quit();
}

TEST(Messenger, FailsCleanlyOnceItsLooperHasQuit)
{
    auto* looper = new CountingLooper;
    looper->Run();
    BMessenger messenger(looper);
    BMessenger copy = messenger;
    ASSERT_TRUE(copy.IsValid());
    looper->Lock();
    looper->Quit();

    EXPECT_FALSE(messenger.IsValid());
    EXPECT_EQ(messenger.SendMessage('ping'), B_BAD_PORT_ID);
    BMessage message('ping');
    EXPECT_EQ(copy.SendMessage(&message), B_BAD_PORT_ID);
    // Starts out non-null so that the check for nullptr proves Target() cleared it.
    BLooper* found = looper;
    EXPECT_EQ(messenger.Target(&found), nullptr);
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(messenger.LockTarget());
    EXPECT_EQ(messenger.LockTargetWithTimeout(1000), B_BAD_PORT_ID);
}

TEST(Messenger, AMessageForAHandlerThatLeftItsLooperIsDropped)
{
    auto* looper = new CountingLooper;
    CountingHandler handler;
    looper->AddHandler(&handler);
    BMessenger messenger(&handler);
    looper->RemoveHandler(&handler);
    EXPECT_EQ(messenger.SendMessage('ping'), B_OK);
    // Acts as a marker: it is queued behind the stray message, so once it is counted the stray one
    // has been dealt with.
    looper->PostMessage('ping');
    looper->Run();
    ASSERT_TRUE(looper->fHandler.fPings.WaitFor(1));
    looper->Lock();
    looper->Quit();
    EXPECT_EQ(handler.fPings.Value(), 0);
}

} // namespace
