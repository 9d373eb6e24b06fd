/*
 * Runs a live looper thread with message filters installed and checks which messages reach a
 * handler, in what order, and when filters are destroyed. Tests on the fixture's looper install
 * their filters and post while holding its lock, so dispatching starts only once they unlock. They
 * then wait on the sink's counter and compare the recorded values. The filter callbacks run in the
 * looper's thread but write to the test's local variables, so a test reads these after the
 * messages it waits for have arrived.
 */
#include "Waiting.h"

#include <AppDefs.h>
#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <MessageFilter.h>
#include <MessageQueue.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Notes the "n" of every message it receives, and the handler that got it.
class Sink : public BHandler {
public:
    void MessageReceived(BMessage* message) override
    {
        // Stays -1 when the message has no "n", so a bare 'stop' is recorded as -1.
        int32 n = -1;
        message->FindInt32("n", &n);
        // The value goes in before the count rises, so a test woken by the counter finds it in the
        // list.
        fReceived.Add(n);
        fCount.Add();
    }

    std::vector<int32> Received() { return fReceived.Values(); }

    Counter fCount;

private:
    LockedList<int32> fReceived;
};

class SinkLooper : public BLooper {
public:
    // The sink is called directly as a plain member; it is not added to the looper as a handler.
    void MessageReceived(BMessage* message) override { fSink.MessageReceived(message); }
    Sink fSink;
};

class FunctionFilter : public BMessageFilter {
public:
    FunctionFilter(uint32 command, std::function<filter_result(BMessage*, BHandler**)> filter,
        bool* destroyed = nullptr)
        : BMessageFilter(command)
        , fFilter(std::move(filter))
        , fDestroyed(destroyed)
    {
    }
    FunctionFilter(message_delivery delivery, message_source source,
        std::function<filter_result(BMessage*, BHandler**)> filter)
        : BMessageFilter(delivery, source)
        , fFilter(std::move(filter))
    {
    }
    // The flag has to outlive the filter, since it is written through the pointer here.
    ~FunctionFilter() override
    {
        if (fDestroyed != nullptr)
            *fDestroyed = true;
    }

    filter_result Filter(BMessage* message, BHandler** target) override
    {
        return fFilter(message, target);
    }

private:
    std::function<filter_result(BMessage*, BHandler**)> fFilter;
    bool* fDestroyed = nullptr;
};

class MessageFilterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // On the heap, because Quit() deletes the looper.
        fLooper = new SinkLooper;
        fLooper->Run();
    }

    void TearDown() override
    {
        // Quit() needs the lock held, and no Unlock() can follow because the object is gone by
        // then.
        fLooper->Lock();
        fLooper->Quit();
    }

    void Post(uint32 what, int32 n, BHandler* target = nullptr)
    {
        BMessage message(what);
        message.AddInt32("n", n);
        fLooper->PostMessage(&message, target);
    }

    SinkLooper* fLooper;
};

// As a window's pulse filter does: drop the message while more than four others wait.
// The message being filtered has left the queue, so the first of the ten sees the
// other nine and the last message.
TEST_F(MessageFilterTest, AFilterCountingTheQueueLetsThroughOnlyWhatTheBacklogAllows)
{
    std::vector<int32> waitingSeen;
    // Held until everything is queued; otherwise the counts the filter sees would depend on thread
    // timing.
    fLooper->Lock();
    fLooper->AddCommonFilter(new FunctionFilter(B_PULSE, [&](BMessage*, BHandler**) {
        int32 waiting = fLooper->MessageQueue()->CountMessages();
        waitingSeen.push_back(waiting);
        // Messages 1 to 6 see 10 down to 5 waiting and are skipped; message 7 sees 4 and is the
        // first to pass.
        return waiting > 4 ? B_SKIP_MESSAGE : B_DISPATCH_MESSAGE;
    }));
    for (int32 n = 1; n <= 10; n++)
        Post(B_PULSE, n);
    Post('last', 99);
    fLooper->Unlock();

    // Four pulses, 7 to 10, plus 'last', which the B_PULSE filter does not apply to.
    ASSERT_TRUE(fLooper->fSink.fCount.WaitFor(5));
    fLooper->Lock();
    EXPECT_EQ(waitingSeen, (std::vector<int32> { 10, 9, 8, 7, 6, 5, 4, 3, 2, 1 }));
    EXPECT_EQ(fLooper->fSink.Received(), (std::vector<int32> { 7, 8, 9, 10, 99 }));
    fLooper->Unlock();
}

