#include "List.h"

#include <cstdlib>
#include <cstring>

BList::BList(int32 blockSize) : fBlockSize(blockSize > 0 ? blockSize : 1) {}

BList::BList(const BList& other) : fBlockSize(other.fBlockSize)
{
    *this = other;
}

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

bool BList::Reserve(int32 count)
{
    if (count <= fCapacity)
        return true;
    int32 capacity = ((count + fBlockSize - 1) / fBlockSize) * fBlockSize;
    void* grown = std::realloc(fItems, sizeof(void*) * capacity);
    if (grown == nullptr)
        return false;
    fItems = static_cast<void**>(grown);
    fCapacity = capacity;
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

bool BList::RemoveItem(void* item)
{
    int32 index = IndexOf(item);
    if (index < 0)
        return false;
    RemoveItem(index);
    return true;
}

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

void BList::MakeEmpty()
{
    fCount = 0;
}
