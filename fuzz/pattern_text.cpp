// Reads arbitrary bytes as a community pattern text and compares the reader with a plain
// model of the three forms written here: RLE (comment lines, a header "x = …, y = …"
// with an optional rule, runs of b/./o/letters, "$" rows and "!"), plaintext (rows of
// ".", "O" and "*", "!" comments) and Life 1.06 lines ("x y" pairs kept exact, placed
// relative to the smallest). Reader and model must agree on the outcome, the form, the
// size, the rule and every cell. The pattern is then placed at a random origin on a
// small torus, with and without its block cleared, and compared cell by cell with a
// modulo per cell; and a random rectangle of a random torus is written as RLE, whose
// header and line lengths are checked and which the model must read back as the same
// cells.

#include <LifeRule.h>
#include <PatternText.h>
#include <RleWriter.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        abort();
}

using Cells = std::set<std::pair<int64, int64>>;

struct Model {
    TPatternText::Result result = TPatternText::kNotPattern;
    TPatternText::Format format = TPatternText::kNoFormat;
    int64 width = 0;
    int64 height = 0;
    bool conway = true;
    std::optional<LifeRule> rule;
    Cells cells;
};

Model Refused(TPatternText::Result result)
{
    Model model;
    model.result = result;
    return model;
}

bool SpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

bool Blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool Digit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The text split at its line feeds; after a last line feed there is no further line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t feed = text.find('\n', at);
        if (feed == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, feed - at));
        at = feed + 1;
    }
    return lines;
}

std::string WithoutTrailingBlanks(std::string line)
{
    while (!line.empty() && Blank(line.back()))
        line.pop_back();
    return line;
}

// Digits as a number; true in huge for more than a thousand million.
bool Number(const std::string& text, size_t& at, int64& value, bool& huge)
{
    if (at >= text.size() || !Digit(text[at]))
        return false;
    value = 0;
    huge = false;
    for (; at < text.size() && Digit(text[at]); at++) {
        if (!huge)
            value = value * 10 + (text[at] - '0');
        if (value > 1000000000)
            huge = true;
    }
    return true;
}

void SkipSpaces(const std::string& text, size_t& at)
{
    while (at < text.size() && SpaceOrTab(text[at]))
        at++;
}

// "name = number", spaces and tabs allowed around the "=".
bool Assignment(const std::string& line, size_t& at, char name, int64& value, bool& huge)
{
    SkipSpaces(line, at);
    if (at >= line.size() || Lower(line[at]) != name)
        return false;
    at++;
    SkipSpaces(line, at);
    if (at >= line.size() || line[at] != '=')
        return false;
    at++;
    SkipSpaces(line, at);
    return Number(line, at, value, huge);
}

// What the text names is LifeRule's to tell, which its own tests check; the model only
// takes the header's text from "=" to the end of the line.
std::optional<LifeRule> HeaderRule(const std::string& rule)
{
    return LifeRule::FromText(rule);
}

