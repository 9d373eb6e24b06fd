/*
 * Keeps a pattern's name and comment lines as trimmed, length-limited text, both cleaned by
 * Bounded, until Clear empties them for reuse.
 */
#include "PatternInfo.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

std::string TPatternInfo::Bounded(const char* begin, const char* end)
{
    if (begin == nullptr || end == nullptr || end < begin)
        return std::string();
    while (begin < end && IsBlank(*begin))
        ++begin;
    while (end > begin && IsBlank(end[-1]))
        --end;
    size_t length = static_cast<size_t>(end - begin);
    if (length > kMaxLineBytes) {
        // begin[length] is the first byte dropped: with a two-byte character at 199 and 200,
        // length falls from 200 to 199.
        length = kMaxLineBytes;
        // Back to the start of the character the cut would split.
        while (length > 0 && (static_cast<unsigned char>(begin[length]) & 0xC0) == 0x80)
            --length;
    }
    std::string text(begin, length);
    // Control characters would only disturb the dialog's lines.
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    }
    return text;
}

void TPatternInfo::SetName(const char* begin, const char* end)
{
    // A name of blanks alone leaves fName empty, so a later one still counts.
    if (fName.empty())
        fName = Bounded(begin, end);
}

void TPatternInfo::AddComment(const char* begin, const char* end)
{
    if (fComments.size() >= kMaxLines) {
        // Set by a 41st comment, not by a line that Bounded shortens.
        fTruncated = true;
        return;
    }
    fComments.push_back(Bounded(begin, end));
}

void TPatternInfo::Clear()
{
    fName.clear();
    fComments.clear();
    fTruncated = false;
}
