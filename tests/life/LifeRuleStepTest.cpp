#include "CellMap.h"

#include <LifeEngine.h>
#include <LifeReference.h>
#include <LifeRuleStep.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

const uint8 kPoison = 0xA5;

// The rule as a person would apply it on paper: count the eight neighbours, wrapping
// round, then look the count up in the birth or the survival digits.
std::vector<uint8> ModelStep(const CellMap& map, uint16 birth, uint16 survival)
{
    const int32 columns = map.Columns();
    const int32 rows = map.Rows();
    std::vector<uint8> next(static_cast<size_t>(columns) * rows);
    for (int32 x = 0; x < columns; x++) {
        for (int32 y = 0; y < rows; y++) {
            int32 n = 0;
            for (int32 dx : { -1, 0, 1 }) {
                for (int32 dy : { -1, 0, 1 }) {
                    if (dx == 0 && dy == 0)
                        continue;
                    int32 nx = ((x + dx) % columns + columns) % columns;
                    int32 ny = ((y + dy) % rows + rows) % rows;
                    n += map.At(nx, ny) != 0 ? 1 : 0;
                }
            }
            bool born = (birth >> n & 1) != 0;
            bool survives = (survival >> n & 1) != 0;
            uint8 cell = map.At(x, y);
            uint8 result = 0;
            if (cell == 0)
                result = born ? 1 : 0;
            else if (survives)
                result = born ? 1 : cell;
            next[static_cast<size_t>(x) * rows + y] = result;
        }
    }
    return next;
}

std::string Differences(const CellMap& got, const std::vector<uint8>& expected)
{
    std::string text;
    int32 shown = 0;
    for (int32 x = 0; x < got.Columns(); x++) {
        for (int32 y = 0; y < got.Rows(); y++) {
            uint8 want = expected[static_cast<size_t>(x) * got.Rows() + y];
            if (got.At(x, y) != want && shown++ < 5) {
                text += "(" + std::to_string(x) + "," + std::to_string(y) + ") got "
                    + std::to_string(got.At(x, y)) + " want " + std::to_string(want) + "; ";
            }
        }
    }
    return text;
}

int64 LiveCells(const std::vector<uint8>& cells)
{
    int64 live = 0;
    for (uint8 cell : cells)
        live += cell != 0;
    return live;
}

// A soup of the given density whose live cells hold bytes 1 to 3, so that a cell that
// keeps its byte is told from one that becomes 1.
CellMap Soup(std::mt19937& random, int32 columns, int32 rows, int32 shift)
{
    CellMap map(columns, rows, shift);
    std::uniform_int_distribution<int32> density(0, 100);
    int32 percent = density(random);
    std::uniform_int_distribution<int32> draw(0, 99);
    std::uniform_int_distribution<int32> byte(1, 3);
    for (int32 x = 0; x < columns; x++)
        for (int32 y = 0; y < rows; y++)
            map.At(x, y) = draw(random) < percent ? static_cast<uint8>(byte(random)) : 0;
    return map;
}

int32 Side(std::mt19937& random)
{
    // Narrow tori, short columns, columns just around one vector, and longer ones.
    static const int32 sides[] = { 1, 2, 3, 4, 5, 17, 31, 32, 33, 34, 63, 64, 65, 100, 130 };
    return sides[std::uniform_int_distribution<size_t>(0, std::size(sides) - 1)(random)];
}

TEST(LifeRuleStep, RandomRulesAgreeWithTheModel)
{
    std::mt19937 random(20270102);
    std::uniform_int_distribution<int32> mask(0, 0x1FF);
    LifeEngine engine(2);
    LifeRuleStep plain;
    plain.SetPlainForTesting(true);
    LifeRuleStep banded(3);
    banded.SetBandsForTesting(3);
    for (int32 round = 0; round < 300; round++) {
        uint16 birth = static_cast<uint16>(mask(random));
        uint16 survival = static_cast<uint16>(mask(random));
        LifeRule rule(birth, survival);
        int32 columns = Side(random);
        int32 rows = Side(random);
        SCOPED_TRACE(rule.Text() + " on " + std::to_string(columns) + " x " + std::to_string(rows));
        CellMap current = Soup(random, columns, rows, round);
        std::vector<uint8> expected = ModelStep(current, birth, survival);

        engine.SetRule(rule);
        CellMap next(columns, rows, round + 5);
        next.Fill(kPoison);
        int64 population = -1;
        ASSERT_TRUE(engine.Step(current.Map(), next.Map(), columns, rows, population));
        ASSERT_EQ(Differences(next, expected), "") << "engine";
        EXPECT_EQ(population, LiveCells(expected));

        next.Fill(kPoison);
        ASSERT_TRUE(engine.Step(current.Map(), next.Map(), columns, rows));
        ASSERT_EQ(Differences(next, expected), "") << "engine, uncounted";

        // The banded one also writes through non-temporal stores, which start at the
        // first aligned row of each column.
        for (LifeRuleStep* step : { &plain, &banded }) {
            next.Fill(kPoison);
            population = -1;
            ASSERT_TRUE(step->Run(
                rule, current.Map(), next.Map(), columns, rows, &population, step == &banded));
            ASSERT_EQ(Differences(next, expected), "") << (step == &plain ? "plain" : "banded");
            EXPECT_EQ(population, LiveCells(expected));
        }

        CellMap reference(columns, rows);
        LifeReferenceStep(current.Map(), reference.Map(), columns, rows, rule);
        ASSERT_EQ(Differences(reference, expected), "") << "reference";
    }
}

