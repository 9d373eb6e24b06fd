#pragma once

#include <SupportDefs.h>

// Time is counted in microseconds (bigtime_t).

// Suspends the calling thread for the given number of microseconds.
status_t snooze(bigtime_t microseconds);

// Microseconds since an arbitrary fixed point; never goes backwards.
bigtime_t system_time();
