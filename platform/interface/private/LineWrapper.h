#pragma once

// Breaks a text into lines that fit a width in a font. Line feeds always start a
// new line; otherwise a line breaks after a space, after a slash (so a path
// breaks between its names), or between two characters of a script written
// without spaces (Japanese), and a word wider than the whole
// width is broken between characters so that no line is ever too wide. Spaces
// at a break are dropped.

#include <Font.h>

#include <string>
#include <vector>

class LineWrapper {
public:
    static std::vector<std::string> Wrap(const BFont& font, const char* text, float width);

private:
    static void WrapParagraph(const BFont& font, const std::string& paragraph, float width,
        std::vector<std::string>* lines);
    static size_t LineEnd(
        const BFont& font, const std::string& paragraph, size_t lineStart, float width);
    static size_t SkipSpaces(const std::string& text, size_t at);
    static size_t CharacterLength(const std::string& text, size_t at);
    static bool IsWideCharacter(const std::string& text, size_t at, size_t length);
};