Model Rle(const std::string& text, int64 maxWidth, int64 maxHeight)
{
    // Blank lines and lines that start with "#" come before the header.
    size_t at = 0;
    std::string header;
    bool found = false;
    while (at < text.size()) {
        size_t feed = text.find('\n', at);
        std::string line
            = text.substr(at, feed == std::string::npos ? std::string::npos : feed - at);
        at = feed == std::string::npos ? text.size() : feed + 1;
        size_t first = 0;
        SkipSpaces(line, first);
        bool blank = WithoutTrailingBlanks(line).empty();
        if (!blank && line[first] != '#') {
            header = line;
            found = true;
            break;
        }
    }
    if (!found)
        return Refused(TPatternText::kNotPattern);

    Model model;
    size_t h = 0;
    int64 width = 0, height = 0;
    bool hugeWidth = false, hugeHeight = false;
    if (!Assignment(header, h, 'x', width, hugeWidth))
        return Refused(TPatternText::kNotPattern);
    SkipSpaces(header, h);
    if (h >= header.size() || header[h] != ',')
        return Refused(TPatternText::kNotPattern);
    h++;
    if (!Assignment(header, h, 'y', height, hugeHeight))
        return Refused(TPatternText::kNotPattern);
    SkipSpaces(header, h);
    if (h < header.size() && header[h] == ',') {
        h++;
        SkipSpaces(header, h);
        std::string word = header.substr(h, 4);
        for (char& c : word)
            c = Lower(c);
        if (word == "rule") {
            h += 4;
            SkipSpaces(header, h);
            if (h < header.size() && header[h] == '=') {
                h++;
                SkipSpaces(header, h);
                model.rule = HeaderRule(header.substr(h));
                model.conway = model.rule.has_value() && model.rule->IsConway();
            }
        }
    }
    if (hugeWidth || hugeHeight || width > maxWidth || height > maxHeight)
        return Refused(TPatternText::kTooLarge);

    int64 x = 0, y = 0, right = 0, bottom = 0;
    bool lineStart = true;
    while (at < text.size()) {
        char c = text[at];
        if (c == '\n') {
            lineStart = true;
            at++;
            continue;
        }
        if (lineStart && c == '#') {
            size_t feed = text.find('\n', at);
            at = feed == std::string::npos ? text.size() : feed + 1;
            continue;
        }
        lineStart = false;
        if (Blank(c)) {
            at++;
            continue;
        }
        if (c == '!')
            break;
        int64 count = 1;
        if (Digit(c)) {
            bool huge = false;
            Number(text, at, count, huge);
            if (huge || count == 0)
                return Refused(TPatternText::kBadNumber);
            // Blanks, line breaks among them, may stand between a count and its tag.
            while (at < text.size() && Blank(text[at]))
                at++;
            if (at >= text.size())
                break;
            c = text[at];
        }
        at++;
        if (c == 'b' || c == '.') {
            x += count;
        } else if (c == '$') {
            y += count;
            x = 0;
        } else if (c == 'o' || (c >= 'A' && c <= 'X') || (c >= 'p' && c <= 'y')) {
            if (c >= 'p' && c <= 'y') {
                if (at >= text.size() || text[at] < 'A' || text[at] > 'X')
                    return Refused(TPatternText::kNotPattern);
                at++;
            }
            if (x + count > maxWidth || y >= maxHeight)
                return Refused(TPatternText::kTooLarge);
            for (int64 i = 0; i < count; i++)
                model.cells.insert({ x + i, y });
            x += count;
            right = std::max(right, x);
            bottom = std::max(bottom, y + 1);
        } else {
            return Refused(TPatternText::kNotPattern);
        }
    }
    model.result = TPatternText::kOk;
    model.format = TPatternText::kRle;
    model.width = std::max(width, right);
    model.height = std::max(height, bottom);
    return model;
}

// A signed decimal number kept exact; out of range beyond 10^18 either way.
bool Position(const std::string& line, size_t& at, int64& value, bool& outOfRange)
{
    bool negative = false;
    if (at < line.size() && (line[at] == '-' || line[at] == '+'))
        negative = line[at++] == '-';
    if (at >= line.size() || !Digit(line[at]))
        return false;
    std::string digits;
    while (at < line.size() && Digit(line[at]))
        digits += line[at++];
    while (digits.size() > 1 && digits[0] == '0')
        digits.erase(digits.begin());
    if (digits.size() > 19 || (digits.size() == 19 && digits > "1000000000000000000")) {
        outOfRange = true;
        value = 0;
        return true;
    }
    value = std::stoll(digits);
    if (negative)
        value = -value;
    return true;
}

Model LifeLines(const std::string& text, int64 maxWidth, int64 maxHeight)
{
    Model model;
    bool outOfRange = false;
    std::vector<std::pair<int64, int64>> cells;
    for (const std::string& whole : Lines(text)) {
        std::string line = WithoutTrailingBlanks(whole);
        size_t at = 0;
        SkipSpaces(line, at);
        if (at >= line.size() || line[at] == '#')
            continue;
        int64 x = 0, y = 0;
        if (!Position(line, at, x, outOfRange))
            return Refused(TPatternText::kNotPattern);
        size_t afterX = at;
        SkipSpaces(line, at);
        if (at == afterX || !Position(line, at, y, outOfRange))
            return Refused(TPatternText::kNotPattern);
        SkipSpaces(line, at);
        if (at != line.size())
            return Refused(TPatternText::kNotPattern);
        cells.emplace_back(x, y);
    }
    if (cells.empty())
        return Refused(TPatternText::kNotPattern);
    if (outOfRange)
        return Refused(TPatternText::kBadPosition);
    int64 left = cells[0].first, right = left, top = cells[0].second, bottom = top;
    for (const auto& [x, y] : cells) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    if (right - left + 1 > maxWidth || bottom - top + 1 > maxHeight)
        return Refused(TPatternText::kTooLarge);
    for (const auto& [x, y] : cells)
        model.cells.insert({ x - left, y - top });
    model.result = TPatternText::kOk;
    model.format = TPatternText::kLife106;
    model.width = right - left + 1;
    model.height = bottom - top + 1;
    return model;
}

