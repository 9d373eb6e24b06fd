/*
 * Takes an exclusive flock on a file that is created if missing. Both ways of acquiring first drop
 * the lock held so far, then pass the new descriptor to one wait loop, which keeps it only on
 * success.
 */
#include "FileLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr bigtime_t kPollInterval = 2000;
constexpr int kOpenFlags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC;

} // namespace

FileLock::~FileLock()
{
    Release();
}

status_t FileLock::Acquire(const std::string& path, bigtime_t timeout)
{
    Release();
    return Take(open(path.c_str(), kOpenFlags, 0600), timeout);
}

status_t FileLock::AcquireIn(int folder, const std::string& name, bigtime_t timeout)
{
    Release();
    return Take(openat(folder, name.c_str(), kOpenFlags, 0600), timeout);
}

void FileLock::Release()
{
    if (fDescriptor >= 0)
        close(fDescriptor);
    fDescriptor = -1;
}

// Without a limit the kernel waits; with one, the lock is tried until the time is up.
status_t FileLock::Take(int descriptor, bigtime_t timeout)
{
    if (descriptor < 0)
        return status_from_errno(errno);
    bigtime_t start = system_time();
    for (;;) {
        int how = timeout == B_INFINITE_TIMEOUT ? LOCK_EX : LOCK_EX | LOCK_NB;
        if (flock(descriptor, how) == 0) {
            fDescriptor = descriptor;
            return B_OK;
        }
        // A signal interrupted the wait, so the lock is tried again at once, without looking at
        // the time.
        if (errno == EINTR)
            continue;
        bigtime_t waited = system_time() - start;
        status_t status = errno != EWOULDBLOCK ? status_from_errno(errno)
            : waited >= timeout                ? B_TIMED_OUT
                                               : B_OK;
        // The descriptor is not in fDescriptor yet, so Release would never close it.
        if (status != B_OK) {
            close(descriptor);
            return status;
        }
        // The last pause shrinks to the time left: a timeout of 5000 gives pauses of 2000, 2000
        // and under 1000.
        snooze(std::min(kPollInterval, timeout - waited));
    }
}
