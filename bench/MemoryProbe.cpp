/*
 * Copies a map column by column, its columns split into one contiguous band per thread of the
 * pool. Each call picks a column copier for the processor and the kind of store, then hands the
 * bands to the pool. Both copiers work alike: an unaligned vector at each end, aligned vectors
 * between, and memcpy for columns too short for that.
 */
#include "MemoryProbe.h"

#include <cstring>

#include <immintrin.h>

namespace {

using CopyColumn = void (*)(const uint8* from, uint8* to, int32 rows);

// Everything before the first 32-byte boundary of `to` and after the last is copied
// with plain stores, so that the streaming stores between are aligned, as they must be.
template <bool kStreaming>
__attribute__((target("avx2"))) void CopyAvx2(const uint8* from, uint8* to, int32 rows)
{
    if (rows < 64) {
        std::memcpy(to, from, static_cast<size_t>(rows));
        return;
    }
    // Rows up to the first aligned address: 12 when the address is 20 past a boundary, 0 when it
    // is on one. The unaligned vector below covers them all.
    int32 head = static_cast<int32>((32 - reinterpret_cast<uintptr_t>(to) % 32) % 32);
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(to), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
    int32 y = head;
    for (; y + 32 <= rows; y += 32) {
        __m256i cells = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + y));
        if (kStreaming)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(to + y), cells);
        else
            _mm256_store_si256(reinterpret_cast<__m256i*>(to + y), cells);
    }
    // Ends exactly at the last row, overlapping rows already copied: with 100 rows and head 12 the
    // loop stops at 76, and this writes 68 to 99.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + rows - 32),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + rows - 32)));
}

template <bool kStreaming> void CopySse2(const uint8* from, uint8* to, int32 rows)
{
    if (rows < 32) {
        std::memcpy(to, from, static_cast<size_t>(rows));
        return;
    }
    int32 head = static_cast<int32>((16 - reinterpret_cast<uintptr_t>(to) % 16) % 16);
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    int32 y = head;
    for (; y + 16 <= rows; y += 16) {
        __m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + y));
        if (kStreaming)
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + y), cells);
        else
            _mm_store_si128(reinterpret_cast<__m128i*>(to + y), cells);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + rows - 16),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + rows - 16)));
}

// AVX2 instructions would fault on a processor without them, so the choice is made at run time.
CopyColumn CopyFor(bool streaming)
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return streaming ? CopyAvx2<true> : CopyAvx2<false>;
    return streaming ? CopySse2<true> : CopySse2<false>;
}

} // namespace

MemoryProbe::MemoryProbe(int32 threads)
    : fPool(threads)
{
}

void MemoryProbe::Copy(
    const uint8* const* from, uint8* const* to, int32 columns, int32 rows, bool streaming)
{
    CopyColumn copy = CopyFor(streaming);
    int32 bands = fPool.Threads();
    auto band = [&](int32 slot) {
        int64 width = columns;
        // Neighbouring bands share this bound, so no column is missed or copied twice: 10 columns
        // in 3 bands end at 3, 6 and 10.
        int32 end = static_cast<int32>(width * (slot + 1) / bands);
        for (int32 x = static_cast<int32>(width * slot / bands); x < end; x++)
            copy(from[x], to[x], rows);
        // Streaming stores are weakly ordered; the fence must run on the thread that made them.
        _mm_sfence();
    };
    fPool.Run(bands, band);
}
