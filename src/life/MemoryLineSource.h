#pragma once

#include "LineSource.h"

#include <cstddef>

// Lines of text already in memory, which must outlive the source.
class TMemoryLineSource : public TLineSource {
public:
    TMemoryLineSource(const char* text, size_t size);

    bool Eof() override { return fAt >= fSize; }
    int32 ReadLine(char* buffer, int32 size) override;

private:
    const char* fText;
    size_t fSize;
    size_t fAt = 0;
};
