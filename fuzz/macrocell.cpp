// Reads Macrocell text, either raw bytes after a "[M2]" line or a tree the target writes
// from the bytes (leaves, nodes that mostly name fitting children, now and then a
// wrong one, rules and comments), with the reader and with a naive model, and compares
// outcome, size, rule and every cell. The model keeps each node as the set of its live
// cells, worked out from its children's sets moved to their quarters, and expands
// nothing further: a node with more live cells than the field has must be too wide or
// too high for it. Runs must come in row order, joined where they touch.

#include "FuzzCheck.h"

#include <MacrocellReader.h>
#include <PatternText.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::set<std::pair<int64, int64>>; // (x, y)

struct Model {
    TMacrocellReader::Result result = TMacrocellReader::kOk;
    std::string rule;
    int64 width = 0;
    int64 height = 0;
    Cells cells; // relative to the box's top-left
};

struct NodeModel {
    int level;
    Cells cells; // relative to the node's top-left
};

Model Refused(TMacrocellReader::Result result)
{
    Model model;
    model.result = result;
    return model;
}

// The aligned squares of the side that a stretch of length cells can touch, by trying
// where in a square it starts.
int64 Squares(int64 side, int64 length)
{
    int64 most = 0;
    for (int64 offset = 0; offset < std::min<int64>(side, 64); offset++)
        most = std::max(most, (offset + length - 1) / side + 1);
    if (side > 64)
        most = std::max(most, (side - 1 + length - 1) / side + 1);
    return most;
}

std::vector<std::string> Numbers(const std::string& line, bool& wellFormed)
{
    // Digit groups separated by spaces or tabs, nothing else.
    std::vector<std::string> numbers;
    wellFormed = true;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            i++;
            continue;
        }
        if (line[i] < '0' || line[i] > '9') {
            wellFormed = false;
            return numbers;
        }
        std::string digits;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9')
            digits += line[i++];
        numbers.push_back(digits);
    }
    return numbers;
}

// A digit string as a number, anything past twelve digits as "huge".
int64 Value(std::string digits)
{
    while (digits.size() > 1 && digits[0] == '0')
        digits.erase(0, 1);
    return digits.size() > 12 ? int64(1) << 50 : std::stoll(digits);
}

