/*
 * Runs the pattern files shipped with the program through the reader and the engine and compares
 * them with known behaviour. A Sample loads one file, centres it on a square torus and steps it
 * between two maps, so a test can look at the cells before and after. The tests check the form of
 * the files, the periods and moves of repeating patterns, and the populations of long-lived ones.
 */
#include "CellMap.h"
#include "LifeEngine.h"
#include "PatternText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A sample pattern placed in the middle of a torus, run with the engine.
class Sample {
public:
    // The result of reading is kept for Read() and not asserted here. A file that cannot be opened
    // gives an empty text, which the reader refuses, and the field then stays empty. A glider 3
    // wide on a side of 64 starts at column 30.
    Sample(const char* name, int32 side)
        : fMaps { CellMap(side, side), CellMap(side, side) }
    {
        std::ifstream file(std::string(QUELVO_SOURCE_DIR) + "/data/samples/" + name);
        std::stringstream text;
        text << file.rdbuf();
        fText = text.str();
        fRead = fPattern.Read(fText.data(), fText.size(), side, side, false);
        fMaps[0].Fill(0);
        fPattern.Place(fMaps[0].Map(), side, side, (side - fPattern.Width()) / 2,
            (side - fPattern.Height()) / 2, false);
    }

    TPatternText::Result Read() const { return fRead; }
    const TPatternText& Pattern() const { return fPattern; }
    const std::string& Text() const { return fText; }
    const CellMap& Field() const { return fMaps[fCurrent]; }

    // The cells of the field, column by column, moved by (dx, dy) on the torus.
    std::vector<uint8> Cells(int32 dx = 0, int32 dy = 0) const
    {
        const int32 side = Field().Columns();
        // Adding side before the % keeps the index from going negative for moves to the left or up
        // by as much as one side.
        std::vector<uint8> cells(size_t(side) * side);
        for (int32 x = 0; x < side; x++)
            for (int32 y = 0; y < side; y++)
                cells[size_t((x + dx + side) % side) * side + (y + dy + side) % side]
                    = Field().At(x, y);
        return cells;
    }

    void Run(int32 generations)
    {
        for (int32 i = 0; i < generations; i++) {
            // The engine reads the current map and writes the other, then the two swap roles. A
            // failed step ends Run() but not the test that called it.
            ASSERT_TRUE(fEngine.Step(fMaps[fCurrent].Map(), fMaps[1 - fCurrent].Map(),
                fMaps[0].Columns(), fMaps[0].Rows()));
            fCurrent = 1 - fCurrent;
        }
    }

    int64 Population() const
    {
        int64 live = 0;
        for (int32 x = 0; x < Field().Columns(); x++)
            for (int32 y = 0; y < Field().Rows(); y++)
                live += Field().At(x, y) != 0;
        return live;
    }

private:
    std::string fText;
    TPatternText fPattern;
    TPatternText::Result fRead;
    CellMap fMaps[2];
    // Index of the map that holds the newest generation.
    int32 fCurrent = 0;
    LifeEngine fEngine { 1 };
};

TEST(Samples, EveryFileIsConwayRleWithANameAndShortLines)
{
    const struct {
        const char* file;
        int64 cells;
    } samples[] = { { "glider.rle", 5 }, { "lwss.rle", 9 }, { "pulsar.rle", 48 },
        { "pentadecathlon.rle", 12 }, { "gosper-glider-gun.rle", 36 }, { "r-pentomino.rle", 5 },
        { "acorn.rle", 7 }, { "diehard.rle", 7 }, { "b-heptomino.rle", 7 },
        { "pi-heptomino.rle", 7 }, { "thunderbird.rle", 6 }, { "rabbits.rle", 9 } };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.file);
        Sample sample(s.file, 64);
        ASSERT_EQ(sample.Read(), TPatternText::kOk);
        EXPECT_EQ(sample.Pattern().GetFormat(), TPatternText::kRle);
        EXPECT_TRUE(sample.Pattern().ConwayRule());
        EXPECT_EQ(sample.Pattern().LiveCells(), s.cells);
        // Searching backwards from position 0 can match at the very start alone, so the name has
        // to be the first line.
        EXPECT_EQ(sample.Text().rfind("#N ", 0), 0u);
        std::istringstream lines(sample.Text());
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 70u) << line;
    }
}

TEST(Samples, SpaceshipsMoveAndOscillatorsReturn)
{
    const struct {
        const char* file;
        int32 period;
        int32 dx, dy;
    } cases[] = { { "glider.rle", 4, 1, 1 }, { "lwss.rle", 4, 2, 0 }, { "pulsar.rle", 3, 0, 0 },
        { "pentadecathlon.rle", 15, 0, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // No shorter time may bring the start back, otherwise the period given would be a mere
        // multiple of the real one.
        for (int32 earlier = 1; earlier < c.period; earlier++) {
            Sample sample(c.file, 40);
            const std::vector<uint8> start = sample.Cells();
            sample.Run(earlier);
            EXPECT_NE(sample.Cells(), start) << "back after " << earlier;
        }
        Sample sample(c.file, 40);
        const std::vector<uint8> start = sample.Cells();
        // The field is moved back by the expected distance before comparing: a glider that went
        // (1, 1) in 4 generations matches its start after a shift of (-1, -1).
        sample.Run(c.period);
        // The lightweight spaceship travels to the left or the right: either will do.
        EXPECT_TRUE(sample.Cells(-c.dx, -c.dy) == start || sample.Cells(c.dx, -c.dy) == start);
    }
}

TEST(Samples, MethuselahsEndAsTheyAreKnownTo)
{
    Sample diehard("diehard.rle", 100);
    // Generation 129 still has live cells and generation 130 has none, which pins the end to a
    // single step.
    diehard.Run(129);
    EXPECT_GT(diehard.Population(), 0);
    diehard.Run(1);
    EXPECT_EQ(diehard.Population(), 0);

    Sample gun("gosper-glider-gun.rle", 200);
    // Each 30 generations the gun is back in its first phase with one more glider of 5 cells: 41
    // after 30, 56 after 120.
    for (int32 k = 1; k <= 4; k++) {
        gun.Run(30);
        EXPECT_EQ(gun.Population(), 36 + 5 * k) << "after " << 30 * k << " generations";
    }

    // The side is this large because gliders escape. At a quarter of a cell per generation they
    // get about 300 cells away in 1203 generations, short of the 400 to the edge, so none comes
    // round and disturbs the rest.
    Sample rPentomino("r-pentomino.rle", 800);
    rPentomino.Run(1103);
    EXPECT_EQ(rPentomino.Population(), 116);
    rPentomino.Run(100);
    EXPECT_EQ(rPentomino.Population(), 116);
}

} // namespace
