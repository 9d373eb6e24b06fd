#include "LifeEngine.h"

#include <algorithm>
#include <exception>
#include <new>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// Measured with bench/EngineBench and with generations a pulse apart: below these a
// thread costs more than it saves.
constexpr LifeEngine::Parallelism kDefaultParallelism = { 32 * 1024, 16, 1024 * 1024 };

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

LifeIsa BestIsa()
{
    if (LifeEngine::Supports(LifeIsa::Avx2))
        return LifeIsa::Avx2;
    if (LifeEngine::Supports(LifeIsa::Sse2))
        return LifeIsa::Sse2;
    return LifeIsa::Portable;
}

} // namespace

LifeEngine::LifeEngine(int32 threads)
    : fThreads(ThreadsToUse(threads))
    , fIsa(BestIsa())
    , fKernel(KernelFor(fIsa))
    , fParallelism(kDefaultParallelism)
    , fScratch(fThreads)
{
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

bool LifeEngine::Step(const uint8* const* current, uint8* const* next, int32 columns, int32 rows)
{
    if (current == nullptr || next == nullptr || columns < 1 || rows < 1)
        return false;
    if (static_cast<const void*>(current) == static_cast<const void*>(next))
        return false;
    auto start = std::chrono::steady_clock::now();
    int32 bands = BandsFor(columns, rows, start - fLastEnd < kBackToBack);
    if (bands > 1 && !StartPool())
        bands = 1;
    if (!PrepareScratch(rows, bands))
        return false;
    fCurrent = current;
    fNext = next;
    fColumns = columns;
    fRows = rows;
    auto band = [this, bands](int32 slot) {
        int64 width = fColumns;
        StepBand(slot, static_cast<int32>(width * slot / bands),
            static_cast<int32>(width * (slot + 1) / bands));
    };
    if (bands > 1)
        fPool->Run(bands, band);
    else
        band(0);
    fLastEnd = std::chrono::steady_clock::now();
    return true;
}

int32 LifeEngine::BandsFor(int32 columns, int32 rows, bool backToBack) const
{
    int64 cells = static_cast<int64>(columns) * rows;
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
    for (int32 slot = 0; slot < bands; slot++) {
        Scratch& scratch = fScratch[slot];
        if (scratch.rows >= rows)
            continue;
        scratch.sums.reset(new (std::nothrow) uint8[3 * static_cast<size_t>(rows)]);
        scratch.rows = scratch.sums != nullptr ? rows : 0;
        if (scratch.sums == nullptr)
            return false;
    }
    return true;
}

// A band needs the vertical sums of the column left of its first one to start; from
// then on each column's sums are made while the column to its left is computed.
void LifeEngine::StepBand(int32 slot, int32 firstColumn, int32 endColumn)
{
    uint8* left = fScratch[slot].sums.get();
    uint8* self = left + fRows;
    uint8* right = self + fRows;
    fKernel->verticalSums(fCurrent[firstColumn == 0 ? fColumns - 1 : firstColumn - 1], fRows, left);
    fKernel->verticalSums(fCurrent[firstColumn], fRows, self);
    for (int32 x = firstColumn; x < endColumn; x++) {
        const uint8* rightColumn = fCurrent[x + 1 == fColumns ? 0 : x + 1];
        fKernel->nextColumn(fCurrent[x], rightColumn, left, self, right, fNext[x], fRows);
        uint8* reused = left;
        left = self;
        self = right;
        right = reused;
    }
}
