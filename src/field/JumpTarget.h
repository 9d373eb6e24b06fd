#pragma once

#include <SupportDefs.h>

// What the user typed into the Jump dialog: a generation to reach ("5000"), or a
// number of generations from now ("+250"), with spaces around allowed. Read against
// the generation the field shows, it gives how many generations the jump computes.
class TJumpTarget {
public:
    enum class Result {
        kOk,
        // Not a number of the two forms, or empty.
        kNotNumber,
        // The field is at that generation or past it, or "+0".
        kPassed,
        // More generations than one run counts.
        kTooFar
    };
    // The most generations one jump computes: a run's target is kept in 32 bits.
    static constexpr int64 kMostGenerations = 2147483647;

    // The count is set only when the answer is kOk.
    static Result Parse(const char* text, int64 generation, uint32* count);
};
