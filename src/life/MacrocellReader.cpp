/*
 * Reads a quadtree pattern from text and flattens it into horizontal runs of live cells. Each leaf
 * or node line becomes an entry in fNodes, with the bounding box of its live cells at the same
 * index in fBoxes; later lines refer to earlier ones by that index, and the last entry is the
 * root. Size limits are applied as each entry is added, so an oversized pattern is refused before
 * anything is expanded. Only when every line has been accepted does the reader walk the tree from
 * the root, once per row, skipping nodes whose box misses that row.
 */
#include "MacrocellReader.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Numbers above this are read whole and kept at this value, which every caller refuses:
// no index or level is nearly as large.
constexpr uint64 kLargestNumber = uint64(1) << 40;

// The line feed is left out on purpose of this set: ReadLines splits on it before trimming.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads an unsigned decimal number at p; false when there is none.
bool ReadNumber(const char*& p, const char* end, uint64& value)
{
    if (p >= end || !IsDigit(*p))
        return false;
    value = 0;
    // The cap holds value to 2^40 before each multiplication by ten, so it cannot overflow 64 bits
    // however many digits follow, and the digits are all consumed.
    for (; p < end && IsDigit(*p); ++p)
        value = std::min(value * 10 + uint64(*p - '0'), kLargestNumber);
    return true;
}

// The squares of side 2^level that a stretch of length cells can touch, wherever it lies.
int64 Touched(int32 level, int32 length)
{
    const int64 side = int64(1) << level;
    // The worst case starts on the last cell of a square: 10 cells against side 8 give (10 + 8 -
    // 2) / 8 + 1 = 3 squares.
    return (int64(length) + side - 2) / side + 1;
}

} // namespace

bool TMacrocellReader::IsMacrocell(const char* text, size_t length)
{
    return text != nullptr && length >= 4 && std::memcmp(text, "[M2]", 4) == 0;
}

int64 TMacrocellReader::MostNodes(int32 level, int32 width, int32 height)
{
    if (level < 1 || level > kDeepestLevel || width < 1 || height < 1)
        return 0;
    const int64 squares = Touched(level, width) * Touched(level, height);
    // Without repeats there are no more nodes of a level than different ones: 16 of
    // level 1 (four cells of two states), and of level 2 one for each choice of four
    // children among those and the empty one.
    if (level == 1)
        return std::min<int64>(squares, 16);
    if (level == 2)
        return std::min<int64>(squares, 17 * 17 * 17 * 17);
    return squares;
}

void TMacrocellReader::Reset()
{
    fNodes.clear();
    fBoxes.clear();
    // Levels index this directly, hence one entry more than the deepest level.
    fPerLevel.assign(kDeepestLevel + 1, 0);
    fWidth = fHeight = 0;
    fLeft = fTop = 0;
    fRule.clear();
    fRuns.clear();
    // Index 0 names the empty node of any level.
    fNodes.push_back({ { 0, 0, 0, 0 }, 0, kInner });
    // Both vectors must grow together, since one index serves for a node and its box. A box of
    // width 0 marks a node without live cells.
    fBoxes.push_back(Box());
}

TMacrocellReader::Result TMacrocellReader::Read(
    const char* text, size_t length, int32 maxWidth, int32 maxHeight)
{
    Reset();
    if (!IsMacrocell(text, length))
        return kNotMacrocell;
    // A negative limit becomes 0, for which MostNodes allows no nodes at all.
    fMaxWidth = std::max(maxWidth, 0);
    fMaxHeight = std::max(maxHeight, 0);
    Result result = ReadLines(text, text + length);
    if (result != kOk) {
        Reset();
        return result;
    }
    Expand();
    return kOk;
}

// Every line after the first, each a comment, a leaf or a node; stops at the first that
// refuses the file.
TMacrocellReader::Result TMacrocellReader::ReadLines(const char* text, const char* end)
{
    const char* feed = static_cast<const char*>(std::memchr(text, '\n', end - text));
    for (const char* line = feed != nullptr ? feed + 1 : end; line < end;) {
        feed = static_cast<const char*>(std::memchr(line, '\n', end - line));
        const char* next = feed != nullptr ? feed + 1 : end;
        const char* lineEnd = feed != nullptr ? feed : end;
        // This also removes the carriage return of a CRLF line, which the leaf and node readers
        // would refuse.
        while (lineEnd > line && IsBlank(lineEnd[-1]))
            --lineEnd;
        const char* p = line;
        while (p < lineEnd && (*p == ' ' || *p == '\t'))
            ++p;
        // Moved on before the blank-line `continue` below, which would otherwise loop on the same
        // line forever.
        line = next;
        Result result = kOk;
        if (p == lineEnd)
            continue;
        if (*p == '#') {
            if (lineEnd - p >= 2 && p[1] == 'R') {
                p += 2;
                while (p < lineEnd && (*p == ' ' || *p == '\t'))
                    ++p;
                fRule.assign(p, lineEnd);
            }
        } else if (*p == '.' || *p == '*' || *p == '$') {
            result = ReadLeaf(p, lineEnd);
        } else if (IsDigit(*p)) {
            result = ReadNode(p, lineEnd);
        } else {
            result = kBadTree;
        }
        if (result != kOk)
            return result;
    }
    return kOk;
}

