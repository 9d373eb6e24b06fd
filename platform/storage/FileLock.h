#pragma once

#include <OS.h>
#include <SupportDefs.h>

#include <string>

// A lock that one process at a time holds, on a file that exists only to be locked
// (flock), so that several copies of the program can take turns at a shared file.
// The lock file is made, readable by its owner alone, when it is missing, and is never
// opened through a link. Closing its descriptor releases the lock, so a holder that
// dies releases it too.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock of the file at path, waiting up to timeout microseconds for
    // another holder to release it: B_TIMED_OUT when it does not.
    status_t Acquire(const std::string& path, bigtime_t timeout = B_INFINITE_TIMEOUT);
    // The same for the file of that name in the open folder.
    status_t AcquireIn(int folder, const std::string& name, bigtime_t timeout = B_INFINITE_TIMEOUT);
    void Release();
    bool IsHeld() const { return fDescriptor >= 0; }

private:
    status_t Take(int descriptor, bigtime_t timeout);

    int fDescriptor = -1;
};
