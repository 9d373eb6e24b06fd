// Reads arbitrary bytes as a community pattern text for a field whose size the first
// two bytes choose, and checks what came out: the size within the field, every run
// inside the pattern, no cell given twice, and a placement on a field of exactly that
// size written as RLE and read back giving the same cells.

#include <PatternText.h>
#include <RleWriter.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        abort();
}

std::set<std::pair<int32, int32>> CellsOf(const TPatternText& pattern)
{
    std::set<std::pair<int32, int32>> cells;
    for (const TPatternText::Run& run : pattern.Runs()) {
        Check(run.length >= 1);
        Check(run.x >= 0 && run.y >= 0 && run.y < pattern.Height());
        Check(int64(run.x) + run.length <= pattern.Width());
        for (int32 i = 0; i < run.length; i++)
            Check(cells.insert({ run.x + i, run.y }).second);
    }
    return cells;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int32 columns = input.ConsumeIntegralInRange<int32>(1, 64);
    const int32 rows = input.ConsumeIntegralInRange<int32>(1, 64);
    const bool lifeLines = input.ConsumeBool();
    const std::string text = input.ConsumeRemainingBytesAsString();

    TPatternText pattern;
    TPatternText::Result result = pattern.Read(text.data(), text.size(), columns, rows, lifeLines);
    if (result != TPatternText::kOk) {
        Check(pattern.Runs().empty() && pattern.Width() == 0 && pattern.Height() == 0);
        return 0;
    }
    Check(pattern.Width() >= 0 && pattern.Width() <= columns);
    Check(pattern.Height() >= 0 && pattern.Height() <= rows);
    const auto cells = CellsOf(pattern);

    std::vector<std::unique_ptr<uint8[]>> storage;
    std::vector<uint8*> map;
    for (int32 x = 0; x < columns; x++) {
        storage.push_back(std::make_unique<uint8[]>(rows));
        map.push_back(storage.back().get());
    }
    pattern.Place(map.data(), columns, rows, 0, 0, true);
    std::string rle = TRleWriter::Write(map.data(), columns, rows, 0, 0, pattern.Width(),
        pattern.Height());
    TPatternText again;
    Check(again.Read(rle.data(), rle.size(), columns, rows, false) == TPatternText::kOk);
    Check(again.Width() == pattern.Width() && again.Height() == pattern.Height());
    Check(CellsOf(again) == cells);
    return 0;
}