// Lays out the live cells of the last node, known by now to fit, as runs row by row.
void TMacrocellReader::Expand()
{
    // Children must precede their parents, so the root comes last. With no nodes read this is
    // index 0, the empty node, and the result has no runs.
    const uint32 root = static_cast<uint32>(fNodes.size() - 1);
    const Box& box = fBoxes[root];
    if (box.width == 0)
        return;
    fWidth = box.width;
    fHeight = box.height;
    fLeft = box.left;
    fTop = box.top;
    for (int64 y = fTop; y < fTop + fHeight; y++)
        EmitRow(root, 0, 0, y);
}

TMacrocellReader::Result TMacrocellReader::ReadLeaf(const char* p, const char* end)
{
    uint64 cells = 0;
    int32 row = 0;
    int32 column = 0;
    for (; p < end; ++p) {
        if (*p == '$') {
            // An eighth '$' may close the last row, but a cell after it is refused by the row test
            // below.
            if (++row > 8)
                return kBadTree;
            column = 0;
        } else if (*p == '.' || *p == '*') {
            if (row >= 8 || column >= 8)
                return kBadTree;
            // One byte per row, lowest bit leftmost: row 2, column 3 is bit 19.
            if (*p == '*')
                cells |= uint64(1) << (row * 8 + column);
            ++column;
        } else {
            return kBadTree;
        }
    }

    Box box;
    if (cells != 0) {
        uint32 columns = 0;
        int32 top = 8;
        int32 bottom = -1;
        for (int32 r = 0; r < 8; r++) {
            uint32 bits = static_cast<uint32>(cells >> (r * 8)) & 0xff;
            if (bits != 0) {
                top = std::min(top, r);
                bottom = r;
                columns |= bits;
            }
        }
        int32 left = 0;
        // Ends within the eight bits because a non-zero `cells` leaves at least one column set;
        // the search from the right relies on the same.
        while ((columns & (1u << left)) == 0)
            ++left;
        int32 right = 7;
        while ((columns & (1u << right)) == 0)
            --right;
        box = { left, top, right - left + 1, bottom - top + 1 };
    }
    // The first word holds rows 0 to 3 and the second rows 4 to 7, the split EmitRow undoes with
    // row / 4.
    Node node { { static_cast<uint32>(cells), static_cast<uint32>(cells >> 32), 0, 0 },
        static_cast<uint8>(kLeafLevel), kLeaf };
    return Add(node, box);
}

