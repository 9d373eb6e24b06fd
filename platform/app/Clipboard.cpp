#include "Clipboard.h"

#include <Message.h>

#include <algorithm>
#include <chrono>

namespace {

// A holder keeps the clipboard for one short operation; a clipboard held longer than
// this is stuck, and the caller is better off told so than left waiting.
constexpr bigtime_t kLockTimeout = 5000000;

} // namespace

static BClipboard sSystemClipboard("system");
BClipboard* be_clipboard = &sSystemClipboard;

BClipboard::BClipboard(const char* name)
    : fName(name != nullptr ? name : "")
    , fStore(fName)
{
}

BClipboard::~BClipboard() = default;

bool BClipboard::Lock()
{
    return LockWithTimeout(kLockTimeout);
}

bool BClipboard::LockWithTimeout(bigtime_t timeout)
{
    thread_id caller = find_thread(nullptr);
    bigtime_t start = system_time();
    {
        std::unique_lock<std::mutex> state(fStateLock);
        if (fCount > 0 && fOwner == caller) {
            fCount++;
            return true;
        }
        auto isFree = [this] { return fCount == 0; };
        if (timeout == B_INFINITE_TIMEOUT)
            fReleased.wait(state, isFree);
        else if (!fReleased.wait_for(
                     state, std::chrono::microseconds(std::max<bigtime_t>(timeout, 0)), isFree))
            return false;
        fOwner = caller;
        fCount = 1;
    }
    // The store is taken outside the state lock: waiting for another process must not
    // keep this process's threads from asking IsLocked().
    bigtime_t left = timeout;
    if (timeout != B_INFINITE_TIMEOUT)
        left = std::max<bigtime_t>(timeout - (system_time() - start), 0);
    if (fStore.Acquire(left) != B_OK) {
        Relinquish();
        return false;
    }
    Load();
    return true;
}

void BClipboard::Unlock()
{
    {
        std::lock_guard<std::mutex> state(fStateLock);
        if (fCount == 0 || fOwner != find_thread(nullptr))
            return;
        if (fCount > 1) {
            fCount--;
            return;
        }
    }
    fStore.Release();
    Relinquish();
}

bool BClipboard::IsLocked() const
{
    return HeldByCaller();
}

BMessage* BClipboard::Data() const
{
    return HeldByCaller() ? fData.get() : nullptr;
}

status_t BClipboard::Clear()
{
    if (!HeldByCaller())
        return B_NOT_ALLOWED;
    fData->MakeEmpty();
    return B_OK;
}

status_t BClipboard::Commit()
{
    if (!HeldByCaller())
        return B_NOT_ALLOWED;
    std::string bytes;
    status_t status = fData->Flatten(&bytes);
    if (status != B_OK)
        return status;
    return fStore.Write(bytes);
}

status_t BClipboard::Revert()
{
    if (!HeldByCaller())
        return B_NOT_ALLOWED;
    Load();
    return B_OK;
}

bool BClipboard::HeldByCaller() const
{
    std::lock_guard<std::mutex> state(fStateLock);
    return fCount > 0 && fOwner == find_thread(nullptr);
}

void BClipboard::Load()
{
    // Created here rather than in the constructor, which for be_clipboard runs during
    // static initialisation.
    if (fData == nullptr)
        fData = std::make_unique<BMessage>();
    fData->MakeEmpty();
    std::string bytes;
    if (fStore.Read(&bytes) != B_OK || bytes.empty())
        return;
    // What another process stored is outside input: anything that does not unflatten
    // cleanly reads as an empty clipboard.
    if (fData->Unflatten(bytes) != B_OK)
        fData->MakeEmpty();
}

void BClipboard::Relinquish()
{
    {
        std::lock_guard<std::mutex> state(fStateLock);
        fOwner = -1;
        fCount = 0;
    }
    fReleased.notify_all();
}