TEST_F(MessageFilterTest, FiltersApplyToTheirCommandInOrderAndMayRedirect)
{
    Sink other;
    std::vector<std::pair<char, int32>> calls;
    auto note = [&](char filter) {
        // The letter is captured by value because the parameter is gone once note() returns.
        return [&calls, filter](BMessage* message, BHandler**) {
            calls.emplace_back(filter, message->GetInt32("n", -1));
            return B_DISPATCH_MESSAGE;
        };
    };
    fLooper->Lock();
    fLooper->AddHandler(&other);
    fLooper->AddCommonFilter(new FunctionFilter('only', note('a')));
    fLooper->AddCommonFilter(new FunctionFilter(B_ANY_DELIVERY, B_ANY_SOURCE, note('b')));
    // Installed last, so 'a' and 'b' have already noted a message by the time it is skipped or
    // redirected here.
    fLooper->AddCommonFilter(new FunctionFilter('only', [&](BMessage* message, BHandler** target) {
        int32 n = message->GetInt32("n", -1);
        if (n == 2)
            return B_SKIP_MESSAGE;
        if (n == 3)
            *target = &other;
        return B_DISPATCH_MESSAGE;
    }));
    Post('only', 1);
    Post('else', 10);
    Post('only', 2);
    Post('only', 3);
    Post('stop', 20);
    fLooper->Unlock();

    // 1, 10 and 20 reach the looper's own sink. As 20 was posted last, its arrival means that 2
    // and 3 have been dealt with too.
    ASSERT_TRUE(fLooper->fSink.fCount.WaitFor(3));
    fLooper->Lock();
    EXPECT_EQ(calls,
        (std::vector<std::pair<char, int32>> { { 'a', 1 }, { 'b', 1 }, { 'b', 10 }, { 'a', 2 },
            { 'b', 2 }, { 'a', 3 }, { 'b', 3 }, { 'b', 20 } }));
    EXPECT_EQ(fLooper->fSink.Received(), (std::vector<int32> { 1, 10, 20 }));
    EXPECT_EQ(other.Received(), std::vector<int32> { 3 });
    // The handler lives on the stack and the looper outlasts the test body, so it is detached
    // first.
    fLooper->RemoveHandler(&other);
    fLooper->Unlock();
}

TEST_F(MessageFilterTest, ARedirectToAHandlerOfAnotherLooperIsDropped)
{
    // Never added to fLooper, so it is not a valid target for that looper's messages.
    Sink stranger;
    fLooper->Lock();
    fLooper->AddCommonFilter(new FunctionFilter('move', [&](BMessage*, BHandler** target) {
        *target = &stranger;
        return B_DISPATCH_MESSAGE;
    }));
    Post('move', 1);
    Post('stay', 2);
    fLooper->Unlock();
    ASSERT_TRUE(fLooper->fSink.fCount.WaitFor(1));
    EXPECT_EQ(fLooper->fSink.Received(), std::vector<int32> { 2 });
    EXPECT_TRUE(stranger.Received().empty());
}

TEST_F(MessageFilterTest, RemovedFiltersStopFilteringAndInstalledOnesDieWithTheLooper)
{
    bool removedDestroyed = false;
    bool installedDestroyed = false;
    auto skip = [](BMessage*, BHandler**) { return B_SKIP_MESSAGE; };
    auto* removed = new FunctionFilter('drop', skip, &removedDestroyed);
    auto* installed = new FunctionFilter('gone', skip, &installedDestroyed);

    // A looper of its own, since the test has to quit it and then look at the flags.
    auto* looper = new SinkLooper;
    looper->AddCommonFilter(removed);
    looper->AddCommonFilter(installed);
    EXPECT_EQ(removed->Looper(), looper);
    // Removal hands the filter back to the caller, which is why the test deletes it itself further
    // down.
    EXPECT_TRUE(looper->RemoveCommonFilter(removed));
    EXPECT_FALSE(looper->RemoveCommonFilter(removed));
    EXPECT_EQ(removed->Looper(), nullptr);
    EXPECT_EQ(looper->CountCommonFilters(), 1);

    BMessage message('drop');
    message.AddInt32("n", 5);
    looper->PostMessage(&message);
    // Still carries n = 5, so a second 5 in the results would mean that the installed filter had
    // let it through.
    message.what = 'gone';
    looper->PostMessage(&message);
    looper->PostMessage('stop');
    looper->Run();
    ASSERT_TRUE(looper->fSink.fCount.WaitFor(2));
    looper->Lock();
    EXPECT_EQ(looper->fSink.Received(), (std::vector<int32> { 5, -1 }));
    looper->Quit();

    EXPECT_TRUE(installedDestroyed);
    EXPECT_FALSE(removedDestroyed);
    delete removed;
    EXPECT_TRUE(removedDestroyed);
}

TEST(MessageFilter, CommandsAndSources)
{
    BMessageFilter pulse(B_ANY_DELIVERY, B_ANY_SOURCE, B_PULSE);
    BMessageFilter any(B_ANY_DELIVERY, B_ANY_SOURCE);
    BMessageFilter remote(B_ANY_DELIVERY, B_REMOTE_SOURCE, B_PULSE);
    BMessage tick(B_PULSE);
    BMessage key(B_KEY_DOWN);
    EXPECT_FALSE(pulse.FiltersAnyCommand());
    EXPECT_EQ(pulse.Command(), uint32(B_PULSE));
    EXPECT_TRUE(pulse.AppliesTo(&tick));
    EXPECT_FALSE(pulse.AppliesTo(&key));
    EXPECT_TRUE(any.FiltersAnyCommand());
    EXPECT_TRUE(any.AppliesTo(&key));
    // The command matches, but a message made locally does not come from a remote source.
    EXPECT_FALSE(remote.AppliesTo(&tick));
    BHandler* target = nullptr;
    EXPECT_EQ(pulse.Filter(&tick, &target), B_DISPATCH_MESSAGE);
}

} // namespace
