/*
 * Wraps the std::string in fText behind calls that take C strings and int32 byte counts. A null
 * text counts as empty when it is set or compared, and as nothing when it is appended. The calls
 * that change the string return the object itself, so they can be chained. Lengths and offsets
 * count bytes, not characters.
 */
#include "String.h"

#include <cstring>
#include <strings.h>

BString::BString(const char* text)
    : fText(text != nullptr ? text : "")
{
}

BString::BString(const char* text, int32 maxLength)
{
    SetTo(text, maxLength);
}

BString& BString::operator=(const char* text)
{
    return SetTo(text);
}

BString& BString::SetTo(const char* text)
{
    fText = text != nullptr ? text : "";
    return *this;
}

// Copies at most maxLength bytes and stops earlier at a zero byte, so text needs no terminator
// within that range. Null text or a maxLength of zero or less leaves the string empty.
BString& BString::SetTo(const char* text, int32 maxLength)
{
    fText.clear();
    if (text != nullptr && maxLength > 0)
        fText.assign(text, strnlen(text, maxLength));
    return *this;
}

BString& BString::operator+=(const char* text)
{
    return Append(text);
}

BString& BString::operator+=(const BString& other)
{
    fText += other.fText;
    return *this;
}

BString& BString::operator+=(char c)
{
    fText += c;
    return *this;
}

BString& BString::Append(const char* text)
{
    if (text != nullptr)
        fText += text;
    return *this;
}

BString& BString::Append(const char* text, int32 length)
{
    if (text != nullptr && length > 0)
        fText.append(text, strnlen(text, length));
    return *this;
}

// Can only shorten: on "hello", 2 leaves "he", while 9 or -1 changes nothing.
BString& BString::Truncate(int32 newLength)
{
    if (newLength >= 0 && newLength < Length())
        fText.resize(newLength);
    return *this;
}

const char* BString::String() const
{
    return fText.c_str();
}

int32 BString::Length() const
{
    return static_cast<int32>(fText.size());
}

char BString::operator[](int32 index) const
{
    return ByteAt(index);
}

char BString::ByteAt(int32 index) const
{
    // The terminator stands in for an index out of range, negative ones included.
    return index >= 0 && index < Length() ? fText[index] : '\0';
}

int BString::Compare(const BString& other) const
{
    return std::strcmp(String(), other.String());
}

int BString::Compare(const char* other) const
{
    return std::strcmp(String(), other != nullptr ? other : "");
}

int BString::ICompare(const char* other) const
{
    return strcasecmp(String(), other != nullptr ? other : "");
}

bool BString::operator==(const BString& other) const
{
    return fText == other.fText;
}

bool BString::operator==(const char* other) const
{
    return Compare(other) == 0;
}

bool BString::operator!=(const BString& other) const
{
    return !(*this == other);
}

bool BString::operator!=(const char* other) const
{
    return !(*this == other);
}

bool BString::operator<(const BString& other) const
{
    return Compare(other) < 0;
}

int32 BString::FindFirst(const char* text, int32 fromOffset) const
{
    // An offset equal to Length() is allowed: an empty text is found there, anything else gives
    // -1.
    if (text == nullptr || fromOffset < 0 || fromOffset > Length())
        return -1;
    size_t at = fText.find(text, fromOffset);
    return at == std::string::npos ? -1 : static_cast<int32>(at);
}

int32 BString::FindFirst(char c, int32 fromOffset) const
{
    if (fromOffset < 0 || fromOffset > Length())
        return -1;
    size_t at = fText.find(c, fromOffset);
    return at == std::string::npos ? -1 : static_cast<int32>(at);
}

BString& BString::ToUpper()
{
    // Changes ASCII letters whatever the locale; the bytes of multi-byte UTF-8 characters are all
    // above 'z' and stay as they are.
    for (char& c : fText) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return *this;
}

BString& BString::ToLower()
{
    for (char& c : fText) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return *this;
}
