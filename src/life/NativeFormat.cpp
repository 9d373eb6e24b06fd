#include "NativeFormat.h"

#include "CellText.h"
#include "LineSource.h"
#include "TOVFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Rows read or written together, so that the column-wise maps are visited a few cache
// lines at a time rather than one byte per column.
constexpr int32 kFileBand = 256;
// From this many cells a save turns its bands into rows on several threads.
constexpr int64 kParallelSaveCells = 4 << 20;

long ReadNumber(TLineSource& source)
{
    char number[24];
    source.ReadLine(number, sizeof number);
    return std::strtol(number, nullptr, 10);
}

} // namespace

bool TNativeFormat::IsHeader(const char* line, int32 length)
{
    return length == static_cast<int32>(std::strlen(kHeader)) && std::strcmp(line, kHeader) == 0;
}

bool TNativeFormat::ReadSize(TLineSource& source, int32* columns, int32* rows)
{
    long width = ReadNumber(source);
    long height = ReadNumber(source);
    if (width < 1 || width > kMaxBlocks || height < 1 || height > kMaxBlocks)
        return false;
    *columns = static_cast<int32>(width);
    *rows = static_cast<int32>(height);
    return true;
}

void TNativeFormat::ReadCells(TLineSource& source, uint8* const* map, int32 columns, int32 rows)
{
    int32 lineSize = columns + 20;
    std::vector<char> band(static_cast<size_t>(kFileBand) * lineSize);
    int32 lengths[kFileBand];
    for (int32 top = 0; top < rows; top += kFileBand) {
        int32 count = std::min(kFileBand, rows - top);
        for (int32 j = 0; j < count; j++)
            lengths[j] = source.ReadLine(band.data() + static_cast<size_t>(j) * lineSize, lineSize);
        TCellText::ReadRows(band.data(), lineSize, lengths, count, map, columns, top);
    }
}

bool TNativeFormat::Write(TTOVFile& file, const uint8* const* map, int32 columns, int32 rows)
{
    auto put = [&file](const char* text) {
        return file.WriteLine(text) == static_cast<int32>(std::strlen(text)) + 1;
    };
    char number[16];
    if (!put(kHeader))
        return false;
    std::snprintf(number, sizeof number, "%d", columns);
    if (!put(number))
        return false;
    std::snprintf(number, sizeof number, "%d", rows);
    if (!put(number))
        return false;

    const int32 lineSize = columns + 1;
    // Turning the column-wise cells into rows costs more than writing them, so a large
    // field has several bands turned at once, one a thread, the next group of bands
    // while the group before is written.
    const bool large = int64(columns) * rows >= kParallelSaveCells;
    const int32 threads
        = large ? static_cast<int32>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)) : 1;
    const int32 step = kFileBand * threads;
    using Bands = std::vector<std::vector<char>>;
    Bands groups[2] = { Bands(threads), Bands(threads) };
    for (Bands& group : groups)
        for (std::vector<char>& band : group)
            band.resize(static_cast<size_t>(kFileBand) * lineSize);
    auto turn = [&](int32 top, Bands& group) {
        auto convert = [&](int32 t) {
            const int32 first = top + t * kFileBand;
            if (first < rows)
                TCellText::WriteRows(map, columns, first, std::min(kFileBand, rows - first),
                    group[t].data(), lineSize);
        };
        std::vector<std::thread> workers;
        for (int32 t = 1; t < threads; t++) {
            try {
                workers.emplace_back(convert, t);
            } catch (const std::system_error&) {
                convert(t); // no thread to be had: turned here instead
            }
        }
        convert(0);
        for (std::thread& worker : workers)
            worker.join();
    };
    // Each band is its lines with their line feeds, the bytes WriteLine would give them
    // one by one, written at once.
    auto write = [&](int32 top, Bands& group) {
        for (int32 t = 0; t < threads && top + t * kFileBand < rows; t++) {
            const int32 count = std::min(kFileBand, rows - (top + t * kFileBand));
            for (int32 j = 0; j < count; j++)
                group[t][static_cast<size_t>(j) * lineSize + columns] = '\n';
            const size_t size = static_cast<size_t>(count) * lineSize;
            if (file.Write(group[t].data(), size) != static_cast<ssize_t>(size))
                return false;
        }
        return true;
    };
    turn(0, groups[0]);
    for (int32 top = 0, k = 0; top < rows; top += step, k ^= 1) {
        const bool more = top + step < rows;
        std::thread ahead;
        if (more && large) {
            try {
                ahead = std::thread(turn, top + step, std::ref(groups[k ^ 1]));
            } catch (const std::system_error&) {
            }
        }
        const bool written = write(top, groups[k]);
        if (ahead.joinable())
            ahead.join();
        else if (more && written)
            turn(top + step, groups[k ^ 1]);
        if (!written)
            return false;
    }
    return true;
}
