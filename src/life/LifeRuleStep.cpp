#include "LifeRuleStep.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>

#if defined(__x86_64__)
#include <immintrin.h>
#define QUELVO_RULE_AVX2 1
#endif

// Indexed by a cell's 3 x 3 total t, its own cell included, so t is the neighbours of a
// dead cell and one more than those of a live one. A cell becomes
//     (cell & keep[t]) | (cell == 0 ? deadOne[t] : liveOne[t]),
// where keep is all ones for a live cell that survives with its byte, liveOne is 1 for
// a live cell whose count both survives and gives birth, and deadOne is 1 for a dead cell
// that is born. The six entries past 9 are never looked up.
struct LifeRuleStep::Tables {
    alignas(16) uint8 keep[16] = {};
    alignas(16) uint8 liveOne[16] = {};
    alignas(16) uint8 deadOne[16] = {};

    explicit Tables(const LifeRule& rule)
    {
        for (int32 neighbours = 0; neighbours <= 8; neighbours++) {
            bool born = rule.Born(neighbours);
            bool survives = rule.Survives(neighbours);
            keep[neighbours + 1] = survives && !born ? 0xFF : 0;
            liveOne[neighbours + 1] = survives && born ? 1 : 0;
            deadOne[neighbours] = born ? 1 : 0;
        }
    }
};

namespace {

// Beyond this many cells a field is shared out among threads; each gets at least this
// many, and at least kColumnsPerBand columns.
constexpr int64 kCellsPerBand = 256 * 1024;
constexpr int32 kColumnsPerBand = 16;

uint8 Live(uint8 cell)
{
    return cell != 0 ? 1 : 0;
}

uint8 VerticalSumAt(const uint8* column, int32 rows, int32 y)
{
    int32 above = y == 0 ? rows - 1 : y - 1;
    int32 below = y + 1 == rows ? 0 : y + 1;
    return static_cast<uint8>(Live(column[above]) + Live(column[y]) + Live(column[below]));
}

// Rows [from, rows - 1) away from the wrap, one at a time.
void PlainSums(const uint8* column, int32 from, int32 rows, uint8* sums)
{
    for (int32 y = from; y < rows - 1; y++)
        sums[y] = static_cast<uint8>(Live(column[y - 1]) + Live(column[y]) + Live(column[y + 1]));
}

uint8 NextCell(const LifeRuleStep::Tables& tables, uint8 cell, uint8 total)
{
    uint8 one = cell == 0 ? tables.deadOne[total] : tables.liveOne[total];
    return static_cast<uint8>((cell & tables.keep[total]) | one);
}

// One column of the next map: the column itself, the vertical sums of it and of the
// columns either side, and where it goes.
struct RuleColumn {
    const uint8* self;
    const uint8* left;
    const uint8* middle;
    const uint8* right;
    uint8* out;
};

// Rows [from, to); the live cells written.
int64 PlainColumn(
    const LifeRuleStep::Tables& tables, const RuleColumn& column, int32 from, int32 to)
{
    int64 live = 0;
    for (int32 y = from; y < to; y++) {
        uint8 total = static_cast<uint8>(column.left[y] + column.middle[y] + column.right[y]);
        uint8 next = NextCell(tables, column.self[y], total);
        column.out[y] = next;
        live += next != 0;
    }
    return live;
}

#if defined(QUELVO_RULE_AVX2)

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// The helpers must inline into the functions compiled for AVX2, which a lambda would not.
#define QUELVO_AVX2_OP __attribute__((target("avx2"), always_inline)) static inline

QUELVO_AVX2_OP __m256i Load(const uint8* at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

QUELVO_AVX2_OP __m256i LiveAt(const uint8* at)
{
    return _mm256_min_epu8(Load(at), _mm256_set1_epi8(1));
}

// A table of 16 entries in both halves of a vector, as the shuffle looks up per half.
QUELVO_AVX2_OP __m256i Table(const uint8* entries)
{
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(entries)));
}

__attribute__((target("avx2"))) void Avx2Sums(const uint8* column, int32 rows, uint8* sums)
{
    int32 y = 1;
    for (; y + 32 <= rows - 1; y += 32) {
        __m256i sum = _mm256_add_epi8(
            _mm256_add_epi8(LiveAt(column + y - 1), LiveAt(column + y)), LiveAt(column + y + 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + y), sum);
    }
    PlainSums(column, y, rows, sums);
}

// With kStreaming the vectors are written with non-temporal stores, which must be
// aligned: the rows before the first aligned one go cell by cell.
template <bool kStreaming>
__attribute__((target("avx2"))) int64 Avx2Column(
    const LifeRuleStep::Tables& tables, const RuleColumn& column, int32 rows, bool counted)
{
    const __m256i keep = Table(tables.keep);
    const __m256i liveOne = Table(tables.liveOne);
    const __m256i deadOne = Table(tables.deadOne);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i one = _mm256_set1_epi8(1);
    __m256i tally = zero;
    int64 live = 0;
    int32 y = 0;
    if (kStreaming) {
        auto misalignment = static_cast<int32>(reinterpret_cast<uintptr_t>(column.out) & 31);
        y = std::min(rows, (32 - misalignment) & 31);
        live += PlainColumn(tables, column, 0, y);
    }
    for (; y + 32 <= rows; y += 32) {
        __m256i total
            = _mm256_add_epi8(_mm256_add_epi8(Load(column.left + y), Load(column.middle + y)),
                Load(column.right + y));
        __m256i cell = Load(column.self + y);
        __m256i dead = _mm256_cmpeq_epi8(cell, zero);
        __m256i born = _mm256_blendv_epi8(
            _mm256_shuffle_epi8(liveOne, total), _mm256_shuffle_epi8(deadOne, total), dead);
        __m256i next
            = _mm256_or_si256(_mm256_and_si256(cell, _mm256_shuffle_epi8(keep, total)), born);
        if (kStreaming)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(column.out + y), next);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(column.out + y), next);
        if (counted)
            tally = _mm256_add_epi64(tally, _mm256_sad_epu8(_mm256_min_epu8(next, one), zero));
    }
    live += _mm256_extract_epi64(tally, 0) + _mm256_extract_epi64(tally, 1)
        + _mm256_extract_epi64(tally, 2) + _mm256_extract_epi64(tally, 3);
    return live + PlainColumn(tables, column, y, rows);
}