// Conway's rule written as any other gives the engine's own kernels' bytes, surviving
// bytes other than 1 included.
TEST(LifeRuleStep, ConwayAsAnyRuleIsTheEnginesConway)
{
    std::mt19937 random(7);
    LifeEngine engine(1);
    LifeRuleStep step;
    for (int32 round = 0; round < 40; round++) {
        int32 columns = Side(random);
        int32 rows = Side(random);
        SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
        CellMap current = Soup(random, columns, rows, round);
        CellMap kernels(columns, rows);
        CellMap generic(columns, rows);
        ASSERT_TRUE(engine.Step(current.Map(), kernels.Map(), columns, rows));
        ASSERT_TRUE(step.Run(LifeRule(), current.Map(), generic.Map(), columns, rows, nullptr));
        for (int32 x = 0; x < columns; x++)
            for (int32 y = 0; y < rows; y++)
                ASSERT_EQ(generic.At(x, y), kernels.At(x, y)) << x << "," << y;
    }
}

TEST(LifeRuleStep, KnownPatternsOfOtherRules)
{
    LifeEngine engine(1);
    // HighLife's replicator-free check: B6 makes a cell born among six neighbours, which
    // Conway leaves dead.
    CellMap six(5, 5);
    for (auto [x, y] : { std::pair { 1, 1 }, { 2, 1 }, { 3, 1 }, { 1, 3 }, { 2, 3 }, { 3, 3 } })
        six.At(x, y) = 1;
    CellMap next(5, 5);
    engine.SetRule(*LifeRule::FromText("B36/S23"));
    ASSERT_TRUE(engine.Step(six.Map(), next.Map(), 5, 5));
    EXPECT_EQ(next.At(2, 2), 1);
    engine.SetRule(LifeRule());
    ASSERT_TRUE(engine.Step(six.Map(), next.Map(), 5, 5));
    EXPECT_EQ(next.At(2, 2), 0);

    // B0 on a torus: a dead field comes to life whole, and without S8 dies again.
    CellMap dead(4, 3);
    CellMap full(4, 3);
    engine.SetRule(*LifeRule::FromText("B0/S"));
    ASSERT_TRUE(engine.Step(dead.Map(), full.Map(), 4, 3));
    for (int32 x = 0; x < 4; x++)
        for (int32 y = 0; y < 3; y++)
            EXPECT_EQ(full.At(x, y), 1);
    ASSERT_TRUE(engine.Step(full.Map(), dead.Map(), 4, 3));
    for (int32 x = 0; x < 4; x++)
        for (int32 y = 0; y < 3; y++)
            EXPECT_EQ(dead.At(x, y), 0);
    EXPECT_EQ(engine.Rule().Text(), "B0/S");
}

TEST(LifeRuleStep, RefusesWhatTheEngineRefuses)
{
    LifeRuleStep step;
    LifeRule seeds(1 << 2, 0);
    CellMap a(3, 3);
    CellMap b(3, 3);
    int64 population = 0;
    EXPECT_FALSE(step.Run(seeds, nullptr, b.Map(), 3, 3, &population));
    EXPECT_FALSE(step.Run(seeds, a.Map(), nullptr, 3, 3, &population));
    EXPECT_FALSE(step.Run(seeds, a.Map(), a.Map(), 3, 3, &population));
    EXPECT_FALSE(step.Run(seeds, a.Map(), b.Map(), 0, 3, &population));
    EXPECT_FALSE(step.Run(seeds, a.Map(), b.Map(), 3, 0, &population));
}

} // namespace

// Generations under another rule go round the engine's tiles, so the tiles know nothing
// of them: back under Conway's rule, with the maps swapped as the field view swaps them,
// the engine must compute the whole field rather than skip what it last saw still.
TEST(LifeRuleStep, ConwayAfterAnotherRuleComputesWhatThatRuleChanged)
{
    const int32 columns = 64;
    const int32 rows = 64;
    CellMap maps[2] = { CellMap(columns, rows), CellMap(columns, rows) };
    // A block, still under Conway's rule; Seeds (B2/S) makes it grow at once.
    for (auto [x, y] : { std::pair { 30, 30 }, { 31, 30 }, { 30, 31 }, { 31, 31 } })
        maps[0].At(x, y) = 1;
    LifeEngine engine(1);
    const LifeRule seeds = *LifeRule::FromText("B2/S");
    int32 shown = 0;
    auto step = [&](const LifeRule& rule) {
        engine.SetRule(rule);
        CellMap expected(columns, rows);
        LifeReferenceStep(maps[shown].Map(), expected.Map(), columns, rows, rule);
        ASSERT_TRUE(engine.Step(maps[shown].Map(), maps[1 - shown].Map(), columns, rows));
        shown = 1 - shown;
        for (int32 x = 0; x < columns; x++)
            for (int32 y = 0; y < rows; y++)
                ASSERT_EQ(maps[shown].At(x, y), expected.At(x, y)) << x << ", " << y;
    };
    // Conway's until every tile is known to be still, then two of Seeds, which bring the
    // maps back to the pair the tiles last saw.
    for (int32 i = 0; i < 4; i++)
        step(LifeRule());
    for (int32 i = 0; i < 2; i++)
        step(seeds);
    for (int32 i = 0; i < 4; i++)
        step(LifeRule());
}
