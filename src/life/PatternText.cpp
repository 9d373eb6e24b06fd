#include "PatternText.h"

#include "MacrocellReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Run counts and sizes above this are refused: no field is nearly as large, and it
// keeps every sum of them far inside 64 bits.
constexpr int64 kLargestNumber = 1000000000;
// Life 1.06 positions are kept exact up to this far either way, so that cells far from
// the origin keep their places relative to each other; the difference of two of them
// stays inside 64 bits.
constexpr int64 kLargestPosition = 1000000000000000000;

// value modulo size, from 0 to size - 1, dividing only when value lies outside.
int32 Wrap(int64 value, int32 size)
{
    if (value >= 0 && value < size)
        return static_cast<int32>(value);
    int64 r = value % size;
    return static_cast<int32>(r < 0 ? r + size : r);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// One line of [text, end): [begin, lineEnd) without its line feed; next is the start
// of the line after it.
struct Line {
    const char* begin;
    const char* end;
    const char* next;
};

Line LineAt(const char* text, const char* end)
{
    if (text >= end)
        return { end, end, end };
    const char* feed = static_cast<const char*>(memchr(text, '\n', end - text));
    const char* lineEnd = feed != nullptr ? feed : end;
    return { text, lineEnd, feed != nullptr ? feed + 1 : end };
}

// The line without the blanks (and carriage return) at its end.
const char* TrimmedEnd(const Line& line)
{
    const char* end = line.end;
    while (end > line.begin && IsBlank(end[-1]))
        --end;
    return end;
}

const char* SkipBlanks(const char* p, const char* end)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    return p;
}

// Reads an unsigned decimal number at p; false when there is none. A number above
// kLargestNumber is read whole and given as kLargestNumber + 1, which every caller refuses.
bool ReadNumber(const char*& p, const char* end, int64& value)
{
    if (p >= end || *p < '0' || *p > '9')
        return false;
    value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        value = std::min(value * 10 + (*p - '0'), kLargestNumber + 1);
    return true;
}

// Reads an optionally signed decimal number at p exactly; false when there is none.
// A magnitude above kLargestPosition is read whole and marks outOfRange.
bool ReadPosition(const char*& p, const char* end, int64& value, bool& outOfRange)
{
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    if (p >= end || *p < '0' || *p > '9')
        return false;
    value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        if (value > (kLargestPosition - (*p - '0')) / 10)
            outOfRange = true;
        else
            value = value * 10 + (*p - '0');
    }
    if (negative)
        value = -value;
    return true;
}

// Expects "name = number" at p, name matched without regard to case.
bool ReadAssignment(const char*& p, const char* end, char name, int64& value)
{
    p = SkipBlanks(p, end);
    if (p >= end || (*p | 0x20) != name)
        return false;
    p = SkipBlanks(p + 1, end);
    if (p >= end || *p != '=')
        return false;
    p = SkipBlanks(p + 1, end);
    return ReadNumber(p, end, value);
}

bool SameNoCase(const char* a, size_t length, const char* b)
{
    if (strlen(b) != length)
        return false;
    for (size_t i = 0; i < length; i++) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? a[i] | 0x20 : a[i];
        if (x != b[i])
            return false;
    }
    return true;
}

} // namespace

void TPatternText::Reset()
{
    fFormat = kNoFormat;
    fWidth = 0;
    fHeight = 0;
    fConway = true;
    fRule.reset();
    fRuns.clear();
    fInfo.Clear();
}

void TPatternText::NoteRleComment(const char* begin, const char* end)
{
    if (end - begin < 2)
        return;
    if (begin[1] == 'N')
        fInfo.SetName(begin + 2, end);
    else if (begin[1] == 'C' || begin[1] == 'c')
        fInfo.AddComment(begin + 2, end);
}

TPatternText::Result TPatternText::Read(
    const char* text, size_t length, int32 maxWidth, int32 maxHeight, bool lifeLines)
{
    Reset();
    if (text == nullptr || maxWidth < 1 || maxHeight < 1)
        return kNotPattern;
    const char* end = text + length;
    if (TMacrocellReader::IsMacrocell(text, length)) {
        Result result = ReadMacrocell(text, length, maxWidth, maxHeight);
        if (result != kOk)
            Reset();
        return result;
    }
    Result result = ReadRle(text, end, maxWidth, maxHeight);
    if (result == kNotPattern && lifeLines) {
        Reset();
        result = ReadLifeLines(text, end, maxWidth, maxHeight);
    }
    if (result == kNotPattern) {
        Reset();
        result = ReadPlaintext(text, end, maxWidth, maxHeight);
    }
    if (result != kOk)
        Reset();
    return result;
}

void TPatternText::AddRun(int64 x, int64 y, int64 length)
{
    if (!fRuns.empty()) {
        Run& last = fRuns.back();
        if (last.y == y && last.x + last.length == x) {
            last.length += static_cast<int32>(length);
            return;
        }
    }
    fRuns.push_back({ static_cast<int32>(x), static_cast<int32>(y), static_cast<int32>(length) });
}

