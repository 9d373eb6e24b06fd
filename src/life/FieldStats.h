#pragma once

#include <SupportDefs.h>

// What the statistics show of a field: its generations since it was last made anew,
// its live cells, and why a run ended by itself. The population is known after a
// generation that counted it or a count, and kept exact by toggles in between, so
// neither a run nor a drag counts the whole field. With Stop When Settled a run ends
// once the field is dead or a generation left every cell as it was.
class TFieldStats {
public:
    enum class RunEnd { kNone, kSettled, kDead };

    void SetStopWhenSettled(bool on) { fStopWhenSettled = on; }
    bool StopsWhenSettled() const { return fStopWhenSettled; }
    // Under a rule that gives birth on no neighbours a dead field comes to life again, so
    // it is no end of a run unless it stays dead.
    void SetDeadFieldStays(bool stays) { fDeadFieldStays = stays; }
    int64 Generation() const { return fGeneration; }
    void SetGeneration(int64 generation) { fGeneration = generation; }
    RunEnd End() const { return fRunEnd; }

    // A field made anew starts its generations again.
    void Restart();
    // The cells changed other than by a generation: the population is counted afresh
    // when next asked, and a settled run is no longer what the field shows.
    void Changed();
    // A run starts, or cells are edited: the end of the last run is no longer shown.
    void ClearEnd() { fRunEnd = RunEnd::kNone; }
    // One cell went from wasLive to isLive.
    void Toggled(bool wasLive, bool isLive);
    // After a generation from `before` to `after`, with its population when `counted`;
    // true when the run (if `running`) should end because the field settled.
    bool Generated(const uint8* const* before, const uint8* const* after, int32 columns, int32 rows,
        int64 population, bool counted, bool running);
    // The live cells of map, counted only when not known.
    int64 Population(const uint8* const* map, int32 columns, int32 rows);

private:
    bool Settled(const uint8* const* before, const uint8* const* after, int32 columns, int32 rows,
        int64 populationBefore, bool populationKnown, bool running);

    int64 fGeneration = 0;
    int64 fPopulation = 0;
    bool fPopulationKnown = false;
    bool fStopWhenSettled = false;
    bool fDeadFieldStays = true;
    // Where settle detection last saw a generation change a cell.
    int32 fChangedColumn = 0;
    RunEnd fRunEnd = RunEnd::kNone;
};