TMacrocellReader::Result TMacrocellReader::ReadNode(const char* p, const char* end)
{
    uint64 numbers[5];
    for (int32 i = 0; i < 5; i++) {
        if (i > 0) {
            const char* before = p;
            while (p < end && (*p == ' ' || *p == '\t'))
                ++p;
            if (p == before)
                return kBadTree;
        }
        if (!ReadNumber(p, end, numbers[i]))
            return kBadTree;
    }
    if (p != end || numbers[0] < 1 || numbers[0] > uint64(kDeepestLevel))
        return kBadTree;

    const int32 level = static_cast<int32>(numbers[0]);
    Node node { { 0, 0, 0, 0 }, static_cast<uint8>(level), level == 1 ? kStates : kInner };
    bool any = false;
    int64 left = 0, top = 0, right = 0, bottom = 0;
    // Bit 0 of i selects the right half and bit 1 the lower one, so the children come as top left,
    // top right, bottom left, bottom right.
    const int64 half = int64(1) << (level - 1);
    for (int32 i = 0; i < 4; i++) {
        const uint64 child = numbers[i + 1];
        const int64 x = (i & 1) != 0 ? half : 0;
        const int64 y = (i & 2) != 0 ? half : 0;
        Box part;
        if (level == 1) {
            // At level 1 the four numbers are cell states, not indexes into fNodes.
            if (child > 1)
                return kMultiState;
            if (child == 1)
                part = { 0, 0, 1, 1 };
        } else {
            // A child must already be read and lie exactly one level down, so the recursion in
            // EmitRow always descends and ends. Index 0 is exempt, as it stands for emptiness at
            // any level.
            if (child >= fNodes.size() || (child != 0 && fNodes[child].level != level - 1))
                return kBadTree;
            part = fBoxes[child];
        }
        node.child[i] = static_cast<uint32>(child);
        // An empty quarter must not stretch the box.
        if (part.width == 0)
            continue;
        const int64 partLeft = x + part.left;
        const int64 partTop = y + part.top;
        const int64 partRight = partLeft + part.width;
        const int64 partBottom = partTop + part.height;
        if (!any) {
            left = partLeft, top = partTop, right = partRight, bottom = partBottom;
            any = true;
        } else {
            left = std::min(left, partLeft);
            top = std::min(top, partTop);
            right = std::max(right, partRight);
            bottom = std::max(bottom, partBottom);
        }
    }
    Box box;
    if (any) {
        // Checked here, before the sizes are narrowed: the quarters of a deep node may
        // lie far apart.
        if (right - left > fMaxWidth || bottom - top > fMaxHeight)
            return kTooLarge;
        box = { left, top, static_cast<int32>(right - left), static_cast<int32>(bottom - top) };
    }
    return Add(node, box);
}

TMacrocellReader::Result TMacrocellReader::Add(const Node& node, const Box& box)
{
    if (box.width > fMaxWidth || box.height > fMaxHeight)
        return kTooLarge;
    // Counting per level bounds memory even when every box is small, at the price of refusing a
    // file that repeats nodes beyond the bound. The second test keeps indexes within the 32 bits
    // of Node::child.
    if (++fPerLevel[node.level] > MostNodes(node.level, fMaxWidth, fMaxHeight)
        || fNodes.size() >= std::numeric_limits<uint32>::max())
        return kTooLarge;
    fNodes.push_back(node);
    fBoxes.push_back(box);
    return kOk;
}

// Emits the live cells of row y (counted from the root's top) that lie in the node
// whose top-left corner is (nodeX, nodeY).
void TMacrocellReader::EmitRow(uint32 index, int64 nodeX, int64 nodeY, int64 y)
{
    const Box& box = fBoxes[index];
    // The box is relative to the node's corner. This test also stops at index 0, whose level of 0
    // would make the shift for `half` below negative.
    if (box.width == 0 || y < nodeY + box.top || y >= nodeY + box.top + box.height)
        return;
    const Node& node = fNodes[index];
    const int64 row = y - nodeY;
    if (node.kind == kLeaf) {
        const uint32 bits = (node.child[row / 4] >> ((row % 4) * 8)) & 0xff;
        for (int32 column = 0; column < 8;) {
            if ((bits & (1u << column)) == 0) {
                ++column;
                continue;
            }
            // Ends up one past the run: bits 0x6E give columns 1 to 3 as length 3, then 5 and 6 as
            // length 2.
            int32 last = column;
            while (last < 8 && (bits & (1u << last)) != 0)
                ++last;
            AddRun(nodeX + column, y, last - column);
            column = last;
        }
    } else if (node.kind == kStates) {
        for (int32 i = 0; i < 2; i++)
            if (node.child[row * 2 + i] != 0)
                AddRun(nodeX + i, y, 1);
    } else {
        const int64 half = int64(1) << (node.level - 1);
        // At level 4 half is 8, so row 11 goes to children 2 and 3, whose top is nodeY + 8.
        const int32 first = row < half ? 0 : 2;
        const int64 childY = row < half ? nodeY : nodeY + half;
        // Left before right keeps the runs of a row in rising column order, which AddRun needs to
        // join them.
        EmitRow(node.child[first], nodeX, childY, y);
        EmitRow(node.child[first + 1], nodeX + half, childY, y);
    }
}

void TMacrocellReader::AddRun(int64 x, int64 y, int64 length)
{
    const int32 column = static_cast<int32>(x - fLeft);
    const int32 row = static_cast<int32>(y - fTop);
    if (!fRuns.empty()) {
        TPatternText::Run& last = fRuns.back();
        // Joins runs that meet at a node border: columns 5 to 7 followed by a run at 8 become one.
        if (last.y == row && last.x + last.length == column) {
            last.length += static_cast<int32>(length);
            return;
        }
    }
    fRuns.push_back({ column, row, static_cast<int32>(length) });
}
