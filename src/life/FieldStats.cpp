#include "FieldStats.h"

#include <cstring>

void TFieldStats::Restart()
{
    fGeneration = 0;
    Changed();
}

void TFieldStats::Changed()
{
    fPopulationKnown = false;
    fRunEnd = RunEnd::kNone;
}

void TFieldStats::Toggled(bool wasLive, bool isLive)
{
    if (fPopulationKnown)
        fPopulation += isLive - wasLive;
}

bool TFieldStats::Generated(const uint8* const* before, const uint8* const* after, int32 columns,
    int32 rows, int64 population, bool counted, bool running)
{
    int64 populationBefore = fPopulation;
    bool knownBefore = fPopulationKnown;
    fGeneration++;
    fPopulation = population;
    fPopulationKnown = counted;
    return Settled(before, after, columns, rows, populationBefore, knownBefore, running);
}

// Only during a run with the option on. A generation that changed the number of live
// cells changed the field, so the maps are compared only when the count stayed; cells
// are compared as live or dead, since a surviving cell keeps whatever byte it had.
bool TFieldStats::Settled(const uint8* const* before, const uint8* const* after, int32 columns,
    int32 rows, int64 populationBefore, bool populationKnown, bool running)
{
    if (!fStopWhenSettled || !fPopulationKnown || !running)
        return false;
    if (fPopulation == 0 && fDeadFieldStays) {
        fRunEnd = RunEnd::kDead;
        return true;
    }
    if (populationKnown && populationBefore != fPopulation)
        return false;
    // The search starts at the column where the last one found a change: an oscillator
    // or a spaceship changes there again, so a field that goes on changing is usually
    // told after a column or two rather than the whole field.
    int32 start = fChangedColumn < columns ? fChangedColumn : 0;
    for (int32 i = 0; i < columns; i++) {
        int32 x = start + i < columns ? start + i : start + i - columns;
        if (std::memcmp(before[x], after[x], static_cast<size_t>(rows)) == 0)
            continue;
        for (int32 y = 0; y < rows; y++) {
            if ((before[x][y] != 0) != (after[x][y] != 0)) {
                fChangedColumn = x;
                return false;
            }
        }
    }
    fRunEnd = RunEnd::kSettled;
    return true;
}

int64 TFieldStats::Population(const uint8* const* map, int32 columns, int32 rows)
{
    if (!fPopulationKnown) {
        int64 population = 0;
        for (int32 x = 0; map != nullptr && x < columns; x++) {
            const uint8* column = map[x];
            for (int32 y = 0; y < rows; y++)
                population += column[y] != 0;
        }
        fPopulation = population;
        fPopulationKnown = true;
    }
    return fPopulation;
}
