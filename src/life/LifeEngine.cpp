#include "LifeEngine.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <new>
#include <set>
#include <string>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

#if defined(__linux__)
#include <sched.h>
#include <unistd.h>
#endif

namespace {

// Measured with bench/EngineBench and with generations a pulse apart: below these a
// thread costs more than it saves.
constexpr LifeEngine::Parallelism kDefaultParallelism = { 32 * 1024, 16, 1024 * 1024 };

// Strips of 32 columns, computed whole once their tiles would compute half of the
// strip's columns: measured with bench/EngineBench (a 2000 x 2000 soup's ash ran at
// 2 400 generations a second from three quarters on, 3 450 from a half or less).
constexpr LifeEngine::Skipping kDefaultSkipping = { 32, 50 };

// Of the generations that compute the whole field one after another, one in this many
// looks for what changed, which makes a column 15 % slower: measured with
// bench/EngineBench.
constexpr uint32 kTrackedEvery = 8;

// Generations closer together than this find the workers still watching for work.
constexpr std::chrono::microseconds kBackToBack(150);

// One thread per processor this process may run on: a process confined to a few of
// the machine's processors would otherwise make its bands wait for one another.
int32 ThreadsToUse(int32 threads)
{
    if (threads > 0)
        return threads;
#if defined(__linux__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
#endif
    return static_cast<int32>(std::max(1u, std::thread::hardware_concurrency()));
}

// The sliced kernel is only there for SetIsa: on the processor it was measured on it was
// slower than the byte kernel of the same instruction set (bench/README.md).
LifeIsa BestIsa()
{
    if (LifeEngine::Supports(LifeIsa::Avx2))
        return LifeIsa::Avx2;
    if (LifeEngine::Supports(LifeIsa::Sse2))
        return LifeIsa::Sse2;
    return LifeIsa::Portable;
}

// The shortest run of columns a thread claims at a time, and how many runs each thread
// gets on average when the field is wide enough.
constexpr int32 kClaimedColumns = 16;
constexpr int32 kClaimsPerThread = 8;

// Until both kinds of stores have been timed on a field, maps this much larger than the
// caches the threads share are written with non-temporal stores: the next map cannot
// stay in the cache anyway, and a plain store would first read every line it writes.
constexpr int64 kStreamingFactor = 4;

// Once both kinds have been timed, one whole generation in this many tries the kind
// that was slower, in case the machine's load has changed which one is faster.
constexpr uint32 kStoreRetry = 64;

// A cache's size as the kernel describes it ("8192K"), or 0.
int64 CacheSize(const std::string& folder)
{
    std::ifstream sizeFile(folder + "size");
    int64 size = 0;
    std::string unit;
    if (!(sizeFile >> size) || size <= 0)
        return 0;
    sizeFile >> unit;
    if (unit == "K")
        size *= 1024;
    else if (unit == "M")
        size *= 1024 * 1024;
    return size;
}

// The caches of the given level that the processors this process may run on have, each
// group of processors that shares one counted once: eight groups of 8 MiB give 64 MiB,
// while one 32 MiB cache that all the processors share gives 32 MiB. 0 when unknown.
int64 CacheOfProcessors(int32 level)
{
    int64 total = 0;
#if defined(__linux__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return 0;
    std::set<std::string> groups;
    for (int32 cpu = 0; cpu < CPU_SETSIZE; cpu++) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        for (int32 index = 0; index < 8; index++) {
            std::string folder = "/sys/devices/system/cpu/cpu" + std::to_string(cpu)
                + "/cache/index" + std::to_string(index) + "/";
            std::ifstream levelFile(folder + "level");
            int32 found = 0;
            if (!(levelFile >> found))
                break;
            std::ifstream sharedFile(folder + "shared_cpu_list");
            std::string shared;
            if (found != level || !(sharedFile >> shared))
                continue;
            if (groups.insert(shared).second)
                total += CacheSize(folder);
        }
    }
#endif
    (void)level;
    return total;
}

