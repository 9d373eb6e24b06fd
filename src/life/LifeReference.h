#pragma once

#include "LifeRule.h"

#include <SupportDefs.h>

// The generation rule written the straightforward way: eight reads per cell, each with
// a modulo for the wrap. It is the yardstick that the engine's results and speed are
// measured against, not something the program runs.
void LifeReferenceStep(const uint8* const* current, uint8* const* next, int32 columns, int32 rows,
    const LifeRule& rule = LifeRule());
