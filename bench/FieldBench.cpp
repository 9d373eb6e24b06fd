// Speed of the field view's drawing, runs and pattern files.
//
// DrawMap: one drawing of a 1200 x 900 visible area at block sizes 1 and 2, on fields
// of 2000 and 9999 cells a side, the view standing in a window of the headless display
// laid out as the main window; "Present" rows add the window's handing of the pixels to
// the display. "PerCell" is the same drawing as one FillRect per cell, the plain way.
//
// ZoomedOut: one drawing of the whole 9999 x 9999 field at 16 cells a pixel, against
// ReadFloor, one plain read of every cell.
//
// Pulse: what a pulse of a run costs on a 9999 x 9999 field with a fifth of its cells
// live: NextGeneration and DrawMap at block size 1.
//
// Files: saving and opening a 9999 x 9999 native file (100 million characters) against
// a plain program doing the same with buffered stdio: fputs per row, getc per byte,
// no fsync. Both work in /dev/shm, so the disk plays no part; the fsync that the field's
// save adds is measured alone on a file of the same size in the temporary folder.
// LifeImport opens a Life 1.06 file of a million coordinate lines.
//
// Pattern text: PasteRle is Paste Pattern Text of a megabyte of RLE from the desktop's
// clipboard, as the command runs it (the text taken from the display, read, kept for
// undo, placed and drawn, then presented); RleOpen opens an RLE file of ten megabytes,
// which the field imports around its centre.
//
// The 9999 rows are measured only when QUELVO_BENCH_LARGE=1 is set.

#include <CellText.h>
#include <FieldView.h>
#include <MessageCodes.h>
#include <PatternText.h>
#include <RleWriter.h>

#include <TestApplication.h>

#include <Application.h>
#include <Common.h>
#include <Display.h>
#include <Entry.h>
#include <File.h>
#include <Message.h>
#include <ScrollView.h>
#include <Window.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool Large()
{
    return std::getenv("QUELVO_BENCH_LARGE") != nullptr;
}

// The records and a headless application whose window holds the field as the main
// window does: a scroll view around a 1200 x 900 field view.
class Bench {
public:
    Bench()
    {
        gxCustomSet = new TCustomSet;
        gxExitState = new TExitState;
        gxAppPrivacy = new TAppPrivacy;
        gxLLMsg = new TLLMsg;
        fFolder = fs::path("/dev/shm") / ("quelvo-bench-" + std::to_string(getpid()));
        fs::create_directories(fFolder);
        fApplication.Start([this] {
            auto* application = new BApplication("application/x-vnd.TOVEMA-Quelvo-bench");
            fWindow = new BWindow(BRect(0, 0, 1320, 920), "bench", B_DOCUMENT_WINDOW, 0);
            fField = new TFieldView(BRect(100, 0, 1300, 900));
            fWindow->AddChild(
                new BScrollView("ScrollView", fField, B_FOLLOW_ALL_SIDES, 0, true, true));
            fWindow->Show();
            return application;
        });
    }
    ~Bench()
    {
        std::error_code ignored;
        fs::remove_all(fFolder, ignored);
    }

    // A field of side x side cells with a fifth of them live, drawn at the block size.
    void Reshape(int32 side, int32 block)
    {
        if (side == fSide && block == fBlock)
            return;
        Lock();
        fField->DestroyMapArray();
        gxCustomSet->XBlocks = side;
        gxCustomSet->YBlocks = side;
        gxCustomSet->XBlockSize = block;
        gxCustomSet->YBlockSize = block;
        fField->CreateMapArray();
        std::mt19937 random(side);
        std::bernoulli_distribution live(0.2);
        uint8** map = fField->CurrentMap();
        for (int32 x = 0; x < side; x++)
            for (int32 y = 0; y < side; y++)
                map[x][y] = live(random) ? 1 : 0;
        fField->RedrawMap();
        fWindow->UpdateIfNeeded();
        Unlock();
        fSide = side;
        fBlock = block;
    }

    void Lock() { fWindow->Lock(); }
    void Unlock() { fWindow->Unlock(); }

    TFieldView* fField = nullptr;
    BWindow* fWindow = nullptr;
    fs::path fFolder;

private:
    TestApplication fApplication;
    int32 fSide = 0;
    int32 fBlock = 0;
};

