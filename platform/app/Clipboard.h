#pragma once

#include <ClipboardStore.h>
#include <OS.h>
#include <TypeConstants.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

class BMessage;

// A named clipboard whose data message is shared by every process of the user (see
// ClipboardStore for where it lives). Work on it is done between Lock() and Unlock():
// the lock excludes other threads of this process (it is recursive, owned by one
// thread, like a looper's lock) and other processes (a file lock). What is stored is
// read into Data() the first time Data() is asked for after the outermost Lock, so
// HasData() can answer from the store's list of field names without reading a large
// selection; Commit() stores Data() for everyone. Changes not committed are dropped
// by the next Lock. Without the lock, Data() is null and the calls that read or change
// the data are refused.
class BClipboard {
public:
    explicit BClipboard(const char* name);
    ~BClipboard();

    BClipboard(const BClipboard&) = delete;
    BClipboard& operator=(const BClipboard&) = delete;

    const char* Name() const { return fName.c_str(); }

    // Waits a few seconds at most: false when the clipboard stays held elsewhere or
    // its store cannot be used.
    bool Lock();
    bool LockWithTimeout(bigtime_t timeout);
    void Unlock();
    // Why the last lock that failed did: B_TIMED_OUT when the clipboard stayed held,
    // B_NOT_ALLOWED when its folder is not private (see ClipboardStore), or what the
    // system said. B_OK once a lock has succeeded since.
    status_t LockError() const;
    // The folder the clipboard is stored in (ClipboardStore::FolderPath).
    std::string StoreFolder() const;
    // True when the calling thread holds the lock.
    bool IsLocked() const;

    // The data message, owned by the clipboard; null unless the caller holds the lock.
    BMessage* Data() const;
    // Whether the data holds a field of the name and type (any type for B_ANY_TYPE);
    // false unless the caller holds the lock.
    bool HasData(const char* name, type_code type) const;
    status_t Clear();
    status_t Commit();
    // Drops the uncommitted changes and reads what is stored again.
    status_t Revert();

private:
    bool HeldByCaller() const;
    // Reads what is stored into the data message unless that was done since the lock.
    void Load() const;
    bool ListedInStore(const char* name, type_code type, bool* found) const;
    bool NamesOf(const BMessage& data, std::string* names) const;
    void Relinquish();

    std::string fName;
    ClipboardStore fStore;
    mutable std::unique_ptr<BMessage> fData;
    mutable bool fLoaded = false;

    mutable std::mutex fStateLock;
    std::condition_variable fReleased;
    thread_id fOwner = -1;
    int32 fCount = 0;
    status_t fLockError = B_OK;
};

extern BClipboard* be_clipboard;
