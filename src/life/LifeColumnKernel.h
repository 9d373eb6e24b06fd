#pragma once

#include "LifeKernel.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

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
//     Table LoadTable(const uint8* t);   16 bytes indexed by a count, ready for Lookup
//     Type Lookup(const Table&, Type n); t[n] for every cell, n being at most 8
//     Type Add(Type, Type);  Type Sub(Type, Type);  Type And(Type, Type);  Type Or(Type, Type);
//     Type Xor(Type, Type);  Type Zero();
//     uint32 NonZeroMask(Type);          bit i set where cell i is not 0
//     uint32 DiffMask(Type, Type);       bit i set where the two differ at cell i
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
// While a column is computed, each vector of it is compared with the column's current
// cells while both are in registers, and the rows where they differ are marked in the
// column's `changed` bits, gathered in a register until a word of them is complete;
// without `changed` nothing is compared.
//
// With kAnyRule the rule is the one of LifeColumn::rule and LifeTile::rule, looked up
// in its tables; without it, Conway's, in fewer operations.
//
// NextTile computes one tile of the next map, the vertical sums of its columns kept in
// registers from one column to the next, and tells exactly what in it changed.
//
// A kernel's file includes this header inside a region compiled for its instruction
// set (LifeKernelTarget.h), so that the whole body is generated for that set and the
// vector operations inline into it. That is also why everything here is a member of
// the template and each `Vector` lives in an unnamed namespace: every kernel then has
// internal linkage, and the linker can never take one instruction set's copy of a
// function for another's.
template <typename Vector, bool kAnyRule = false> class LifeColumnKernel {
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
        if (job.rows - 2 < kWidth)
            return ShortColumn<kCounted>(job);
        if (job.changed == nullptr)
            return TallColumn<kStreaming, kCounted, false>(job);
        return TallColumn<kStreaming, kCounted, true>(job);
    }

    static LifeTileChanges NextTile(const LifeTile& tile, int32& populationChange)
    {
        int32 width = tile.width;
        int32 height = tile.height;
        TileChanges changes;
        // Where the rows above and below the tile are in its columns, it is read and
        // written in place.
        if (tile.top >= 1 && tile.top + kLifeTileRows + 1 <= tile.rows) {
            for (int32 r = 0; r < kLifeTileRows; r += kWidth)
                TileSlice(tile.sources, tile.top, tile.outputs, tile.top, width, r, kWidth,
                    Tables(tile.rule), changes);
        } else {
            NextEdgeTile(tile, changes);
        }
        populationChange += changes.population;
        uint32 flags = 0;
        if (changes.rows != 0)
            flags |= kTileChanged;
        if ((changes.rows & 1) != 0)
            flags |= kTileTop;
        if (((changes.rows >> (height - 1)) & 1) != 0)
            flags |= kTileBottom;
        return { flags, changes.columns };
    }

    // Sets the bits of the rows from y on where `mask` has its bits.
    static void MarkRows(uint32* changed, int32 y, uint32 mask)
    {
        uint64 bits = static_cast<uint64>(mask) << (y % 32);
        changed[y / 32] |= static_cast<uint32>(bits);
        changed[y / 32 + 1] |= static_cast<uint32>(bits >> 32);
    }

