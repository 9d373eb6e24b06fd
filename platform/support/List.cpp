/*
 * Keeps pointers in one block of memory that grows through Reserve and does not shrink on removal.
 * fItems has room for fCapacity pointers, of which the first fCount are in use. Insertion reserves
 * room before it shifts anything, so a failed allocation leaves the list as it was.
 */
#include "List.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

// Reserve divides by the block size, so it must be at least 1.
BList::BList(int32 blockSize)
    : fBlockSize(blockSize > 0 ? blockSize : 1)
{
}

BList::BList(const BList& other)
    : fBlockSize(other.fBlockSize)
{
    *this = other;
}

// The target keeps its own block size, and ends up empty when memory runs out.
BList& BList::operator=(const BList& other)
{
    if (this == &other)
        return *this;
    fCount = 0;
    if (Reserve(other.fCount)) {
        if (other.fCount > 0)
            std::memcpy(fItems, other.fItems, sizeof(void*) * other.fCount);
        fCount = other.fCount;
    }
    return *this;
}

BList::~BList()
{
    std::free(fItems);
}

// A full list grows by half of what it holds, and at least by one block, so that
// appending stays cheap however long the list gets; the room stays a whole number of
// blocks.
bool BList::Reserve(int32 count)
{
    if (count <= fCapacity)
        return true;
    const int64 limit = std::numeric_limits<int32>::max();
    // With blocks of 20, a full list of 60 wants 60 + 30 = 90 places and gets 100. The sums use 64
    // bits so that they cannot overflow.
    int64 wanted = std::max<int64>(
        count, static_cast<int64>(fCapacity) + std::max(fCapacity / 2, fBlockSize));
    int64 capacity = std::min(limit, (wanted + fBlockSize - 1) / fBlockSize * fBlockSize);
    // A failed realloc leaves the old block valid, so fItems is replaced only after the check.
    void* grown = std::realloc(fItems, sizeof(void*) * static_cast<size_t>(capacity));
    if (grown == nullptr)
        return false;
    fItems = static_cast<void**>(grown);
    fCapacity = static_cast<int32>(capacity);
    return true;
}

bool BList::AddItem(void* item)
{
    return AddItem(item, fCount);
}

bool BList::AddItem(void* item, int32 index)
{
    if (index < 0 || index > fCount || !Reserve(fCount + 1))
        return false;
    std::memmove(fItems + index + 1, fItems + index, sizeof(void*) * (fCount - index));
    fItems[index] = item;
    fCount++;
    return true;
}

// Removes the first match only; later duplicates stay.
bool BList::RemoveItem(void* item)
{
    int32 index = IndexOf(item);
    if (index < 0)
        return false;
    RemoveItem(index);
    return true;
}

// Hands the pointer back because the caller may still have to free it.
void* BList::RemoveItem(int32 index)
{
    if (index < 0 || index >= fCount)
        return nullptr;
    void* item = fItems[index];
    std::memmove(fItems + index, fItems + index + 1, sizeof(void*) * (fCount - index - 1));
    fCount--;
    return item;
}

void* BList::ItemAt(int32 index) const
{
    return index >= 0 && index < fCount ? fItems[index] : nullptr;
}

void* BList::FirstItem() const
{
    return ItemAt(0);
}

void* BList::LastItem() const
{
    return ItemAt(fCount - 1);
}

int32 BList::IndexOf(void* item) const
{
    for (int32 i = 0; i < fCount; i++) {
        if (fItems[i] == item)
            return i;
    }
    return -1;
}

bool BList::HasItem(void* item) const
{
    return IndexOf(item) >= 0;
}

int32 BList::CountItems() const
{
    return fCount;
}

bool BList::IsEmpty() const
{
    return fCount == 0;
}

// The storage is kept for reuse.
void BList::MakeEmpty()
{
    fCount = 0;
}

int32 BList::Capacity() const
{
    return fCapacity;
}
