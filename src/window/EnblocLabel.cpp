/*
 * Builds the label in one walk over the format: plain text is copied, and each '%' goes to
 * ConversionLength, which measures the conversion and tells whether the count can fill it. Format
 * puts the count into the first that fits, through FormatCount, and CutUtf8 limits the finished
 * text.
 */
#include "EnblocLabel.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr size_t kMaxDigits = 2;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips at most kMaxDigits digits; false when there are more.
bool SkipNumber(const char* format, size_t* at)
{
    size_t digits = 0;
    while (IsDigit(format[*at])) {
        (*at)++;
        digits++;
    }
    return digits <= kMaxDigits;
}
}

std::string TEnblocLabel::Format(const char* format, int32 count)
{
    std::string label;
    if (format == nullptr)
        return label;
    bool countUsed = false;
    size_t at = 0;
    while (format[at] != '\0') {
        if (format[at] != '%') {
            label += format[at++];
            continue;
        }
        if (format[at + 1] == '%') {
            label += '%';
            at += 2;
            continue;
        }
        bool integer = false;
        size_t length = ConversionLength(format, at, &integer);
        std::string conversion(format + at, length);
        // With a count of 50, "%d of %d" becomes "50 of %d".
        if (integer && !countUsed) {
            label += FormatCount(conversion, count);
            countUsed = true;
        } else {
            label += conversion;
        }
        at += length;
    }
    return CutUtf8(label, kMaxBytes);
}

std::string TEnblocLabel::CutUtf8(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // If a three-byte character fills bytes 30 to 32 and maxBytes is 31, byte 31 continues it, so
    // the cut moves back to 30 and the character is dropped whole.
    size_t cut = maxBytes;
    // A byte 10xxxxxx continues the character before it.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        cut--;
    return text.substr(0, cut);
}

size_t TEnblocLabel::ConversionLength(const char* format, size_t start, bool* integer)
{
    *integer = false;
    size_t at = start + 1;
    // strchr also finds the zero that ends its set, so the end of the format must be tested first.
    while (format[at] != '\0' && std::strchr("-+ #0", format[at]) != nullptr)
        at++;
    bool sane = SkipNumber(format, &at);
    if (format[at] == '.') {
        at++;
        sane = SkipNumber(format, &at) && sane;
    }
    while (format[at] != '\0' && std::strchr("hljzt", format[at]) != nullptr)
        at++;
    if (format[at] == '\0')
        return at - start;
    *integer = sane && std::strchr("diuoxX", format[at]) != nullptr;
    return at + 1 - start;
}

std::string TEnblocLabel::FormatCount(const std::string& conversion, int32 count)
{
    // The conversion without its length modifiers, given the int it expects.
    std::string plain;
    // "%3ld" becomes "%3d", because the argument is passed as an int, not a long.
    for (char c : conversion) {
        if (std::strchr("hljzt", c) == nullptr)
            plain += c;
    }
    char type = plain.back();
    // A width of 99 is cut by snprintf to 63 bytes, still more than Format keeps.
    char buffer[64];
    if (type == 'd' || type == 'i')
        std::snprintf(buffer, sizeof buffer, plain.c_str(), static_cast<int>(count));
    else
        std::snprintf(buffer, sizeof buffer, plain.c_str(), static_cast<unsigned>(count));
    return buffer;
}
