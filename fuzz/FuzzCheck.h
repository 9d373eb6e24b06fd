#pragma once

#include <cstdlib>

// Stops the fuzzer on a condition that must hold.
inline void Check(bool condition)
{
    if (!condition)
        abort();
}
