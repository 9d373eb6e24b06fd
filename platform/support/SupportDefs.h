#pragma once

// Basic types and status codes of the platform layer. Every call that can fail
// returns a status_t: B_OK, or one of the negative error codes below.

#include <cstddef>
#include <cstdint>

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

typedef int32 status_t;
typedef int64 bigtime_t;
typedef uint32 type_code;

enum : status_t {
    B_OK = 0,
    B_NO_ERROR = 0,
    B_ERROR = -1,
    B_NO_MEMORY = -2,
    B_BAD_VALUE = -3,
    B_NO_INIT = -4,
    B_ENTRY_NOT_FOUND = -5,
    B_PERMISSION_DENIED = -6,
    B_ALREADY_RUNNING = -7,
    B_NAME_NOT_FOUND = -8,
    B_BAD_INDEX = -9,
    B_BAD_TYPE = -10,
    B_MISMATCHED_VALUES = -11,
    B_TIMED_OUT = -12,
    B_WOULD_BLOCK = -13,
    B_BUSY = -14,
    B_IO_ERROR = -15,
    B_FILE_EXISTS = -16,
    B_NOT_A_DIRECTORY = -17,
    B_IS_A_DIRECTORY = -18,
    B_NAME_TOO_LONG = -19,
    B_DEVICE_FULL = -20,
    B_READ_ONLY_DEVICE = -21,
    B_NOT_ALLOWED = -22,
    B_BAD_DATA = -23,
    B_LAUNCH_FAILED = -24,
    B_BAD_PORT_ID = -25,
    B_BAD_THREAD_ID = -26,
    B_DONT_DO_THAT = -27,
    B_UNSUPPORTED = -28,
};

#define B_PATH_NAME_LENGTH 1024
#define B_FILE_NAME_LENGTH 256

// Maps an errno value to the status code that names the same failure.
status_t status_from_errno(int error);
