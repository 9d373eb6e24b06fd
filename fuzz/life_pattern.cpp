// Reads arbitrary bytes as the rest of a Life file (after its "#Life" line) into fields
// of chosen sizes and checks the field against a plain model of the import: lines of
// at most 120 characters; the letter after "#" picks how later lines are read; "#P x y"
// places a block around the centre (a line without both numbers places it at the
// centre), whose rows set "*" live and everything else dead, wrapping; other lines
// are "x y" cells around the centre, ignored without both numbers.

#include "FieldFuzz.h"
#include "TempFolder.h"

#include <Entry.h>

#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A decimal number after optional white space and sign, saturated to 32 bits.
bool Number(const std::string& text, size_t* at, long long* value)
{
    size_t i = *at;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        i++;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    size_t digits = i;
    long long result = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        result = std::min<long long>(result * 10 + (text[i] - '0'), 1LL << 40);
        i++;
    }
    if (i == digits)
        return false;
    result = negative ? -result : result;
    *value = std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, result));
    *at = i;
    return true;
}

long long Wrap(long long value, int32 size)
{
    return (((value + size / 2) % size) + size) % size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    int32 columns = 1 + data[0] % 13;
    int32 rows = 1 + (data[0] / 13) % 13;
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<std::vector<uint8>> model(columns, std::vector<uint8>(rows, 0));
    char mode = ' ';
    long long px = 0, py = 0;
    for (size_t at = 0; at < bytes.size();) {
        std::string line;
        while (line.size() < 120 && at < bytes.size()) {
            char c = bytes[at++];
            if (c == '\n')
                break;
            line += c;
        }
        // A NUL ends the text of the line the loader works on.
        std::string text = line.substr(0, line.find('\0'));
        if (!line.empty() && line[0] == '#') {
            mode = line.size() > 1 ? line[1] : '\0';
            if (mode != 'P')
                continue;
            size_t i = 0;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
                i++;
            long long x, y;
            if (!Number(text, &i, &x) || !Number(text, &i, &y))
                x = y = 0;
            px = Wrap(x, columns);
            py = Wrap(y, rows);
        } else if (mode == 'P') {
            for (size_t i = 0; i < line.size(); i++)
                model[(px + i) % columns][py] = line[i] == '*' ? 1 : 0;
            py = (py + 1) % rows;
        } else {
            size_t i = 0;
            long long x, y;
            if (Number(text, &i, &x) && Number(text, &i, &y))
                model[Wrap(x, columns)][Wrap(y, rows)] = 1;
        }
    }

    static TempFolder folder;
    std::string path = folder / "life";
    Check(TempFolder::Write(path, "#Life 1.05\n" + bytes));
    auto field = MakeField(columns, rows);
    BEntry entry(path.c_str());
    field->OpenData(&entry);
    Check(gxCustomSet->XBlocks == columns && gxCustomSet->YBlocks == rows);
    uint8** map = field->CurrentMap();
    for (int32 x = 0; x < columns; x++)
        for (int32 y = 0; y < rows; y++)
            Check(map[x][y] == model[x][y]);
    return 0;
}
