/*
 * Tests loopers, their locks and message queues, chiefly who runs a message, who may hold the lock
 * and who deletes what. A looper runs in its own thread and is deleted by quitting, so tests keep
 * its destruction counter and log in shared pointers that outlive it. Handlers are added and
 * removed under the looper's lock. Since a queue is served in order, many tests post a last
 * message and take its arrival as proof that the earlier ones were dealt with.
 */
#include "Waiting.h"

#include <AppDefs.h>
#include <Handler.h>
#include <Looper.h>
#include <Message.h>
#include <MessageQueue.h>
#include <Messenger.h>
#include <OS.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A handler that notes each message's code and the thread it ran in.
class Recorder : public BHandler {
public:
    void MessageReceived(BMessage* message) override
    {
        fCodes.Add(message->what);
        fThreads.Add(find_thread(nullptr));
        // Raised last, so a test that has waited for the count finds the code and thread already
        // noted.
        fCount.Add();
    }

    std::vector<uint32> Codes() { return fCodes.Values(); }
    std::vector<thread_id> Threads() { return fThreads.Values(); }

    Counter fCount;

private:
    LockedList<uint32> fCodes;
    LockedList<thread_id> fThreads;
};

// A looper that says when it is destroyed, so tests can see who deleted it and when.
class TestLooper : public BLooper {
public:
    explicit TestLooper(std::shared_ptr<Counter> destroyed)
        : fDestroyed(std::move(destroyed))
    {
    }
    ~TestLooper() override { fDestroyed->Add(); }

    void MessageReceived(BMessage* message) override { fLog->MessageReceived(message); }

    // Shared, so that what the looper received can be read after it is gone.
    std::shared_ptr<Recorder> fLog = std::make_shared<Recorder>();

private:
    std::shared_ptr<Counter> fDestroyed;
};

class LooperTest : public testing::Test {
protected:
    void TearDown() override
    {
        // Ends a looper the test left running. One already destroyed must not be touched, as
        // fLooper would point to freed memory.
        if (fDestroyed->Value() == 0 && fLooper != nullptr) {
            fLooper->Lock();
            fLooper->Quit();
        }
    }

    TestLooper* Start()
    {
        fLooper = new TestLooper(fDestroyed);
        fLooper->Run();
        return fLooper;
    }

    std::shared_ptr<Counter> fDestroyed = std::make_shared<Counter>();
    TestLooper* fLooper = nullptr;
};

TEST_F(LooperTest, PostedMessagesRunInTheLoopDispatchedOnesInTheCaller)
{
    TestLooper* looper = Start();
    Recorder handler;
    looper->Lock();
    looper->AddHandler(&handler);
    looper->Unlock();

    ASSERT_EQ(looper->PostMessage('post'), B_OK);
    BMessage direct('disp');
    looper->DispatchMessage(&direct, &handler);
    ASSERT_EQ(looper->PostMessage(&direct, &handler), B_OK);
    ASSERT_TRUE(looper->fLog->fCount.WaitFor(1));
    ASSERT_TRUE(handler.fCount.WaitFor(2));

    EXPECT_EQ(looper->fLog->Threads(), std::vector<thread_id> { looper->Thread() });
    EXPECT_NE(looper->Thread(), find_thread(nullptr));
    EXPECT_EQ(handler.Codes(), (std::vector<uint32> { 'disp', 'disp' }));
    EXPECT_EQ(
        handler.Threads(), (std::vector<thread_id> { find_thread(nullptr), looper->Thread() }));

    // The handler lives on the stack, so it must leave the looper before the test returns.
    looper->Lock();
    looper->RemoveHandler(&handler);
    looper->Unlock();
}

TEST_F(LooperTest, PostingRefusesHandlersOfOtherLoopers)
{
    TestLooper* looper = Start();
    Recorder stranger;
    BMessage message('x');
    EXPECT_EQ(looper->PostMessage(&message, &stranger), B_MISMATCHED_VALUES);
    EXPECT_EQ(looper->PostMessage(nullptr), B_BAD_VALUE);
    // A looper that is already running refuses to be started again.
    EXPECT_EQ(looper->Run(), B_ERROR);
}

