#pragma once

#include <SupportDefs.h>

// The memory of one cell map: its columns in one block, each column starting on a cache
// line, and the array of column pointers that the field and the engine index. A large
// block is asked for in huge pages: a generation that computes scattered tiles reads a
// few dozen columns for each, and with small pages each column sits in a page of its
// own, so every tile would miss in the address translation caches over and over.
class CellMapMemory {
public:
    // A map of `columns` columns of `rows` cells, every cell 0: column x is result[x].
    // Null when the memory cannot be had.
    static uint8** Allocate(int32 columns, int32 rows);
    // Frees a map that Allocate returned; null is ignored.
    static void Free(uint8** map);

    // The bytes from one column's start to the next one's.
    static size_t ColumnStride(int32 rows);
};
