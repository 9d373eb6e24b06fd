#pragma once

#include "SupportDefs.h"

// An ordered list of untyped pointers. The list never owns what it points to.
// Storage grows by half of what it holds, at least by blockSize items, so
// appending is cheap however long the list gets.
class BList {
public:
    explicit BList(int32 blockSize = 20);
    BList(const BList& other);
    BList& operator=(const BList& other);
    ~BList();

    bool AddItem(void* item);
    bool AddItem(void* item, int32 index);
    bool RemoveItem(void* item);
    void* RemoveItem(int32 index);
    void* ItemAt(int32 index) const;
    void* FirstItem() const;
    void* LastItem() const;
    int32 IndexOf(void* item) const;
    bool HasItem(void* item) const;
    int32 CountItems() const;
    bool IsEmpty() const;
    void MakeEmpty();
    // How many items fit before the storage has to grow again.
    int32 Capacity() const;

private:
    bool Reserve(int32 count);

    void** fItems = nullptr;
    int32 fCount = 0;
    int32 fCapacity = 0;
    int32 fBlockSize;
};
