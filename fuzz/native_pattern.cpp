// Reads arbitrary bytes as the rest of a native pattern file (after its "QVMD$1" line)
// and checks the field against a plain reading of the same bytes: a header outside 1
// to 10000 changes nothing; otherwise the field takes the declared size and each cell
// is its row's character minus "0", dead past a row's end, for a NUL, or for a missing
// row. Rows are lines of at most XBlocks + 19 characters, as the loader reads them,
// through a reader whose pieces are a few bytes long.

#include "FieldFuzz.h"
#include "TempFolder.h"

#include <File.h>
#include <PatternFileReader.h>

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

    static TempFolder folder;
    std::string path = folder / "native";
    Check(TempFolder::Write(path, "QVMD$1\n" + bytes));
    auto field = MakeField(7, 5);
    field->CurrentMap()[3][2] = 9;
    BFile source;
    Check(source.SetTo(path.c_str(), B_READ_ONLY) == B_OK);
    // Pieces of a few bytes, so that rows and numbers cross their edges.
    TPatternFileReader file(source, nullptr, 1 + size % 37);
    char first[26];
    file.ReadLine(first, sizeof first);
    bool loaded = field->LoadQVMD1(file);

    Check(loaded == valid);
    if (!valid) {
        Check(gxCustomSet->XBlocks == 7 && gxCustomSet->YBlocks == 5);
        Check(field->CurrentMap()[3][2] == 9);
        return 0;
    }
    Check(gxCustomSet->XBlocks == columns && gxCustomSet->YBlocks == rows);
    uint8** map = field->CurrentMap();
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