Bench& TheBench()
{
    static Bench bench;
    return bench;
}

// Whether the large rows run; a row that does not is marked skipped.
bool RunsLarge(benchmark::State& state)
{
    if (Large())
        return true;
    state.SkipWithError("set QUELVO_BENCH_LARGE=1");
    return false;
}

// The bench with a 9999 x 9999 soup at block size 1, or null when the large rows do not
// run.
Bench* LargeBench(benchmark::State& state)
{
    if (!RunsLarge(state))
        return nullptr;
    Bench& bench = TheBench();
    bench.Reshape(9999, 1);
    return &bench;
}

void DrawMap(benchmark::State& state)
{
    Bench& bench = TheBench();
    bench.Reshape(static_cast<int32>(state.range(1)), static_cast<int32>(state.range(0)));
    bool present = state.range(2) != 0;
    for (auto _ : state) {
        bench.Lock();
        bench.fField->DrawMap();
        if (present)
            bench.fWindow->UpdateIfNeeded();
        bench.Unlock();
    }
}

// The whole 9999 x 9999 field zoomed out to 16 cells a pixel (625 x 625 pixels, all of
// it in the view): every cell is read to know which pixels are live. The soup of
// Reshape, a dead field and a field with one live cell in the far corner, so that no
// square ends early anywhere.
void ZoomedOut(benchmark::State& state)
{
    Bench* large = LargeBench(state);
    if (large == nullptr)
        return;
    Bench& bench = *large;
    const int32 fill = static_cast<int32>(state.range(0));
    bool present = state.range(1) != 0;
    bench.Lock();
    uint8** map = bench.fField->CurrentMap();
    std::vector<uint8> soup;
    if (fill != 0) {
        for (int32 x = 0; x < 9999; x++) {
            soup.insert(soup.end(), map[x], map[x] + 9999);
            std::fill(map[x], map[x] + 9999, 0);
        }
        if (fill == 2)
            map[9998][9998] = 1;
    }
    while (bench.fField->Zoom(-1, BPoint(0, 0))) { }
    bench.fField->RedrawMap();
    bench.fWindow->UpdateIfNeeded();
    bench.Unlock();
    for (auto _ : state) {
        bench.Lock();
        bench.fField->DrawMap();
        if (present)
            bench.fWindow->UpdateIfNeeded();
        bench.Unlock();
    }
    bench.Lock();
    state.counters["cells_per_pixel"] = bench.fField->CellsPerPixel();
    while (bench.fField->Zoom(1, BPoint(0, 0)) && bench.fField->ZoomedOut()) { }
    if (fill != 0)
        for (int32 x = 0; x < 9999; x++)
            std::copy(soup.begin() + static_cast<int64>(x) * 9999,
                soup.begin() + static_cast<int64>(x + 1) * 9999, map[x]);
    bench.Unlock();
}

// The floor under ZoomedOut: every byte of the same map read once, 64 bits at a time,
// on one thread.
void ReadFloor(benchmark::State& state)
{
    Bench* large = LargeBench(state);
    if (large == nullptr)
        return;
    Bench& bench = *large;
    for (auto _ : state) {
        bench.Lock();
        uint8** map = bench.fField->CurrentMap();
        uint64 any = 0;
        for (int32 x = 0; x < 9999; x++) {
            int32 y = 0;
            for (; y + 8 <= 9999; y += 8) {
                uint64 word;
                std::memcpy(&word, map[x] + y, sizeof word);
                any |= word;
            }
            for (; y < 9999; y++)
                any |= map[x][y];
        }
        benchmark::DoNotOptimize(any);
        bench.Unlock();
    }
}

void PerCell(benchmark::State& state)
{
    Bench& bench = TheBench();
    int32 block = static_cast<int32>(state.range(0));
    bench.Reshape(2000, block);
    for (auto _ : state) {
        bench.Lock();
        TFieldView* field = bench.fField;
        field->SetHighColor(gxCustomSet->LifeColor);
        field->SetLowColor(gxCustomSet->EmptyColor);
        uint8** map = field->CurrentMap();
        int32 end = 1200 / block + 2;
        for (int32 x = 0; x < end; x++)
            for (int32 y = 0; y < 900 / block + 2; y++)
                field->FillRect(BRect(x * block, y * block, (x + 1) * block, (y + 1) * block),
                    map[x][y] != 0 ? B_SOLID_HIGH : B_SOLID_LOW);
        bench.Unlock();
    }
}

