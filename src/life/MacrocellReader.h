#pragma once

#include "PatternText.h"

#include <SupportDefs.h>

#include <cstddef>
#include <string>
#include <vector>

// A pattern in the Macrocell form (".mc"), a quadtree written bottom-up with shared
// subtrees: after a "[M2]" line and "#" lines ("#R rule", "#C", "#N", "#G" …) each line
// is one node, numbered from 1 in file order. A leaf is an 8 × 8 block of cells written
// as rows of "." and "*" ended by "$"; a line "k a b c d" is a node of 2^k × 2^k cells
// whose quarters (top-left, top-right, bottom-left, bottom-right) are earlier nodes of
// level k - 1, or 0 for an empty quarter; at level 1 the four are cell states. The last
// node is the whole pattern.
//
// A tiny file can stand for an enormous pattern, so nothing is expanded until the tree
// is known to fit: each node's box of live cells is worked out from its children's as
// it is read, and a node whose box is wider or higher than the field refuses the file.
// The nodes of one level are counted as well: a tree without repeated nodes has at
// most as many at a level as there are squares of that level a field-sized box can
// touch, nor more at the two lowest levels than there are different nodes there, so
// the nodes kept are bounded by the field however long the file. Levels go
// up to 62, which keeps every position inside 64 bits; a deep tree is fine as long as
// its live cells fit. Cells with states above 1 belong to other rules' patterns and
// are refused.
class TMacrocellReader {
public:
    enum Result {
        kOk,
        kNotMacrocell, // no "[M2]" at the start
        kTooLarge, // live cells, or nodes of one level, beyond what the field can hold
        kBadTree, // a line that is no node, or a node whose children cannot be
        kMultiState, // a cell of a state above 1
    };

    static constexpr int32 kLeafLevel = 3;
    static constexpr int32 kDeepestLevel = 62;

    // Whether the text starts as a Macrocell file does.
    static bool IsMacrocell(const char* text, size_t length);

    // Reads the text; on anything but kOk the reader is left empty.
    Result Read(const char* text, size_t length, int32 maxWidth, int32 maxHeight);

    // The box of the live cells; the runs are relative to its top-left cell, ordered
    // by row and then by column.
    int32 Width() const { return fWidth; }
    int32 Height() const { return fHeight; }
    const std::vector<TPatternText::Run>& Runs() const { return fRuns; }
    std::vector<TPatternText::Run>& Runs() { return fRuns; }
    // The text after "#R", empty when the file names no rule.
    const std::string& Rule() const { return fRule; }
    // The most nodes of the given level that a tree fitting a box of width × height
    // cells can have without repeating a node; more refuse the file as too large.
    static int64 MostNodes(int32 level, int32 width, int32 height);

private:
    // A node's live cells, relative to its top-left corner; empty when width is 0.
    struct Box {
        int64 left = 0;
        int64 top = 0;
        int32 width = 0;
        int32 height = 0;
    };
    enum Kind : uint8 { kLeaf, kStates, kInner };
    struct Node {
        // Leaves keep their 64 cells in the first two (row 0 in the lowest byte of
        // child[0]); a level-1 node its four states; other nodes their children.
        uint32 child[4];
        uint8 level;
        Kind kind;
    };

    void Reset();
    Result ReadLines(const char* text, const char* end);
    void Expand();
    Result ReadLeaf(const char* p, const char* end);
    Result ReadNode(const char* p, const char* end);
    Result Add(const Node& node, const Box& box);
    void EmitRow(uint32 index, int64 nodeX, int64 nodeY, int64 y);
    void AddRun(int64 x, int64 y, int64 length);

    int32 fMaxWidth = 0;
    int32 fMaxHeight = 0;
    std::vector<Node> fNodes; // fNodes[0] stands for the empty node
    std::vector<Box> fBoxes;
    std::vector<int64> fPerLevel;
    int32 fWidth = 0;
    int32 fHeight = 0;
    int64 fLeft = 0;
    int64 fTop = 0;
    std::string fRule;
    std::vector<TPatternText::Run> fRuns;
};
