#pragma once

// Open modes, node kinds and limits of the storage kit.

#include <SupportDefs.h>

#include <cstdio>
#include <sys/types.h>

// How a file is opened: one access mode, combined with any of the flags after it.
enum : uint32 {
    B_READ_ONLY = 0x0000,
    B_WRITE_ONLY = 0x0001,
    B_READ_WRITE = 0x0002,
    B_ACCESS_MODE_MASK = 0x0003,

    B_CREATE_FILE = 0x0100,
    B_ERASE_FILE = 0x0200,
    B_FAIL_IF_EXISTS = 0x0400,
    // Every write goes to the end of the file, and the file is opened there.
    B_OPEN_AT_END = 0x0800,
};

// Kinds of file-system node, used to choose which entries a listing shows.
enum node_flavor : uint32 {
    B_FILE_NODE = 0x01,
    B_SYMLINK_NODE = 0x02,
    B_DIRECTORY_NODE = 0x04,
    B_ANY_NODE = 0x07,
};
