#pragma once

#include <SupportDefs.h>

// How many generations a run computes between two drawings: 1, 2, 4 and so on up to
// 2^16 a pulse, and past that full speed, generations back to back with the field drawn
// only as often as a screen shows it. A program starts at 1; the step then stays as
// the user set it, from run to run, until the program ends.
class TRunStep {
public:
    static constexpr int32 kLargestLevel = 16;
    static constexpr int32 kFullSpeed = kLargestLevel + 1;

    // False, changing nothing, at full speed.
    bool Faster();
    // False, changing nothing, at 1: the interval is the slow end.
    bool Slower();
    void Reset() { fLevel = 0; }

    // 0 for a step of 1, 16 for 2^16, kFullSpeed past it.
    int32 Level() const { return fLevel; }
    bool FullSpeed() const { return fLevel == kFullSpeed; }
    // The generations of one pulse: 2^Level, and 0 at full speed, which has no pulses.
    uint32 Generations() const;

private:
    int32 fLevel = 0;
};
