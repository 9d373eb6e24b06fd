#pragma once

#include <SupportDefs.h>

#include <memory>

// One "key = value" line of an INI document. Both texts are arrays of
// MaxLen + 1 bytes owned by the pair, where MaxLen is that of its section.
class TIniFilePair {
public:
    explicit TIniFilePair(int32 maxlen);
    TIniFilePair(const TIniFilePair&) = delete;
    TIniFilePair& operator=(const TIniFilePair&) = delete;

    std::unique_ptr<char[]> Key;
    std::unique_ptr<char[]> Value;
};
