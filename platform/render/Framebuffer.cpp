/*
 * Draws rectangles, lines, glyph masks and copied blocks into an array of 32-bit pixels and
 * records which areas changed. Float coordinates are floored to whole pixels, limited to fClip and
 * written through Row(), and the written box goes to Touch(), which feeds fDirty. Row() and
 * FillBox() check no bounds, so they depend on fClip lying inside the buffer and on callers
 * clipping first. Resize() replaces the pixels, the clip and the dirty record together, while
 * TakeDirty() and TakeDirtyAreas() both empty that one record.
 */
#include "Framebuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Coordinates are clamped to this before they become integers: far beyond any
// buffer, yet small enough that sums and products of two stay exact in int64.
constexpr double kFar = 1 << 29;

// NaN is refused first because clamp would let it through and converting it to an integer is
// undefined. Infinities end up at plus or minus 2^29, and flooring takes -0.5 to -1 where a bare
// cast would give 0.
bool ToPixel(float value, int32* pixel)
{
    if (std::isnan(value))
        return false;
    *pixel = static_cast<int32>(std::floor(std::clamp(static_cast<double>(value), -kFar, kFar)));
    return true;
}

// Weighted mean of one channel, rounded by the added 127: from 10 to 20 at coverage 128 is (1270 +
// 2560 + 127) / 255 = 15. Coverage must not exceed 255, or the unsigned subtraction wraps.
uint8 Mix(uint32 from, uint32 to, uint32 coverage)
{
    return static_cast<uint8>((from * (255 - coverage) + to * coverage + 127) / 255);
}

display_pixel MixPixels(display_pixel from, display_pixel to, uint32 coverage)
{
    if (coverage >= 255)
        return to;
    uint32 red = Mix((from >> 16) & 0xFF, (to >> 16) & 0xFF, coverage);
    uint32 green = Mix((from >> 8) & 0xFF, (to >> 8) & 0xFF, coverage);
    uint32 blue = Mix(from & 0xFF, to & 0xFF, coverage);
    return (red << 16) | (green << 8) | blue;
}

// XOR with this flips the three colour channels and, applied twice, restores them. As an AND mask
// it clears the unused top byte of incoming pixels.
constexpr display_pixel kInvertMask = 0x00FFFFFF;

int64 FloorDiv(int64 numerator, int64 denominator)
{
    // Integer division truncates towards zero, so an inexact negative quotient is one too high: -3
    // / 2 gives -1 and is lowered to -2.
    int64 quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0)))
        quotient--;
    return quotient;
}

} // namespace

// The members start as a 0 x 0 buffer, so there is nothing to keep, and a size that Resize()
// refuses leaves the object at 0 x 0.
Framebuffer::Framebuffer(int32 width, int32 height, display_pixel fill)
{
    Resize(width, height, fill);
}

status_t Framebuffer::Resize(int32 width, int32 height, display_pixel fill)
{
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide)
        return B_BAD_VALUE;
    // The new pixels are built aside, so running out of memory leaves the old picture, size and
    // clip as they were.
    std::vector<display_pixel> pixels;
    try {
        pixels.assign(static_cast<size_t>(width) * height, fill & kInvertMask);
    } catch (const std::bad_alloc&) {
        return B_NO_MEMORY;
    }
    int32 keepWidth = std::min(width, fWidth);
    int32 keepHeight = std::min(height, fHeight);
    for (int32 y = 0; y < keepHeight; y++) {
        // Row() still steps by the old fWidth here while the destination steps by the new width,
        // so the copy must come before the members change.
        std::memcpy(pixels.data() + static_cast<size_t>(y) * width, Row(y),
            sizeof(display_pixel) * keepWidth);
    }
    fPixels = std::move(pixels);
    fWidth = width;
    fHeight = height;
    ResetClip();
    fDirty.Clear();
    return B_OK;
}

BRect Framebuffer::Bounds() const
{
    return BRect(0, 0, fWidth - 1, fHeight - 1);
}

display_pixel Framebuffer::GetPixel(int32 x, int32 y) const
{
    if (x < 0 || y < 0 || x >= fWidth || y >= fHeight)
        return 0;
    return fPixels[static_cast<size_t>(y) * fWidth + x];
}

void Framebuffer::SetPixel(int32 x, int32 y, display_pixel pixel)
{
    // The clip test is also the bounds test, since the clip never leaves the buffer. A 0 x 0
    // buffer has the clip (0, 0, -1, -1), which no pixel passes.
    if (x < fClip.left || x > fClip.right || y < fClip.top || y > fClip.bottom)
        return;
    Row(y)[x] = pixel & kInvertMask;
    Touch(Box { x, y, x, y });
}

void Framebuffer::SetClip(BRect clip)
{
    fClip = ToBox(clip).Intersect(Box { 0, 0, fWidth - 1, fHeight - 1 });
}

void Framebuffer::ResetClip()
{
    fClip = Box { 0, 0, fWidth - 1, fHeight - 1 };
}

BRect Framebuffer::ClipRect() const
{
    return ToRect(fClip);
}

