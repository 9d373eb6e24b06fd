#include "LifeReader.h"

#include "LineSource.h"
#include "PatternInfo.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace {

// Reads a decimal integer as strtol does (white space, an optional sign, digits) and
// gives the cell it names on a ring of `size` cells counted from the centre. The number
// is taken modulo size digit by digit, so one of any length keeps its exact place and
// far-off cells stay where they are relative to each other. False, with the cursor
// left alone, when there are no digits.
bool ReadCentred(const char** cursor, int32 size, int32* cell)
{
    const char* p = *cursor;
    while (std::isspace(static_cast<unsigned char>(*p)))
        p++;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        p++;
    if (*p < '0' || *p > '9')
        return false;
    int64 residue = 0;
    for (; *p >= '0' && *p <= '9'; p++)
        residue = (residue * 10 + (*p - '0')) % size;
    if (negative)
        residue = (size - residue) % size;
    *cell = static_cast<int32>((residue + size / 2) % size);
    *cursor = p;
    return true;
}

// A cell given as two integers x y; false when the text does not start with two.
bool ReadCentredCell(const char** cursor, int32 columns, int32 rows, int32* x, int32* y)
{
    const char* p = *cursor;
    if (!ReadCentred(&p, columns, x) || !ReadCentred(&p, rows, y))
        return false;
    *cursor = p;
    return true;
}

// A "#R" line's rule, as Life 1.05 gives it ("23/3", survival before birth) or as RLE
// does ("B3/S23"); a line with no rule on it names none.
void NoteRule(const char* text, bool* otherRule, std::optional<LifeRule>* rule)
{
    std::string_view named(text);
    while (!named.empty() && std::isspace(static_cast<unsigned char>(named.front())))
        named.remove_prefix(1);
    if (named.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos)
        return;
    std::optional<LifeRule> found = LifeRule::FromText(named);
    if (found.has_value()) {
        if (rule != nullptr)
            *rule = found;
    } else if (otherRule != nullptr) {
        *otherRule = true;
    }
}

} // namespace

int32 TLifeReader::Centred(int64 value, int32 size)
{
    int64 shifted = value + size / 2;
    int64 wrapped = shifted % size;
    return static_cast<int32>(wrapped < 0 ? wrapped + size : wrapped);
}

void TLifeReader::Read(TLineSource& source, uint8* const* map, int32 columns, int32 rows,
    bool* otherRule, std::optional<LifeRule>* rule, TPatternInfo* info)
{
    char mode = ' ';
    int32 px = 0;
    int32 py = 0;
    char line[121];
    while (!source.Eof()) {
        int32 length = source.ReadLine(line, sizeof line);
        if (line[0] == '#') {
            mode = line[1];
            if (mode == 'R')
                NoteRule(line + 2, otherRule, rule);
            if (mode == 'D' && info != nullptr)
                info->AddComment(line + 2, line + std::strlen(line));
            if (mode != 'P')
                continue;
            // "#P x y"; a bare "#P" (as Life 1.05 files may have) places the block
            // at the centre.
            const char* cursor = line;
            while (*cursor != '\0' && !std::isspace(static_cast<unsigned char>(*cursor)))
                cursor++;
            if (!ReadCentredCell(&cursor, columns, rows, &px, &py)) {
                px = Centred(0, columns);
                py = Centred(0, rows);
            }
        } else if (mode == 'P') {
            for (int32 i = 0, x = px; i < length; i++, x = x + 1 == columns ? 0 : x + 1)
                map[x][py] = line[i] == '*' ? 1 : 0;
            py = (py + 1) % rows;
        } else {
            const char* cursor = line;
            int32 x, y;
            if (ReadCentredCell(&cursor, columns, rows, &x, &y))
                map[x][y] = 1;
        }
    }
}
