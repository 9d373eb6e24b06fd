/*
 * Hands out text in memory line by line, from a read position that only ReadLine moves.
 */
#include "MemoryLineSource.h"

#include <algorithm>
#include <cstring>

TMemoryLineSource::TMemoryLineSource(const char* text, size_t size)
    : fText(text != nullptr ? text : "")
    , fSize(text != nullptr ? size : 0)
{
}

int32 TMemoryLineSource::ReadLine(char* buffer, int32 size)
{
    if (buffer == nullptr || size < 1)
        return 0;
    const char* from = fText + fAt;
    size_t taken = std::min(fSize - fAt, static_cast<size_t>(size) - 1);
    const char* feed = static_cast<const char*>(std::memchr(from, '\n', taken));
    if (feed != nullptr)
        taken = static_cast<size_t>(feed - from);
    std::memcpy(buffer, from, taken);
    buffer[taken] = '\0';
    // Steps over the line feed, which is not copied; a line cut by size goes on in the next call.
    fAt += taken + (feed != nullptr ? 1 : 0);
    return static_cast<int32>(taken);
}