// While another thread holds the lock, the loop delivers nothing; messages posted
// meanwhile wait and are all delivered once it is released.
class Watched : public BHandler {
public:
    void MessageReceived(BMessage*) override
    {
        if (fForeignHolds.load())
            fOverlaps++;
        // Stretches each delivery, so that a loop ignoring the lock would very likely be caught
        // overlapping.
        snooze(1000);
        fCount.Add();
    }

    std::atomic<bool> fForeignHolds { false };
    std::atomic<int> fOverlaps { 0 };
    Counter fCount;
};

TEST_F(LooperTest, LoopAndForeignLockExcludeEachOther)
{
    TestLooper* looper = Start();
    Watched watched;
    looper->Lock();
    looper->AddHandler(&watched);
    looper->Unlock();

    BMessage message('work');
    for (int i = 0; i < 20; i++)
        looper->PostMessage(&message, &watched);
    for (int round = 0; round < 3; round++) {
        std::thread holder([&] {
            ASSERT_TRUE(looper->Lock());
            watched.fForeignHolds = true;
            // Read under the lock, so the count must stand still until Unlock, although five more
            // messages are posted meanwhile.
            int before = watched.fCount.Value();
            for (int i = 0; i < 5; i++)
                looper->PostMessage(&message, &watched);
            snooze(20000);
            EXPECT_EQ(watched.fCount.Value(), before);
            watched.fForeignHolds = false;
            looper->Unlock();
        });
        holder.join();
    }
    // 20 messages at first and 5 in each of 3 rounds make 35.
    ASSERT_TRUE(watched.fCount.WaitFor(35));
    EXPECT_EQ(watched.fOverlaps.load(), 0);

    looper->Lock();
    looper->RemoveHandler(&watched);
    looper->Unlock();
}

TEST_F(LooperTest, LockIsRecursiveAndOwnedByOneThread)
{
    TestLooper* looper = Start();
    ASSERT_TRUE(looper->Lock());
    ASSERT_TRUE(looper->Lock());
    EXPECT_TRUE(looper->IsLocked());
    EXPECT_EQ(looper->CountLocks(), 2);
    EXPECT_EQ(looper->LockingThread(), find_thread(nullptr));

    std::thread other([&] {
        EXPECT_FALSE(looper->IsLocked());
        EXPECT_EQ(looper->LockWithTimeout(10000), B_TIMED_OUT);
        looper->Unlock(); // not the owner: no effect
    });
    other.join();
    EXPECT_EQ(looper->CountLocks(), 2);

    looper->Unlock();
    EXPECT_TRUE(looper->IsLocked());
    looper->Unlock();
    EXPECT_FALSE(looper->IsLocked());

    std::thread after([&] {
        EXPECT_EQ(looper->LockWithTimeout(1000000), B_OK);
        EXPECT_EQ(looper->LockingThread(), find_thread(nullptr));
        looper->Unlock();
    });
    after.join();
}

bool EventuallyInvalid(const BMessenger& messenger)
{
    // Gives up after 500 waits of 10 ms, about five seconds.
    for (int i = 0; i < 500 && messenger.IsValid(); i++)
        snooze(10000);
    return !messenger.IsValid();
}

// A looper that quits on 'quit' and then still uses its own members, as a window
// whose button closes it does.
class Quitter : public TestLooper {
public:
    Quitter(std::shared_ptr<Counter> destroyed, std::shared_ptr<std::vector<uint32>> seen)
        : TestLooper(std::move(destroyed))
        , fSeen(std::move(seen))
    {
    }

    void MessageReceived(BMessage* message) override
    {
        // Called in the looper's own thread, Quit returns here, and the object must live on until
        // this method is done, since the next line uses fSeen.
        if (message->what == 'quit')
            Quit();
        fSeen->push_back(message->what);
    }

private:
    std::shared_ptr<std::vector<uint32>> fSeen;
};

