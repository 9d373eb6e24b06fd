/*
 * Reads the typed text once from left to right and turns it into a distance from the shown
 * generation, refusing anything left after the number.
 */
#include "JumpTarget.h"

#include <cctype>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

TJumpTarget::Result TJumpTarget::Parse(const char* text, int64 generation, uint32* count)
{
    if (text == nullptr)
        return Result::kNotNumber;
    const char* c = text;
    while (IsSpace(*c))
        c++;
    bool ahead = *c == '+';
    if (ahead)
        c++;
    if (!std::isdigit(static_cast<unsigned char>(*c)))
        return Result::kNotNumber;
    // Digits past any count a jump can take are still read, to tell "too far" from junk.
    bool huge = false;
    int64 value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*c)); c++) {
        value = value * 10 + (*c - '0');
        // Capping here keeps value * 10 + 9 far inside int64, however many digits follow.
        if (value > 4 * kMostGenerations) {
            huge = true;
            value = 4 * kMostGenerations;
        }
    }
    while (IsSpace(*c))
        c++;
    if (*c != '\0')
        return Result::kNotNumber;
    // At generation 4800, "5000" gives 200 and "+250" gives 250.
    int64 generations = ahead ? value : value - generation;
    // A capped value is no longer the typed one, so its difference must not decide.
    if (generations <= 0 && !huge)
        return Result::kPassed;
    if (huge || generations > kMostGenerations)
        return Result::kTooFar;
    *count = static_cast<uint32>(generations);
    return Result::kOk;
}
