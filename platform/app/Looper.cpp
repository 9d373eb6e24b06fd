/*
 * Runs a message loop in a thread of its own or in the calling one. A posted message is copied
 * into the queue, taken out by Loop(), given a target in Deliver(), passed through the filters and
 * dispatched, with the lock held from the moment it is taken out until its handler returns. Ending
 * is a flag the loop tests between messages, set directly in the loop's thread or by a control
 * message from others. A second flag, fQuitterWaiting, settles whether the loop's thread or the
 * one that waits for it deletes the looper.
 */
#include "Looper.h"

#include "AppDefs.h"
#include "LooperLock.h"
#include "LooperRegistry.h"
#include "Message.h"
#include "MessageFilter.h"
#include "MessageQueue.h"

#include <algorithm>

BLooper::BLooper(const char* name)
    : BHandler(name)
    , fLock(std::make_shared<LooperLock>())
    , fId(LooperRegistry::Add(this, fLock))
    , fQueue(std::make_unique<BMessageQueue>())
{
    // The looper counts as its own handler without being in fHandlers, so Looper() works on it
    // too.
    fLooper = this;
}

BLooper::~BLooper()
{
    LooperRegistry::Remove(fId);
    if (fThread.joinable()) {
        // A thread cannot join itself, and destroying a std::thread that is still joinable would
        // terminate the program.
        if (fThread.get_id() == std::this_thread::get_id()) {
            fThread.detach();
        } else {
            // Deleted from outside while running, which Quit() is for; stop the loop
            // before anything it could touch goes away.
            fQuitterWaiting = true;
            // The caller may hold the lock several levels deep. The loop needs it to take up the
            // quit request, so keeping even one level would make the join below wait forever.
            fLock->ReleaseAll();
            EnqueueControl(true);
            fThread.join();
        }
    }
    for (auto& filter : fFilters)
        filter->fLooper = nullptr;
    fFilters.clear();
    // Handlers are not owned. Clearing their pointer keeps their destructors from calling
    // RemoveHandler() on a looper that is gone.
    for (BHandler* handler : fHandlers)
        handler->fLooper = nullptr;
    fHandlers.clear();
    fLooper = nullptr;
    fQueue.reset();
    // Wakes threads still waiting for the lock with B_BAD_VALUE; they hold their own reference to
    // it, so it outlasts this object.
    fLock->Close();
}

thread_id BLooper::Run()
{
    // The new thread may quit and delete the looper as soon as it runs, so Run() hears
    // its id through a handshake on its own stack and touches no member afterwards;
    // the thread starts its loop only once Run() has released the start mutex, by which
    // time the thread object, which the loop may detach, has been stored.
    std::lock_guard start(fStartMutex);
    // The id also covers a loop running in a calling thread, which has no thread object here.
    if (fThreadId.load() != -1 || fThread.joinable())
        return B_ERROR;
    struct Handshake {
        std::mutex mutex;
        std::condition_variable started;
        thread_id id = -1;
    } handshake;
    fThread = std::thread([this, &handshake] {
        thread_id self = LooperLock::CurrentThread();
        fThreadId.store(self);
        {
            std::lock_guard lock(handshake.mutex);
            handshake.id = self;
            handshake.started.notify_one();
        }
        {
            std::lock_guard wait(fStartMutex);
        }
        ThreadMain();
    });
    std::unique_lock lock(handshake.mutex);
    // The predicate matters: the new thread may have stored its id and notified before this wait
    // begins.
    handshake.started.wait(lock, [&handshake] { return handshake.id != -1; });
    return handshake.id;
}

void BLooper::ThreadMain()
{
    // On QuitterWaits another thread may delete the looper at any moment after the join, so
    // nothing here may touch it.
    if (Loop() == LoopEnd::Finished) {
        // The loop was ended from inside, by Quit() during a message: nobody waits
        // for this thread, so it deletes the looper itself, lock held.
        delete this;
    }
}

void BLooper::Quit()
{
    if (fThreadId.load() == -1) {
        // Waits for any other thread still working under the lock before the looper goes away.
        Lock();
        delete this;
        return;
    }
    if (fThreadId.load() == LooperLock::CurrentThread()) {
        EndLoop();
        return;
    }
    QuitFromOtherThread();
}

