#pragma once

#include "LifeKernel.h"

#include <cstring>

// The column operations of a LifeKernel with the counting done on bits instead of bytes.
//
// Each column's cells become three bit planes, one bit per row in 64-bit words (bit y%64
// of word y/64 is row y): `live`, and the two bits `low` and `high` of its vertical sums.
// The sums come from the live plane shifted one row either way, through a full adder of
// whole words, so 64 cells cost a few integer operations. The column's next state needs
// the sum of three columns' vertical sums, the cell included, and only whether it is 3
// (a live cell with two neighbours keeps its byte, a dead one with three is born) or 4
// (a live cell with three neighbours becomes 1): two more full adders and a few tests
// give both as planes, and the population is the popcount of the cells they leave live.
//
// Only the store goes back to bytes, 32 cells at a time: the two planes' bits are
// spread over the vector's bytes, and a cell takes its old byte where the block counts 3,
// else 1 where it is alive next, else 0. The counting thus runs on the processor's
// integer units while its vector units do the loads, the tests for zero and the stores.
//
// `Bits` gives the two vector steps:
//
//     uint64 LiveMask(const uint8* cells);  bit i set where cells[i] is not 0, i < 64
//     uint32 Spread(uint8* out, const uint8* self, uint64 masks, bool streaming);
//         writes kWidth cells at `out` from the kWidth cells at `self`: cell i keeps its
//         byte where bit i of `masks` is set, becomes 1 where bit 32 + i is set, else 0;
//         returns a mask with bit i set where cell i changed
//     static constexpr int32 kWidth;     cells per Spread: 32
//
// `Bytes` is the byte kernel of the same instruction set (LifeColumnKernel), used for
// columns shorter than a word, whose planes would not fit the scratch buffers. Each of
// the four buffers of a LifeColumn holds LifeScratchBytes(rows) bytes; a column's planes
// take three words per 64 rows, and `work` holds the two planes of the result and a word
// for each vector of the store.
template <typename Bits, typename Bytes> class LifeKernelSliced {
public:
    static void VerticalSums(const uint8* column, int32 rows, uint8* sums)
    {
        if (rows < kWord) {
            Bytes::VerticalSums(column, rows, sums);
            return;
        }
        MakePlanes(column, rows, Planes(sums, rows), column);
    }

    template <bool kStreaming, bool kCounted> static int32 NextColumn(const LifeColumn& job)
    {
        if (job.rows < kWord)
            return Bytes::template NextColumn<kStreaming, kCounted>(job);
        Result result(job);
        int32 live = Step(job, result);
        Write<kStreaming>(job, result);
        return kCounted ? live : 0;
    }

    // Tiles are few and small, so the byte kernel does them.
    static LifeTileChanges NextTile(const LifeTile& tile, int32& populationChange)
    {
        return Bytes::NextTile(tile, populationChange);
    }

private:
    static constexpr int32 kWord = 64;
    static constexpr int32 kWidth = Bits::kWidth;
    static_assert(kWidth == 32, "a vector's bits of both result planes make one word");

    static int32 Words(int32 rows) { return (rows + kWord - 1) / kWord; }

    // The three planes of a column, one after another in its sums buffer.
    struct Planes {
        Planes(const uint8* sums, int32 rows)
            : live(reinterpret_cast<uint64*>(const_cast<uint8*>(sums)))
            , low(live + Words(rows))
            , high(low + Words(rows))
        {
        }
        uint64* live;
        uint64* low;
        uint64* high;
    };

    // Returns the low plane's word; the high one's is left in `high`.
    static uint64 Store(
        const Planes& planes, int32 w, uint64 above, uint64 here, uint64 below, uint64& high)
    {
        uint64 half = above ^ here;
        uint64 low = half ^ below;
        high = (above & here) | (half & below);
        planes.live[w] = here;
        planes.low[w] = low;
        planes.high[w] = high;
        return low;
    }

    // The planes of a column. Row y's cell above is row y - 1 and its cell below row
    // y + 1, wrapping round; the last word holds `tail` rows, and its bits beyond them
    // are never read. The column `ahead` is fetched into the cache on the way.
    static void MakePlanes(
        const uint8* column, int32 rows, const Planes& planes, const uint8* ahead)
    {
        int32 last = Words(rows) - 1;
        int32 tail = rows - last * kWord;
        uint64 lastLive = tail == kWord ? Bits::LiveMask(column + rows - kWord)
                                        : Bits::LiveMask(column + rows - kWord) >> (kWord - tail);
        uint64 carry = (lastLive >> (tail - 1)) & 1;
        uint64 here = last == 0 ? lastLive : Bits::LiveMask(column);
        for (int32 w = 0; w < last; w++) {
            __builtin_prefetch(ahead + w * kWord);
            uint64 next = w + 1 == last ? lastLive : Bits::LiveMask(column + (w + 1) * kWord);
            uint64 high;
            Store(planes, w, (here << 1) | carry, here, (here >> 1) | (next << 63), high);
            carry = here >> 63;
            here = next;
        }
        __builtin_prefetch(ahead + rows - 1);
        uint64 top = column[0] != 0 ? 1 : 0;
        uint64 high;
        Store(planes, last, (here << 1) | carry, here, (here >> 1) | (top << (tail - 1)), high);
    }

    // The two planes of a column's result, as words and, for the vectors whose stores
    // are aligned, as one word per vector: its 32 bits of `keep`, then its 32 of `ones`.
    struct Result {
        explicit Result(const LifeColumn& job)
            : keep(reinterpret_cast<uint64*>(job.work))
            , ones(keep + Words(job.rows) + 1)
            , vectors(ones + Words(job.rows) + 1)
            , first(static_cast<int32>(
                  (kWidth - reinterpret_cast<uintptr_t>(job.out) % kWidth) % kWidth))
        {
        }
        uint64* keep;
        uint64* ones;
        uint64* vectors;
        // The first row whose cell is stored at an aligned address.
        int32 first;
    };

    struct Block {
        uint64 keep;
        uint64 ones;
        uint64 live;
    };

    // The block of nine cells counts low + 2 high over the three columns' vertical sums.
    // Sets `keep` where it counts 3, which keeps a live cell's byte and gives a dead one a
    // 1 below, and `ones` where the cell becomes or stays a 1: dead with a block of 3, or
    // live with a block of 4; `live` is the cells left live.

    static Block Rule(uint64 leftLow, uint64 leftHigh, uint64 selfLow, uint64 selfHigh,
        uint64 rightLow, uint64 rightHigh, uint64 alive)
    {
        uint64 lowHalf = leftLow ^ selfLow;
        uint64 units = lowHalf ^ rightLow;
        uint64 unitsCarry = (leftLow & selfLow) | (lowHalf & rightLow);
        uint64 highHalf = leftHigh ^ selfHigh;
        uint64 twos = highHalf ^ rightHigh;
        uint64 fours = (leftHigh & selfHigh) | (highHalf & rightHigh);
        // The block counts units + 2 (twos + unitsCarry) + 4 fours.
        uint64 odd = twos ^ unitsCarry;
        uint64 three = units & odd & ~fours;
        uint64 four = ~units & ~odd & (fours ^ (twos & unitsCarry));
        uint64 stays = four & alive;
        return { three, (three & ~alive) | stays, three | stays };
    }

    // The right column's planes word by word, with what is needed to make the next word.
    struct Walk {
        Planes left;
        Planes self;
        Planes right;
        const Result& result;
        uint64 carry;
        uint64 here;
        uint64 keep = 0;
        uint64 ones = 0;

        // Word w of the right column's planes and of the result; returns the word's cells
        // left live.
        __attribute__((always_inline)) uint64 Word(int32 w, uint64 below)
        {
            uint64 above = (here << 1) | carry;
            uint64 high;
            uint64 low = Store(right, w, above, here, below, high);
            Block block = Rule(
                left.low[w], left.high[w], self.low[w], self.high[w], low, high, self.live[w]);
            result.keep[w] = block.keep;
            result.ones[w] = block.ones;
            if (w > 0)
                Align(result, w - 1, keep, ones, block.keep, block.ones);
            keep = block.keep;
            ones = block.ones;
            return block.live;
        }
    };

    // The planes of the right column, made on the way as MakePlanes makes them, and the
    // result of the column between, word by word while both are in registers.
    static int32 Step(const LifeColumn& job, const Result& result)
    {
        int32 rows = job.rows;
        const uint8* column = job.right;
        int32 last = Words(rows) - 1;
        int32 tail = rows - last * kWord;
        uint64 lastLive = tail == kWord ? Bits::LiveMask(column + rows - kWord)
                                        : Bits::LiveMask(column + rows - kWord) >> (kWord - tail);
        Walk walk { Planes(job.leftSums, rows), Planes(job.selfSums, rows),
            Planes(job.rightSums, rows), result, (lastLive >> (tail - 1)) & 1,
            last == 0 ? lastLive : Bits::LiveMask(column) };
        int64 live = 0;
        for (int32 w = 0; w < last; w++) {
            __builtin_prefetch(job.ahead + w * kWord);
            uint64 next = w + 1 == last ? lastLive : Bits::LiveMask(column + (w + 1) * kWord);
            live += __builtin_popcountll(walk.Word(w, (walk.here >> 1) | (next << 63)));
            walk.carry = walk.here >> 63;
            walk.here = next;
        }
        __builtin_prefetch(job.ahead + rows - 1);
        uint64 top = column[0] != 0 ? 1 : 0;
        uint64 lastWord = walk.Word(last, (walk.here >> 1) | (top << (tail - 1)));
        if (tail < kWord)
            lastWord &= (uint64(1) << tail) - 1;
        live += __builtin_popcountll(lastWord);
        Align(result, last, walk.keep, walk.ones, 0, 0);
        return static_cast<int32>(live);
    }

    // The two vectors' words of rows first + 64 w onwards, from the result words w and
    // w + 1.
    static void Align(
        const Result& result, int32 w, uint64 keep, uint64 ones, uint64 nextKeep, uint64 nextOnes)
    {
        int32 shift = result.first;
        uint64 keepBits = (keep >> shift) | ((nextKeep << 1) << (63 - shift));
        uint64 onesBits = (ones >> shift) | ((nextOnes << 1) << (63 - shift));
        result.vectors[2 * w] = (keepBits & 0xFFFFFFFFu) | (onesBits << 32);
        result.vectors[2 * w + 1] = (keepBits >> 32) | (onesBits & 0xFFFFFFFF00000000u);
    }

    // The 32 bits of a plane from row y on.
    static uint64 BitsAt(const uint64* plane, int32 y)
    {
        uint64 word;
        std::memcpy(&word, reinterpret_cast<const uint8*>(plane) + y / 8, sizeof word);
        return (word >> (y % 8)) & 0xFFFFFFFFu;
    }

    static void Mark(const LifeColumn& job, int32 y, uint32 changed)
    {
        if (job.changed != nullptr)
            Bytes::MarkRows(job.changed, y, changed);
    }

    // Vectors at addresses that are multiples of kWidth, as non-temporal stores must be;
    // the first and the last one are moved to start at row 0 and end at the last row, and
    // overlap their neighbours with the same bytes.
    template <bool kStreaming> static void Write(const LifeColumn& job, const Result& result)
    {
        int32 rows = job.rows;
        uint8* out = job.out;
        const uint8* self = job.self;
        int32 y = result.first;
        if (y != 0) {
            Mark(job, 0,
                Bits::Spread(
                    out, self, BitsAt(result.keep, 0) | (BitsAt(result.ones, 0) << 32), false));
        }
        const uint64* vector = result.vectors;
        for (; y + kWidth <= rows; y += kWidth)
            Mark(job, y, Bits::Spread(out + y, self + y, *vector++, kStreaming));
        if (y < rows) {
            y = rows - kWidth;
            Mark(job, y,
                Bits::Spread(out + y, self + y,
                    BitsAt(result.keep, y) | (BitsAt(result.ones, y) << 32), false));
        }
    }
};