void Pulse(benchmark::State& state)
{
    Bench* large = LargeBench(state);
    if (large == nullptr)
        return;
    Bench& bench = *large;
    for (auto _ : state) {
        bench.Lock();
        bench.fField->NextGeneration();
        bench.fField->DrawMap();
        bench.fWindow->UpdateIfNeeded();
        bench.Unlock();
    }
    state.counters["pulses_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

std::string NativePath()
{
    return (TheBench().fFolder / "large.qvf").string();
}

void Save(benchmark::State& state)
{
    Bench* large = LargeBench(state);
    if (large == nullptr)
        return;
    Bench& bench = *large;
    BEntry entry(NativePath().c_str());
    for (auto _ : state) {
        bench.Lock();
        bench.fField->SaveData(&entry);
        bench.Unlock();
    }
}

void Open(benchmark::State& state)
{
    Bench* large = LargeBench(state);
    if (large == nullptr)
        return;
    Bench& bench = *large;
    BEntry entry(NativePath().c_str());
    bench.Lock();
    bench.fField->SaveData(&entry);
    bench.Unlock();
    for (auto _ : state) {
        bench.Lock();
        bench.fField->OpenData(&entry);
        bench.Unlock();
    }
}

// The characters of every row worked out from the columns, without writing them.
void RowsOnly(benchmark::State& state)
{
    Bench* large = LargeBench(state);
    if (large == nullptr)
        return;
    Bench& bench = *large;
    std::vector<char> band(static_cast<size_t>(256) * 10000);
    for (auto _ : state) {
        for (int32 top = 0; top < 9999; top += 256)
            TCellText::WriteRows(bench.fField->CurrentMap(), 9999, top, std::min(256, 9999 - top),
                band.data(), 10000);
        benchmark::DoNotOptimize(band.data());
    }
}

// The plain program: rows written with fputs, the same file read back with getc.
void StdioWrite(benchmark::State& state)
{
    if (!RunsLarge(state))
        return;
    const int32 side = 9999;
    std::vector<std::string> rows(side, std::string(side, '0'));
    std::mt19937 random(side);
    for (std::string& row : rows)
        for (char& c : row)
            c = random() % 5 == 0 ? '1' : '0';
    std::string path = (TheBench().fFolder / "stdio.qvf").string();
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "w");
        std::fputs("QVMD$1\n9999\n9999\n", file);
        for (const std::string& row : rows) {
            std::fputs(row.c_str(), file);
            std::fputs("\n", file);
        }
        std::fclose(file);
    }
}

void StdioRead(benchmark::State& state)
{
    Bench* large = LargeBench(state);
    if (large == nullptr)
        return;
    Bench& bench = *large;
    BEntry entry(NativePath().c_str());
    bench.Lock();
    bench.fField->SaveData(&entry);
    bench.Unlock();
    std::vector<char> cells(static_cast<size_t>(10000) * 10000);
    for (auto _ : state) {
        FILE* file = std::fopen(NativePath().c_str(), "r");
        size_t at = 0;
        for (int c; (c = std::getc(file)) != EOF;)
            if (c != '\n' && at < cells.size())
                cells[at++] = static_cast<char>(c - '0');
        std::fclose(file);
        benchmark::DoNotOptimize(cells.data());
    }
}

// What the save's fsync adds, on the disk: a file of the native file's size is
// written, then the time of fsync alone is taken.
void Sync(benchmark::State& state)
{
    if (!RunsLarge(state))
        return;
    std::string path
        = (fs::temp_directory_path() / ("quelvo-sync-" + std::to_string(getpid()))).string();
    std::string row(9999, '1');
    row += '\n';
    for (auto _ : state) {
        state.PauseTiming();
        FILE* file = std::fopen(path.c_str(), "w");
        for (int32 y = 0; y < 9999; y++)
            std::fputs(row.c_str(), file);
        std::fflush(file);
        state.ResumeTiming();
        fsync(fileno(file));
        state.PauseTiming();
        std::fclose(file);
        std::remove(path.c_str());
        state.ResumeTiming();
    }
}

