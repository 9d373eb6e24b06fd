/*
 * Sizes each slice from a running cost per generation, which Took updates and Next divides into
 * the budget.
 */
#include "SliceBudget.h"

#include <algorithm>
#include <cmath>

uint32 TSliceBudget::Next(uint32 remaining) const
{
    if (remaining == 0)
        return 1;
    if (fMicrosPerGeneration <= 0)
        return 1;
    // At 5000 microseconds a generation, 12000 / 5000 = 2.4 gives 2; at 20000 it is 0.6, raised to
    // 1.
    double fits = static_cast<double>(kBudget) / fMicrosPerGeneration;
    if (!(fits >= 1))
        return 1;
    double count = std::min(std::floor(fits), static_cast<double>(remaining));
    return static_cast<uint32>(count);
}

void TSliceBudget::Took(uint32 generations, bigtime_t micros)
{
    if (generations == 0)
        return;
    // A clock that stood still still says a generation costs something.
    double each = std::max(static_cast<double>(micros), 1.0) / generations;
    fMicrosPerGeneration
        = fMicrosPerGeneration <= 0 ? each : 0.5 * fMicrosPerGeneration + 0.5 * each;
}
