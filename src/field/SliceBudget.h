#pragma once

#include <OS.h>
#include <SupportDefs.h>

// How many generations one slice of a fast run computes, so that a slice takes about
// as long as its budget whatever the field costs: the window handles its other
// messages between slices, and a menu, a Stop or the wheel waits for one slice at
// most. The cost of a generation is learnt from the slices before, weighted towards
// the last; the first slice of a run computes one generation to measure it.
class TSliceBudget {
public:
    static constexpr bigtime_t kBudget = 12000;

    // A new run on a field that may cost something else.
    void Restart() { fMicrosPerGeneration = 0; }
    // The generations for the next slice: at least 1, at most remaining.
    uint32 Next(uint32 remaining) const;
    // A slice computed generations in micros microseconds.
    void Took(uint32 generations, bigtime_t micros);

private:
    // 0 while nothing was measured.
    double fMicrosPerGeneration = 0;
};
