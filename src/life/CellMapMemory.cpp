#include "CellMapMemory.h"

#include <sys/mman.h>

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define QUELVO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELVO_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(QUELVO_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr size_t kLine = 64;
constexpr size_t kHugePage = size_t(2) << 20;

#if defined(QUELVO_ADDRESS_SANITIZER)
// Under the address sanitizer each column ends in at least a line that may not be
// touched, so that a read or write past a column's last cell is caught as it would be
// in memory of the heap; nothing else changes.
constexpr size_t kGuard = kLine;
void Forbid(const void* address, size_t bytes)
{
    ASAN_POISON_MEMORY_REGION(address, bytes);
}
void Allow(const void* address, size_t bytes)
{
    ASAN_UNPOISON_MEMORY_REGION(address, bytes);
}
#else
constexpr size_t kGuard = 0;
void Forbid(const void*, size_t) { }
void Allow(const void*, size_t) { }
#endif

size_t RoundUp(size_t bytes, size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

// What Free needs to give the block back, kept just before the column pointers.
struct alignas(kLine) BlockHeader {
    void* base;
    size_t length;
};

} // namespace

// An odd number of cache lines: columns a power of two apart would all fall into the
// same few sets of the caches, as a column of 2000 cells rounded up to 2048 bytes does.
size_t CellMapMemory::ColumnStride(int32 rows)
{
    size_t lines = RoundUp(static_cast<size_t>(rows > 0 ? rows : 0) + kGuard, kLine) / kLine;
    return (lines % 2 == 0 ? lines + 1 : lines) * kLine;
}

// The cells come first, from the start of the block, so that a large block's cells
// begin on a huge page; the header and the column pointers follow them.
uint8** CellMapMemory::Allocate(int32 columns, int32 rows)
{
    if (columns < 0 || rows < 0)
        return nullptr;
    size_t stride = ColumnStride(rows);
    size_t cells = static_cast<size_t>(columns) * stride;
    size_t length = cells + sizeof(BlockHeader) + static_cast<size_t>(columns) * sizeof(uint8*);
    bool huge = cells >= kHugePage;
    size_t asked = huge ? RoundUp(length, kHugePage) + kHugePage : length;
    void* mapped = mmap(nullptr, asked, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    uint8* base = static_cast<uint8*>(mapped);
    if (huge) {
        // Keep only a stretch that starts on a huge page; the pages trimmed off either
        // side go back at once.
        auto address = reinterpret_cast<uintptr_t>(mapped);
        size_t lead = RoundUp(address, kHugePage) - address;
        length = RoundUp(length, kHugePage);
        if (lead > 0)
            munmap(mapped, lead);
        if (asked - lead > length)
            munmap(base + lead + length, asked - lead - length);
        base += lead;
        madvise(base, length, MADV_HUGEPAGE);
    }
    auto* header = reinterpret_cast<BlockHeader*>(base + cells);
    header->base = base;
    header->length = length;
    auto** map = reinterpret_cast<uint8**>(header + 1);
    for (int32 x = 0; x < columns; x++) {
        map[x] = base + static_cast<size_t>(x) * stride;
        Forbid(map[x] + rows, stride - static_cast<size_t>(rows));
    }
    return map;
}

void CellMapMemory::Free(uint8** map)
{
    if (map == nullptr)
        return;
    const BlockHeader* header = reinterpret_cast<const BlockHeader*>(map) - 1;
    void* base = header->base;
    size_t length = header->length;
    // The addresses may be mapped again for anything else.
    Allow(base, length);
    munmap(base, length);
}
