#pragma once

#include <Handler.h>
#include <OS.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class BMessage;
class BMessageFilter;
class BMessageQueue;
class LooperLock;

// A message loop with its own queue, its handlers and a lock.
//
// Run() starts a thread that waits for messages and delivers them one at a time:
// it takes the lock, passes the message through the common filters, calls
// DispatchMessage (the one path every message takes, so a subclass can act after
// each message), releases the lock and deletes the message. Any other thread that
// wants to touch the looper's handlers takes the same lock, so it runs between two
// messages, never during one.
//
// The lock is recursive and owned by one thread. It outlives the looper: a thread
// still waiting for it when the looper is destroyed is told so (Lock() returns
// false) instead of locking freed memory.
//
// Quit() called in the looper's own thread, while a message is being handled, lets
// that message finish and then ends the loop and deletes the looper; the handler that
// caused it may go on using its own members until it returns, and nothing of the
// looper is touched by the loop after it is deleted. Called from another thread,
// Quit() asks the loop to end, waits for its thread and deletes the looper before it
// returns. A looper that was never run is deleted at once.
//
// Handlers and filters are added and removed with the lock held, or before Run().
// A message whose handler has left the looper by the time it comes up is dropped.
class BLooper : public BHandler {
public:
    BLooper(const char* name = nullptr);
    ~BLooper() override;

    // Starts the looper's thread; B_ERROR when it already runs.
    virtual thread_id Run();
    virtual void Quit();
    // The default agrees.
    virtual bool QuitRequested();

    bool Lock();
    status_t LockWithTimeout(bigtime_t timeout);
    void Unlock();
    // Whether the calling thread holds the lock.
    bool IsLocked() const;
    thread_id LockingThread() const;
    int32 CountLocks() const;

    // A copy of the message is queued for the handler, which must belong to this
    // looper (B_MISMATCHED_VALUES otherwise); no handler means the preferred handler.
    status_t PostMessage(uint32 command);
    status_t PostMessage(BMessage* message, BHandler* handler = nullptr);

    // Delivers the message to the target in the calling thread: B_QUIT_REQUESTED for
    // the looper itself asks QuitRequested() and quits when it agrees; everything
    // else goes to the target's MessageReceived. A null target is the looper.
    virtual void DispatchMessage(BMessage* message, BHandler* target);

    void AddHandler(BHandler* handler);
    bool RemoveHandler(BHandler* handler);
    int32 CountHandlers() const;
    BHandler* HandlerAt(int32 index) const;
    // Where messages posted without a handler go; the looper itself when unset.
    BHandler* PreferredHandler() const;
    void SetPreferredHandler(BHandler* handler);

    // The looper owns the filter from now on and deletes it with itself.
    void AddCommonFilter(BMessageFilter* filter);
    // Gives the filter back to the caller; false when it was not installed here.
    bool RemoveCommonFilter(BMessageFilter* filter);
    int32 CountCommonFilters() const;

    BMessageQueue* MessageQueue() const;
    // The message being delivered by the loop, or null between messages.
    BMessage* CurrentMessage() const;
    // The thread of the loop, or -1 while it does not run.
    thread_id Thread() const;
    // The looper whose loop runs in the thread, or null. The pointer is only safe to
    // use from that thread (a caller asking about its own thread) or with the looper
    // locked.
    static BLooper* LooperForThread(thread_id thread);

protected:
    // Whether a loop asked to end may end now; checked with the lock held.
    virtual bool LoopMayEnd();

    // Runs the loop in the calling thread until it is asked to end, delivering the
    // first message (if any) before anything queued; the lock is released when it
    // returns. For an application, whose loop is the main thread.
    void RunInCallingThread(std::unique_ptr<BMessage> first);
    // Ends the loop after the current message (loop's thread only).
    void EndLoop();
    // Asks the loop, from any thread, to end once it reaches this request.
    void PostEndLoop();
    // Makes the loop check LoopMayEnd() again.
    void WakeLoop();

private:
    friend class BMessenger;
    friend class BApplication;
    friend class LooperRegistry;

    enum class LoopEnd { Finished, QuitterWaits };

    void Enqueue(const BMessage& message, BHandler* handler, bool preferred);
    void EnqueueControl(bool quit);
    LoopEnd Loop();
    void Deliver(std::unique_ptr<BMessage> message);
    BHandler* TargetOf(const BMessage* message) const;
    bool Filter(BMessage* message, BHandler** target);
    bool Owns(const BHandler* handler) const;
    void ThreadMain();
    void QuitFromOtherThread();

    std::shared_ptr<LooperLock> fLock;
    int32 fId;
    std::unique_ptr<BMessageQueue> fQueue;
    std::vector<BHandler*> fHandlers;
    std::vector<std::unique_ptr<BMessageFilter>> fFilters;
    BHandler* fPreferred = nullptr;
    BMessage* fCurrent = nullptr;

    std::mutex fStartMutex;
    std::thread fThread;
    std::atomic<thread_id> fThreadId { -1 };
    // Written and read with the lock held.
    bool fTerminating = false;
    bool fQuitterWaiting = false;
};
