#include "CellMap.h"

#include <LifeEngine.h>
#include <LifeReference.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <utility>

namespace {

const uint8 kPoison = 0xA5;

struct Cell {
    int32 x;
    int32 y;
    uint8 value;
};

const LifeIsa kAllIsas[] = { LifeIsa::Portable, LifeIsa::Sse2, LifeIsa::Avx2, LifeIsa::Avx2Sliced };

std::vector<LifeIsa> SupportedIsas()
{
    std::vector<LifeIsa> isas;
    for (LifeIsa isa : kAllIsas)
        if (LifeEngine::Supports(isa))
            isas.push_back(isa);
    return isas;
}

int32 AllThreads()
{
    return static_cast<int32>(std::max(1u, std::thread::hardware_concurrency()));
}

// One engine for every instruction set and thread count the machine offers, with the
// parallel thresholds lowered so that even a tiny field is cut into bands, each with
// plain and with non-temporal stores.
struct EngineCase {
    LifeIsa isa;
    int32 threads;
    std::unique_ptr<LifeEngine> engine;
    std::string name;
};

std::vector<EngineCase> AllEngines()
{
    std::vector<EngineCase> cases;
    for (LifeIsa isa : SupportedIsas()) {
        for (int32 threads : { 1, 2, AllThreads() }) {
            for (bool streaming : { false, true }) {
                auto engine = std::make_unique<LifeEngine>(threads);
                EXPECT_TRUE(engine->SetIsa(isa));
                engine->SetParallelism({ 1, 1, 0 });
                engine->SetStreamingBytes(streaming ? 0 : INT64_MAX);
                cases.push_back({ isa, threads, std::move(engine),
                    std::string(LifeEngine::IsaName(isa)) + " x" + std::to_string(threads)
                        + (streaming ? " streaming" : "") });
            }
        }
    }
    return cases;
}

std::string FirstDifference(const CellMap& expected, const CellMap& actual)
{
    for (int32 x = 0; x < expected.Columns(); x++)
        for (int32 y = 0; y < expected.Rows(); y++)
            if (expected.At(x, y) != actual.At(x, y))
                return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is "
                    + std::to_string(actual.At(x, y)) + ", expected "
                    + std::to_string(expected.At(x, y));
    return "no difference";
}

// Live cells hold arbitrary non-zero bytes, so that a survivor that does not keep its
// byte is caught.
void FillSoup(CellMap& map, std::mt19937& random)
{
    std::uniform_int_distribution<int> byte(0, 255);
    for (int32 x = 0; x < map.Columns(); x++)
        for (int32 y = 0; y < map.Rows(); y++)
            map.At(x, y) = byte(random) < 100 ? static_cast<uint8>(byte(random) | 1) : 0;
}

// Runs the engine and the reference side by side from the same soup, each into a map
// full of poison so that any cell the engine leaves unwritten shows: the poison changes
// the cells, so the engine is told and computes the whole field. Every other
// generation asks for the population of the map written, which must be its live cells.
void ExpectSameAsReference(LifeEngine& engine, int32 columns, int32 rows, int generations,
    uint32 seed, const std::string& name, int32 shift = 0)
{
    std::mt19937 random(seed);
    CellMap current(columns, rows, shift);
    CellMap expected(columns, rows, shift + 5);
    CellMap actual(columns, rows, shift + 11);
    FillSoup(current, random);
    for (int generation = 1; generation <= generations; generation++) {
        expected.Fill(kPoison);
        actual.Fill(kPoison);
        engine.ForgetChanges();
        LifeReferenceStep(current.Map(), expected.Map(), columns, rows);
        if (generation % 2 == 0) {
            int64 population = -1;
            ASSERT_TRUE(engine.Step(current.Map(), actual.Map(), columns, rows, population));
            ASSERT_EQ(population, expected.Population())
                << name << ", " << columns << "x" << rows << ", generation " << generation;
        } else {
            ASSERT_TRUE(engine.Step(current.Map(), actual.Map(), columns, rows));
        }
        ASSERT_TRUE(expected == actual) << name << ", " << columns << "x" << rows << ", generation "
                                        << generation << ": " << FirstDifference(expected, actual);
        std::swap(current, actual);
    }
}

CellMap MapOf(int32 columns, int32 rows, const std::vector<Cell>& cells)
{
    CellMap map(columns, rows);
    for (const Cell& cell : cells)
        map.At(cell.x, cell.y) = cell.value;
    return map;
}

TEST(LifeEngine, MatchesReferenceOnEveryFieldUpToNineByNine)
{
    std::vector<EngineCase> engines = AllEngines();
    for (EngineCase& engine : engines)
        for (int32 columns = 1; columns <= 9; columns++)
            for (int32 rows = 1; rows <= 9; rows++)
                ExpectSameAsReference(*engine.engine, columns, rows, 12,
                    static_cast<uint32>(columns * 100 + rows), engine.name);
}

// Heights around the widths of 8, 16 and 32 rows that the kernels work in, where the
// interior of a column is one chunk exactly, one chunk and a cell, or one cell short of
// a chunk, and around the 64-row words of the bit planes, where the last word is full,
// one row or one row short, with columns starting at every alignment; a column long enough for the
// byte counts of the population to be added up on the way; and fields long and thin in either
// direction. The same engines go from size to size, so their scratch memory is both grown and
// reused for smaller fields.
TEST(LifeEngine, MatchesReferenceOnLargeAndOddFields)
{
    const std::pair<int32, int32> sizes[] = { { 8, 10 }, { 8, 11 }, { 7, 17 }, { 7, 18 }, { 7, 19 },
        { 6, 31 }, { 6, 32 }, { 6, 33 }, { 6, 34 }, { 6, 35 }, { 5, 63 }, { 5, 64 }, { 5, 65 },
        { 5, 66 }, { 5, 67 }, { 5, 97 }, { 4, 127 }, { 4, 128 }, { 4, 129 }, { 4, 191 }, { 4, 192 },
        { 4, 193 }, { 257, 131 }, { 3, 9000 }, { 1000, 3 }, { 3, 1000 }, { 40, 2 }, { 2, 40 },
        { 1, 70 }, { 70, 1 } };
    std::vector<EngineCase> engines = AllEngines();
    for (EngineCase& engine : engines)
        for (const auto& [columns, rows] : sizes)
            for (int32 shift : { 0, 1, 2, 3 })
                ExpectSameAsReference(*engine.engine, columns, rows, 6,
                    static_cast<uint32>(columns * 7 + rows + shift), engine.name, shift);
}

std::vector<Cell> WholeColumns(std::initializer_list<int32> columns, int32 rows, uint8 value)
{
    std::vector<Cell> cells;
    for (int32 x : columns)
        for (int32 y = 0; y < rows; y++)
            cells.push_back({ x, y, value });
    return cells;
}

// A live cell with two live neighbours keeps its byte, whatever it is; a cell with three
// becomes 1. On a field one or two cells across, the same neighbour is counted once for
// every place it takes among the eight, and a one-cell-wide field sees the cell itself.
// A live column beside two dead ones fills all three, every row of each: more live cells
// in a row than a byte can count.
TEST(LifeEngine, NamedFieldsGiveTheirKnownNextGeneration)
{
    std::vector<Cell> filled = WholeColumns({ 0, 2 }, 9000, 1);
    for (const Cell& cell : WholeColumns({ 1 }, 9000, 6))
        filled.push_back(cell);
    struct Case {
        const char* name;
        int32 columns;
        int32 rows;
        std::vector<Cell> before;
        std::vector<Cell> after;
    };
    const Case cases[] = {
        { "blinker", 20, 20, { { 9, 10, 2 }, { 10, 10, 9 }, { 11, 10, 3 } },
            { { 10, 9, 1 }, { 10, 10, 9 }, { 10, 11, 1 } } },
        { "block of odd bytes", 6, 6, { { 2, 2, 5 }, { 3, 2, 6 }, { 2, 3, 7 }, { 3, 3, 8 } },
            { { 2, 2, 1 }, { 3, 2, 1 }, { 2, 3, 1 }, { 3, 3, 1 } } },
        { "one column", 1, 4, { { 0, 0, 7 } }, { { 0, 0, 7 }, { 0, 1, 1 }, { 0, 3, 1 } } },
        { "one row", 4, 1, { { 0, 0, 7 } }, { { 0, 0, 7 }, { 1, 0, 1 }, { 3, 0, 1 } } },
        { "two columns", 2, 3, { { 0, 0, 5 }, { 1, 1, 6 } },
            { { 0, 0, 5 }, { 1, 1, 6 }, { 0, 1, 1 }, { 0, 2, 1 }, { 1, 0, 1 }, { 1, 2, 1 } } },
        { "single cell", 1, 1, { { 0, 0, 4 } }, {} },
        { "dead", 33, 35, {}, {} },
        { "long live column", 3, 9000, WholeColumns({ 1 }, 9000, 6), filled },
    };
    for (const Case& test : cases) {
        const CellMap before = MapOf(test.columns, test.rows, test.before);
        const CellMap after = MapOf(test.columns, test.rows, test.after);
        CellMap reference(test.columns, test.rows);
        reference.Fill(kPoison);
        LifeReferenceStep(before.Map(), reference.Map(), test.columns, test.rows);
        EXPECT_TRUE(after == reference)
            << test.name << ", reference: " << FirstDifference(after, reference);
        std::vector<EngineCase> engines = AllEngines();
        for (EngineCase& engine : engines) {
            CellMap next(test.columns, test.rows);
            next.Fill(kPoison);
            int64 population = -1;
            ASSERT_TRUE(
                engine.engine->Step(before.Map(), next.Map(), test.columns, test.rows, population));
            EXPECT_TRUE(after == next)
                << test.name << ", " << engine.name << ": " << FirstDifference(after, next);
            EXPECT_EQ(population, after.Population()) << test.name << ", " << engine.name;
        }
    }
}

TEST(LifeEngine, BlinkerReturnsAfterTwoGenerations)
{
    const std::vector<Cell> row = { { 9, 10, 1 }, { 10, 10, 1 }, { 11, 10, 1 } };
    LifeEngine engine;
    CellMap current = MapOf(20, 20, row);
    CellMap next(20, 20);
    for (int generation = 0; generation < 2; generation++) {
        ASSERT_TRUE(engine.Step(current.Map(), next.Map(), 20, 20));
        std::swap(current, next);
    }
    EXPECT_TRUE(current == MapOf(20, 20, row)) << FirstDifference(MapOf(20, 20, row), current);
}

// A glider moves one cell right and one down every four generations. On a field of 10
// columns by 6 rows it leaves by the bottom and the right edge and comes back at the
// top and the left, keeping its shape all the way.
TEST(LifeEngine, GliderWrapsRoundBothEdges)
{
    const int32 columns = 10;
    const int32 rows = 6;
    auto gliderAt = [&](int32 left, int32 top) {
        std::vector<Cell> cells;
        for (auto [dx, dy] : { std::pair { 1, 0 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } })
            cells.push_back({ (left + dx) % columns, (top + dy) % rows, 1 });
        return MapOf(columns, rows, cells);
    };
    std::vector<EngineCase> engines = AllEngines();
    for (EngineCase& engine : engines) {
        CellMap current = gliderAt(6, 2);
        CellMap next(columns, rows);
        for (int32 moves = 1; moves <= 12; moves++) {
            for (int generation = 0; generation < 4; generation++) {
                ASSERT_TRUE(engine.engine->Step(current.Map(), next.Map(), columns, rows));
                std::swap(current, next);
            }
            CellMap expected = gliderAt((6 + moves) % columns, (2 + moves) % rows);
            ASSERT_TRUE(expected == current)
                << engine.name << ", after " << moves * 4
                << " generations: " << FirstDifference(expected, current);
        }
    }
}

TEST(LifeEngine, RefusesWhatItCannotComputeAndLeavesTheMapAlone)
{
    LifeEngine engine;
    CellMap current(4, 4);
    CellMap next(4, 4);
    next.Fill(kPoison);
    EXPECT_FALSE(engine.Step(current.Map(), next.Map(), 0, 4));
    EXPECT_FALSE(engine.Step(current.Map(), next.Map(), 4, 0));
    EXPECT_FALSE(engine.Step(current.Map(), next.Map(), -3, 4));
    EXPECT_FALSE(engine.Step(nullptr, next.Map(), 4, 4));
    EXPECT_FALSE(engine.Step(current.Map(), nullptr, 4, 4));
    EXPECT_FALSE(engine.Step(next.Map(), next.Map(), 4, 4));
    CellMap untouched(4, 4);
    untouched.Fill(kPoison);
    EXPECT_TRUE(next == untouched);
}

TEST(LifeEngine, ChoosesOnlyInstructionSetsTheProcessorHas)
{
    LifeEngine engine(1);
    EXPECT_TRUE(LifeEngine::Supports(engine.Isa()));
    EXPECT_TRUE(LifeEngine::Supports(LifeIsa::Portable));
#if defined(__x86_64__)
    EXPECT_TRUE(LifeEngine::Supports(LifeIsa::Sse2));
#endif
    for (LifeIsa isa : kAllIsas) {
        EXPECT_EQ(engine.SetIsa(isa), LifeEngine::Supports(isa)) << LifeEngine::IsaName(isa);
        if (LifeEngine::Supports(isa)) {
            EXPECT_EQ(engine.Isa(), isa);
        }
    }
}

// Non-temporal stores pay only when the maps are far larger than the cache. The cache is
// read from the system, in kilobytes or bytes: a field of half a megabyte fits in any
// last-level cache, and one of gigabytes in none.
TEST(LifeEngine, StreamsOnlyFieldsFarLargerThanTheCache)
{
    LifeEngine engine(1);
    EXPECT_FALSE(engine.StreamsNextMap(500, 500));
    EXPECT_FALSE(engine.StreamsNextMap(2, 2));
    EXPECT_TRUE(engine.StreamsNextMap(40000, 40000));
    engine.SetStreamingBytes(0);
    EXPECT_TRUE(engine.StreamsNextMap(2, 2));
}

} // namespace

