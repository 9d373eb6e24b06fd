#include "Clipboard.h"

#include <Message.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
        if (timeout == B_INFINITE_TIMEOUT) {
            fReleased.wait(state, isFree);
        } else if (!fReleased.wait_for(
                       state, std::chrono::microseconds(std::max<bigtime_t>(timeout, 0)), isFree)) {
            fLockError = B_TIMED_OUT;
            return false;
        }
        fOwner = caller;
        fCount = 1;
    }
    // The store is taken outside the state lock: waiting for another process must not
    // keep this process's threads from asking IsLocked().
    bigtime_t left = timeout;
    if (timeout != B_INFINITE_TIMEOUT)
        left = std::max<bigtime_t>(timeout - (system_time() - start), 0);
    status_t status = fStore.Acquire(left);
    {
        std::lock_guard<std::mutex> state(fStateLock);
        fLockError = status;
    }
    if (status != B_OK) {
        Relinquish();
        return false;
    }
    fLoaded = false;
    return true;
}

status_t BClipboard::LockError() const
{
    std::lock_guard<std::mutex> state(fStateLock);
    return fLockError;
}

std::string BClipboard::StoreFolder() const
{
    return ClipboardStore::FolderPath();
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
    if (!HeldByCaller())
        return nullptr;
    Load();
    return fData.get();
}

bool BClipboard::HasData(const char* name, type_code type) const
{
    if (name == nullptr || !HeldByCaller())
        return false;
    bool found = false;
    if (!fLoaded && ListedInStore(name, type, &found))
        return found;
    Load();
    type_code typeFound;
    if (fData->GetInfo(name, &typeFound) != B_OK)
        return false;
    return type == B_ANY_TYPE || typeFound == type;
}

status_t BClipboard::Clear()
{
    if (!HeldByCaller())
        return B_NOT_ALLOWED;
    Load();
    fData->MakeEmpty();
    return B_OK;
}

status_t BClipboard::Commit()
{
    if (!HeldByCaller())
        return B_NOT_ALLOWED;
    Load();
    std::string bytes;
    status_t status = fData->Flatten(&bytes);
    if (status != B_OK)
        return status;
    std::string names;
    return fStore.Write(bytes, NamesOf(*fData, &names) ? &names : nullptr);
}

status_t BClipboard::Revert()
{
    if (!HeldByCaller())
        return B_NOT_ALLOWED;
    fLoaded = false;
    Load();
    return B_OK;
}

// One line a field: its type code in eight hex digits, a space and its name. A name
// with a line feed would break the lines, so then there is no list at all.
bool BClipboard::NamesOf(const BMessage& data, std::string* names) const
{
    const char* name;
    type_code type;
    for (int32 i = 0; data.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++) {
        if (std::strchr(name, '\n') != nullptr)
            return false;
        char code[16];
        std::snprintf(code, sizeof code, "%08x ", static_cast<unsigned>(type));
        *names += code;
        *names += name;
        *names += '\n';
    }
    return true;
}

bool BClipboard::ListedInStore(const char* name, type_code type, bool* found) const
{
    std::string names;
    if (fStore.ReadNames(&names) != B_OK)
        return false;
    *found = false;
    size_t start = 0;
    while (start < names.size()) {
        size_t end = names.find('\n', start);
        if (end == std::string::npos)
            return false;
        std::string line = names.substr(start, end - start);
        start = end + 1;
        if (line.size() < 9 || line[8] != ' ')
            return false;
        if (line.compare(9, std::string::npos, name) != 0)
            continue;
        type_code listed
            = static_cast<type_code>(std::strtoul(line.substr(0, 8).c_str(), nullptr, 16));
        *found = type == B_ANY_TYPE || listed == type;
        return true;
    }
    return true;
}

bool BClipboard::HeldByCaller() const
{
    std::lock_guard<std::mutex> state(fStateLock);
    return fCount > 0 && fOwner == find_thread(nullptr);
}

void BClipboard::Load() const
{
    if (fLoaded)
        return;
    fLoaded = true;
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
