#pragma once

#include <SupportDefs.h>

#include <string>
#include <vector>

// What a pattern file says about its pattern besides the cells: its name (RLE "#N",
// plaintext "!Name:") and its comment lines (RLE "#C" and "#c", Life 1.05 "#D",
// plaintext "!"). A file is outside input, so both are bounded: a line is cut at
// kMaxLineBytes (at a whole UTF-8 character) and lines beyond kMaxLines are dropped,
// which Truncated() tells.
class TPatternInfo {
public:
    static constexpr size_t kMaxLineBytes = 200;
    static constexpr size_t kMaxLines = 40;

    // The text [begin, end) without the blanks around it; a second name is ignored.
    void SetName(const char* begin, const char* end);
    void AddComment(const char* begin, const char* end);
    void Clear();

    const std::string& Name() const { return fName; }
    const std::vector<std::string>& Comments() const { return fComments; }
    bool Truncated() const { return fTruncated; }
    bool Empty() const { return fName.empty() && fComments.empty(); }

private:
    static std::string Bounded(const char* begin, const char* end);

    std::string fName;
    std::vector<std::string> fComments;
    bool fTruncated = false;
};