int64 SharedCacheBytes()
{
    int64 cache = CacheOfProcessors(3);
    if (cache <= 0)
        cache = CacheOfProcessors(2);
#if defined(_SC_LEVEL3_CACHE_SIZE)
    if (cache <= 0)
        cache = sysconf(_SC_LEVEL3_CACHE_SIZE);
#endif
    if (cache <= 0)
        cache = 8 * 1024 * 1024;
    return cache;
}

} // namespace

LifeEngine::LifeEngine(int32 threads)
    : fThreads(ThreadsToUse(threads))
    , fIsa(BestIsa())
    , fKernel(KernelFor(fIsa))
    , fParallelism(kDefaultParallelism)
    , fSkipSettings(kDefaultSkipping)
    , fCacheBytes(SharedCacheBytes())
    , fStreamingBytes(kStreamingFactor * fCacheBytes)
    , fScratch(fThreads)
{
    SetRule(LifeRule());
}

const LifeKernel* LifeEngine::KernelFor(LifeIsa isa)
{
    switch (isa) {
    case LifeIsa::Portable:
        return PortableLifeKernel();
    case LifeIsa::Sse2:
        return Sse2LifeKernel();
    case LifeIsa::Avx2:
        return Avx2LifeKernel();
    case LifeIsa::Avx2Sliced:
        return Avx2SlicedLifeKernel();
    }
    return nullptr;
}

bool LifeEngine::Supports(LifeIsa isa)
{
    return KernelFor(isa) != nullptr;
}

const char* LifeEngine::IsaName(LifeIsa isa)
{
    switch (isa) {
    case LifeIsa::Portable:
        return "portable";
    case LifeIsa::Sse2:
        return "sse2";
    case LifeIsa::Avx2:
        return "avx2";
    case LifeIsa::Avx2Sliced:
        return "avx2-sliced";
    }
    return "?";
}

bool LifeEngine::SetIsa(LifeIsa isa)
{
    const LifeKernel* kernel = KernelFor(isa);
    if (kernel == nullptr)
        return false;
    fIsa = isa;
    fKernel = kernel;
    return true;
}

void LifeEngine::SetParallelism(const Parallelism& parallelism)
{
    fParallelism.cellsPerThread = std::max<int64>(1, parallelism.cellsPerThread);
    fParallelism.columnsPerThread = std::max(1, parallelism.columnsPerThread);
    fParallelism.wakeCells = std::max<int64>(0, parallelism.wakeCells);
}

void LifeEngine::SetSkipping(const Skipping& skipping)
{
    fSkipSettings.tileColumns = std::clamp(skipping.tileColumns, 1, kLifeTileMaxColumns);
    fSkipSettings.wholeShare = std::max(0, skipping.wholeShare);
    fKnown = false;
}

void LifeEngine::SetRule(const LifeRule& rule)
{
    fRule = rule;
    for (int32 n = 0; n < 16; n++) {
        bool born = n <= 8 && rule.Born(n);
        bool survives = n <= 8 && rule.Survives(n);
        fRuleTable.born[n] = static_cast<uint8>((born ? 1 : 0) | (born && survives ? 2 : 0));
        fRuleTable.keep[n] = survives && !born ? 0xFF : 0;
    }
}

// The tiles know nothing of what LifeRuleStep changes, so the next generation through
// the kernels computes the whole field.
bool LifeEngine::RunRule(
    const uint8* const* current, uint8* const* next, int32 columns, int32 rows, int64* population)
{
    ForgetChanges();
    if (fRuleStep == nullptr)
        fRuleStep.reset(new (std::nothrow) LifeRuleStep(fThreads));
    return fRuleStep != nullptr
        && fRuleStep->Run(
            fRule, current, next, columns, rows, population, StreamsNextMap(columns, rows));
}

bool LifeEngine::Step(const uint8* const* current, uint8* const* next, int32 columns, int32 rows)
{
    const LifeKernel* kernel = fRule.IsConway() ? fKernel : fKernel->anyRule;
    if (kernel == nullptr)
        return RunRule(current, next, columns, rows, nullptr);
    return Run(kernel, current, next, columns, rows, false);
}

