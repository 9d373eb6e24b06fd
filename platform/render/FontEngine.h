#pragma once

// The text rasteriser. It takes its fonts from fontconfig: the family it is made
// with (the desktop's "sans-serif" for the default engine) and, for every character
// that family lacks, the first font of fontconfig's ordered list for that family
// that has it, so Japanese text falls back to a font such as IPA Gothic. FreeType
// renders grey-scale glyphs, which are cached per character and size.
//
// Sizes are in pixels: size 12 is an em of 12 pixels. Widths are the sum of the
// glyphs' advances (no kerning), whole pixels since the glyphs are hinted. Text is
// UTF-8; a byte sequence that is not valid UTF-8 is taken as U+FFFD, one per
// maximal invalid sequence, and control characters take no room and draw nothing.
//
// Windows draw from their own threads, so every call takes the engine's lock.

#include <Framebuffer.h>

#include <memory>
#include <string>

class FontEngine {
public:
    explicit FontEngine(const char* family = "sans-serif");
    ~FontEngine();
    FontEngine(const FontEngine&) = delete;
    FontEngine& operator=(const FontEngine&) = delete;

    // The process-wide engine of the plain font; it lives until the process ends.
    static FontEngine& Default();

    // length is in bytes; a negative length means up to the terminating 0.
    float StringWidth(const char* utf8, float size);
    float StringWidth(const char* utf8, int32 length, float size);

    // The primary font's ascent and descent (both positive) and the extra gap
    // between lines, for the size.
    void GetHeight(float size, float* ascent, float* descent, float* leading);

    // Draws the text with the baseline on the row of baseline.y: letters without
    // descenders have their lowest pixels on that row, and the first glyph's
    // origin is at baseline.x. Returns the width drawn, as StringWidth.
    float DrawString(Framebuffer& target, const char* utf8, BPoint baseline, float size,
        rgb_color color, rgb_color background, drawing_mode mode);
    float DrawString(Framebuffer& target, const char* utf8, int32 length, BPoint baseline,
        float size, rgb_color color, rgb_color background, drawing_mode mode);

    // The family name of the font that draws codePoint ("" when no font was found).
    std::string FamilyFor(uint32 codePoint);

private:
    struct Impl;
    std::unique_ptr<Impl> fImpl;
};