namespace {

// How the field is cut for skipping in the tests: strips one cell wide up to the
// default, computed tile by tile (101: never whole), always whole, or either.
const LifeEngine::Skipping kSkippings[]
    = { { 1, 101 }, { 3, 101 }, { 2, 0 }, { 5, 50 }, { 32, 75 }, { 64, 101 } };

// Sizes drawn at random, some one, two or three cells across and some several tiles
// high, so that tiles of one cell, partial tiles and tiles that are their own
// neighbours all come up.
std::pair<int32, int32> RandomSize(std::mt19937& random)
{
    std::uniform_int_distribution<int32> narrow(1, 3);
    std::uniform_int_distribution<int32> wide(4, 90);
    std::uniform_int_distribution<int32> tall(4, 150);
    std::uniform_int_distribution<int32> pick(0, 3);
    int32 columns = pick(random) == 0 ? narrow(random) : wide(random);
    int32 rows = pick(random) == 0 ? narrow(random) : tall(random);
    return { columns, rows };
}

void FillSparse(CellMap& map, std::mt19937& random, int percent)
{
    std::uniform_int_distribution<int> chance(0, 99);
    std::uniform_int_distribution<int> byte(1, 255);
    for (int32 x = 0; x < map.Columns(); x++)
        for (int32 y = 0; y < map.Rows(); y++)
            map.At(x, y) = chance(random) < percent ? static_cast<uint8>(byte(random)) : 0;
}

// A few cells of the map set to random bytes, dead ones among them.
void Edit(CellMap& map, std::mt19937& random)
{
    std::uniform_int_distribution<int32> x(0, map.Columns() - 1);
    std::uniform_int_distribution<int32> y(0, map.Rows() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> count(1, 12);
    for (int i = count(random); i > 0; i--)
        map.At(x(random), y(random)) = static_cast<uint8>(byte(random) < 128 ? 0 : byte(random));
}

struct SkipCase {
    LifeIsa isa;
    int32 threads;
    LifeEngine::Skipping skipping;
    std::string Name() const
    {
        return std::string(LifeEngine::IsaName(isa)) + " x" + std::to_string(threads) + ", strips "
            + std::to_string(skipping.tileColumns) + ", whole from "
            + std::to_string(skipping.wholeShare) + " %";
    }
};

// Generations on the two maps swapped back and forth, as the field view runs them, with
// edits of the current map now and then (told with ForgetChanges), poison in the other
// map (told too), a generation into a fresh pair of maps and one repeated from the same
// pair (both not the swapped pair, so computed whole), against the reference.
void ExpectSkippingExact(const SkipCase& test, uint32 seed)
{
    std::mt19937 random(seed);
    LifeEngine engine(test.threads);
    ASSERT_TRUE(engine.SetIsa(test.isa));
    engine.SetParallelism({ 1, 1, 0 });
    engine.SetSkipping(test.skipping);
    std::uniform_int_distribution<int> event(0, 99);
    std::uniform_int_distribution<int> density(0, 2);
    for (int round = 0; round < 3; round++) {
        auto [columns, rows] = RandomSize(random);
        std::string where = test.Name() + ", " + std::to_string(columns) + "x"
            + std::to_string(rows) + ", seed " + std::to_string(seed);
        CellMap current(columns, rows, round);
        CellMap next(columns, rows, round + 7);
        CellMap expected(columns, rows);
        FillSparse(current, random, (int[]) { 4, 15, 35 }[density(random)]);
        for (int generation = 1; generation <= 50; generation++) {
            int roll = event(random);
            if (roll < 8) {
                Edit(current, random);
                engine.ForgetChanges();
            } else if (roll < 10) {
                next.Fill(kPoison);
                engine.ForgetChanges();
            } else if (roll < 12) {
                CellMap fresh(columns, rows, generation);
                for (int32 x = 0; x < columns; x++)
                    for (int32 y = 0; y < rows; y++)
                        fresh.At(x, y) = current.At(x, y);
                std::swap(current, fresh);
                next = CellMap(columns, rows, generation + 3);
                next.Fill(kPoison);
            } else if (roll < 14) {
                ASSERT_TRUE(engine.Step(current.Map(), next.Map(), columns, rows));
            }
            LifeReferenceStep(current.Map(), expected.Map(), columns, rows);
            int64 population = -1;
            if (generation % 3 == 0)
                ASSERT_TRUE(engine.Step(current.Map(), next.Map(), columns, rows));
            else
                ASSERT_TRUE(engine.Step(current.Map(), next.Map(), columns, rows, population));
            ASSERT_TRUE(expected == next) << where << ", generation " << generation << ": "
                                          << FirstDifference(expected, next);
            if (generation % 3 != 0) {
                ASSERT_EQ(population, expected.Population())
                    << where << ", generation " << generation;
            }
            std::swap(current, next);
        }
    }
}

TEST(LifeEngine, SkippingKeepsEveryByteExact)
{
    uint32 seed = 1;
    for (LifeIsa isa : SupportedIsas())
        for (int32 threads : { 1, 2, 3, std::min(AllThreads(), 6) })
            for (const LifeEngine::Skipping& skipping : kSkippings)
                ExpectSkippingExact({ isa, threads, skipping }, seed++);
}

// A block put into a still part of the field without ForgetChanges is not seen: the
// engine really leaves alone what did not change. Told, it computes the block.
TEST(LifeEngine, SkipsWhatDidNotChangeUntilTold)
{
    for (LifeIsa isa : SupportedIsas()) {
        for (bool told : { false, true }) {
            LifeEngine engine(1);
            ASSERT_TRUE(engine.SetIsa(isa));
            const int32 side = 200;
            CellMap current = MapOf(side, side, { { 10, 10, 1 }, { 11, 10, 1 }, { 12, 10, 1 } });
            CellMap next(side, side);
            for (int generation = 0; generation < 3; generation++) {
                ASSERT_TRUE(engine.Step(current.Map(), next.Map(), side, side));
                std::swap(current, next);
            }
            EXPECT_LT(engine.ComputedTiles() * 4, engine.Tiles()) << LifeEngine::IsaName(isa);
            for (auto [x, y] : { std::pair { 150, 150 }, { 151, 150 }, { 150, 151 }, { 151, 151 } })
                current.At(x, y) = 5;
            if (told)
                engine.ForgetChanges();
            ASSERT_TRUE(engine.Step(current.Map(), next.Map(), side, side));
            // A block's cells have three live neighbours each, so they become 1.
            EXPECT_EQ(next.At(150, 150), told ? 1 : 0) << LifeEngine::IsaName(isa);
            EXPECT_EQ(next.At(10, 10), 1) << LifeEngine::IsaName(isa);
            EXPECT_EQ(next.At(11, 9), 0) << LifeEngine::IsaName(isa);
        }
    }
}

// Random Life-like rules, a quarter of them born on 0 (the whole field flips each
// generation), each on a random field for a dozen generations on the two maps swapped,
// with edits told by ForgetChanges, against the reference: the kernels' rule tables and
// the skipping under them give every byte. The rule changes from one field to the next
// while the engine, and what its tiles know, stays.
TEST(LifeEngine, EveryRuleThroughTheKernelsKeepsEveryByteExact)
{
    uint32 seed = 100;
    std::uniform_int_distribution<int32> mask(0, 0x1FF);
    std::uniform_int_distribution<int> event(0, 99);
    std::uniform_int_distribution<int> density(0, 2);
    std::uniform_int_distribution<size_t> cut(0, std::size(kSkippings) - 1);
    int64 computed = 0;
    int64 tiles = 0;
    for (LifeIsa isa : SupportedIsas()) {
        for (int32 threads : { 1, 3 }) {
            std::mt19937 random(seed++);
            LifeEngine engine(threads);
            ASSERT_TRUE(engine.SetIsa(isa));
            engine.SetParallelism({ 1, 1, 0 });
            for (int round = 0; round < 150; round++) {
                uint16 birth = static_cast<uint16>(mask(random) | (round % 4 == 0 ? 1 : 0));
                LifeRule rule(birth, static_cast<uint16>(mask(random)));
                engine.SetRule(rule);
                engine.SetSkipping(kSkippings[cut(random)]);
                auto [columns, rows] = RandomSize(random);
                std::string where = std::string(LifeEngine::IsaName(isa)) + " x"
                    + std::to_string(threads) + ", " + rule.Text() + ", " + std::to_string(columns)
                    + "x" + std::to_string(rows);
                CellMap current(columns, rows, round);
                CellMap next(columns, rows, round + 7);
                CellMap expected(columns, rows);
                FillSparse(current, random, (int[]) { 4, 15, 35 }[density(random)]);
                for (int generation = 1; generation <= 12; generation++) {
                    if (event(random) < 10) {
                        Edit(current, random);
                        engine.ForgetChanges();
                    }
                    LifeReferenceStep(current.Map(), expected.Map(), columns, rows, rule);
                    int64 population = -1;
                    ASSERT_TRUE(engine.Step(current.Map(), next.Map(), columns, rows, population));
                    ASSERT_TRUE(expected == next) << where << ", generation " << generation << ": "
                                                  << FirstDifference(expected, next);
                    ASSERT_EQ(population, expected.Population())
                        << where << ", generation " << generation;
                    computed += engine.ComputedTiles();
                    tiles += engine.Tiles();
                    std::swap(current, next);
                }
            }
        }
    }
    // The tiles were skipped too, not only computed whole.
    EXPECT_LT(computed, tiles);
}

// A still life of HighLife's among a large dead field: after a few generations through
// the kernels, only a few tiles are computed, as under Conway's rule. Born on 0, every
// cell changes and every tile is computed.
TEST(LifeEngine, OtherRulesSkipWhatDidNotChange)
{
    for (LifeIsa isa : { LifeIsa::Portable, LifeIsa::Sse2, LifeIsa::Avx2 }) {
        if (!LifeEngine::Supports(isa))
            continue;
        for (const char* text : { "B36/S23", "B0/S" }) {
            LifeEngine engine(1);
            ASSERT_TRUE(engine.SetIsa(isa));
            LifeRule rule = *LifeRule::FromText(text);
            engine.SetRule(rule);
            const int32 side = 200;
            CellMap current
                = MapOf(side, side, { { 10, 10, 1 }, { 11, 10, 1 }, { 10, 11, 1 }, { 11, 11, 1 } });
            CellMap next(side, side);
            CellMap expected(side, side);
            for (int generation = 0; generation < 4; generation++) {
                LifeReferenceStep(current.Map(), expected.Map(), side, side, rule);
                ASSERT_TRUE(engine.Step(current.Map(), next.Map(), side, side));
                ASSERT_TRUE(expected == next) << text << ": " << FirstDifference(expected, next);
                std::swap(current, next);
            }
            if (rule.BirthOnZero())
                EXPECT_EQ(engine.ComputedTiles(), engine.Tiles()) << LifeEngine::IsaName(isa);
            else
                EXPECT_LT(engine.ComputedTiles() * 4, engine.Tiles()) << LifeEngine::IsaName(isa);
        }
    }
}

} // namespace