void LifeImport(benchmark::State& state)
{
    Bench& bench = TheBench();
    bench.Reshape(2000, 1);
    std::string path = (bench.fFolder / "million.lif").string();
    {
        FILE* file = std::fopen(path.c_str(), "w");
        std::fputs("#Life 1.06\n", file);
        std::mt19937 random(1);
        for (int i = 0; i < 1000000; i++)
            std::fprintf(file, "%d %d\n", int(random() % 2001) - 1000, int(random() % 2001) - 1000);
        std::fclose(file);
    }
    BEntry entry(path.c_str());
    for (auto _ : state) {
        bench.Lock();
        bench.fField->OpenData(&entry);
        bench.Unlock();
    }
}

// RLE of a soup with a fifth of its cells live, of at least the given size in bytes.
std::string SoupRle(size_t bytes)
{
    // A cell of such a soup takes about half a byte of RLE.
    int32 side = static_cast<int32>(std::sqrt(2.0 * static_cast<double>(bytes)));
    std::vector<std::unique_ptr<uint8[]>> columns;
    std::vector<uint8*> map;
    std::mt19937 random(7);
    std::bernoulli_distribution live(0.2);
    for (int32 x = 0; x < side; x++) {
        columns.push_back(std::make_unique<uint8[]>(static_cast<size_t>(side)));
        for (int32 y = 0; y < side; y++)
            columns.back()[y] = live(random) ? 1 : 0;
        map.push_back(columns.back().get());
    }
    return TRleWriter::Write(map.data(), side, side, 0, 0, side, side);
}

void PasteRle(benchmark::State& state)
{
    int32 side = static_cast<int32>(state.range(0));
    if (side > 2000 && !RunsLarge(state))
        return;
    Bench& bench = TheBench();
    bench.Reshape(side, 1);
    static const std::string text = SoupRle(1000000);
    Display::Get()->SetClipboardText(text.c_str());
    bench.Lock();
    gxAppPrivacy->SelRect = BRect(0, 0, 0, 0);
    bench.Unlock();
    BMessage paste(MessageCode::kPastePatternText);
    for (auto _ : state) {
        bench.Lock();
        bench.fField->MessageReceived(&paste);
        bench.fWindow->UpdateIfNeeded();
        bench.Unlock();
    }
    // A refused paste would be quick and wrong: the block must hold the pattern's cells.
    TPatternText pattern;
    pattern.Read(text.data(), text.size(), side, side, true);
    int64 live = 0;
    bench.Lock();
    uint8** map = bench.fField->CurrentMap();
    for (int32 x = 0; x < pattern.Width(); x++)
        for (int32 y = 0; y < pattern.Height(); y++)
            live += map[x][y] != 0;
    bench.Unlock();
    if (live != pattern.LiveCells() || live == 0)
        state.SkipWithError("the pattern was not pasted");
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void RleOpen(benchmark::State& state)
{
    Bench& bench = TheBench();
    bench.Reshape(5000, 1);
    std::string path = (bench.fFolder / "large.rle").string();
    std::string text = SoupRle(10000000);
    {
        FILE* file = std::fopen(path.c_str(), "w");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    BEntry entry(path.c_str());
    for (auto _ : state) {
        bench.Lock();
        bench.fField->OpenData(&entry);
        bench.Unlock();
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

} // namespace

BENCHMARK(DrawMap)
    ->ArgNames({ "block", "side", "present" })
    ->Args({ 1, 2000, 0 })
    ->Args({ 2, 2000, 0 })
    ->Args({ 1, 2000, 1 })
    ->Args({ 2, 2000, 1 })
    ->Args({ 10, 2000, 1 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PerCell)->ArgName("block")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawMap)
    ->Name("DrawMap/large")
    ->ArgNames({ "block", "side", "present" })
    ->Args({ 1, 9999, 1 })
    ->Args({ 2, 9999, 1 })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomedOut)
    ->ArgNames({ "fill", "present" })
    ->ArgsProduct({ { 0, 1, 2 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ReadFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Pulse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(RowsOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(StdioWrite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(Open)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(StdioRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(Sync)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(LifeImport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(PasteRle)
    ->ArgName("side")
    ->Arg(2000)
    ->Arg(9999)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(RleOpen)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

BENCHMARK_MAIN();
