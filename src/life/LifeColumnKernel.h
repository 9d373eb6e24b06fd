#pragma once

#include "LifeKernel.h"

#include <algorithm>
#include <cstring>

// The column operations of a LifeKernel, written once for any vector of cells. `Vector`
// names the type and how many cells it holds, and gives the few operations the rule
// needs, each on every cell at once:
//
//     using Type = ...;                  static constexpr int32 kWidth = ...;
//     Type Load(const uint8*);           void Store(uint8*, Type);
//     void Stream(uint8*, Type);         a non-temporal store to an address kWidth-aligned
//     Type Live(Type);                   1 where the cell is not 0, else 0
//     Type AtLeastOne(Type);             the cell, or 1 where it is 0
//     Type Equal(Type, uint8 value);     all bits set where the cell is value, else 0
//     Type Born(Type neighbours);        1 where the cell is 3, else 0
//     Type Add(Type, Type);  Type Sub(Type, Type);  Type And(Type, Type);  Type Or(Type, Type);
//     Type Zero();
//     Type Tally(Type tally, Type counts); adds the cells, each up to 255, into a tally
//     int32 Total(Type tally);           what a tally has added up
//
// Every column of a map is contiguous in y, so the cells above and below a row are the
// loads one byte before and after it. The first and last rows wrap round and are done
// cell by cell; the interior rows 1 .. rows - 2 go in whole vectors. A column too short
// for one vector between its first and last rows goes through a padded copy on the stack.
//
// The next column's vectors are stored at addresses that are multiples of kWidth, as
// non-temporal stores must be, except the first and the last vector, which are moved
// to start at row 1 and end at row rows - 2 and so overlap their neighbours: the rows
// they share are computed twice with the same result, and counted once.
//
// A kernel's file includes this header inside a region compiled for its instruction
// set (LifeKernelTarget.h), so that the whole body is generated for that set and the
// vector operations inline into it. That is also why everything here is a member of
// the template and each `Vector` lives in an unnamed namespace: every kernel then has
// internal linkage, and the linker can never take one instruction set's copy of a
// function for another's.
template <typename Vector> class LifeColumnKernel {
public:
    static void VerticalSums(const uint8* column, int32 rows, uint8* sums)
    {
        sums[0] = VerticalSumAt(column, rows, 0);
        sums[rows - 1] = VerticalSumAt(column, rows, rows - 1);
        int32 end = rows - 1;
        if (end - 1 < kWidth) {
            for (int32 y = 1; y < end; y++)
                sums[y] = VerticalSumAt(column, rows, y);
            return;
        }
        int32 y = 1;
        for (; y + kWidth <= end; y += kWidth)
            Vector::Store(sums + y, VerticalSum(column + y));
        if (y < end)
            Vector::Store(sums + end - kWidth, VerticalSum(column + end - kWidth));
    }

    template <bool kStreaming, bool kCounted> static int32 NextColumn(const LifeColumn& job)
    {
        int32 rows = job.rows;
        if (rows - 2 < kWidth)
            return ShortColumn<kCounted>(job);
        const Column<kStreaming, kCounted> column { job };
        int32 live = column.Cell(0);
        live += column.Cell(rows - 1);
        return live + column.Interior(rows - 1);
    }

private:
    using Type = typename Vector::Type;
    static constexpr int32 kWidth = Vector::kWidth;

    // 32 zero bytes then 32 with every bit set: loaded from 32 - skip, a mask that leaves
    // out the first `skip` cells of a vector.
    alignas(64) static constexpr uint8 kSkipMask[64] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };

    template <bool kStreaming, bool kCounted> struct Column {
        LifeColumn job;

        // Rows 1 .. end - 1, at least one vector of them; returns their live cells.
        int32 Interior(int32 end) const
        {
            Type tally = Vector::Zero();
            Chunk<false>(1, 0, tally);
            int32 counted = 1 + kWidth;
            // The first row after row 1 whose cell of `out` is at an aligned address.
            int32 y
                = counted - static_cast<int32>(reinterpret_cast<uintptr_t>(job.out + 1) % kWidth);
            if (y < counted && y + kWidth <= end) {
                Chunk<true>(y, counted - y, tally);
                y += kWidth;
                counted = y;
            }
            if (y == counted)
                counted = Aligned(y, end, tally);
            if (counted < end)
                Chunk<false>(end - kWidth, counted - (end - kWidth), tally);
            return kCounted ? Vector::Total(tally) : 0;
        }

        // Whole vectors from the aligned row y on; returns the row after the last one.
        int32 Aligned(int32 y, int32 end, Type& tally) const
        {
            while (y + kWidth <= end) {
                // A byte of `ones` counts one cell of up to 255 vectors before the tally
                // adds it up.
                int32 stop = std::min(end, y + 255 * kWidth);
                Type ones = Vector::Zero();
                for (; y + kWidth <= stop; y += kWidth)
                    Chunk(y, ones);
                if (kCounted)
                    tally = Vector::Tally(tally, ones);
            }
            return y;
        }

        int32 Cell(int32 y) const
        {
            job.rightSums[y] = VerticalSumAt(job.right, job.rows, y);
            uint8 next
                = NextCell(job.self[y], job.leftSums[y] + job.selfSums[y] + job.rightSums[y]);
            job.out[y] = next;
            return next != 0 ? 1 : 0;
        }

        // A vector at an aligned row, all of whose cells are new, while the column after
        // next is fetched into the cache.
        void Chunk(int32 y, Type& ones) const
        {
            __builtin_prefetch(job.ahead + y);
            Type next = NextCells(y);
            if (kStreaming)
                Vector::Stream(job.out + y, next);
            else
                Vector::Store(job.out + y, next);
            if (kCounted)
                ones = Vector::Add(ones, Vector::Live(next));
        }

        // A vector whose first `skip` cells have been counted already.
        template <bool kAligned> void Chunk(int32 y, int32 skip, Type& tally) const
        {
            Type next = NextCells(y);
            if (kStreaming && kAligned)
                Vector::Stream(job.out + y, next);
            else
                Vector::Store(job.out + y, next);
            if (kCounted)
                tally = Vector::Tally(
                    tally, Vector::And(Vector::Live(next), Vector::Load(kSkipMask + 32 - skip)));
        }

        Type NextCells(int32 y) const
        {
            Type sums = VerticalSum(job.right + y);
            Vector::Store(job.rightSums + y, sums);
            Type total = Vector::Add(
                Vector::Add(Vector::Load(job.leftSums + y), Vector::Load(job.selfSums + y)), sums);
            return Rule(Vector::Load(job.self + y), total);
        }
    };

    // A column too short for a whole vector between its first and last rows. Cell by
    // cell it cost some thirty times a cell of a tall column, and a field a few rows high
    // is all such columns; so the column and its right neighbour are copied into room for
    // two vectors, the neighbour with its last row before and its first row after it,
    // which makes every row an interior one.
    template <bool kCounted> static int32 ShortColumn(const LifeColumn& job)
    {
        int32 rows = job.rows;
        alignas(64) uint8 right[2 * kWidth + 2] = {};
        alignas(64) uint8 self[2 * kWidth] = {};
        alignas(64) uint8 next[2 * kWidth];
        right[0] = job.right[rows - 1];
        std::memcpy(right + 1, job.right, static_cast<size_t>(rows));
        right[rows + 1] = job.right[0];
        std::memcpy(self, job.self, static_cast<size_t>(rows));
        // The sums' buffers hold at least two vectors (LifeScratchBytes); what lies past
        // the last row is never stored into the map nor counted.
        for (int32 y = 0; y < rows; y += kWidth) {
            Type sums = VerticalSum(right + 1 + y);
            Vector::Store(job.rightSums + y, sums);
            Type total = Vector::Add(
                Vector::Add(Vector::Load(job.leftSums + y), Vector::Load(job.selfSums + y)), sums);
            Vector::Store(next + y, Rule(Vector::Load(self + y), total));
        }
        std::memcpy(job.out, next, static_cast<size_t>(rows));
        int32 live = 0;
        if (kCounted)
            for (int32 y = 0; y < rows; y++)
                live += Live(next[y]);
        return live;
    }

    // Live counts of rows y - 1, y and y + 1 of the column that `p` points into at row y.
    static Type VerticalSum(const uint8* p)
    {
        Type above = Vector::Live(Vector::Load(p - 1));
        Type here = Vector::Live(Vector::Load(p));
        Type below = Vector::Live(Vector::Load(p + 1));
        return Vector::Add(Vector::Add(above, here), below);
    }

    // The rule of NextCell on a whole vector of cells. The cell keeps its byte where
    // total is 3, which leaves dead cells dead, and is born where it has three live
    // neighbours, which also makes a live cell with a total of 4 a 1.
    static Type Rule(Type self, Type total)
    {
        Type neighbours = Vector::Sub(total, Vector::Live(self));
        return Vector::Or(Vector::And(Vector::Equal(total, 3), self), Vector::Born(neighbours));
    }

    static uint8 VerticalSumAt(const uint8* column, int32 rows, int32 y)
    {
        int32 above = y == 0 ? rows - 1 : y - 1;
        int32 below = y == rows - 1 ? 0 : y + 1;
        return Live(column[above]) + Live(column[y]) + Live(column[below]);
    }

    static uint8 Live(uint8 cell) { return cell != 0 ? 1 : 0; }

    // `total` counts the live cells of the 3 x 3 block, the cell itself included. A live
    // cell with two live neighbours (total 3) keeps its byte as it is; a cell with three
    // live neighbours becomes 1; every other cell dies.
    static uint8 NextCell(uint8 self, uint32 total)
    {
        if (total == 3)
            return self != 0 ? self : 1;
        if (total == 4 && self != 0)
            return 1;
        return 0;
    }
};

// The kernel table of one instruction set's columns.
#define QUELVO_LIFE_KERNEL(Columns)                                                                \
    {                                                                                              \
        Columns::VerticalSums, Columns::NextColumn<false, false>,                                  \
            Columns::NextColumn<false, true>, Columns::NextColumn<true, false>,                    \
            Columns::NextColumn<true, true>                                                        \
    }
