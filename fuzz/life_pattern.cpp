// Reads arbitrary bytes as the rest of a Life file (after its "#Life" line) into fields
// of chosen sizes and checks the field against a plain model of the import: lines of
// at most 120 characters; the letter after "#" picks how later lines are read; "#P x y"
// places a block around the centre (a line without both numbers places it at the
// centre), whose rows set "*" live and everything else dead, wrapping; other lines
// are "x y" cells around the centre, ignored without both numbers. Numbers of any
// length keep their exact places on the torus. A "#R" line that names a rule the
// program cannot run must be reported, and the last Life-like one given.

#include "CellMap.h"
#include "FuzzCheck.h"

#include <LifeReader.h>
#include <MemoryLineSource.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// A decimal number after optional white space and sign, as its place on a ring of
// `size` cells counted from the centre: the number is worked out in decimal digits as
// long as it is, then divided by size the way a child would.
bool Number(const std::string& text, size_t* at, int32 size, long long* place)
{
    size_t i = *at;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        i++;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::string digits;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        digits += text[i++];
    if (digits.empty())
        return false;
    long long remainder = 0;
    for (char digit : digits)
        remainder = (remainder * 10 + (digit - '0')) % size;
    if (negative && remainder != 0)
        remainder = size - remainder;
    *place = (remainder + size / 2) % size;
    *at = i;
    return true;
}

// The text after "#R", trimmed: nothing when it is empty, else what LifeRule makes of
// it, which LifeRule's own tests check.
struct RuleLine {
    bool named = false;
    std::optional<LifeRule> rule;
};

RuleLine ReadRuleLine(std::string rule)
{
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!rule.empty() && blank(rule.front()))
        rule.erase(rule.begin());
    while (!rule.empty() && blank(rule.back()))
        rule.pop_back();
    if (rule.empty())
        return {};
    return { true, LifeRule::FromText(rule) };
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
    bool otherRule = false;
    std::optional<LifeRule> rule;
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
            if (mode == 'R') {
                RuleLine named = ReadRuleLine(text.substr(2));
                if (named.rule.has_value())
                    rule = named.rule;
                else if (named.named)
                    otherRule = true;
            }
            if (mode != 'P')
                continue;
            size_t i = 0;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
                i++;
            if (!Number(text, &i, columns, &px) || !Number(text, &i, rows, &py)) {
                px = columns / 2;
                py = rows / 2;
            }
        } else if (mode == 'P') {
            for (size_t i = 0; i < line.size(); i++)
                model[(px + i) % columns][py] = line[i] == '*' ? 1 : 0;
            py = (py + 1) % rows;
        } else {
            size_t i = 0;
            long long x, y;
            if (Number(text, &i, columns, &x) && Number(text, &i, rows, &y))
                model[x][y] = 1;
        }
    }

    TMemoryLineSource source(bytes.data(), bytes.size());
    CellMap cells(columns, rows);
    cells.Fill(0);
    bool reported = false;
    std::optional<LifeRule> given;
    TLifeReader::Read(source, cells.Map(), columns, rows, &reported, &given);
    Check(reported == otherRule);
    Check(given == rule);
    uint8* const* map = cells.Map();
    for (int32 x = 0; x < columns; x++)
        for (int32 y = 0; y < rows; y++)
            Check(map[x][y] == model[x][y]);
    return 0;
}
