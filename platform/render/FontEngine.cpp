/*
 * Measures and draws UTF-8 text with FreeType, using fontconfig to find a font for each character.
 * Measuring and drawing both go through Walk(), which decodes the text, gets each glyph from a
 * cache and adds up whole-pixel advances, so a measured width equals the drawn one. On a cache
 * miss GlyphFor() chooses a font, sets its size, renders the glyph and copies its pixels. The
 * fonts and caches are shared by all callers, so the public methods hold one mutex while they use
 * them.
 */
#include "FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint32 kReplacement = 0xFFFD;
// Bounds the fixed-point size: 1024 * 64 = 65536.
constexpr float kMaxSize = 1024;
// Enough glyphs for every control's text at a few sizes; past it the cache starts
// over rather than growing without bound.
constexpr size_t kMaxCachedGlyphs = 8192;

// Decodes the character at text[*at] and moves *at past it. A sequence that is not
// well-formed UTF-8 yields U+FFFD and is skipped up to the first byte that cannot
// continue it, as the Unicode standard recommends.
uint32 NextCodePoint(const uint8* text, size_t length, size_t* at)
{
    uint8 lead = text[(*at)++];
    if (lead < 0x80)
        return lead;
    int32 more;
    // The range allowed for the next byte. Narrowing it after E0, ED, F0 and F4 rejects overlong
    // forms, surrogates and values above U+10FFFF at the second byte; later bytes use the full
    // range again.
    uint8 low = 0x80, high = 0xBF;
    uint32 codePoint;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        // A continuation byte, C0, C1 or F5 to FF cannot start a character; just this one byte is
        // consumed.
        return kReplacement;
    }
    for (int32 i = 0; i < more; i++) {
        // The byte that does not fit is left for the next call: E2 82 41 gives U+FFFD, then 41 as
        // the letter A.
        if (*at >= length || text[*at] < low || text[*at] > high)
            return kReplacement;
        // Each continuation byte adds six bits: for C3 A9, (3 << 6) | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (text[(*at)++] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return codePoint;
}

bool IsControl(uint32 codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

// The size in 26.6 fixed point, or 0 when nothing should be drawn at it.
int32 FixedSize(float size)
{
    // Written as a negation so that NaN is turned away too.
    if (!(size > 0))
        return 0;
    return static_cast<int32>(std::lround(std::min(size, kMaxSize) * 64));
}

// A font from fontconfig's list, opened only when Face() needs it. The charset and face are
// released by Impl's destructor, not by this struct. The size is the one last set on the face, and
// failed stops a file that would not open from being tried again.
struct FontFile {
    std::string path;
    int index = 0;
    std::string family;
    FcCharSet* charset = nullptr;
    FT_Face face = nullptr;
    bool failed = false;
    int32 size = 0;
};

// A rendered character. left and top place the bitmap relative to the origin on the baseline, top
// counting upwards; coverage is width * rows bytes and stays empty when there is nothing to paint.
struct Glyph {
    int32 left = 0;
    int32 top = 0;
    int32 width = 0;
    int32 rows = 0;
    int32 advance = 0;
    std::vector<uint8> coverage;
};

} // namespace

// The state behind the engine. Its methods do not take the lock themselves; once it is
// constructed, the caller must hold it.
struct FontEngine::Impl {
    explicit Impl(const char* family);
    ~Impl();

    void LoadFontList(const char* family);
    FT_Face Face(int32 font, int32 size);
    int32 FontFor(uint32 codePoint);
    const Glyph* GlyphFor(uint32 codePoint, int32 size);
    static void CopyBitmap(const FT_Bitmap& bitmap, Glyph* glyph);

    template <typename Visit> int64 Walk(const char* utf8, int32 length, int32 size, Visit visit);

    // Needed even for measuring, which may open a face, change its size, overwrite its glyph slot
    // or empty the cache.
    std::mutex lock;
    FT_Library library = nullptr;
    std::vector<FontFile> fonts;
    std::unordered_map<uint32, int32> fontForCodePoint;
    std::unordered_map<uint64, Glyph> glyphs;
};

