#pragma once

#include "LifeKernel.h"

// The two column operations of a LifeKernel, written once for any vector of cells.
// `Vector` names the type and how many cells it holds, and gives the few operations
// the rule needs, each on every cell at once:
//
//     using Type = ...;                  static constexpr int32 kWidth = ...;
//     Type Load(const uint8*);           void Store(uint8*, Type);
//     Type Live(Type);                   1 where the cell is not 0, else 0
//     Type AtLeastOne(Type);             the cell, or 1 where it is 0
//     Type Equal(Type, uint8 value);     all bits set where the cell is value, else 0
//     Type Add(Type, Type);  Type And(Type, Type);  Type Or(Type, Type);
//
// Every column of a map is contiguous in y, so the cells above and below a row are the
// loads one byte before and after it. The first and last rows wrap round and are done
// cell by cell; the interior rows 1 .. rows - 2 go in whole vectors, the last one moved
// back to end at row rows - 2, recomputing a few rows with the same result. A column
// too short for one vector is done cell by cell.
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
        ForEachRow(ColumnSums { column, rows, sums }, rows);
    }

    static void NextColumn(const uint8* self, const uint8* right, const uint8* leftSums,
        const uint8* selfSums, uint8* rightSums, uint8* out, int32 rows)
    {
        ForEachRow(
            NextCellsOfColumn { self, right, leftSums, selfSums, rightSums, out, rows }, rows);
    }

private:
    using Type = typename Vector::Type;
    static constexpr int32 kWidth = Vector::kWidth;

    template <typename Rows> static void ForEachRow(const Rows& column, int32 rows)
    {
        column.Cell(0);
        column.Cell(rows - 1);
        int32 end = rows - 1;
        if (end - 1 < kWidth) {
            for (int32 y = 1; y < end; y++)
                column.Cell(y);
            return;
        }
        int32 y = 1;
        for (; y + kWidth <= end; y += kWidth)
            column.Chunk(y);
        if (y < end)
            column.Chunk(end - kWidth);
    }

    struct ColumnSums {
        const uint8* column;
        int32 rows;
        uint8* sums;

        void Cell(int32 y) const { sums[y] = VerticalSumAt(column, rows, y); }
        void Chunk(int32 y) const { Vector::Store(sums + y, VerticalSum(column + y)); }
    };

    struct NextCellsOfColumn {
        const uint8* self;
        const uint8* right;
        const uint8* leftSums;
        const uint8* selfSums;
        uint8* rightSums;
        uint8* out;
        int32 rows;

        void Cell(int32 y) const
        {
            rightSums[y] = VerticalSumAt(right, rows, y);
            out[y] = NextCell(self[y], leftSums[y] + selfSums[y] + rightSums[y]);
        }

        void Chunk(int32 y) const
        {
            Type sums = VerticalSum(right + y);
            Vector::Store(rightSums + y, sums);
            Type total = Vector::Add(
                Vector::Add(Vector::Load(leftSums + y), Vector::Load(selfSums + y)), sums);
            Vector::Store(out + y, NextCells(Vector::Load(self + y), total));
        }
    };

    // Live counts of rows y - 1, y and y + 1 of the column that `p` points into at row y.
    static Type VerticalSum(const uint8* p)
    {
        Type above = Vector::Live(Vector::Load(p - 1));
        Type here = Vector::Live(Vector::Load(p));
        Type below = Vector::Live(Vector::Load(p + 1));
        return Vector::Add(Vector::Add(above, here), below);
    }

    // The rule of NextCell on a whole vector of cells.
    static Type NextCells(Type self, Type total)
    {
        Type kept = Vector::And(Vector::Equal(total, 3), Vector::AtLeastOne(self));
        Type born = Vector::And(Vector::Equal(total, 4), Vector::Live(self));
        return Vector::Or(kept, born);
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
