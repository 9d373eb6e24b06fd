#pragma once

// A framebuffer is the pixel store a window draws into before the display shows it:
// width x height 32-bit words 0x00RRGGBB, rows top to bottom, each row Stride()
// words long. Coordinates are whole pixels; a BRect names the pixels on its edges
// too, so (0, 0, 9, 9) is 10 x 10 pixels. Fractional edges are floored, the same
// way for every primitive, so a rectangle and its outline always line up.
//
// Every primitive is clipped to the clip rectangle, which itself never reaches past
// the buffer, so no call writes outside the pixel array whatever coordinates it is
// given. The buffer remembers what it changed since the last TakeDirty(), as a few
// rectangles, so its window presents only those parts.

#include "DirtyAreas.h"

#include <GraphicsDefs.h>
#include <Rect.h>

#include <vector>

// The same word the display takes: 0x00RRGGBB.
typedef uint32 display_pixel;

class Framebuffer {
public:
    // Sizes beyond this many pixels a side are refused.
    static constexpr int32 kMaxSide = 16384;

    Framebuffer() = default;
    Framebuffer(int32 width, int32 height, display_pixel fill = 0x00FFFFFF);

    // Keeps the pixels both sizes share, fills the rest, and resets the clip to the
    // whole buffer. B_BAD_VALUE for a negative or too large size (nothing changes).
    status_t Resize(int32 width, int32 height, display_pixel fill = 0x00FFFFFF);

    static display_pixel PixelFor(rgb_color color)
    {
        return (uint32(color.red) << 16) | (uint32(color.green) << 8) | color.blue;
    }
    static rgb_color ColorFor(display_pixel pixel)
    {
        return make_color(uint8(pixel >> 16), uint8(pixel >> 8), uint8(pixel));
    }

    int32 Width() const { return fWidth; }
    int32 Height() const { return fHeight; }
    int32 Stride() const { return fWidth; }
    const display_pixel* Bits() const { return fPixels.data(); }
    // For a buffer that is drawn from rather than shown (a bitmap): writes through
    // these bits are not marked dirty.
    display_pixel* Bits() { return fPixels.data(); }
    BRect Bounds() const;

    // Outside the buffer GetPixel answers 0 and SetPixel does nothing; SetPixel
    // obeys the clip like every other primitive.
    display_pixel GetPixel(int32 x, int32 y) const;
    void SetPixel(int32 x, int32 y, display_pixel pixel);

    // The clip is kept inside the buffer; a rectangle outside it leaves nothing
    // drawable until the next SetClip or ResetClip.
    void SetClip(BRect clip);
    void ResetClip();
    BRect ClipRect() const;

    void FillRect(BRect rect, rgb_color color, drawing_mode mode);
    void StrokeRect(BRect rect, rgb_color color, drawing_mode mode);
    void StrokeLine(BPoint from, BPoint to, rgb_color color, drawing_mode mode);

    // Blends an 8-bit coverage mask (a glyph) with its top-left pixel at (x, y):
    // B_OP_OVER mixes color into what is there, B_OP_COPY mixes it into background,
    // B_OP_INVERT moves the destination towards its inverse. Pixels of coverage 0
    // are left alone.
    void BlendMask(int32 x, int32 y, const uint8* mask, int32 width, int32 height, int32 pitch,
        rgb_color color, rgb_color background, drawing_mode mode);

    // Copies source's pixels in sourceRect so that its top-left lands on destination,
    // inside this buffer's clip. The source may be this buffer; overlapping areas
    // are copied as if through a temporary.
    void CopyFrom(const Framebuffer& source, BRect sourceRect, BPoint destination);

    // The bounds of every pixel written since the last TakeDirty (invalid when none).
    BRect Dirty() const;
    BRect TakeDirty();
    // What was written since the last take, rectangle by rectangle, and forgotten.
    DirtyAreas TakeDirtyAreas();
    void MarkDirty(BRect rect);

    // Whole pixels, edges inclusive: the same rectangles the dirty areas hold. A pixel
    // that a rectangle covers in part is in its box.
    using Box = DirtyAreas::Area;
    static Box ToBox(BRect rect);
    static BRect ToRect(const Box& box);

private:
    Box Clipped(BRect rect) const;
    void Touch(const Box& box);
    display_pixel* Row(int32 y) { return fPixels.data() + static_cast<size_t>(y) * fWidth; }
    void FillBox(const Box& box, display_pixel pixel, drawing_mode mode);
    void PlotLine(int32 x0, int32 y0, int32 x1, int32 y1, display_pixel pixel, drawing_mode mode);

    int32 fWidth = 0;
    int32 fHeight = 0;
    std::vector<display_pixel> fPixels;
    Box fClip;
    DirtyAreas fDirty;
};