Model Plaintext(const std::string& text, int64 maxWidth, int64 maxHeight)
{
    Model model;
    int64 y = 0;
    for (const std::string& whole : Lines(text)) {
        if (!whole.empty() && whole[0] == '!')
            continue;
        std::string row = WithoutTrailingBlanks(whole);
        for (char c : row) {
            if (c != '.' && c != 'O' && c != '*')
                return Refused(TPatternText::kNotPattern);
        }
        if (!row.empty()) {
            model.width = std::max<int64>(model.width, static_cast<int64>(row.size()));
            model.height = y + 1;
            if (model.width > maxWidth || model.height > maxHeight)
                return Refused(TPatternText::kTooLarge);
        }
        for (size_t x = 0; x < row.size(); x++) {
            if (row[x] != '.')
                model.cells.insert({ static_cast<int64>(x), y });
        }
        y++;
    }
    if (model.height == 0)
        return Refused(TPatternText::kNotPattern);
    model.result = TPatternText::kOk;
    model.format = TPatternText::kPlaintext;
    return model;
}

Model Read(const std::string& text, int64 maxWidth, int64 maxHeight, bool lifeLines)
{
    Model model = Rle(text, maxWidth, maxHeight);
    if (model.result == TPatternText::kNotPattern && lifeLines)
        model = LifeLines(text, maxWidth, maxHeight);
    if (model.result == TPatternText::kNotPattern)
        model = Plaintext(text, maxWidth, maxHeight);
    return model;
}

Cells CellsOf(const TPatternText& pattern)
{
    Cells cells;
    for (const TPatternText::Run& run : pattern.Runs()) {
        Check(run.length >= 1);
        for (int32 i = 0; i < run.length; i++)
            Check(cells.insert({ int64(run.x) + i, run.y }).second);
    }
    return cells;
}

int32 Wrap(int64 value, int32 size)
{
    return static_cast<int32>(((value % size) + size) % size);
}

// A torus map of the field view's layout, and the same cells in a plain grid.
class Torus {
public:
    Torus(int32 columns, int32 rows)
        : fColumns(columns)
        , fRows(rows)
    {
        for (int32 x = 0; x < columns; x++) {
            fStorage.push_back(std::make_unique<uint8[]>(rows));
            fMap.push_back(fStorage.back().get());
        }
    }
    uint8** Map() { return fMap.data(); }
    uint8& At(int64 x, int64 y) { return fMap[Wrap(x, fColumns)][Wrap(y, fRows)]; }

private:
    int32 fColumns;
    int32 fRows;
    std::vector<std::unique_ptr<uint8[]>> fStorage;
    std::vector<uint8*> fMap;
};

struct Placing {
    int32 columns;
    int32 rows;
    int32 left;
    int32 top;
    uint32 seed;
};

void CheckPlace(const TPatternText& pattern, const Model& model, const Placing& placing)
{
    const auto [columns, rows, left, top, seed] = placing;
    for (bool clearBlock : { false, true }) {
        Torus map(columns, rows);
        std::vector<std::vector<uint8>> expected(columns, std::vector<uint8>(rows));
        for (int32 x = 0; x < columns; x++) {
            for (int32 y = 0; y < rows; y++) {
                uint8 cell = static_cast<uint8>((seed >> ((x * 3 + y * 5) % 29)) & 1) * 2;
                map.At(x, y) = expected[x][y] = cell;
            }
        }
        if (clearBlock) {
            for (int64 i = 0; i < model.width; i++)
                for (int64 j = 0; j < model.height; j++)
                    expected[Wrap(left + i, columns)][Wrap(top + j, rows)] = 0;
        }
        for (const auto& [x, y] : model.cells)
            expected[Wrap(left + x, columns)][Wrap(top + y, rows)] = 1;
        pattern.Place(map.Map(), columns, rows, left, top, clearBlock);
        for (int32 x = 0; x < columns; x++)
            for (int32 y = 0; y < rows; y++)
                Check(map.At(x, y) == expected[x][y]);
    }
}

// RLE of the cells written here, with whatever the seed picks between its tokens and
// between each count and its tag: nothing, blanks, or line breaks with or without a
// carriage return.
std::string LooseRle(const Cells& cells, int32 width, int32 height, uint64 seed)
{
    static const char* const kGaps[] = { "", "", " ", "\t", "\n", "\r\n", " \n ", "\n\n" };
    uint64 state = seed | 1;
    auto gap = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return std::string(kGaps[state % (sizeof kGaps / sizeof kGaps[0])]);
    };
    std::string text = "x = " + std::to_string(width) + ", y = " + std::to_string(height) + "\n";
    auto token = [&](int64 count, char tag) {
        if (count > 1)
            text += std::to_string(count) + gap();
        text += tag;
        text += gap();
    };
    for (int32 y = 0; y < height; y++) {
        int32 x = 0;
        while (x < width) {
            bool live = cells.count({ x, y }) != 0;
            int32 end = x;
            while (end < width && (cells.count({ end, y }) != 0) == live)
                end++;
            token(end - x, live ? 'o' : 'b');
            x = end;
        }
        token(1, y + 1 < height ? '$' : '!');
    }
    return text;
}