void Framebuffer::FillRect(BRect rect, rgb_color color, drawing_mode mode)
{
    FillBox(Clipped(rect), PixelFor(color), mode);
}

void Framebuffer::StrokeRect(BRect rect, rgb_color color, drawing_mode mode)
{
    // The outline is split into sides before clipping. Clipping the rectangle first would draw
    // false edges along the clip border.
    Box outline = ToBox(rect);
    if (outline.IsEmpty())
        return;
    display_pixel pixel = PixelFor(color);
    // Each pixel of the outline is painted exactly once, so that an inverting
    // outline drawn twice always restores what was there, even when the
    // rectangle is a single row or column.
    Box top { outline.left, outline.top, outline.right, outline.top };
    FillBox(top.Intersect(fClip), pixel, mode);
    if (outline.bottom == outline.top)
        return;
    Box bottom { outline.left, outline.bottom, outline.right, outline.bottom };
    FillBox(bottom.Intersect(fClip), pixel, mode);
    if (outline.bottom - outline.top < 2)
        return;
    // The sides leave out the corner rows already painted. For (0, 0, 3, 2) the top and bottom
    // rows take 4 pixels each and the sides one each, 10 in all.
    Box left { outline.left, outline.top + 1, outline.left, outline.bottom - 1 };
    FillBox(left.Intersect(fClip), pixel, mode);
    if (outline.right == outline.left)
        return;
    Box right { outline.right, outline.top + 1, outline.right, outline.bottom - 1 };
    FillBox(right.Intersect(fClip), pixel, mode);
}

void Framebuffer::StrokeLine(BPoint from, BPoint to, rgb_color color, drawing_mode mode)
{
    int32 x0, y0, x1, y1;
    if (!ToPixel(from.x, &x0) || !ToPixel(from.y, &y0) || !ToPixel(to.x, &x1)
        || !ToPixel(to.y, &y1)) {
        return;
    }
    PlotLine(x0, y0, x1, y1, PixelFor(color), mode);
}

// Every pixel of the line is computed from its endpoints alone, one per step along
// the longer axis, so clipping never shifts the pixels that remain and a line drawn
// from either end covers the same pixels.
void Framebuffer::PlotLine(
    int32 x0, int32 y0, int32 x1, int32 y1, display_pixel pixel, drawing_mode mode)
{
    if (fClip.IsEmpty())
        return;
    bool xMajor = std::abs(int64(x1) - x0) >= std::abs(int64(y1) - y0);
    int64 major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    int64 major1 = xMajor ? x1 : y1, minor1 = xMajor ? y1 : x1;
    // Ordering the ends by the major axis gives both drawing directions the same start point, and
    // so the same rounding of ties.
    if (major1 < major0) {
        std::swap(major0, major1);
        std::swap(minor0, minor1);
    }
    int64 clipLow = xMajor ? fClip.left : fClip.top;
    int64 clipHigh = xMajor ? fClip.right : fClip.bottom;
    int64 minorLow = xMajor ? fClip.top : fClip.left;
    int64 minorHigh = xMajor ? fClip.bottom : fClip.right;
    int64 span = major1 - major0;
    // The ends lie within 2^29 of zero, so span and rise reach at most 2^30 and the product 2 *
    // rise * offset at most 2^61, which fits int64.
    int64 rise = minor1 - minor0;
    Box touched;
    // Only the loop's range is clipped; major0 stays the reference for the slope. The work is thus
    // bounded by the clip, however long the line is.
    for (int64 major = std::max(major0, clipLow); major <= std::min(major1, clipHigh); major++) {
        int64 minor = minor0;
        // Adds rise * offset / span rounded to the nearest pixel, halves upwards: (0, 0) to (4, 2)
        // gives rows 0, 1, 1, 2, 2. A falling line needs the floor: from (0, 2) to (4, 0) the last
        // step is -12 / 8, which must become -2 to reach row 0. A zero span is a single point and
        // would divide by zero.
        if (span != 0)
            minor += FloorDiv(2 * rise * (major - major0) + span, 2 * span);
        if (minor < minorLow || minor > minorHigh)
            continue;
        int32 x = static_cast<int32>(xMajor ? major : minor);
        int32 y = static_cast<int32>(xMajor ? minor : major);
        display_pixel& target = Row(y)[x];
        target = mode == B_OP_INVERT ? target ^ kInvertMask : pixel;
        touched = touched.Union(Box { x, y, x, y });
    }
    Touch(touched);
}