TPatternText::Result TPatternText::ReadRle(
    const char* text, const char* end, int32 maxWidth, int32 maxHeight)
{
    // Comment lines ("#N", "#C", "#O" …) and blank lines come before the header.
    Line line = LineAt(text, end);
    while (line.begin < end) {
        // A line of blanks, a carriage return among them, is blank however they stand.
        const char* first = SkipBlanks(line.begin, line.end);
        if (first < TrimmedEnd(line) && *first != '#')
            break;
        if (first < line.end && *first == '#')
            NoteRleComment(first, line.end);
        line = LineAt(line.next, end);
    }
    if (line.begin >= end)
        return kNotPattern;

    const char* p = line.begin;
    int64 headerWidth = 0;
    int64 headerHeight = 0;
    if (!ReadAssignment(p, line.end, 'x', headerWidth))
        return kNotPattern;
    p = SkipBlanks(p, line.end);
    if (p >= line.end || *p != ',' || !ReadAssignment(++p, line.end, 'y', headerHeight))
        return kNotPattern;
    p = SkipBlanks(p, line.end);
    if (p < line.end && *p == ',') {
        p = SkipBlanks(p + 1, line.end);
        if (line.end - p >= 4 && SameNoCase(p, 4, "rule")) {
            p = SkipBlanks(p + 4, line.end);
            if (p < line.end && *p == '=') {
                p = SkipBlanks(p + 1, line.end);
                fRule = LifeRule::FromText(std::string_view(p, line.end - p));
                fConway = fRule.has_value() && fRule->IsConway();
            }
        }
    }
    if (headerWidth > maxWidth || headerHeight > maxHeight)
        return kTooLarge;

    int64 x = 0;
    int64 y = 0;
    int64 extentX = 0;
    int64 extentY = 0;
    bool lineStart = true;
    for (p = line.next; p < end;) {
        char c = *p;
        if (c == '\n') {
            lineStart = true;
            ++p;
            continue;
        }
        if (lineStart && c == '#') {
            Line comment = LineAt(p, end);
            NoteRleComment(comment.begin, comment.end);
            p = comment.next;
            continue;
        }
        lineStart = false;
        if (IsBlank(c)) {
            ++p;
            continue;
        }
        if (c == '!')
            break;
        int64 count = 1;
        if (c >= '0' && c <= '9') {
            if (!ReadNumber(p, end, count) || count == 0 || count > kLargestNumber)
                return kBadNumber;
            while (p < end && IsBlank(*p))
                ++p;
            if (p >= end)
                break;
            c = *p;
        }
        ++p;
        if (c == 'b' || c == '.') {
            x += count;
        } else if (c == '$') {
            y += count;
            x = 0;
        } else if (c == 'o' || (c >= 'A' && c <= 'X') || (c >= 'p' && c <= 'y')) {
            // A multi-state cell is one letter, or a lower-case prefix and a letter.
            if (c >= 'p' && c <= 'y') {
                if (p >= end || *p < 'A' || *p > 'X')
                    return kNotPattern;
                ++p;
            }
            if (x + count > maxWidth || y >= maxHeight)
                return kTooLarge;
            AddRun(x, y, count);
            x += count;
            extentX = std::max(extentX, x);
            extentY = std::max(extentY, y + 1);
        } else {
            return kNotPattern;
        }
    }
    fFormat = kRle;
    fWidth = static_cast<int32>(std::max(headerWidth, extentX));
    fHeight = static_cast<int32>(std::max(headerHeight, extentY));
    return kOk;
}

// "!Name: Glider" names the pattern; every other "!" line is a comment.
void TPatternText::NotePlaintextComment(const char* begin, const char* end)
{
    constexpr char kName[] = "Name:";
    constexpr size_t kNameLength = sizeof kName - 1;
    if (static_cast<size_t>(end - begin) >= kNameLength && memcmp(begin, kName, kNameLength) == 0)
        fInfo.SetName(begin + kNameLength, end);
    else
        fInfo.AddComment(begin, end);
}

TPatternText::Result TPatternText::ReadPlaintext(
    const char* text, const char* end, int32 maxWidth, int32 maxHeight)
{
    bool anyCell = false;
    int64 y = 0;
    int64 width = 0;
    int64 height = 0;
    for (Line line = LineAt(text, end); line.begin < end; line = LineAt(line.next, end)) {
        if (line.begin < line.end && *line.begin == '!') {
            NotePlaintextComment(line.begin + 1, line.end);
            continue;
        }
        const char* rowEnd = TrimmedEnd(line);
        for (const char* p = line.begin; p < rowEnd; p++) {
            if (*p != '.' && *p != 'O' && *p != '*')
                return kNotPattern;
        }
        if (rowEnd > line.begin) {
            anyCell = true;
            width = std::max<int64>(width, rowEnd - line.begin);
            height = y + 1;
            if (width > maxWidth || height > maxHeight)
                return kTooLarge;
        }
        for (const char* p = line.begin; p < rowEnd; p++) {
            if (*p != '.')
                AddRun(p - line.begin, y, 1);
        }
        ++y;
    }
    if (!anyCell)
        return kNotPattern;
    fFormat = kPlaintext;
    fWidth = static_cast<int32>(width);
    fHeight = static_cast<int32>(height);
    return kOk;
}