FontEngine::Impl::Impl(const char* family)
{
    if (FT_Init_FreeType(&library) != 0) {
        // Face() returns null without a library, so text then measures 0 and draws nothing.
        library = nullptr;
        return;
    }
    LoadFontList(family != nullptr ? family : "sans-serif");
}

FontEngine::Impl::~Impl()
{
    // Faces are closed first, because FT_Done_FreeType() also destroys the faces still open and
    // would leave these handles dangling.
    for (FontFile& font : fonts) {
        if (font.face != nullptr)
            FT_Done_Face(font.face);
        if (font.charset != nullptr)
            FcCharSetDestroy(font.charset);
    }
    if (library != nullptr)
        FT_Done_FreeType(library);
}

// Asks fontconfig for every font that can stand in for the family, best first; the
// first is the primary font, the others are only used for characters it lacks.
void FontEngine::Impl::LoadFontList(const char* family)
{
    if (!FcInit())
        return;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (pattern == nullptr)
        return;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // FcTrue drops fonts that add no characters to those before them, which shortens the search in
    // FontFor().
    FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    if (set == nullptr)
        return;
    for (int i = 0; i < set->nfont; i++) {
        FcChar8* file = nullptr;
        FcCharSet* charset = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch
            || FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch) {
            continue;
        }
        FontFile font;
        font.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &font.index);
        FcChar8* name = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch)
            font.family = reinterpret_cast<const char*>(name);
        // The strings and charset fetched above belong to the set destroyed below, so the entry
        // needs its own copies and its own charset reference.
        font.charset = FcCharSetCopy(charset);
        fonts.push_back(std::move(font));
    }
    FcFontSetDestroy(set);
}

// Opens the font on first use and sets its size; nullptr when it cannot be used.
FT_Face FontEngine::Impl::Face(int32 font, int32 size)
{
    if (font < 0 || library == nullptr)
        return nullptr;
    FontFile& file = fonts[font];
    if (file.failed)
        return nullptr;
    if (file.face == nullptr
        && FT_New_Face(library, file.path.c_str(), file.index, &file.face) != 0) {
        file.face = nullptr;
        file.failed = true;
        return nullptr;
    }
    // A face has one current size, shared by all its users. If setting it fails the font is not
    // marked as failed, so another size can still work.
    if (file.size != size) {
        if (FT_Set_Char_Size(file.face, 0, size, 72, 72) != 0)
            return nullptr;
        file.size = size;
    }
    return file.face;
}

int32 FontEngine::Impl::FontFor(uint32 codePoint)
{
    auto known = fontForCodePoint.find(codePoint);
    if (known != fontForCodePoint.end())
        return known->second;
    int32 chosen = -1;
    for (size_t i = 0; i < fonts.size() && chosen < 0; i++) {
        // Covering the character is not enough: a font that cannot be opened is passed over for
        // the next. The 12 pixel size only serves this test.
        if (FcCharSetHasChar(fonts[i].charset, codePoint) && Face(int32(i), 64 * 12) != nullptr)
            chosen = int32(i);
    }
    // A character no font has is drawn as the primary font's missing-glyph box.
    if (chosen < 0 && Face(0, 64 * 12) != nullptr)
        chosen = 0;
    // A result of -1 is remembered too, so the list is not searched again for that character.
    fontForCodePoint.emplace(codePoint, chosen);
    return chosen;
}

