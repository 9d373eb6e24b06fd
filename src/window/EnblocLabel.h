#pragma once

#include <SupportDefs.h>

#include <string>

// The label of Gene > Enbloc: a printf-style text from the language file with the
// Enbloc count as its one argument. The text comes from outside the program, so it is
// never handed to printf as it stands: its first integer conversion (d, i, u, o, x or
// X, with flags and a width or precision of at most two digits) takes the count, "%%"
// is a percent sign, and every other conversion is shown as the text it is.
class TEnblocLabel {
public:
    // What a menu label buffer of 32 bytes holds.
    static constexpr size_t kMaxBytes = 31;

    // The label for the count, cut to kMaxBytes on a UTF-8 character boundary.
    static std::string Format(const char* format, int32 count);
    // The longest start of text of at most maxBytes bytes that does not end inside
    // a UTF-8 character.
    static std::string CutUtf8(const std::string& text, size_t maxBytes);

private:
    // Reads the conversion that starts at format[start] (the '%'); its length and
    // whether it is an integer conversion the count can fill.
    static size_t ConversionLength(const char* format, size_t start, bool* integer);
    static std::string FormatCount(const std::string& conversion, int32 count);
};
