/*
 * Thin wrappers over the standard library's sleep and monotonic clock and the kernel's thread id.
 */
#include "OS.h"

#include <chrono>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

status_t snooze(bigtime_t microseconds)
{
    // Zero or a negative time returns at once, without giving up the processor.
    if (microseconds > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
    return B_OK;
}

bigtime_t system_time()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

thread_id find_thread(const char* name)
{
    if (name != nullptr)
        return B_NAME_NOT_FOUND;
    return static_cast<thread_id>(syscall(SYS_gettid));
}
