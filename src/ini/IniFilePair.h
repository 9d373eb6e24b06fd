#pragma once

#include <SupportDefs.h>

#include <memory>

// One "key = value" line of an INI document. Each text is an array of its own length
// plus its NUL, owned by the pair, so a document of many short lines costs memory in
// proportion to its file; texts longer than the section's MaxLen are cut to it.
class TIniFilePair {
public:
    TIniFilePair(const char* key, const char* value, int32 maxlen);
    TIniFilePair(const TIniFilePair&) = delete;
    TIniFilePair& operator=(const TIniFilePair&) = delete;

    std::unique_ptr<char[]> Key;
    std::unique_ptr<char[]> Value;
};