void BLooper::QuitFromOtherThread()
{
    // Our own reference keeps the lock alive if the looper is deleted while this thread waits for
    // it.
    std::shared_ptr<LooperLock> lock = fLock;
    if (lock->Acquire() != B_OK)
        return; // The looper ended by itself meanwhile and is gone.
    // Set under the lock, which the loop also holds when it tests the flag, so the loop leaves the
    // deletion to this thread. It must precede the quit request, or the loop could end and delete
    // the looper itself.
    fQuitterWaiting = true;
    lock->ReleaseAll();
    EnqueueControl(true);
    fThread.join();
    lock->Acquire();
    delete this;
}

bool BLooper::QuitRequested()
{
    return true;
}

bool BLooper::Lock()
{
    return LockWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
    // The lock may be closed while we wait; hold it by our own reference.
    std::shared_ptr<LooperLock> lock = fLock;
    return lock->Acquire(timeout);
}

void BLooper::Unlock()
{
    fLock->Release();
}

bool BLooper::IsLocked() const
{
    return fLock->IsHeldByCaller();
}

thread_id BLooper::LockingThread() const
{
    return fLock->Owner();
}

int32 BLooper::CountLocks() const
{
    return fLock->Count();
}

status_t BLooper::PostMessage(uint32 command)
{
    BMessage message(command);
    return PostMessage(&message);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler)
{
    if (message == nullptr)
        return B_BAD_VALUE;
    if (handler != nullptr && handler->Looper() != this)
        return B_MISMATCHED_VALUES;
    Enqueue(*message, handler, handler == nullptr);
    return B_OK;
}

void BLooper::Enqueue(const BMessage& message, BHandler* handler, bool preferred)
{
    auto copy = std::make_unique<BMessage>(message);
    copy->fTarget = handler;
    // Which handler is preferred is looked up at delivery, so a change made while the message is
    // queued still counts.
    copy->fPreferredTarget = preferred;
    fQueue->AddMessage(copy.release());
}

void BLooper::EnqueueControl(bool quit)
{
    auto control = std::make_unique<BMessage>();
    control->fControl = quit ? BMessage::Control::Quit : BMessage::Control::Wake;
    fQueue->AddMessage(control.release());
}

void BLooper::DispatchMessage(BMessage* message, BHandler* target)
{
    if (message == nullptr)
        return;
    if (target == nullptr)
        target = this;
    if (message->what == B_QUIT_REQUESTED && target == this) {
        // In the loop's thread Quit() only sets a flag, but on a looper that was never run it
        // deletes the object, so no member may be used after it.
        if (QuitRequested())
            Quit();
        return;
    }
    target->MessageReceived(message);
}

void BLooper::AddHandler(BHandler* handler)
{
    if (handler == nullptr || handler->fLooper != nullptr)
        return;
    handler->fLooper = this;
    fHandlers.push_back(handler);
}

bool BLooper::RemoveHandler(BHandler* handler)
{
    if (handler == this)
        return false;
    auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
    if (found == fHandlers.end())
        return false;
    fHandlers.erase(found);
    handler->fLooper = nullptr;
    // Later messages for the preferred handler then fall back to the looper instead of reaching a
    // pointer that may dangle.
    if (fPreferred == handler)
        fPreferred = nullptr;
    return true;
}

int32 BLooper::CountHandlers() const
{
    return static_cast<int32>(fHandlers.size());
}

BHandler* BLooper::HandlerAt(int32 index) const
{
    if (index < 0 || static_cast<size_t>(index) >= fHandlers.size())
        return nullptr;
    return fHandlers[static_cast<size_t>(index)];
}

BHandler* BLooper::PreferredHandler() const
{
    return fPreferred;
}

void BLooper::SetPreferredHandler(BHandler* handler)
{
    if (handler == nullptr || Owns(handler))
        fPreferred = handler;
}

void BLooper::AddCommonFilter(BMessageFilter* filter)
{
    if (filter == nullptr || filter->fLooper != nullptr)
        return;
    filter->fLooper = this;
    fFilters.emplace_back(filter);
}

