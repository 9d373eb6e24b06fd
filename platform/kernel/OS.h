#pragma once

#include <SupportDefs.h>

// Time is counted in microseconds (bigtime_t).

typedef int32 thread_id;

#define B_INFINITE_TIMEOUT (static_cast<bigtime_t>(INT64_MAX))

// Suspends the calling thread for the given number of microseconds.
status_t snooze(bigtime_t microseconds);

// Microseconds since an arbitrary fixed point; never goes backwards.
bigtime_t system_time();

// The calling thread's id when name is null (the only form supported).
thread_id find_thread(const char* name);