TEST_F(LooperTest, QuitInsideAMessageDeletesTheLooperAfterIt)
{
    auto seen = std::make_shared<std::vector<uint32>>();
    auto* looper = new Quitter(fDestroyed, seen);
    // All three wait in the queue until Run. The loop ends after 'quit', so 'late' is never
    // delivered.
    looper->PostMessage('frst');
    looper->PostMessage('quit');
    looper->PostMessage('late');
    // Made before Run, because the looper may be gone at any moment after that.
    BMessenger messenger(looper);
    looper->Run();

    ASSERT_TRUE(fDestroyed->WaitFor(1));
    EXPECT_EQ(*seen, (std::vector<uint32> { 'frst', 'quit' }));
    // The counter rises in the derived destructor, before the BLooper part is taken down, so the
    // messenger can still look valid for a moment.
    ASSERT_TRUE(EventuallyInvalid(messenger));
    EXPECT_EQ(messenger.SendMessage('more'), B_BAD_PORT_ID);
}

TEST_F(LooperTest, QuitFromAnotherThreadDeliversWhatWaitsThenDeletes)
{
    TestLooper* looper = Start();
    std::shared_ptr<Recorder> log = looper->fLog;
    // With the lock held, none of the three messages can be delivered before Quit is called.
    ASSERT_TRUE(looper->Lock());
    for (uint32 code : { 'frst', 'scnd', 'thrd' })
        looper->PostMessage(code);
    looper->Quit();
    // Read without waiting: called from another thread, Quit returns only after the looper is
    // deleted.
    EXPECT_EQ(fDestroyed->Value(), 1);
    EXPECT_EQ(log->Codes(), (std::vector<uint32> { 'frst', 'scnd', 'thrd' }));
}

TEST_F(LooperTest, QuitOfALooperThatNeverRanDeletesIt)
{
    auto* looper = new TestLooper(fDestroyed);
    looper->PostMessage('gone');
    looper->Quit();
    // There is no loop thread to wait for, so the deletion must be complete when Quit returns.
    EXPECT_EQ(fDestroyed->Value(), 1);
}

TEST_F(LooperTest, QuitRequestedDecidesWhetherQuitRequestedQuits)
{
    class Reluctant : public TestLooper {
    public:
        using TestLooper::TestLooper;
        bool QuitRequested() override
        {
            fAsked.Add();
            // The first request makes the count 1 and is refused; the second makes it 2 and is
            // granted.
            return fAsked.Value() > 1;
        }
        Counter fAsked;
    };
    auto* looper = new Reluctant(fDestroyed);
    fLooper = looper;
    looper->Run();
    looper->PostMessage(B_QUIT_REQUESTED);
    ASSERT_TRUE(looper->fAsked.WaitFor(1));
    // Posted after the refused request, so its arrival shows that the loop has moved past it and
    // still runs.
    looper->PostMessage('stil');
    ASSERT_TRUE(looper->fLog->fCount.WaitFor(1));
    EXPECT_EQ(fDestroyed->Value(), 0);
    looper->PostMessage(B_QUIT_REQUESTED);
    EXPECT_TRUE(fDestroyed->WaitFor(1));
}

// A handler deleted by its own message: the loop must not touch it again, and what
// was still queued for it is dropped.
class SelfDeleting : public BHandler {
public:
    explicit SelfDeleting(Counter* deliveries)
        : fDeliveries(deliveries)
    {
    }
    void MessageReceived(BMessage*) override
    {
        // Counted before the delete, since the member is gone afterwards; the counter itself
        // belongs to the test.
        fDeliveries->Add();
        delete this;
    }

private:
    Counter* fDeliveries;
};

TEST_F(LooperTest, AHandlerThatDeletesItselfIsNotReachedAgain)
{
    TestLooper* looper = Start();
    Counter deliveries;
    auto* handler = new SelfDeleting(&deliveries);
    // Held until all three are posted, so the second 'byee' is already queued when the first one
    // deletes the handler.
    looper->Lock();
    looper->AddHandler(handler);
    BMessage message('byee');
    looper->PostMessage(&message, handler);
    looper->PostMessage(&message, handler);
    looper->PostMessage('next');
    looper->Unlock();
    // 'next' lies behind the second 'byee', so by now that one has been passed over.
    ASSERT_TRUE(looper->fLog->fCount.WaitFor(1));
    EXPECT_EQ(deliveries.Value(), 1);
    EXPECT_EQ(looper->CountHandlers(), 0);
}

