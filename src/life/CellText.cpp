/*
 * Converts between cells stored column by column and text stored row by row. WriteRows and
 * ReadRows work through 8 by 8 tiles with Transpose and the word converters, then finish the
 * leftover rows and columns cell by cell. Both paths have to agree on every value, or the result
 * would depend on where a cell lies. Copy and Paste go cell by cell throughout: Copy takes a
 * rectangle with inclusive bounds, and Paste wraps around the edges of the field.
 */
#include "CellText.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Eight cells at a time: a tile of 8 columns by 8 rows is read as eight 64-bit words,
// one per column (or row), turned round in three swaps of ever larger blocks, and
// written as eight words the other way. The characters are worked out in the words
// too, a byte at a time without carries between bytes.
constexpr int32 kTile = 8;
// A cache line, and how far ahead in a column its lines are asked for.
constexpr int32 kLine = 64;
constexpr int32 kAhead = 128;
constexpr uint64 kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64 kHigh = 0x8080808080808080ull;
constexpr uint64 kZeros = 0x3030303030303030ull;
constexpr uint64 kOnes = 0x3131313131313131ull;
constexpr uint64 kLineFeeds = 0x0A0A0A0A0A0A0A0Aull;

// Afterwards byte r of word c holds what byte c of word r held, so applying it twice restores the
// input. The stages swap single bytes, then pairs, then halves, each through an XOR difference
// that needs no second array.
inline void Transpose(uint64 words[kTile])
{
    for (int i = 0; i < kTile; i += 2) {
        uint64 t = ((words[i] >> 8) ^ words[i + 1]) & 0x00FF00FF00FF00FFull;
        words[i + 1] ^= t;
        words[i] ^= t << 8;
    }
    for (int i = 0; i < kTile; i += 4) {
        for (int k = i; k < i + 2; k++) {
            uint64 t = ((words[k] >> 16) ^ words[k + 2]) & 0x0000FFFF0000FFFFull;
            words[k + 2] ^= t;
            words[k] ^= t << 16;
        }
    }
    for (int k = 0; k < 4; k++) {
        uint64 t = ((words[k] >> 32) ^ words[k + 4]) & 0x00000000FFFFFFFFull;
        words[k + 4] ^= t;
        words[k] ^= t << 32;
    }
}

// 0xFF in each byte that is 0, 0 elsewhere.
uint64 ZeroBytes(uint64 x)
{
    // The sum sets a byte's high bit if any of its low seven bits is set, and cannot carry, as
    // 0x7F + 0x7F is 0xFE. Or-ing x covers the high bit itself, so only a zero byte leaves it
    // clear.
    uint64 high = ~(((x & kLow7) + kLow7) | x) & kHigh;
    return (high >> 7) * 0xFF;
}

uint64 CharsOf(uint64 cells)
{
    // Adds 0x30 to each byte modulo 256. The high bits stay out of the sum, which is at most 0xAF,
    // and are put back by the XOR.
    uint64 chars = ((cells & kLow7) + kZeros) ^ (cells & kHigh);
    // Cells 0xD0 and 0xDA would become NUL and a line feed, which would break the text apart, so
    // they are written as '1' and read back as 1.
    uint64 unwritable = ZeroBytes(chars) | ZeroBytes(chars ^ kLineFeeds);
    return (chars & ~unwritable) | (kOnes & unwritable);
}

uint64 CellsOf(uint64 chars)
{
    // Setting the high bit first keeps the subtraction from borrowing from the next byte; the XOR
    // then corrects that bit. For '1', 0xB1 - 0x30 is 0x81, which becomes 1.
    uint64 cells = ((chars | kHigh) - kZeros) ^ (~chars & kHigh);
    return cells & ~(ZeroBytes(chars) | ZeroBytes(chars ^ kLineFeeds));
}

} // namespace

std::unique_ptr<char[]> TCellText::Copy(
    const uint8* const* map, int32 left, int32 top, int32 right, int32 bottom)
{
    // The upper bounds are not compared with the map's size, so the caller must keep right and
    // bottom inside it.
    if (map == nullptr || left < 0 || top < 0 || right < left || bottom < top)
        return nullptr;
    size_t width = static_cast<size_t>(right - left) + 1;
    size_t height = static_cast<size_t>(bottom - top) + 1;
    // One line feed per row and a final NUL: 3 columns by 2 rows take (3 + 1) * 2 + 1 = 9 bytes.
    std::unique_ptr<char[]> text(new (std::nothrow) char[(width + 1) * height + 1]);
    if (text == nullptr)
        return nullptr;
    for (size_t row = 0; row < height; row++) {
        char* line = text.get() + row * (width + 1);
        for (size_t column = 0; column < width; column++)
            line[column] = CharOf(map[left + column][top + row]);
        line[width] = '\n';
    }
    text[(width + 1) * height] = '\0';
    return text;
}

