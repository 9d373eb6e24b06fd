#include "Font.h"

#include <FontEngine.h>

#include <cmath>
#include <cstring>

namespace {

// Text is measured in whole pixels; sizes beyond this would only make glyphs
// larger than any window.
constexpr float kMaxSize = 1000;

const BFont kPlainFont;
const BFont kBoldFont;

} // namespace

const BFont* be_plain_font = &kPlainFont;
const BFont* be_bold_font = &kBoldFont;

BFont::BFont(const BFont* font)
{
    if (font != nullptr)
        fSize = font->fSize;
}

void BFont::SetSize(float size)
{
    if (std::isnan(size) || size <= 0)
        return;
    fSize = size > kMaxSize ? kMaxSize : size;
}

float BFont::StringWidth(const char* string) const
{
    if (string == nullptr)
        return 0;
    return Engine().StringWidth(string, fSize);
}

float BFont::StringWidth(const char* string, int32 length) const
{
    if (string == nullptr || length <= 0)
        return 0;
    // The length may run past the end of a shorter string.
    int32 bytes = static_cast<int32>(strnlen(string, static_cast<size_t>(length)));
    return Engine().StringWidth(string, bytes, fSize);
}

void BFont::GetHeight(font_height* height) const
{
    if (height == nullptr)
        return;
    Engine().GetHeight(fSize, &height->ascent, &height->descent, &height->leading);
}

void BFont::SetFrom(const BFont& font, uint32 mask)
{
    if ((mask & B_FONT_SIZE) != 0)
        fSize = font.fSize;
}

FontEngine& BFont::Engine() const
{
    return FontEngine::Default();
}