bool LifeEngine::Step(
    const uint8* const* current, uint8* const* next, int32 columns, int32 rows, int64& population)
{
    const LifeKernel* kernel = fRule.IsConway() ? fKernel : fKernel->anyRule;
    if (kernel == nullptr)
        return RunRule(current, next, columns, rows, &population);
    if (!Run(kernel, current, next, columns, rows, true))
        return false;
    population = 0;
    for (int32 strip = 0; strip < fTiles.Strips(); strip++)
        population += fTiles.Population(strip);
    return true;
}

void LifeEngine::SetStreamingBytes(int64 streamingBytes)
{
    fStreamingBytes = streamingBytes;
    fStoresFixed = true;
}

bool LifeEngine::StreamsNextMap(int32 columns, int32 rows) const
{
    int64 bytes = 2 * static_cast<int64>(columns) * rows;
    if (fStoresFixed || fStores.columns != columns || fStores.rows != rows
        || fStores.secondsPerCell[0] <= 0 || fStores.secondsPerCell[1] <= 0)
        return bytes > fStreamingBytes;
    return bytes > fCacheBytes && fStores.secondsPerCell[1] < fStores.secondsPerCell[0];
}

// A generation that computes the whole field, on a field too large for the caches, is
// timed with the kind of stores that has not been timed yet, or now and then with the
// slower kind; any other uses the faster kind, or before both are timed the kind that
// StreamsNextMap gives.
bool LifeEngine::ChooseStreaming(int32 columns, int32 rows, int32 bands, bool whole)
{
    fTimedStores = false;
    int64 bytes = 2 * static_cast<int64>(columns) * rows;
    if (fStoresFixed || bytes <= fCacheBytes)
        return StreamsNextMap(columns, rows);
    if (fStores.columns != columns || fStores.rows != rows || fStores.bands != bands)
        fStores = { columns, rows, bands, { 0, 0 }, 0 };
    if (!whole)
        return StreamsNextMap(columns, rows);
    fTimedStores = true;
    if (fStores.secondsPerCell[0] <= 0 || fStores.secondsPerCell[1] <= 0)
        return fStores.secondsPerCell[0] > 0;
    bool faster = fStores.secondsPerCell[1] < fStores.secondsPerCell[0];
    return ++fStores.generations % kStoreRetry == 0 ? !faster : faster;
}

void LifeEngine::TimeStores(bool streaming, double seconds)
{
    double perCell = seconds / (static_cast<double>(fColumns) * fRows);
    double& known = fStores.secondsPerCell[streaming ? 1 : 0];
    known = known > 0 ? (known + perCell) / 2 : perCell;
}

