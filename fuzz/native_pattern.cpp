// Reads arbitrary bytes as the rest of a native pattern file (after its "QVMD$1" line)
// and checks the cells against a plain reading of the same bytes: a header outside 1
// to 10000 is refused; otherwise the map has the declared size and each cell is its
// row's character minus "0", dead past a row's end, for a NUL, or for a missing row.
// Rows are lines of at most columns + 19 characters, as the reader takes them.

#include "CellMap.h"
#include "FuzzCheck.h"

#include <MemoryLineSource.h>
#include <NativeFormat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Lines as the loader takes them: at most size - 1 bytes, a line feed ends one.
class Lines {
public:
    explicit Lines(std::string bytes)
        : fBytes(std::move(bytes))
    {
    }
    std::string Next(size_t size)
    {
        std::string line;
        while (line.size() < size - 1 && fAt < fBytes.size()) {
            char c = fBytes[fAt++];
            if (c == '\n')
                break;
            line += c;
        }
        return line;
    }

private:
    std::string fBytes;
    size_t fAt = 0;
};

long Number(const std::string& line)
{
    // The loader reads numbers with strtol from a line of at most 23 characters.
    return std::strtol(line.c_str(), nullptr, 10);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    Lines model(bytes);
    long columns = Number(model.Next(24));
    long rows = Number(model.Next(24));
    bool valid = columns >= 1 && columns <= 10000 && rows >= 1 && rows <= 10000;
    // Large fields are read the same way; keep the fuzzer fast.
    if (valid && columns * rows > 1 << 16)
        return 0;

    TMemoryLineSource source(bytes.data(), bytes.size());
    int32 readColumns = 7;
    int32 readRows = 5;
    bool sized = TNativeFormat::ReadSize(source, &readColumns, &readRows);

    Check(sized == valid);
    if (!valid) {
        Check(readColumns == 7 && readRows == 5);
        return 0;
    }
    Check(readColumns == columns && readRows == rows);
    CellMap cells(readColumns, readRows);
    // Every cell is written, whatever the map held.
    cells.Fill(9);
    uint8* const* map = cells.Map();
    TNativeFormat::ReadCells(source, map, readColumns, readRows);
    for (long y = 0; y < rows; y++) {
        std::string line = model.Next(static_cast<size_t>(columns) + 20);
        for (long x = 0; x < columns; x++) {
            uint8 expected = 0;
            if (x < static_cast<long>(line.size()) && line[x] != '\0')
                expected = static_cast<uint8>(line[x] - '0');
            Check(map[x][y] == expected);
        }
    }
    return 0;
}