// A rectangle of a torus of random cells, which may wrap and be wider or higher than
// the torus, written as RLE: the header and lines are the standard ones, and the model
// reads back exactly the rectangle's cells.
void CheckWriter(FuzzedDataProvider& input)
{
    const int32 columns = input.ConsumeIntegralInRange<int32>(1, 24);
    const int32 rows = input.ConsumeIntegralInRange<int32>(1, 24);
    const int32 left = input.ConsumeIntegralInRange<int32>(-30, 30);
    const int32 top = input.ConsumeIntegralInRange<int32>(-30, 30);
    const int32 width = input.ConsumeIntegralInRange<int32>(0, 40);
    const int32 height = input.ConsumeIntegralInRange<int32>(0, 40);
    const uint64 seed = input.ConsumeIntegral<uint64>();
    const int32 density = input.ConsumeIntegralInRange<int32>(1, 7);
    Torus map(columns, rows);
    uint64 state = seed | 1;
    for (int32 x = 0; x < columns; x++) {
        for (int32 y = 0; y < rows; y++) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            map.At(x, y)
                = static_cast<int32>(state % 8) < density ? static_cast<uint8>(1 + state % 3) : 0;
        }
    }
    const std::string text = TRleWriter::Write(map.Map(), columns, rows, left, top, width, height);
    std::vector<std::string> lines = Lines(text);
    Check(lines.size() >= 3);
    Check(lines[0] == "#C Written by Quelvo");
    Check(lines[1]
        == "x = " + std::to_string(width) + ", y = " + std::to_string(height) + ", rule = B3/S23");
    for (const std::string& line : lines)
        Check(line.size() <= 70);
    Check(text.size() >= 2 && text.compare(text.size() - 2, 2, "!\n") == 0);

    Cells expected;
    for (int32 x = 0; x < width; x++)
        for (int32 y = 0; y < height; y++)
            if (map.At(int64(left) + x, int64(top) + y) != 0)
                expected.insert({ x, y });
    Model back = Rle(text, width, height);
    Check(back.result == TPatternText::kOk && back.conway);
    Check(back.width == width && back.height == height);
    Check(back.cells == expected);

    // The same cells as other programs may lay them out: blanks and line breaks
    // between any two tokens and between a count and its tag.
    const std::string loose = LooseRle(expected, width, height, seed);
    TPatternText pattern;
    Check(pattern.Read(loose.data(), loose.size(), std::max(width, 1), std::max(height, 1), false)
        == TPatternText::kOk);
    Check(pattern.Width() == width && pattern.Height() == height);
    Check(CellsOf(pattern) == expected);

    // Often larger than the torus it is placed on, so that it wraps over itself.
    Model model;
    model.width = width;
    model.height = height;
    model.cells = expected;
    const Placing placing { 1 + static_cast<int32>(seed % 13),
        1 + static_cast<int32>((seed >> 8) % 13), static_cast<int32>((seed >> 16) % 101) - 50,
        static_cast<int32>((seed >> 24) % 101) - 50, static_cast<uint32>(seed >> 32) };
    CheckPlace(pattern, model, placing);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int32 maxWidth = input.ConsumeIntegralInRange<int32>(1, 64);
    const int32 maxHeight = input.ConsumeIntegralInRange<int32>(1, 64);
    const bool lifeLines = input.ConsumeBool();
    const Placing placing { input.ConsumeIntegralInRange<int32>(1, 20),
        input.ConsumeIntegralInRange<int32>(1, 20), input.ConsumeIntegralInRange<int32>(-100, 100),
        input.ConsumeIntegralInRange<int32>(-100, 100), input.ConsumeIntegral<uint32>() };
    CheckWriter(input);
    const std::string text = input.ConsumeRemainingBytesAsString();

    TPatternText pattern;
    TPatternText::Result result
        = pattern.Read(text.data(), text.size(), maxWidth, maxHeight, lifeLines);
    const Model model = Read(text, maxWidth, maxHeight, lifeLines);
    Check(result == model.result);
    if (result != TPatternText::kOk) {
        Check(pattern.Runs().empty() && pattern.Width() == 0 && pattern.Height() == 0);
        return 0;
    }
    Check(pattern.GetFormat() == model.format);
    Check(pattern.Width() == model.width && pattern.Height() == model.height);
    Check(pattern.ConwayRule() == model.conway);
    Check(pattern.Rule() == model.rule);
    Check(CellsOf(pattern) == model.cells);
    CheckPlace(pattern, model, placing);
    return 0;
}
