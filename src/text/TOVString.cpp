#include "TOVString.h"

#include <cstring>
#include <string>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Length of the text once its trailing blanks are dropped.
int32 LengthWithoutTrailingBlanks(const char* text, int32 length)
{
    while (length > 0 && IsBlank(text[length - 1]))
        length--;
    return length;
}

int32 Length(const char* text)
{
    return static_cast<int32>(strlen(text));
}

int32 LeadingBlanks(const char* text)
{
    int32 count = 0;
    while (IsBlank(text[count]))
        count++;
    return count;
}

} // namespace

int32 trimleft(char* dest, const char* source)
{
    int32 skipped = LeadingBlanks(source);
    int32 length = Length(source) - skipped;
    memmove(dest, source + skipped, length + 1);
    return length;
}

int32 trimright(char* dest, const char* source)
{
    int32 length = LengthWithoutTrailingBlanks(source, Length(source));
    memmove(dest, source, length);
    dest[length] = '\0';
    return length;
}

// Trimming the right of what follows the leading blanks measures the result before
// copying it, so a destination with room for the trimmed text alone is never
// written past, even when trailing blanks are dropped.
int32 trim(char* dest, const char* source)
{
    return trimright(dest, source + LeadingBlanks(source));
}

int32 mid(char* dest, const char* source, int32 start, int32 count)
{
    if (start < 1)
        start = 1;
    int64 length = Length(source);
    int64 taken = count;
    if (taken == 0 || start - 1 + taken > length)
        taken = length - start + 1;
    if (taken <= 0) {
        dest[0] = '\0';
        return 0;
    }
    memmove(dest, source + start - 1, taken);
    dest[taken] = '\0';
    return static_cast<int32>(taken);
}

int32 instr(const char* text, const char* pattern, int32 start)
{
    if (start < 1)
        start = 1;
    int32 patternLength = Length(pattern);
    int32 last = Length(text) - patternLength;
    for (int32 i = start - 1; i <= last; i++) {
        if (strncmp(text + i, pattern, patternLength) == 0)
            return i + 1;
    }
    return 0;
}

int32 repstr(
    char* dest, const char* source, const char* pattern, const char* replacement, int32 start)
{
    int32 position = instr(source, pattern, start);
    if (position == 0)
        return 0;
    // The result is built apart because dest may be the source or the replacement.
    std::string result(source, position - 1);
    result += replacement;
    result += source + position - 1 + strlen(pattern);
    memcpy(dest, result.c_str(), result.size() + 1);
    return Length(pattern);
}