bool LifeEngine::Run(const LifeKernel* kernel, const uint8* const* current, uint8* const* next,
    int32 columns, int32 rows, bool counted)
{
    if (current == nullptr || next == nullptr || columns < 1 || rows < 1)
        return false;
    if (static_cast<const void*>(current) == static_cast<const void*>(next))
        return false;
    // What the last generation changed tells nothing of what another rule will.
    if (fRule != fKnownRule) {
        fKnown = false;
        fKnownRule = fRule;
    }
    if (!fTiles.Fits(columns, rows, fSkipSettings.tileColumns)) {
        fKnown = false;
        if (!fTiles.Prepare(columns, rows, fSkipSettings.tileColumns))
            return false;
    }
    bool skipping = fKnown && static_cast<const void*>(current) == fLastNext
        && static_cast<const void*>(next) == fLastCurrent;
    auto start = std::chrono::steady_clock::now();
    int64 cells = static_cast<int64>(columns) * rows;
    // A generation is shared out by the work the last one did.
    int64 work = skipping && !fAllComputed
        ? std::min(cells, fComputedTiles * fSkipSettings.tileColumns * kLifeTileRows)
        : cells;
    int32 strips = fTiles.Strips();
    int32 bands = std::min(strips, BandsFor(work, columns, start - fLastEnd < kBackToBack));
    if (bands > 1 && !StartPool())
        bands = 1;
    if (!PrepareScratch(rows, bands)) {
        fKnown = false;
        return false;
    }
    fCurrent = current;
    fNext = next;
    fColumns = columns;
    fRows = rows;
    fCounted = counted;
    fSkipUnchanged = skipping;
    // While every tile changes, most generations do not look for what changed, and
    // count as changed everywhere. A generation that is computed whole because the
    // cells or the maps changed does look, so that a field edited where it was still
    // is skipped again at once.
    fTracked = !skipping || !fAllComputed || ++fUntracked % kTrackedEvery == 0;
    bool streaming = ChooseStreaming(columns, rows, bands, !skipping || fAllComputed);
    fStepKernel = kernel;
    fColumnKernel = ColumnKernel(streaming, counted);
    if (bands == 1)
        StepStrips(0, 0, strips);
    else if (skipping && !fAllComputed)
        RunClaimed(bands, std::max(1, strips / (bands * kClaimsPerThread)));
    else if (streaming)
        RunClaimed(bands,
            std::max({ 1, kClaimedColumns / fSkipSettings.tileColumns,
                strips / (bands * kClaimsPerThread) }));
    else
        RunBands(bands);
    fTiles.Finish();
    fPopulationsKnown = counted;
    fComputedTiles = 0;
    for (const Scratch& scratch : fScratch)
        fComputedTiles += scratch.computedTiles;
    fAllComputed = fComputedTiles == Tiles();
    fKnown = true;
    fLastCurrent = current;
    fLastNext = next;
    fLastEnd = std::chrono::steady_clock::now();
    if (fTimedStores && fAllComputed)
        TimeStores(streaming, std::chrono::duration<double>(fLastEnd - start).count());
    return true;
}

// A field that fits in the caches is cut into one fixed band per thread, so that each
// thread finds its band still in its cache at the next generation.
void LifeEngine::RunBands(int32 bands)
{
    auto band = [this, bands](int32 slot) {
        int64 strips = fTiles.Strips();
        StepStrips(slot, static_cast<int32>(strips * slot / bands),
            static_cast<int32>(strips * (slot + 1) / bands));
    };
    fPool->Run(bands, band);
}

// A field far larger than the caches comes from memory whoever computes it, and a field
// that changes only here and there has its work in a few strips, so the threads claim
// runs of strips one after another until none is left: a thread that the system holds
// back then delays only the runs it has claimed, not a whole band. Every run of columns
// starts with the vertical sums of two columns; runs are long enough for that to cost
// little.
void LifeEngine::RunClaimed(int32 threads, int32 run)
{
    fClaimed.next.store(0, std::memory_order_relaxed);
    auto claim = [this, run](int32 slot) {
        for (;;) {
            int32 first = fClaimed.next.fetch_add(run, std::memory_order_relaxed);
            if (first >= fTiles.Strips())
                return;
            StepStrips(slot, first, std::min(fTiles.Strips(), first + run));
        }
    };
    fPool->Run(threads, claim);
}

LifeEngine::NextColumn LifeEngine::ColumnKernel(bool streaming, bool counted) const
{
    if (streaming)
        return counted ? fStepKernel->nextColumnStreamingCounted : fStepKernel->nextColumnStreaming;
    return counted ? fStepKernel->nextColumnCounted : fStepKernel->nextColumn;
}

int32 LifeEngine::BandsFor(int64 cells, int32 columns, bool backToBack) const
{
    if (!backToBack && cells < fParallelism.wakeCells)
        return 1;
    int64 bands = std::min<int64>(
        { fThreads, cells / fParallelism.cellsPerThread, columns / fParallelism.columnsPerThread });
    return static_cast<int32>(std::max<int64>(1, bands));
}

// Without threads of its own the engine still works, on the calling thread alone.
bool LifeEngine::StartPool()
{
    if (fPool != nullptr)
        return true;
    try {
        fPool = std::make_unique<LifeWorkerPool>(fThreads);
    } catch (const std::exception&) {
        fThreads = 1;
        return false;
    }
    return true;
}