bool BLooper::RemoveCommonFilter(BMessageFilter* filter)
{
    for (auto it = fFilters.begin(); it != fFilters.end(); ++it) {
        if (it->get() == filter) {
            // Without the release, erasing the entry would delete the filter that the caller is
            // about to get back.
            it->release();
            fFilters.erase(it);
            filter->fLooper = nullptr;
            return true;
        }
    }
    return false;
}

int32 BLooper::CountCommonFilters() const
{
    return static_cast<int32>(fFilters.size());
}

BMessageQueue* BLooper::MessageQueue() const
{
    return fQueue.get();
}

BMessage* BLooper::CurrentMessage() const
{
    return fCurrent;
}

thread_id BLooper::Thread() const
{
    return fThreadId.load();
}

BLooper* BLooper::LooperForThread(thread_id thread)
{
    return LooperRegistry::FindByThread(thread);
}

bool BLooper::LoopMayEnd()
{
    return true;
}

void BLooper::RunInCallingThread(std::unique_ptr<BMessage> first)
{
    fThreadId.store(LooperLock::CurrentThread());
    if (first) {
        Lock();
        Deliver(std::move(first));
        Unlock();
    }
    // If the first message asked to quit, the flag is already set and Loop() returns without
    // waiting on the queue, provided LoopMayEnd() agrees.
    Loop();
    fLock->ReleaseAll();
    fThreadId.store(-1);
}

void BLooper::EndLoop()
{
    fTerminating = true;
}

void BLooper::PostEndLoop()
{
    EnqueueControl(true);
}

void BLooper::WakeLoop()
{
    EnqueueControl(false);
}

BLooper::LoopEnd BLooper::Loop()
{
    Lock();
    // The condition is tested with the lock held, and the lock is given up only for the wait,
    // which is when other threads get their turn. A wake request delivers nothing; it just brings
    // the loop back to this test.
    while (!(fTerminating && LoopMayEnd())) {
        Unlock();
        std::unique_ptr<BMessage> message(fQueue->WaitForMessage(B_INFINITE_TIMEOUT));
        Lock();
        if (message)
            Deliver(std::move(message));
    }
    // When no quitter waits, the lock stays held on return, so no other thread can get in before
    // ThreadMain() deletes the looper.
    if (fQuitterWaiting) {
        fLock->ReleaseAll();
        return LoopEnd::QuitterWaits;
    }
    return LoopEnd::Finished;
}

void BLooper::Deliver(std::unique_ptr<BMessage> message)
{
    switch (message->fControl) {
    case BMessage::Control::Quit:
        EndLoop();
        return;
    case BMessage::Control::Wake:
        return;
    case BMessage::Control::None:
        break;
    }
    BHandler* target = TargetOf(message.get());
    if (target == nullptr)
        return; // Its handler has left this looper since the message was posted.
    fCurrent = message.get();
    if (Filter(message.get(), &target))
        DispatchMessage(message.get(), target);
    fCurrent = nullptr;
}

BHandler* BLooper::TargetOf(const BMessage* message) const
{
    if (message->fPreferredTarget)
        return fPreferred != nullptr ? fPreferred : const_cast<BLooper*>(this);
    // The handler may have been deleted since posting, so its pointer is only compared with the
    // current handlers, not followed, until it is found among them.
    return Owns(message->fTarget) ? message->fTarget : nullptr;
}

bool BLooper::Filter(BMessage* message, BHandler** target)
{
    // Indexes rather than iterators: a filter may remove itself or others.
    for (size_t i = 0; i < fFilters.size(); i++) {
        BMessageFilter* filter = fFilters[i].get();
        if (!filter->AppliesTo(message))
            continue;
        // Filters run in the order they were added, and each sees the target as the earlier ones
        // left it.
        if (filter->Filter(message, target) == B_SKIP_MESSAGE)
            return false;
    }
    // A filter may send the message to another handler, but only to one of ours.
    return Owns(*target);
}

bool BLooper::Owns(const BHandler* handler) const
{
    if (handler == nullptr)
        return false;
    return handler == this
        || std::find(fHandlers.begin(), fHandlers.end(), handler) != fHandlers.end();
}