private:
    using Type = typename Vector::Type;
    static constexpr int32 kWidth = Vector::kWidth;
    static_assert(kLifeTileRows % kWidth == 0, "a tile's column is whole vectors");
    static_assert(kLifeTileRows == 32, "a word of changed rows is a tile's column");
    // A gathered source: the row above, the tile's rows, the row below, then zeros.
    static constexpr int32 kGathered = 64;

    // The rule's tables in the vectors' form; nothing under Conway's rule, which needs none.
    struct AnyRuleTables {
        typename Vector::Table born;
        typename Vector::Table keep;
    };
    struct NoTables { };
    using RuleTables = std::conditional_t<kAnyRule, AnyRuleTables, NoTables>;
    static RuleTables Tables(const LifeRuleTable* rule)
    {
        if constexpr (kAnyRule)
            return { Vector::LoadTable(rule->born), Vector::LoadTable(rule->keep) };
        else
            return NoTables();
    }

    // 32 bytes with every bit set then 32 zero bytes: loaded from 32 - count, a mask of
    // the first `count` cells of a vector.
    alignas(64) static constexpr uint8 kFirstMask[64] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };

    // What a tile's slices found: the rows where any of its columns changed, the columns
    // that changed, and its change of population.
    struct TileChanges {
        uint32 rows = 0;
        uint64 columns = 0;
        int32 population = 0;
    };

    // A tile at the top or the bottom of the field, or one lower than a whole tile,
    // goes through copies of its columns that hold the rows above and below it.
    static void NextEdgeTile(const LifeTile& tile, TileChanges& changes)
    {
        int32 width = tile.width;
        int32 height = tile.height;
        const uint8* in[kLifeTileMaxColumns + 2];
        uint8* out[kLifeTileMaxColumns];
        alignas(64) uint8 gathered[kLifeTileMaxColumns + 2][kGathered];
        alignas(64) uint8 written[kLifeTileMaxColumns][kLifeTileRows];
        for (int32 i = 0; i < width + 2; i++) {
            Gather(tile.sources[i], tile.rows, tile.top, height, gathered[i]);
            in[i] = gathered[i];
        }
        for (int32 i = 0; i < width; i++)
            out[i] = written[i];
        for (int32 r = 0; r < height; r += kWidth)
            TileSlice(
                in, 1, out, 0, width, r, std::min(kWidth, height - r), Tables(tile.rule), changes);
        for (int32 i = 0; i < width; i++)
            std::memcpy(tile.outputs[i] + tile.top, written[i], static_cast<size_t>(height));
    }

    // Rows top - 1 .. top + height of a column, wrapping round, from gathered[0] on.
    static void Gather(const uint8* column, int32 rows, int32 top, int32 height, uint8* gathered)
    {
        gathered[0] = column[top == 0 ? rows - 1 : top - 1];
        std::memcpy(gathered + 1, column + top, static_cast<size_t>(height));
        gathered[height + 1] = column[top + height == rows ? 0 : top + height];
        std::memset(gathered + height + 2, 0, static_cast<size_t>(kGathered - height - 2));
    }

    // The `count` rows from row r of the tile in one vector per column, going right with
    // the vertical sums of the columns to the left and of the column itself in registers.
    // The tile's first row is row inRow of the sources and outRow of the outputs.
    static void TileSlice(const uint8* const* in, int32 inRow, uint8* const* out, int32 outRow,
        int32 width, int32 r, int32 count, const RuleTables& tables, TileChanges& changes)
    {
        inRow += r;
        outRow += r;
        Type leftSums = VerticalSum(in[0] + inRow);
        Type selfCells = Vector::Load(in[1] + inRow);
        Type selfSums = VerticalSum(in[1] + inRow);
        Type any = Vector::Zero();
        Type liveNext = Vector::Zero();
        Type liveSelf = Vector::Zero();
        uint32 valid = count == 32 ? ~uint32(0) : (uint32(1) << count) - 1;
        uint64 columns = 0;
        for (int32 i = 0; i < width; i++) {
            const uint8* right = in[i + 2] + inRow;
            Type rightCells = Vector::Load(right);
            Type rightSums = Vector::Add(
                Vector::Add(Vector::Live(Vector::Load(right - 1)), Vector::Live(rightCells)),
                Vector::Live(Vector::Load(right + 1)));
            Type next
                = Rule(selfCells, Vector::Add(Vector::Add(leftSums, selfSums), rightSums), tables);
            Vector::Store(out[i] + outRow, next);
            Type diff = Vector::Xor(next, selfCells);
            any = Vector::Or(any, diff);
            columns |= static_cast<uint64>((Vector::NonZeroMask(diff) & valid) != 0) << i;
            liveNext = Vector::Add(liveNext, Vector::Live(next));
            liveSelf = Vector::Add(liveSelf, Vector::Live(selfCells));
            leftSums = selfSums;
            selfSums = rightSums;
            selfCells = rightCells;
        }
        changes.rows |= (Vector::NonZeroMask(any) & valid) << r;
        changes.columns |= columns;
        Type mask = Vector::Load(kFirstMask + 32 - count);
        changes.population
            += Vector::Total(Vector::Tally(Vector::Zero(), Vector::And(liveNext, mask)))
            - Vector::Total(Vector::Tally(Vector::Zero(), Vector::And(liveSelf, mask)));
    }

    // 32 zero bytes then 32 with every bit set: loaded from 32 - skip, a mask that leaves
    // out the first `skip` cells of a vector.
    alignas(64) static constexpr uint8 kSkipMask[64] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };

    template <bool kStreaming, bool kCounted, bool kTracked>
    static int32 TallColumn(const LifeColumn& job)
    {
        const Column<kStreaming, kCounted, kTracked> column { job, Tables(job.rule) };
        int32 live = column.Cell(0);
        live += column.Cell(job.rows - 1);
        return live + column.Interior(job.rows - 1);
    }

    // kTracked: the rows that change are marked in `changed`.
    template <bool kStreaming, bool kCounted, bool kTracked> struct Column {
        LifeColumn job;
        RuleTables tables;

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
        // The changed rows gather in `pending` from word `word` of them on.
        int32 Aligned(int32 y, int32 end, Type& tally) const
        {
            int32 word = y / 32;
            uint64 pending = 0;
            while (y + kWidth <= end) {
                // A byte of `ones` counts one cell of up to 255 vectors before the tally
                // adds it up.
                int32 stop = std::min(end, y + 255 * kWidth);
                Type ones = Vector::Zero();
                if (!kTracked) {
                    for (; y + kWidth <= stop; y += kWidth)
                        Chunk(y, ones);
                }
                for (; y + kWidth <= stop; y += kWidth) {
                    pending |= static_cast<uint64>(Chunk(y, ones)) << (y - 32 * word);
                    // The next vector starts in the next word: this one is complete.
                    if (y + kWidth >= 32 * (word + 1)) {
                        job.changed[word++] |= static_cast<uint32>(pending);
                        pending >>= 32;
                    }
                }
                if (kCounted)
                    tally = Vector::Tally(tally, ones);
            }
            if (kTracked) {
                job.changed[word] |= static_cast<uint32>(pending);
                job.changed[word + 1] |= static_cast<uint32>(pending >> 32);
            }
            return y;
        }

        int32 Cell(int32 y) const
        {
            job.rightSums[y] = VerticalSumAt(job.right, job.rows, y);
            uint8 self = job.self[y];
            uint8 next
                = NextCell(self, job.leftSums[y] + job.selfSums[y] + job.rightSums[y], job.rule);
            job.out[y] = next;
            if (kTracked && next != self)
                MarkRows(job.changed, y, 1);
            return next != 0 ? 1 : 0;
        }

        // A vector at an aligned row, all of whose cells are new, while the column after
        // next is fetched into the cache; returns the mask of the cells that changed.
        uint32 Chunk(int32 y, Type& ones) const
        {
            __builtin_prefetch(job.ahead + y);
            Type self;
            Type next = NextCells(y, self);
            if (kStreaming)
                Vector::Stream(job.out + y, next);
            else
                Vector::Store(job.out + y, next);
            if (kCounted)
                ones = Vector::Add(ones, Vector::Live(next));
            return Vector::DiffMask(next, self);
        }

        // A vector whose first `skip` cells have been counted already.
        template <bool kAligned> void Chunk(int32 y, int32 skip, Type& tally) const
        {
            Type self;
            Type next = NextCells(y, self);
            if (kStreaming && kAligned)
                Vector::Stream(job.out + y, next);
            else
                Vector::Store(job.out + y, next);
            if (kTracked)
                MarkRows(job.changed, y, Vector::DiffMask(next, self));
            if (kCounted)
                tally = Vector::Tally(
                    tally, Vector::And(Vector::Live(next), Vector::Load(kSkipMask + 32 - skip)));
        }

        Type NextCells(int32 y, Type& self) const
        {
            Type sums = VerticalSum(job.right + y);
            Vector::Store(job.rightSums + y, sums);
            Type total = Vector::Add(
                Vector::Add(Vector::Load(job.leftSums + y), Vector::Load(job.selfSums + y)), sums);
            self = Vector::Load(job.self + y);
            return Rule(self, total, tables);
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
        const RuleTables tables = Tables(job.rule);
        // The sums' buffers hold at least two vectors (LifeScratchBytes); what lies past
        // the last row is never stored into the map nor counted.
        for (int32 y = 0; y < rows; y += kWidth) {
            Type sums = VerticalSum(right + 1 + y);
            Vector::Store(job.rightSums + y, sums);
            Type total = Vector::Add(
                Vector::Add(Vector::Load(job.leftSums + y), Vector::Load(job.selfSums + y)), sums);
            Vector::Store(next + y, Rule(Vector::Load(self + y), total, tables));
        }
        std::memcpy(job.out, next, static_cast<size_t>(rows));
        for (int32 y = 0; job.changed != nullptr && y < rows; y++)
            if (next[y] != job.self[y])
                MarkRows(job.changed, y, 1);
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
    //
    // Under any other rule, the cell's own bit of `born` (bit 0 dead, bit 1 live, tested
    // with 1 + live) makes it 1, and `keep` keeps its byte.
    static Type Rule(Type self, Type total, const RuleTables& tables)
    {
        Type neighbours = Vector::Sub(total, Vector::Live(self));
        if constexpr (kAnyRule) {
            Type live = Vector::Live(self);
            Type ownBit = Vector::Add(live, Vector::AtLeastOne(Vector::Zero()));
            Type born = Vector::Live(Vector::And(Vector::Lookup(tables.born, neighbours), ownBit));
            return Vector::Or(Vector::And(Vector::Lookup(tables.keep, neighbours), self), born);
        } else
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
    static uint8 NextCell(uint8 self, uint32 total, const LifeRuleTable* rule)
    {
        if constexpr (kAnyRule) {
            uint8 live = Live(self);
            uint32 neighbours = total - live;
            return static_cast<uint8>(
                ((rule->born[neighbours] >> live) & 1) | (rule->keep[neighbours] & self));
        }
        if (total == 3)
            return self != 0 ? self : 1;
        if (total == 4 && self != 0)
            return 1;
        return 0;
    }
};

// The kernel table of one instruction set's columns.
#define QUELVO_LIFE_KERNEL(Columns, anyRule)                                                       \
    {                                                                                              \
        Columns::VerticalSums, Columns::NextColumn<false, false>,                                  \
            Columns::NextColumn<false, true>, Columns::NextColumn<true, false>,                    \
            Columns::NextColumn<true, true>, Columns::NextTile, anyRule                            \
    }
