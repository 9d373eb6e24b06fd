/*
 * Moves a level between 0 and 17; level 3 gives 8 generations, level 17 gives 0.
 */
#include "RunStep.h"

bool TRunStep::Faster()
{
    if (fLevel >= kFullSpeed)
        return false;
    fLevel++;
    return true;
}

bool TRunStep::Slower()
{
    if (fLevel <= 0)
        return false;
    fLevel--;
    return true;
}

uint32 TRunStep::Generations() const
{
    return FullSpeed() ? 0 : uint32(1) << fLevel;
}