bool LifeEngine::PrepareScratch(int32 rows, int32 bands)
{
    for (Scratch& scratch : fScratch)
        scratch.computedTiles = 0;
    for (int32 slot = 0; slot < bands; slot++) {
        Scratch& scratch = fScratch[slot];
        if (scratch.rows >= rows)
            continue;
        scratch.rows = 0;
        size_t words = static_cast<size_t>(LifeScratchBytes(rows)) / sizeof(uint64);
        size_t tileRows = static_cast<size_t>(rows + kLifeTileRows - 1) / kLifeTileRows;
        scratch.sums.reset(new (std::nothrow) uint64[4 * words]);
        scratch.tiles.reset(new (std::nothrow) int32[tileRows]);
        scratch.tileColumns.reset(new (std::nothrow) uint64[tileRows]);
        scratch.changed.reset(new (std::nothrow) uint32[3 * (tileRows + 1)]);
        if (scratch.sums == nullptr || scratch.tiles == nullptr || scratch.tileColumns == nullptr
            || scratch.changed == nullptr)
            return false;
        scratch.rows = rows;
    }
    return true;
}

void LifeEngine::StepStrips(int32 slot, int32 firstStrip, int32 endStrip)
{
    Scratch& scratch = fScratch[slot];
    scratch.readyColumn = -1;
    // A generation that computes only what changed passes over quiet strips, unless one
    // of them may still have to count its cells.
    bool passQuiet = fSkipUnchanged && (!fCounted || fPopulationsKnown);
    for (int32 strip = passQuiet ? fTiles.NextBusy(firstStrip, endStrip) : firstStrip;
         strip < endStrip; strip = passQuiet ? fTiles.NextBusy(strip + 1, endStrip) : strip + 1) {
        fTiles.BeginStrip(strip);
        bool whole = !fSkipUnchanged;
        int32 count = whole ? fTiles.TileRows()
                            : fTiles.Plan(strip, fSkipSettings.wholeShare, scratch.tiles.get(),
                                scratch.tileColumns.get(), whole);
        if (whole) {
            StepWholeStrip(slot, strip);
        } else if (count > 0) {
            StepTiles(slot, strip, count);
            scratch.readyColumn = -1;
        }
        scratch.computedTiles += count;
        if (fCounted && fTiles.Population(strip) < 0)
            CountStrip(strip);
    }
    // Non-temporal stores must be seen by whoever reads the map once the step is over.
#if defined(__x86_64__) || defined(__i386__)
    _mm_sfence();
#else
    std::atomic_thread_fence(std::memory_order_seq_cst);
#endif
}

// A strip goes column by column. It needs the vertical sums of the column left of its
// first one to start, unless the strip before it just left them; from then on each
// column's sums are made while the column to its left is computed.
void LifeEngine::StepWholeStrip(int32 slot, int32 strip)
{
    Scratch& scratch = fScratch[slot];
    int32 first = fTiles.FirstColumn(strip);
    int32 end = fTiles.EndColumn(strip);
    int64 stride = LifeScratchBytes(fRows);
    uint8* base = reinterpret_cast<uint8*>(scratch.sums.get());
    if (scratch.readyColumn != first) {
        scratch.left = base;
        scratch.self = base + stride;
        scratch.right = base + 2 * stride;
        fStepKernel->verticalSums(
            fCurrent[first == 0 ? fColumns - 1 : first - 1], fRows, scratch.left);
        fStepKernel->verticalSums(fCurrent[first], fRows, scratch.self);
    }
    // A strip one column wide has its first column for its last.
    int32 words = fTiles.TileRows() + 1;
    uint32* firstChanged = scratch.changed.get();
    uint32* betweenChanged = firstChanged + words;
    uint32* lastChanged = end - first == 1 ? firstChanged : betweenChanged + words;
    if (fTracked)
        std::fill(firstChanged, firstChanged + 3 * words, 0);
    LifeColumn column;
    column.rows = fRows;
    column.work = base + 3 * stride;
    column.rule = &fRuleTable;
    uint8* left = scratch.left;
    uint8* self = scratch.self;
    uint8* right = scratch.right;
    int64 population = 0;
    for (int32 x = first; x < end; x++) {
        int32 rightX = x + 1 == fColumns ? 0 : x + 1;
        column.self = fCurrent[x];
        column.right = fCurrent[rightX];
        column.ahead = fCurrent[rightX + 1 == fColumns ? 0 : rightX + 1];
        column.leftSums = left;
        column.selfSums = self;
        column.rightSums = right;
        column.out = fNext[x];
        column.changed = !fTracked ? nullptr
            : x == first           ? firstChanged
            : x + 1 == end         ? lastChanged
                                   : betweenChanged;
        population += fColumnKernel(column);
        uint8* reused = left;
        left = self;
        self = right;
        right = reused;
    }
    scratch.left = left;
    scratch.self = self;
    scratch.right = right;
    scratch.readyColumn = end;
    if (fTracked)
        fTiles.SetChangedRows(strip, firstChanged, betweenChanged, lastChanged);
    else
        fTiles.SetAllChanged(strip);
    fTiles.Population(strip) = fCounted ? population : -1;
}