Model Read(const std::string& text, int64 maxWidth, int64 maxHeight)
{
    if (text.compare(0, 4, "[M2]") != 0)
        return Refused(TMacrocellReader::kNotMacrocell);
    std::vector<std::string> lines;
    size_t feed = text.find('\n');
    size_t at = feed == std::string::npos ? text.size() : feed + 1;
    while (at < text.size()) {
        feed = text.find('\n', at);
        lines.push_back(text.substr(at, feed == std::string::npos ? std::string::npos : feed - at));
        at = feed == std::string::npos ? text.size() : feed + 1;
    }

    std::vector<NodeModel> nodes { { 0, {} } };
    std::map<int, int64> perLevel;
    Model model;
    for (std::string line : lines) {
        while (!line.empty() && std::string(" \t\r\f\v").find(line.back()) != std::string::npos)
            line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        line = line.substr(first);
        NodeModel node;
        if (line[0] == '#') {
            if (line.size() >= 2 && line[1] == 'R') {
                size_t start = line.find_first_not_of(" \t", 2);
                model.rule = start == std::string::npos ? "" : line.substr(start);
            }
            continue;
        } else if (line[0] == '.' || line[0] == '*' || line[0] == '$') {
            int64 x = 0, y = 0;
            for (char c : line) {
                if (c == '$') {
                    y++;
                    x = 0;
                    if (y > 8)
                        return Refused(TMacrocellReader::kBadTree);
                } else if (c == '.' || c == '*') {
                    if (x > 7 || y > 7)
                        return Refused(TMacrocellReader::kBadTree);
                    if (c == '*')
                        node.cells.insert({ x, y });
                    x++;
                } else {
                    return Refused(TMacrocellReader::kBadTree);
                }
            }
            node.level = 3;
        } else if (line[0] >= '0' && line[0] <= '9') {
            bool wellFormed = false;
            std::vector<std::string> numbers = Numbers(line, wellFormed);
            if (!wellFormed || numbers.size() != 5)
                return Refused(TMacrocellReader::kBadTree);
            int64 level = Value(numbers[0]);
            if (level < 1 || level > 62)
                return Refused(TMacrocellReader::kBadTree);
            node.level = static_cast<int>(level);
            int64 half = int64(1) << (level - 1);
            for (int q = 0; q < 4; q++) {
                int64 child = Value(numbers[q + 1]);
                int64 dx = q % 2 == 1 ? half : 0;
                int64 dy = q >= 2 ? half : 0;
                if (level == 1) {
                    if (child > 1)
                        return Refused(TMacrocellReader::kMultiState);
                    if (child == 1)
                        node.cells.insert({ dx, dy });
                    continue;
                }
                if (child >= static_cast<int64>(nodes.size()))
                    return Refused(TMacrocellReader::kBadTree);
                if (child == 0)
                    continue;
                if (nodes[child].level != level - 1)
                    return Refused(TMacrocellReader::kBadTree);
                for (const auto& [x, y] : nodes[child].cells)
                    node.cells.insert({ x + dx, y + dy });
            }
        } else {
            return Refused(TMacrocellReader::kBadTree);
        }
        if (!node.cells.empty()) {
            int64 left = node.cells.begin()->first, right = left;
            int64 top = node.cells.begin()->second, bottom = top;
            for (const auto& [x, y] : node.cells) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            if (right - left + 1 > maxWidth || bottom - top + 1 > maxHeight)
                return Refused(TMacrocellReader::kTooLarge);
        }
        const int64 side = int64(1) << node.level;
        int64 most = Squares(side, maxWidth) * Squares(side, maxHeight);
        // Different nodes of level 1: each of four cells dead or alive; of level 2: each
        // quarter one of those or empty.
        const int64 differentOne = 2 * 2 * 2 * 2;
        if (node.level == 1)
            most = std::min(most, differentOne);
        if (node.level == 2)
            most = std::min(most,
                (differentOne + 1) * (differentOne + 1) * (differentOne + 1) * (differentOne + 1));
        if (++perLevel[node.level] > most)
            return Refused(TMacrocellReader::kTooLarge);
        nodes.push_back(node);
    }

    const Cells& root = nodes.back().cells;
    if (root.empty())
        return model;
    int64 left = root.begin()->first, right = left, top = root.begin()->second, bottom = top;
    for (const auto& [x, y] : root) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    model.width = right - left + 1;
    model.height = bottom - top + 1;
    for (const auto& [x, y] : root)
        model.cells.insert({ x - left, y - top });
    return model;
}

// A leaf written as Golly writes one, rows without their dead ends and no empty rows at
// the bottom.
std::string Leaf(uint64 bits)
{
    std::string text;
    std::string pending;
    for (int y = 0; y < 8; y++) {
        int last = -1;
        for (int x = 0; x < 8; x++)
            if ((bits >> (y * 8 + x)) & 1)
                last = x;
        std::string row;
        for (int x = 0; x <= last; x++)
            row += ((bits >> (y * 8 + x)) & 1) ? '*' : '.';
        pending += row + "$";
        if (last >= 0) {
            text += pending;
            pending.clear();
        }
    }
    return text.empty() ? "$" : text;
}

