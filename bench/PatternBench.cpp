// The pattern text and undo work on the largest field: reading a large RLE text,
// writing one, and taking and restoring a snapshot of a 9999 × 9999 soup.

#include <FieldSnapshot.h>
#include <PatternText.h>
#include <RleWriter.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32 kSide = 9999;

// Each column is a separate array of rows bytes, so a cell is Map()[x][y]. fStorage owns the
// arrays and fColumns holds raw pointers to them for the calls that take a map. Those pointers
// stay good while fStorage grows, because growth moves the unique_ptrs and not the arrays.
class Field {
public:
    Field(int32 columns, int32 rows, int percentLive)
        : fRows(rows)
    {
        // The fixed seed gives the same cells on each run, so timings can be compared.
        std::mt19937 random(1);
        for (int32 x = 0; x < columns; x++) {
            fStorage.push_back(std::make_unique<uint8[]>(rows));
            // The remainder runs from 0 to 99; with percentLive at 20, the values 0 to 19 make a
            // live cell.
            for (int32 y = 0; y < rows; y++)
                fStorage.back()[y] = int(random() % 100) < percentLive ? 1 : 0;
            fColumns.push_back(fStorage.back().get());
        }
    }

    uint8* const* Map() { return fColumns.data(); }
    int32 Columns() const { return static_cast<int32>(fColumns.size()); }
    int32 Rows() const { return fRows; }

private:
    int32 fRows;
    std::vector<std::unique_ptr<uint8[]>> fStorage;
    std::vector<uint8*> fColumns;
};

// Built on the first call and shared by the snapshot benchmarks, since it takes about 100 MB (9999
// × 9999 bytes).
Field& Soup()
{
    static Field field(kSide, kSide, 20);
    return field;
}

// An RLE text of about ten megabytes: a 20 % soup of 4500 × 4500 cells.
const std::string& LargeRle()
{
    static const std::string text = [] {
        Field field(4500, 4500, 20);
        return TRleWriter::Write(field.Map(), 4500, 4500, 0, 0, 4500, 4500);
    }();
    return text;
}

void ReadRle(benchmark::State& state)
{
    // Fetched before the loop, so that building the text stays out of the timing.
    const std::string& text = LargeRle();
    for (auto _ : state) {
        TPatternText pattern;
        benchmark::DoNotOptimize(pattern.Read(text.data(), text.size(), kSide, kSide, false));
    }
    state.counters["MB"] = double(text.size()) / 1e6;
    state.SetBytesProcessed(int64(state.iterations()) * text.size());
}
BENCHMARK(ReadRle)->Unit(benchmark::kMillisecond);

void WriteRle(benchmark::State& state)
{
    Field field(3000, 3000, 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(TRleWriter::Write(field.Map(), 3000, 3000, 0, 0, 3000, 3000));
}
BENCHMARK(WriteRle)->Unit(benchmark::kMillisecond);

void TakeSnapshot(benchmark::State& state)
{
    Field& field = Soup();
    for (auto _ : state)
        benchmark::DoNotOptimize(TFieldSnapshot(field.Map(), field.Columns(), field.Rows()));
}
BENCHMARK(TakeSnapshot)->Unit(benchmark::kMillisecond);

// What an undo does: keeps the field it leaves for redo and restores the one before.
void UndoStep(benchmark::State& state)
{
    Field& field = Soup();
    TFieldSnapshot before(field.Map(), field.Columns(), field.Rows());
    for (auto _ : state) {
        // The current field must be captured before Restore overwrites it. Its destruction at the
        // end of the pass is timed too.
        TFieldSnapshot current(field.Map(), field.Columns(), field.Rows());
        before.Restore(field.Map());
        benchmark::DoNotOptimize(current);
    }
}
BENCHMARK(UndoStep)->Unit(benchmark::kMillisecond);

void RestoreSnapshot(benchmark::State& state)
{
    Field& field = Soup();
    TFieldSnapshot snapshot(field.Map(), field.Columns(), field.Rows());
    // Shows the snapshot's size beside its speed; the cells alone take about 100 MB as plain
    // bytes.
    state.counters["MB_kept"] = double(snapshot.Bytes()) / 1e6;
    for (auto _ : state)
        snapshot.Restore(field.Map());
}
BENCHMARK(RestoreSnapshot)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
