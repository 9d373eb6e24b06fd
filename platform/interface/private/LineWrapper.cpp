#include "LineWrapper.h"

std::vector<std::string> LineWrapper::Wrap(const BFont& font, const char* text, float width)
{
    std::vector<std::string> lines;
    std::string rest = text != nullptr ? text : "";
    size_t start = 0;
    while (true) {
        size_t end = rest.find('\n', start);
        WrapParagraph(font, rest.substr(start, end - start), width, &lines);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Greedy filling: each character is added while the line still fits; when one
// does not, the line ends at the last place a break was allowed (a space, after
// a slash, beside a wide character), or before that character when there was
// none (or after it, when it alone is too wide).
void LineWrapper::WrapParagraph(
    const BFont& font, const std::string& paragraph, float width, std::vector<std::string>* lines)
{
    size_t lineStart = SkipSpaces(paragraph, 0);
    if (lineStart >= paragraph.size()) {
        lines->push_back("");
        return;
    }
    while (lineStart < paragraph.size()) {
        size_t lineEnd = LineEnd(font, paragraph, lineStart, width);
        std::string line = paragraph.substr(lineStart, lineEnd - lineStart);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        lines->push_back(line);
        lineStart = SkipSpaces(paragraph, lineEnd);
    }
}

size_t LineWrapper::LineEnd(
    const BFont& font, const std::string& paragraph, size_t lineStart, float width)
{
    size_t breakAt = std::string::npos;
    bool previousWide = false;
    for (size_t at = lineStart; at < paragraph.size();) {
        size_t length = CharacterLength(paragraph, at);
        bool wide = IsWideCharacter(paragraph, at, length);
        if (paragraph[at] == ' ') {
            breakAt = at;
        } else {
            if (at > lineStart && (wide || previousWide))
                breakAt = at;
            float lineWidth = font.StringWidth(
                paragraph.data() + lineStart, static_cast<int32>(at + length - lineStart));
            if (lineWidth > width) {
                if (breakAt != std::string::npos)
                    return breakAt;
                return at > lineStart ? at : at + length;
            }
            // A path breaks after a slash, so no name is cut in two.
            if (paragraph[at] == '/')
                breakAt = at + 1;
        }
        previousWide = wide;
        at += length;
    }
    return paragraph.size();
}

size_t LineWrapper::SkipSpaces(const std::string& text, size_t at)
{
    while (at < text.size() && text[at] == ' ')
        at++;
    return at;
}

// The bytes of the UTF-8 character at the position; a stray byte counts as one.
size_t LineWrapper::CharacterLength(const std::string& text, size_t at)
{
    unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    if (at + length > text.size())
        return 1;
    for (size_t i = 1; i < length; i++) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

// Characters from U+2E80 on (CJK punctuation, kana, ideographs, full-width forms)
// belong to scripts that may break between any two characters.
bool LineWrapper::IsWideCharacter(const std::string& text, size_t at, size_t length)
{
    if (length < 3)
        return false;
    unsigned char lead = static_cast<unsigned char>(text[at]);
    unsigned char second = static_cast<unsigned char>(text[at + 1]);
    if (length == 4)
        return true;
    return lead > 0xE2 || (lead == 0xE2 && second >= 0xBA);
}