// Non-temporal stores must be seen by whoever reads the map once the step is over.
void FenceStreams()
{
    _mm_sfence();
}

#else

bool HasAvx2()
{
    return false;
}

void Avx2Sums(const uint8* column, int32 rows, uint8* sums)
{
    PlainSums(column, 1, rows, sums);
}

template <bool kStreaming>
int64 Avx2Column(const LifeRuleStep::Tables& tables, const RuleColumn& column, int32 rows, bool)
{
    return PlainColumn(tables, column, 0, rows);
}

void FenceStreams() { }

#endif

} // namespace

LifeRuleStep::LifeRuleStep(int32 threads)
    : fThreads(std::max(1, threads))
    , fScratch(fThreads)
{
}

LifeRuleStep::~LifeRuleStep() = default;

bool LifeRuleStep::Vectored()
{
    return HasAvx2();
}

bool LifeRuleStep::Run(const LifeRule& rule, const uint8* const* current, uint8* const* next,
    int32 columns, int32 rows, int64* population, bool streaming)
{
    if (current == nullptr || next == nullptr || columns < 1 || rows < 1)
        return false;
    if (static_cast<const void*>(current) == static_cast<const void*>(next))
        return false;
    int32 bands = BandsFor(columns, rows);
    if (bands > 1 && fPool == nullptr) {
        try {
            fPool = std::make_unique<LifeWorkerPool>(fThreads);
        } catch (const std::exception&) {
            // Without threads of its own the generation is still made, on this one.
            fThreads = 1;
            bands = 1;
        }
    }
    if (!PrepareScratch(rows, bands))
        return false;
    const Tables tables(rule);
    fCurrent = current;
    fNext = next;
    fColumns = columns;
    fRows = rows;
    fStreaming = streaming;
    bool counted = population != nullptr;
    if (bands == 1) {
        StepBand(tables, fScratch[0], 0, columns, counted);
    } else {
        auto band = [&](int32 slot) {
            int64 width = columns;
            StepBand(tables, fScratch[slot], static_cast<int32>(width * slot / bands),
                static_cast<int32>(width * (slot + 1) / bands), counted);
        };
        fPool->Run(bands, band);
    }
    if (counted) {
        *population = 0;
        for (int32 slot = 0; slot < bands; slot++)
            *population += fScratch[slot].population;
    }
    return true;
}

int32 LifeRuleStep::BandsFor(int32 columns, int32 rows) const
{
    int64 bands = fForcedBands > 0
        ? fForcedBands
        : std::min<int64>(
            static_cast<int64>(columns) * rows / kCellsPerBand, columns / kColumnsPerBand);
    return static_cast<int32>(std::clamp<int64>(bands, 1, std::min(fThreads, columns)));
}

bool LifeRuleStep::PrepareScratch(int32 rows, int32 bands)
{
    for (int32 slot = 0; slot < bands; slot++) {
        Scratch& scratch = fScratch[slot];
        scratch.population = 0;
        if (scratch.rows >= rows)
            continue;
        scratch.sums.reset(new (std::nothrow) uint8[3 * static_cast<size_t>(rows)]);
        scratch.rows = scratch.sums != nullptr ? rows : 0;
        if (scratch.sums == nullptr)
            return false;
    }
    return true;
}

// The band starts with the vertical sums of the column left of its first one and of
// that first one; each further column's sums are made as the column left of it is done.
void LifeRuleStep::StepBand(
    const Tables& tables, Scratch& scratch, int32 firstColumn, int32 endColumn, bool counted) const
{
    const int32 rows = fRows;
    uint8* left = scratch.sums.get();
    uint8* middle = left + rows;
    uint8* right = middle + rows;
    const bool vectored = !fPlain && HasAvx2();
    auto sums = [&](const uint8* column, uint8* into) {
        into[0] = VerticalSumAt(column, rows, 0);
        into[rows - 1] = VerticalSumAt(column, rows, rows - 1);
        if (vectored)
            Avx2Sums(column, rows, into);
        else
            PlainSums(column, 1, rows, into);
    };
    sums(fCurrent[firstColumn == 0 ? fColumns - 1 : firstColumn - 1], left);
    sums(fCurrent[firstColumn], middle);
    int64 population = 0;
    for (int32 x = firstColumn; x < endColumn; x++) {
        sums(fCurrent[x + 1 == fColumns ? 0 : x + 1], right);
        const RuleColumn column { fCurrent[x], left, middle, right, fNext[x] };
        if (!vectored)
            population += PlainColumn(tables, column, 0, rows);
        else if (fStreaming)
            population += Avx2Column<true>(tables, column, rows, counted);
        else
            population += Avx2Column<false>(tables, column, rows, counted);
        uint8* reused = left;
        left = middle;
        middle = right;
        right = reused;
    }
    if (vectored && fStreaming)
        FenceStreams();
    scratch.population = counted ? population : 0;
}
