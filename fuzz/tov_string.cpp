// Runs the string helpers on arbitrary bytes split into a text, a pattern, a
// replacement and two positions, and compares every result with the same operation
// done on std::string. Destinations are allocated at exactly the size the result
// needs, so a helper that writes one byte too many is caught, and each helper is run
// a second time with the source buffer as its destination.

#include <TOVString.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        abort();
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string TrimLeft(const std::string& text)
{
    size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        first++;
    return text.substr(first);
}

std::string TrimRight(const std::string& text)
{
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        end--;
    return text.substr(0, end);
}

std::string Mid(const std::string& text, int32 start, int32 count)
{
    int64 first = std::max<int64>(start, 1) - 1;
    int64 length = static_cast<int64>(text.size());
    if (count < 0 || first >= length)
        return std::string();
    if (count == 0 || first + count > length)
        return text.substr(first);
    return text.substr(first, count);
}

int32 Instr(const std::string& text, const std::string& pattern, int32 start)
{
    size_t first = static_cast<size_t>(std::max<int32>(start, 1) - 1);
    size_t found = text.find(pattern, first);
    return found == std::string::npos ? 0 : static_cast<int32>(found + 1);
}

// A buffer of exactly size bytes holding text and its NUL, the rest filled.
std::unique_ptr<char[]> Buffer(const std::string& text, size_t size)
{
    auto buffer = std::make_unique<char[]>(size);
    memset(buffer.get(), '#', size);
    memcpy(buffer.get(), text.c_str(), std::min(size, text.size() + 1));
    return buffer;
}

using Transform = int32 (*)(char*, const char*);

// Runs a copying helper into a fresh destination and then in place.
void CheckTransform(Transform transform, const std::string& source, const std::string& expected)
{
    auto dest = Buffer(std::string(), expected.size() + 1);
    Check(transform(dest.get(), source.c_str()) == static_cast<int32>(expected.size()));
    Check(dest.get() == expected);

    auto inPlace = Buffer(source, source.size() + 1);
    Check(transform(inPlace.get(), inPlace.get()) == static_cast<int32>(expected.size()));
    Check(inPlace.get() == expected);
}

void CheckMid(const std::string& source, int32 start, int32 count)
{
    std::string expected = Mid(source, start, count);
    auto dest = Buffer(std::string(), expected.size() + 1);
    Check(mid(dest.get(), source.c_str(), start, count) == static_cast<int32>(expected.size()));
    Check(dest.get() == expected);

    auto inPlace = Buffer(source, source.size() + 1);
    Check(mid(inPlace.get(), inPlace.get(), start, count) == static_cast<int32>(expected.size()));
    Check(inPlace.get() == expected);
}

void CheckRepstr(const std::string& source, const std::string& pattern,
    const std::string& replacement, int32 start)
{
    int32 position = Instr(source, pattern, start);
    if (position == 0) {
        // Not found: the destination is left as it was, even a one-byte one.
        auto dest = Buffer("#", 2);
        Check(repstr(dest.get(), source.c_str(), pattern.c_str(), replacement.c_str(), start) == 0);
        Check(strcmp(dest.get(), "#") == 0);
        return;
    }
    std::string expected = source.substr(0, position - 1) + replacement
        + source.substr(position - 1 + pattern.size());
    const int32 patternLength = static_cast<int32>(pattern.size());
    auto dest = Buffer(std::string(), expected.size() + 1);
    Check(repstr(dest.get(), source.c_str(), pattern.c_str(), replacement.c_str(), start)
        == patternLength);
    Check(dest.get() == expected);

    auto inPlace = Buffer(source, std::max(source.size(), expected.size()) + 1);
    Check(repstr(inPlace.get(), inPlace.get(), pattern.c_str(), replacement.c_str(), start)
        == patternLength);
    Check(inPlace.get() == expected);
}

// The helpers see C strings, so each text ends at its first NUL byte.
std::string CString(const std::string& bytes)
{
    return std::string(bytes.c_str());
}

// Mostly positions in or just around the text, sometimes any 32-bit value.
int32 Position(FuzzedDataProvider& input, size_t textLength)
{
    int32 raw = input.ConsumeIntegral<int32>();
    if (input.ConsumeBool())
        return raw;
    int64 span = static_cast<int64>(textLength) + 4;
    return static_cast<int32>((static_cast<int64>(raw) % span + span) % span) - 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    std::string text = CString(input.ConsumeRandomLengthString(4096));
    std::string pattern = CString(input.ConsumeRandomLengthString(64));
    std::string replacement = CString(input.ConsumeRandomLengthString(64));
    int32 start = Position(input, text.size());
    int32 count = Position(input, text.size());

    CheckTransform(trimleft, text, TrimLeft(text));
    CheckTransform(trimright, text, TrimRight(text));
    CheckTransform(trim, text, TrimRight(TrimLeft(text)));
    CheckMid(text, start, count);
    Check(instr(text.c_str(), pattern.c_str(), start) == Instr(text, pattern, start));
    CheckRepstr(text, pattern, replacement, start);
    return 0;
}