TPatternText::Result TPatternText::ReadLifeLines(
    const char* text, const char* end, int32 maxWidth, int32 maxHeight)
{
    std::vector<std::pair<int64, int64>> cells;
    bool outOfRange = false;
    for (Line line = LineAt(text, end); line.begin < end; line = LineAt(line.next, end)) {
        const char* p = SkipBlanks(line.begin, line.end);
        const char* lineEnd = TrimmedEnd(line);
        if (p >= lineEnd || *p == '#')
            continue;
        int64 x = 0;
        int64 y = 0;
        if (!ReadPosition(p, lineEnd, x, outOfRange))
            return kNotPattern;
        const char* afterX = p;
        p = SkipBlanks(p, lineEnd);
        if (p == afterX || !ReadPosition(p, lineEnd, y, outOfRange)
            || SkipBlanks(p, lineEnd) != lineEnd)
            return kNotPattern;
        cells.emplace_back(x, y);
    }
    if (cells.empty())
        return kNotPattern;
    // Only once every line is known to be a coordinate line: prose with a huge number
    // in it is still no pattern.
    if (outOfRange)
        return kBadPosition;
    int64 minX = cells[0].first, maxX = minX, minY = cells[0].second, maxY = minY;
    for (const auto& [x, y] : cells) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    if (maxX - minX + 1 > maxWidth || maxY - minY + 1 > maxHeight)
        return kTooLarge;
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    for (const auto& [x, y] : cells)
        AddRun(x - minX, y - minY, 1);
    fFormat = kLife106;
    fWidth = static_cast<int32>(maxX - minX + 1);
    fHeight = static_cast<int32>(maxY - minY + 1);
    return kOk;
}

TPatternText::Result TPatternText::ReadMacrocell(
    const char* text, size_t length, int32 maxWidth, int32 maxHeight)
{
    TMacrocellReader reader;
    switch (reader.Read(text, length, maxWidth, maxHeight)) {
    case TMacrocellReader::kOk:
        break;
    case TMacrocellReader::kTooLarge:
        return kTooLarge;
    case TMacrocellReader::kMultiState:
        return kMultiState;
    case TMacrocellReader::kBadTree:
        return kBadTree;
    case TMacrocellReader::kNotMacrocell:
        return kNotPattern;
    }
    fFormat = kMacrocell;
    fWidth = reader.Width();
    fHeight = reader.Height();
    // A file without a rule is one of Conway's Life, the rule of its home program.
    if (!reader.Rule().empty()) {
        fRule = LifeRule::FromText(reader.Rule());
        fConway = fRule.has_value() && fRule->IsConway();
    }
    fRuns = std::move(reader.Runs());
    return kOk;
}
int64 TPatternText::LiveCells() const
{
    int64 cells = 0;
    for (const Run& run : fRuns)
        cells += run.length;
    return cells;
}

void TPatternText::Place(
    uint8* const* map, int32 columns, int32 rows, int32 left, int32 top, bool clearBlock) const
{
    if (map == nullptr || columns < 1 || rows < 1)
        return;
    // Cells are stepped through with a compare at the edge rather than a division per
    // cell: a paste of a megabyte of text sets millions of them.
    const int32 firstColumn = Wrap(left, columns);
    const int32 firstRow = Wrap(top, rows);
    if (clearBlock) {
        // Each column of the block is at most two stretches, either side of the bottom
        // edge; a block larger than the field covers all of it.
        const int32 width = std::min(fWidth, columns);
        const int32 height = std::min(fHeight, rows);
        const int32 above = std::min(height, rows - firstRow);
        for (int32 x = 0, column = firstColumn; x < width; x++) {
            std::memset(map[column] + firstRow, 0, static_cast<size_t>(above));
            std::memset(map[column], 0, static_cast<size_t>(height - above));
            column = column + 1 == columns ? 0 : column + 1;
        }
    }
    for (const Run& run : fRuns) {
        const int32 y = Wrap(int64(firstRow) + run.y, rows);
        int32 column = Wrap(int64(firstColumn) + run.x, columns);
        // A run longer than the field would only set its cells again.
        const int32 length = std::min(run.length, columns);
        for (int32 i = 0; i < length; i++) {
            map[column][y] = 1;
            column = column + 1 == columns ? 0 : column + 1;
        }
    }
}