const Glyph* FontEngine::Impl::GlyphFor(uint32 codePoint, int32 size)
{
    // Size in the upper half, character in the lower: U+0041 at 12 pixels (768, or 0x300) gives
    // 0x30000000041.
    uint64 key = (uint64(uint32(size)) << 32) | codePoint;
    auto cached = glyphs.find(key);
    if (cached != glyphs.end())
        return &cached->second;
    // FontFor() may leave the face at its test size, so the wanted size is set after it has run.
    FT_Face face = Face(FontFor(codePoint), size);
    if (face == nullptr)
        return nullptr;
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT) != 0
        || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT) != 0) {
        return nullptr;
    }
    Glyph glyph;
    FT_GlyphSlot slot = face->glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // Rounds 26.6 to whole pixels: 7.5 is 480, and (480 + 32) >> 6 = 8.
    glyph.advance = static_cast<int32>((slot->advance.x + 32) >> 6);
    CopyBitmap(slot->bitmap, &glyph);
    // This invalidates glyph pointers returned earlier, so a caller must finish with one glyph
    // before asking for the next, as Walk() does.
    if (glyphs.size() >= kMaxCachedGlyphs)
        glyphs.clear();
    return &glyphs.emplace(key, std::move(glyph)).first->second;
}

// Keeps one coverage byte per pixel, rows top down, whatever layout FreeType used.
void FontEngine::Impl::CopyBitmap(const FT_Bitmap& bitmap, Glyph* glyph)
{
    bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    // The glyph then has no coverage but keeps its advance, so the pen still moves past it.
    if ((!gray && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) || bitmap.buffer == nullptr)
        return;
    glyph->width = static_cast<int32>(bitmap.width);
    glyph->rows = static_cast<int32>(bitmap.rows);
    glyph->coverage.resize(static_cast<size_t>(glyph->width) * glyph->rows);
    size_t pitch = static_cast<size_t>(std::abs(bitmap.pitch));
    for (int32 row = 0; row < glyph->rows; row++) {
        // A negative pitch means rows stored bottom up: of 10 rows, row 0 is read from stored row
        // 9.
        size_t sourceRow = bitmap.pitch >= 0 ? row : glyph->rows - 1 - row;
        const uint8* source = bitmap.buffer + sourceRow * pitch;
        uint8* target = glyph->coverage.data() + static_cast<size_t>(row) * glyph->width;
        for (int32 x = 0; x < glyph->width; x++) {
            if (gray) {
                // Scales to 0..255 whatever the number of levels: with 5 levels, a value of 2
                // becomes 2 * 255 / 4 = 127.
                uint32 levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
                target[x] = static_cast<uint8>(std::min<uint32>(255, source[x] * 255 / levels));
            } else {
                // Eight pixels share a byte, the leftmost in the highest bit: x = 10 is byte 1,
                // mask 0x20.
                target[x] = (source[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
            }
        }
    }
}

// Calls visit(glyph, pen) for each drawable character, pen being the glyph origin's
// offset in pixels from the start; returns the total advance.
template <typename Visit>
int64 FontEngine::Impl::Walk(const char* utf8, int32 length, int32 size, Visit visit)
{
    if (utf8 == nullptr || size == 0)
        return 0;
    size_t bytes = length < 0 ? std::strlen(utf8) : static_cast<size_t>(length);
    const uint8* text = reinterpret_cast<const uint8*>(utf8);
    int64 pen = 0;
    // A zero byte ends the text even when a longer length was given.
    for (size_t at = 0; at < bytes && text[at] != 0;) {
        uint32 codePoint = NextCodePoint(text, bytes, &at);
        // Control characters, tabs and line breaks included, take no width.
        if (IsControl(codePoint))
            continue;
        const Glyph* glyph = GlyphFor(codePoint, size);
        if (glyph == nullptr)
            continue;
        visit(*glyph, pen);
        pen += glyph->advance;
    }
    return pen;
}

FontEngine::FontEngine(const char* family)
    : fImpl(std::make_unique<Impl>(family))
{
}

FontEngine::~FontEngine() = default;

FontEngine& FontEngine::Default()
{
    // Never destroyed: windows may still draw while the process is exiting.
    static FontEngine* engine = new FontEngine("sans-serif");
    return *engine;
}

float FontEngine::StringWidth(const char* utf8, float size)
{
    return StringWidth(utf8, -1, size);
}

float FontEngine::StringWidth(const char* utf8, int32 length, float size)
{
    std::lock_guard<std::mutex> guard(fImpl->lock);
    // The visitor does nothing, but the walk still renders and caches the glyphs, which a later
    // draw at this size can reuse.
    return static_cast<float>(
        fImpl->Walk(utf8, length, FixedSize(size), [](const Glyph&, int64) {}));
}

void FontEngine::GetHeight(float size, float* ascent, float* descent, float* leading)
{
    std::lock_guard<std::mutex> guard(fImpl->lock);
    int32 fixed = FixedSize(size);
    // Only the primary font counts, so the line height does not depend on which fonts supply the
    // characters.
    FT_Face face = fixed != 0 ? fImpl->Face(0, fixed) : nullptr;
    float up = 0, down = 0, gap = 0;
    if (face != nullptr) {
        const FT_Size_Metrics& metrics = face->size->metrics;
        up = metrics.ascender / 64.0f;
        // FreeType gives the descender as negative below the baseline; callers get a positive
        // distance.
        down = -metrics.descender / 64.0f;
        // The line spacing left after ascent and descent, for example 15 - 11 - 3 = 1, and never
        // below 0.
        gap = std::max(0.0f, metrics.height / 64.0f - up - down);
    } else if (fixed != 0) {
        // Without any font, text still gets a line of a plausible height.
        up = std::ceil(fixed / 64.0f * 0.8f);
        down = std::ceil(fixed / 64.0f * 0.2f);
    }
    if (ascent != nullptr)
        *ascent = up;
    if (descent != nullptr)
        *descent = down;
    if (leading != nullptr)
        *leading = gap;
}

float FontEngine::DrawString(Framebuffer& target, const char* utf8, BPoint baseline, float size,
    rgb_color color, rgb_color background, drawing_mode mode)
{
    return DrawString(target, utf8, -1, baseline, size, color, background, mode);
}

float FontEngine::DrawString(Framebuffer& target, const char* utf8, int32 length, BPoint baseline,
    float size, rgb_color color, rgb_color background, drawing_mode mode)
{
    // Clamping lets NaN through, and converting it to an integer is undefined.
    if (std::isnan(baseline.x) || std::isnan(baseline.y))
        return 0;
    // Limits positions so that the sums below cannot overflow and the coordinates passed on fit an
    // int32.
    constexpr double kFar = 1 << 29;
    int64 originX = static_cast<int64>(std::floor(std::clamp<double>(baseline.x, -kFar, kFar)));
    int64 baseRow = static_cast<int64>(std::floor(std::clamp<double>(baseline.y, -kFar, kFar)));
    std::lock_guard<std::mutex> guard(fImpl->lock);
    int64 width = fImpl->Walk(utf8, length, FixedSize(size), [&](const Glyph& glyph, int64 pen) {
        int64 x = originX + pen + glyph.left;
        // The baseline row is the last one above the baseline: with baseRow 20 and top 9, the
        // bitmap starts at row 12 and its ninth row is 20.
        int64 y = baseRow + 1 - glyph.top;
        // Skipping the painting does not stop the pen, so the returned width covers the whole
        // text, even parts outside the target.
        if (glyph.coverage.empty() || x > target.Width() || x < -kFar)
            return;
        target.BlendMask(int32(x), int32(y), glyph.coverage.data(), glyph.width, glyph.rows,
            glyph.width, color, background, mode);
    });
    return static_cast<float>(width);
}

// Uses the same choice as drawing, so a character that no font has reports the primary font's
// family if that font opens.
std::string FontEngine::FamilyFor(uint32 codePoint)
{
    std::lock_guard<std::mutex> guard(fImpl->lock);
    int32 font = fImpl->FontFor(codePoint);
    return font >= 0 ? fImpl->fonts[font].family : std::string();
}