TEST_F(LooperTest, AThreadWaitingForTheLockOfALooperThatEndsGivesUp)
{
    class Slow : public TestLooper {
    public:
        using TestLooper::TestLooper;
        void MessageReceived(BMessage*) override
        {
            fStarted.Add();
            // The loop holds the lock while it delivers, which leaves the test's thread 50 ms to
            // start waiting for it.
            snooze(50000);
            Quit();
        }
        Counter fStarted;
    };
    auto* looper = new Slow(fDestroyed);
    fLooper = looper;
    BMessenger messenger(looper);
    looper->Run();
    looper->PostMessage('slow');
    ASSERT_TRUE(looper->fStarted.WaitFor(1));
    // The wait must end with a failure once the looper quits, and not hang or return a lock on a
    // deleted looper.
    EXPECT_FALSE(messenger.LockTarget());
    EXPECT_TRUE(fDestroyed->WaitFor(1));
}

TEST(MessageQueue, KeepsOrderFindsAndGivesBack)
{
    BMessageQueue queue;
    auto* first = new BMessage('a');
    auto* second = new BMessage('b');
    auto* third = new BMessage('a');
    queue.AddMessage(first);
    queue.AddMessage(second);
    queue.AddMessage(third);
    EXPECT_EQ(queue.CountMessages(), 3);
    EXPECT_EQ(queue.FindMessage(1), second);
    EXPECT_EQ(queue.FindMessage(3), nullptr);
    // The index counts only messages with that code, so 1 is the second 'a'.
    EXPECT_EQ(queue.FindMessage('a', 1), third);
    EXPECT_EQ(queue.FindMessage('c'), nullptr);

    ASSERT_TRUE(queue.RemoveMessage(second));
    // A removed message belongs to the caller, who must delete it; the same holds for NextMessage
    // below.
    std::unique_ptr<BMessage> removed(second);
    EXPECT_FALSE(queue.RemoveMessage(second));
    std::unique_ptr<BMessage> next(queue.NextMessage());
    EXPECT_EQ(next.get(), first);
    EXPECT_EQ(queue.CountMessages(), 1);
}

TEST(MessageQueue, WaitingEndsWithAMessageOrTheTimeout)
{
    BMessageQueue queue;
    EXPECT_EQ(queue.WaitForMessage(1000), nullptr);
    // A timeout of zero only looks and returns at once.
    EXPECT_EQ(queue.WaitForMessage(0), nullptr);

    std::thread sender([&] {
        snooze(10000);
        queue.AddMessage(new BMessage('late'));
    });
    std::unique_ptr<BMessage> message(queue.WaitForMessage(B_INFINITE_TIMEOUT));
    sender.join();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->what, uint32('late'));
    EXPECT_TRUE(queue.IsEmpty());
}

// A looper that takes the last message may delete its queue at once, as an ending
// application does; the sender must be done with the queue by then. The taker polls,
// so it often takes the message while the sender is still inside AddMessage: the
// sanitizer builds see any touch of the freed queue.
TEST(MessageQueue, TheTakerMayDeleteTheQueueAsSoonAsItHasTheMessage)
{
    // The overlap depends on timing, so it is tried many times.
    for (int round = 0; round < 300; round++) {
        auto queue = std::make_unique<BMessageQueue>();
        std::thread sender([sent = queue.get()] { sent->AddMessage(new BMessage('last')); });
        std::unique_ptr<BMessage> message;
        while (message == nullptr)
            message.reset(queue->NextMessage());
        // Deleted before the join on purpose: joining first would let the sender leave AddMessage
        // and hide a late touch of the queue.
        queue.reset();
        sender.join();
        EXPECT_EQ(message->what, uint32('last'));
    }
}

} // namespace
