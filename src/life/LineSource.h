#pragma once

#include <SupportDefs.h>

// Text handed out a line at a time, from a file or from memory, for the readers of
// pattern files.
class TLineSource {
public:
    virtual ~TLineSource() = default;

    // True once every byte has been handed out, or the reading stopped.
    virtual bool Eof() = 0;
    // Stores at most size - 1 characters and a NUL and returns the characters stored;
    // the line feed that ends a line is consumed, not stored, and one that does not
    // fit is left for the next call.
    virtual int32 ReadLine(char* buffer, int32 size) = 0;
};