void LifeEngine::StepTiles(int32 slot, int32 strip, int32 count)
{
    Scratch& scratch = fScratch[slot];
    int32 first = fTiles.FirstColumn(strip);
    int32 end = fTiles.EndColumn(strip);
    // A strip away from the field's left and right edges finds its columns in the maps'
    // own arrays of columns, in order.
    LifeTile tile = first >= 1 && end < fColumns
        ? LifeTile { fCurrent + first - 1, fNext + first, fRows, end - first, 0, 0, &fRuleTable }
        : LifeTile { scratch.sources, scratch.outputs, fRows,
              StripColumns(strip, scratch.sources, scratch.outputs), 0, 0, &fRuleTable };
    int32 width = tile.width;
    int32 change = 0;
    for (int32 i = 0; i < count; i++) {
        // Only the columns from the first to the last that may change.
        uint64 columns = scratch.tileColumns[i];
        if (columns == 0)
            continue;
        int32 firstColumn = __builtin_ctzll(columns);
        LifeTile part = tile;
        part.sources += firstColumn;
        part.outputs += firstColumn;
        part.width = 64 - __builtin_clzll(columns) - firstColumn;
        part.top = scratch.tiles[i] * kLifeTileRows;
        part.height = std::min(kLifeTileRows, fRows - part.top);
        LifeTileChanges changes = fStepKernel->nextTile(part, change);
        // Which of the strip's columns changed, from which its first and last did.
        uint64 changed = changes.columns << firstColumn;
        uint32 flags = changes.flags;
        if ((changed & 1) != 0)
            flags |= kTileLeft;
        if (((changed >> (width - 1)) & 1) != 0)
            flags |= kTileRight;
        fTiles.Set(strip, scratch.tiles[i], flags, changed);
    }
    int64& population = fTiles.Population(strip);
    if (population >= 0)
        population += change;
}

// The columns of a strip in the current map with the one on either side of them, and
// in the next map; returns the strip's width.
int32 LifeEngine::StripColumns(int32 strip, const uint8** sources, uint8** outputs) const
{
    int32 first = fTiles.FirstColumn(strip);
    int32 width = fTiles.EndColumn(strip) - first;
    for (int32 i = 0; i < width + 2; i++) {
        int32 x = first - 1 + i;
        x = x < 0 ? x + fColumns : x >= fColumns ? x - fColumns : x;
        sources[i] = fCurrent[x];
        if (i >= 1 && i <= width)
            outputs[i - 1] = fNext[x];
    }
    return width;
}

// After generations that were not counted, the first counted one counts what it kept.
void LifeEngine::CountStrip(int32 strip)
{
    int64 live = 0;
    for (int32 x = fTiles.FirstColumn(strip); x < fTiles.EndColumn(strip); x++) {
        const uint8* column = fNext[x];
        for (int32 y = 0; y < fRows; y++)
            live += column[y] != 0 ? 1 : 0;
    }
    fTiles.Population(strip) = live;
}
