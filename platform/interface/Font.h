#pragma once

// A font is a size over the process-wide text engine; every font of the program
// is the desktop's sans-serif face, bold included, so measuring and drawing need
// nothing but the size.

#include <SupportDefs.h>

class FontEngine;

struct font_height {
    float ascent;
    float descent;
    float leading;
};

enum : uint32 {
    B_FONT_FAMILY_AND_STYLE = 1u << 0,
    B_FONT_SIZE = 1u << 1,
    B_FONT_ALL = 0xffffffffu,
};

class BFont {
public:
    static constexpr float kPlainSize = 12;

    BFont() = default;
    BFont(const BFont* font);

    void SetSize(float size);
    float Size() const { return fSize; }

    float StringWidth(const char* string) const;
    float StringWidth(const char* string, int32 length) const;
    void GetHeight(font_height* height) const;

    // Copies what mask names from font.
    void SetFrom(const BFont& font, uint32 mask);

    bool operator==(const BFont& other) const { return fSize == other.fSize; }
    bool operator!=(const BFont& other) const { return !(*this == other); }

    FontEngine& Engine() const;

private:
    float fSize = kPlainSize;
};

extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