// Line j of the output comes from cell first + j of each column. Only columnCount characters are
// written per line; line feeds and whatever else lies within the stride are left to the caller.
void TCellText::WriteRows(const uint8* const* columns, int32 columnCount, int32 first, int32 count,
    char* rows, size_t stride)
{
    int32 left = 0;
    for (; left + kTile <= columnCount; left += kTile) {
        int32 j = 0;
        for (; j + kTile <= count; j += kTile) {
            // Columns lie apart in memory, so nothing fetches their next lines
            // early unless asked.
            if (j % kLine == 0)
                for (int k = 0; k < kTile; k++)
                    __builtin_prefetch(columns[left + k] + first + j + kAhead);
            uint64 words[kTile];
            for (int k = 0; k < kTile; k++)
                std::memcpy(&words[k], columns[left + k] + first + j, sizeof(uint64));
            // Before this a word holds 8 cells of one column; after it, word k holds row j + k
            // across the 8 columns.
            Transpose(words);
            for (int k = 0; k < kTile; k++) {
                uint64 chars = CharsOf(words[k]);
                std::memcpy(rows + (j + k) * stride + left, &chars, sizeof(uint64));
            }
        }
        for (; j < count; j++)
            for (int k = 0; k < kTile; k++)
                rows[j * stride + left + k] = CharOf(columns[left + k][first + j]);
    }
    for (; left < columnCount; left++)
        for (int32 j = 0; j < count; j++)
            rows[j * stride + left] = CharOf(columns[left][first + j]);
}

// Every cell of the band is written, with 0 where a line is too short. Whole tiles load 8
// characters whatever the line's length, so those bytes must be readable even past its end.
void TCellText::ReadRows(const char* rows, size_t stride, const int32* lengths, int32 count,
    uint8* const* columns, int32 columnCount, int32 first)
{
    auto cell = [&](int32 x, int32 j) {
        return x < lengths[j] ? CellOf(rows[j * stride + x]) : uint8(0);
    };
    int32 left = 0;
    for (; left + kTile <= columnCount; left += kTile) {
        int32 j = 0;
        for (; j + kTile <= count; j += kTile) {
            if (j % kLine == 0)
                for (int k = 0; k < kTile; k++)
                    __builtin_prefetch(columns[left + k] + first + j + kAhead, 1);
            uint64 words[kTile];
            for (int k = 0; k < kTile; k++) {
                uint64 chars;
                std::memcpy(&chars, rows + (j + k) * stride + left, sizeof(uint64));
                // Only the characters the line has count; the rest are dead cells.
                int32 present = std::clamp(lengths[j + k] - left, 0, kTile);
                // Three characters present give the mask 0xFFFFFF. A full tile is handled apart
                // because shifting a 64-bit value by 64 is undefined.
                uint64 kept = present == kTile ? ~0ull : (1ull << (8 * present)) - 1;
                words[k] = CellsOf(chars) & kept;
            }
            Transpose(words);
            for (int k = 0; k < kTile; k++)
                std::memcpy(columns[left + k] + first + j, &words[k], sizeof(uint64));
        }
        for (; j < count; j++)
            for (int k = 0; k < kTile; k++)
                columns[left + k][first + j] = cell(left + k, j);
    }
    for (; left < columnCount; left++)
        for (int32 j = 0; j < count; j++)
            columns[left][first + j] = cell(left, j);
}

// The first line sets the width for all rows, and text without a line feed, or starting with one,
// changes nothing.
void TCellText::Paste(
    const char* text, uint8* const* map, int32 columns, int32 rows, int32 left, int32 top)
{
    if (text == nullptr || map == nullptr || columns < 1 || rows < 1)
        return;
    const char* firstEnd = std::strchr(text, '\n');
    if (firstEnd == nullptr || firstEnd == text)
        return;
    size_t width = static_cast<size_t>(firstEnd - text);
    // Counts whole strides of width + 1 characters: "101\n010\n" gives 8 / 4 = 2 rows.
    size_t height = std::strlen(text) / (width + 1);
    // Whole-field offsets first, so that the sums below stay small.
    size_t startX = static_cast<size_t>(((left % columns) + columns) % columns);
    // The remainder of a negative offset is negative, hence the added size: -3 in a field of 10
    // becomes 7.
    size_t startY = static_cast<size_t>(((top % rows) + rows) % rows);
    for (size_t row = 0; row < height; row++) {
        const char* line = text + row * (width + 1);
        size_t y = (startY + row) % rows;
        bool ended = false;
        for (size_t column = 0; column < width; column++) {
            // Once a line feed turns up before the full width, the rest of that row is written as
            // 0.
            ended = ended || line[column] == '\n';
            map[(startX + column) % columns][y] = ended ? 0 : CellOf(line[column]);
        }
    }
}
