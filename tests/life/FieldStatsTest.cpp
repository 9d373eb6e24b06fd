#include "CellMap.h"

#include <FieldStats.h>

#include <gtest/gtest.h>

TEST(FieldStatsTest, AToggleKeepsTheCountedPopulationExact)
{
    CellMap map(4, 3);
    map.Fill(0);
    map.At(1, 1) = 1;
    TFieldStats stats;
    EXPECT_EQ(stats.Population(map.Map(), 4, 3), 1);
    // Known now: the toggles alone keep it, without a count of the map.
    map.At(2, 2) = 7;
    stats.Toggled(false, true);
    stats.Toggled(false, true);
    EXPECT_EQ(stats.Population(map.Map(), 4, 3), 3);
    stats.Changed();
    EXPECT_EQ(stats.Population(map.Map(), 4, 3), 2);
}

TEST(FieldStatsTest, ARunEndsOnlyWhenTheFieldSettledOrDied)
{
    // One live cell at (3, 2) before the generation; after it that cell holds `moved`
    // and (0, 0) holds `other`.
    struct Case {
        const char* name;
        bool option;
        bool running;
        uint8 moved;
        uint8 other;
        bool ends;
        TFieldStats::RunEnd end;
    };
    using End = TFieldStats::RunEnd;
    const Case cases[] = {
        { "unchanged", true, true, 1, 0, true, End::kSettled },
        { "a live byte of another value", true, true, 5, 0, true, End::kSettled },
        { "the same count, moved", true, true, 0, 1, false, End::kNone },
        { "dead", true, true, 0, 0, true, End::kDead },
        { "option off", false, true, 1, 0, false, End::kNone },
        { "not running", true, false, 1, 0, false, End::kNone },
    };
    for (const Case& c : cases) {
        CellMap before(5, 4);
        CellMap after(5, 4);
        before.Fill(0);
        after.Fill(0);
        before.At(3, 2) = 1;
        after.At(3, 2) = c.moved;
        after.At(0, 0) = c.other;
        TFieldStats stats;
        stats.SetStopWhenSettled(c.option);
        int64 population = after.Population();
        EXPECT_EQ(
            stats.Generated(before.Map(), after.Map(), 5, 4, population, true, c.running), c.ends)
            << c.name;
        EXPECT_EQ(stats.End(), c.end) << c.name;
        EXPECT_EQ(stats.Generation(), 1) << c.name;
    }
}

// Under a rule that gives birth on no neighbours a field that died comes back, so it
// ends a run only once it stayed dead, as any field that settled does.
TEST(FieldStatsTest, ADeadFieldIsNoEndWhereItComesBackToLife)
{
    CellMap full(3, 3);
    full.Fill(1);
    CellMap dead(3, 3);
    dead.Fill(0);
    TFieldStats stats;
    stats.SetStopWhenSettled(true);
    stats.SetDeadFieldStays(false);
    EXPECT_FALSE(stats.Generated(full.Map(), dead.Map(), 3, 3, 0, true, true));
    EXPECT_EQ(stats.End(), TFieldStats::RunEnd::kNone);
    EXPECT_TRUE(stats.Generated(dead.Map(), dead.Map(), 3, 3, 0, true, true));
    EXPECT_EQ(stats.End(), TFieldStats::RunEnd::kSettled);

    stats.SetDeadFieldStays(true);
    stats.Changed();
    EXPECT_TRUE(stats.Generated(full.Map(), dead.Map(), 3, 3, 0, true, true));
    EXPECT_EQ(stats.End(), TFieldStats::RunEnd::kDead);
}