void Framebuffer::BlendMask(int32 x, int32 y, const uint8* mask, int32 width, int32 height,
    int32 pitch, rgb_color color, rgb_color background, drawing_mode mode)
{
    if (mask == nullptr || width <= 0 || height <= 0 || fClip.IsEmpty())
        return;
    // The far edges are summed in int64 and cut to the clip before narrowing, because x + width -
    // 1 may not fit an int32.
    Box area { x, y, static_cast<int32>(std::min<int64>(int64(x) + width - 1, fClip.right)),
        static_cast<int32>(std::min<int64>(int64(y) + height - 1, fClip.bottom)) };
    area = area.Intersect(fClip);
    if (area.IsEmpty())
        return;
    display_pixel ink = PixelFor(color);
    display_pixel paper = PixelFor(background);
    for (int32 row = area.top; row <= area.bottom; row++) {
        // Mask rows and columns are counted from the unclipped x and y, so clipping skips mask
        // pixels instead of shifting the glyph. With y = -3 and a clip starting at row 0, the
        // first row read is mask row 3.
        const uint8* coverage = mask + static_cast<ptrdiff_t>(row - y) * pitch;
        display_pixel* target = Row(row);
        for (int32 column = area.left; column <= area.right; column++) {
            uint32 alpha = coverage[column - x];
            if (alpha == 0)
                continue;
            display_pixel& pixel = target[column];
            // Full coverage inverts exactly and a second pass undoes it. Partial coverage does not
            // return exactly: a channel of 0 at coverage 128 becomes 128, then 127.
            if (mode == B_OP_INVERT)
                pixel = MixPixels(pixel, pixel ^ kInvertMask, alpha);
            else if (mode == B_OP_COPY)
                pixel = MixPixels(paper, ink, alpha);
            else
                pixel = MixPixels(pixel, ink, alpha);
        }
    }
    Touch(area);
}

void Framebuffer::CopyFrom(const Framebuffer& source, BRect sourceRect, BPoint destination)
{
    int32 destLeft, destTop;
    if (!ToPixel(destination.x, &destLeft) || !ToPixel(destination.y, &destTop))
        return;
    // The source is limited by its own size only; its clip plays no part.
    Box from = ToBox(sourceRect).Intersect(Box { 0, 0, source.fWidth - 1, source.fHeight - 1 });
    if (from.IsEmpty())
        return;
    // The shift is measured from the requested corner, not the clipped one, so pixels keep their
    // places. With a source left of -2 and a destination of 10, dx is 12 and source column 0 lands
    // on column 12.
    int32 dx = destLeft - ToBox(sourceRect).left;
    int32 dy = destTop - ToBox(sourceRect).top;
    Box to
        = Box { from.left + dx, from.top + dy, from.right + dx, from.bottom + dy }.Intersect(fClip);
    if (to.IsEmpty())
        return;
    size_t bytes = sizeof(display_pixel) * (to.right - to.left + 1);
    auto copyRow = [&](int32 y) {
        const display_pixel* sourceRow
            = source.fPixels.data() + static_cast<size_t>(y - dy) * source.fWidth;
        // memmove copes with overlap inside one row, as when a buffer is scrolled sideways; the
        // row order below deals with overlap between rows.
        std::memmove(Row(y) + to.left, sourceRow + (to.left - dx), bytes);
    };
    // Copying within one buffer downwards must start at the bottom row, or rows
    // would be overwritten before they are read.
    if (&source == this && dy > 0) {
        for (int32 y = to.bottom; y >= to.top; y--)
            copyRow(y);
    } else {
        for (int32 y = to.top; y <= to.bottom; y++)
            copyRow(y);
    }
    Touch(to);
}

BRect Framebuffer::Dirty() const
{
    return ToRect(fDirty.Bounds());
}

BRect Framebuffer::TakeDirty()
{
    BRect dirty = Dirty();
    fDirty.Clear();
    return dirty;
}

DirtyAreas Framebuffer::TakeDirtyAreas()
{
    DirtyAreas dirty = fDirty;
    fDirty.Clear();
    return dirty;
}

void Framebuffer::MarkDirty(BRect rect)
{
    // Limited to the buffer but not to the clip, so an area outside the current clip can still be
    // marked.
    Touch(ToBox(rect).Intersect(Box { 0, 0, fWidth - 1, fHeight - 1 }));
}

Framebuffer::Box Framebuffer::ToBox(BRect rect)
{
    Box box;
    if (!ToPixel(rect.left, &box.left) || !ToPixel(rect.top, &box.top)
        || !ToPixel(rect.right, &box.right) || !ToPixel(rect.bottom, &box.bottom)) {
        // A NaN in one edge drops the whole rectangle. A fresh Box is returned because some edges
        // of the local one may already be set.
        return Box();
    }
    return box;
}

BRect Framebuffer::ToRect(const Box& box)
{
    if (box.IsEmpty())
        return BRect();
    return BRect(box.left, box.top, box.right, box.bottom);
}

Framebuffer::Box Framebuffer::Clipped(BRect rect) const
{
    return ToBox(rect).Intersect(fClip);
}

void Framebuffer::Touch(const Box& box)
{
    if (!box.IsEmpty())
        fDirty.Add(box);
}

// The box must already be clipped. Modes other than B_OP_INVERT simply store the pixel, so
// B_OP_OVER and B_OP_COPY fill alike.
void Framebuffer::FillBox(const Box& box, display_pixel pixel, drawing_mode mode)
{
    if (box.IsEmpty())
        return;
    for (int32 y = box.top; y <= box.bottom; y++) {
        display_pixel* row = Row(y);
        if (mode == B_OP_INVERT) {
            for (int32 x = box.left; x <= box.right; x++)
                row[x] ^= kInvertMask;
        } else {
            std::fill(row + box.left, row + box.right + 1, pixel);
        }
    }
    Touch(box);
}
