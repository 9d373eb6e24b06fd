/*
 * Declares a byte string that wraps one std::string and can be set from, joined with and compared
 * to C strings. Methods that edit the text return the object itself, so calls can be chained.
 */
#pragma once

#include "SupportDefs.h"

#include <string>

// A byte string. Lengths and indexes count bytes; nothing here knows about
// multi-byte characters, except that ToUpper changes ASCII letters only.
class BString {
public:
    BString() = default;
    // Not explicit, so C text converts to a BString wherever one is expected; null gives an empty
    // string.
    BString(const char* text);
    BString(const char* text, int32 maxLength);
    BString(const BString& other) = default;
    BString& operator=(const BString& other) = default;

    BString& operator=(const char* text);
    BString& SetTo(const char* text);
    BString& SetTo(const char* text, int32 maxLength);
    BString& operator+=(const char* text);
    BString& operator+=(const BString& other);
    BString& operator+=(char c);
    BString& Append(const char* text);
    BString& Append(const char* text, int32 length);
    BString& Truncate(int32 newLength);

    // The pointer is good only until the string is changed or destroyed.
    const char* String() const;
    int32 Length() const;
    // Returns a copy of the byte, so the text cannot be changed through it.
    char operator[](int32 index) const;
    char ByteAt(int32 index) const;

    int Compare(const BString& other) const;
    int Compare(const char* other) const;
    int ICompare(const char* other) const;
    bool operator==(const BString& other) const;
    bool operator==(const char* other) const;
    bool operator!=(const BString& other) const;
    bool operator!=(const char* other) const;
    bool operator<(const BString& other) const;

    int32 FindFirst(const char* text, int32 fromOffset = 0) const;
    int32 FindFirst(char c, int32 fromOffset = 0) const;
    BString& ToUpper();
    BString& ToLower();

private:
    std::string fText;
};
