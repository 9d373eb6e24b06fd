#pragma once

#include "LifeRule.h"
#include "PatternInfo.h"

#include <SupportDefs.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A pattern in one of the text forms other Life programs exchange: RLE (".rle"),
// plaintext (".cells"), Life 1.06 coordinate lines and Macrocell (".mc"), recognised by
// content. The
// pattern is kept as its size and its live cells as horizontal runs, so a large sparse
// pattern costs what its live cells cost, and placing it on a field is one pass.
class TPatternText {
public:
    enum Format { kNoFormat, kRle, kPlaintext, kLife106, kMacrocell };
    enum Result {
        kOk,
        kNotPattern, // none of the three forms
        kTooLarge, // wider or higher than the field it is meant for
        kBadNumber, // a size or run count out of range
        kBadPosition, // a Life 1.06 position beyond what is kept exactly
        kBadTree, // a Macrocell file whose lines do not make a tree
        kMultiState, // a Macrocell file with cells of more than two states
    };

    struct Run {
        int32 x;
        int32 y;
        int32 length;
    };

    // Reads text of the given length (no terminator needed). A pattern wider than
    // maxWidth or higher than maxHeight is refused with kTooLarge before its cells are
    // kept. Life 1.06 lines are taken only when lifeLines is true: a file of "#Life"
    // lines is read by the native path and never reaches here.
    Result Read(const char* text, size_t length, int32 maxWidth, int32 maxHeight, bool lifeLines);

    Format GetFormat() const { return fFormat; }
    int32 Width() const { return fWidth; }
    int32 Height() const { return fHeight; }
    const std::vector<Run>& Runs() const { return fRuns; }
    // False when the text named a rule other than Conway's (B3/S23), whether or not
    // the program can run it.
    bool ConwayRule() const { return fConway; }
    // The rule the text named, when it is a Life-like rule (LifeRule); nothing when it
    // named none, or one the program cannot run.
    const std::optional<LifeRule>& Rule() const { return fRule; }
    int64 LiveCells() const;
    // The name and comment lines the text carried.
    const TPatternInfo& Info() const { return fInfo; }

    // Writes the pattern onto a torus map of columns × rows cells (map[x][y]) with its
    // top-left cell at (left, top), wrapping at the edges. With clearBlock every cell
    // of the pattern's rectangle is written, dead ones included, as a paste does;
    // otherwise only the live cells are set.
    void Place(
        uint8* const* map, int32 columns, int32 rows, int32 left, int32 top, bool clearBlock) const;

private:
    void Reset();
    Result ReadRle(const char* text, const char* end, int32 maxWidth, int32 maxHeight);
    Result ReadPlaintext(const char* text, const char* end, int32 maxWidth, int32 maxHeight);
    Result ReadLifeLines(const char* text, const char* end, int32 maxWidth, int32 maxHeight);
    Result ReadMacrocell(const char* text, size_t length, int32 maxWidth, int32 maxHeight);
    void AddRun(int64 x, int64 y, int64 length);
    // An RLE comment line ("#N", "#C", "#c") from its '#'.
    void NoteRleComment(const char* begin, const char* end);
    // A plaintext "!" line, after the '!'.
    void NotePlaintextComment(const char* begin, const char* end);

    Format fFormat = kNoFormat;
    int32 fWidth = 0;
    int32 fHeight = 0;
    bool fConway = true;
    std::optional<LifeRule> fRule;
    std::vector<Run> fRuns;
    TPatternInfo fInfo;
};