std::string WrittenTree(FuzzedDataProvider& input)
{
    std::string text = "[M2] (fuzz)\n";
    std::vector<int> levels { 0 };
    const int lines = input.ConsumeIntegralInRange<int>(0, 40);
    for (int n = 0; n < lines; n++) {
        switch (input.ConsumeIntegralInRange<int>(0, 12)) {
        case 0:
        case 1:
        case 2:
            text += Leaf(input.ConsumeIntegral<uint64>()) + "\n";
            levels.push_back(3);
            break;
        case 3: {
            text += "1";
            for (int q = 0; q < 4; q++)
                text += " " + std::to_string(input.ConsumeIntegralInRange<int>(0, 1));
            text += "\n";
            levels.push_back(1);
            break;
        }
        case 4:
            text += input.ConsumeBool() ? "#R B36/S23\n" : "#C a comment\n";
            break;
        case 5:
            text += input.ConsumeRandomLengthString(12) + "\n";
            break;
        case 6: {
            // A chain of nodes, each with the one before in a quarter of its own: deep
            // trees from a few bytes.
            const int count = input.ConsumeIntegralInRange<int>(1, 60);
            uint64 quarters = input.ConsumeIntegral<uint64>();
            for (int k = 0; k < count && levels.back() >= 1 && levels.back() < 64; k++) {
                const int quarter = static_cast<int>(quarters & 3);
                quarters = quarters >> 2 | quarters << 62;
                text += std::to_string(levels.back() + 1);
                for (int q = 0; q < 4; q++)
                    text += q == quarter ? " " + std::to_string(levels.size() - 1) : " 0";
                text += "\n";
                levels.push_back(levels.back() + 1);
            }
            break;
        }
        default: {
            // Mostly a node above the last one, so that trees grow deep; else above any
            // node, or now and then of any level.
            int level = levels.back() + 1;
            const float pick = input.ConsumeProbability<float>();
            if (pick < 0.1f)
                level = input.ConsumeIntegralInRange<int>(0, 64);
            else if (pick < 0.4f)
                level = levels[input.ConsumeIntegralInRange<size_t>(0, levels.size() - 1)] + 1;
            if (level < 2)
                level = 2;
            text += std::to_string(level);
            for (int q = 0; q < 4; q++) {
                int child = 0;
                std::vector<int> fitting;
                for (size_t i = 1; i < levels.size(); i++)
                    if (levels[i] == level - 1)
                        fitting.push_back(static_cast<int>(i));
                if (input.ConsumeProbability<float>() < 0.05f)
                    child = input.ConsumeIntegralInRange<int>(0, static_cast<int>(levels.size()));
                else if (!fitting.empty() && input.ConsumeBool())
                    child = fitting[input.ConsumeIntegralInRange<size_t>(0, fitting.size() - 1)];
                text += " " + std::to_string(child);
            }
            text += "\n";
            levels.push_back(level);
            break;
        }
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int32 maxWidth = input.ConsumeIntegralInRange<int32>(1, 40);
    const int32 maxHeight = input.ConsumeIntegralInRange<int32>(1, 40);
    const std::string text = input.ConsumeBool() ? WrittenTree(input)
                                                 : "[M2]\n" + input.ConsumeRemainingBytesAsString();

    TMacrocellReader reader;
    const TMacrocellReader::Result result
        = reader.Read(text.data(), text.size(), maxWidth, maxHeight);
    const Model model = Read(text, maxWidth, maxHeight);
    Check(result == model.result);
    if (result != TMacrocellReader::kOk) {
        Check(reader.Runs().empty() && reader.Width() == 0 && reader.Height() == 0);
        return 0;
    }
    Check(reader.Width() == model.width && reader.Height() == model.height);
    Check(reader.Rule() == model.rule);

    Cells cells;
    const TPatternText::Run* previous = nullptr;
    for (const TPatternText::Run& run : reader.Runs()) {
        Check(run.length >= 1 && run.x >= 0 && run.y >= 0);
        Check(run.x + run.length <= reader.Width() && run.y < reader.Height());
        if (previous != nullptr) {
            Check(previous->y < run.y
                || (previous->y == run.y && previous->x + previous->length < run.x));
        }
        for (int32 i = 0; i < run.length; i++)
            cells.insert({ run.x + i, run.y });
        previous = &run;
    }
    Check(cells == model.cells);

    // The same through the pattern text, which every reading of a pattern goes by.
    TPatternText pattern;
    Check(pattern.Read(text.data(), text.size(), maxWidth, maxHeight, false) == TPatternText::kOk);
    Check(pattern.GetFormat() == TPatternText::kMacrocell);
    Check(pattern.Width() == reader.Width() && pattern.Height() == reader.Height());
    Check(pattern.Runs().size() == reader.Runs().size());
    // The pattern keeps the rule only when it is one the program can run.
    std::optional<LifeRule> rule
        = model.rule.empty() ? std::nullopt : LifeRule::FromText(model.rule);
    Check(pattern.Rule() == rule);
    return 0;
}
