#pragma once

#include <Framebuffer.h>
#include <GraphicsDefs.h>
#include <SupportDefs.h>

// A picture of cells as the field shows them: each cell a block of blockWidth ×
// blockHeight pixels in the live or the empty colour, without the view's scrolling or
// outlines, for saving as an image file.
class TFieldImage {
public:
    // The largest picture made, in pixels, so that an export of the largest field at a
    // large block size is refused rather than taking gigabytes.
    static constexpr int64 kMaxPixels = int64(64) << 20;

    // The width × height cells of a torus map of columns × rows (map[x][y]) from
    // (left, top), wrapping. B_BAD_VALUE when the picture would be empty, wider or
    // higher than a framebuffer can be, or larger than kMaxPixels.
    static status_t Render(const uint8* const* map, int32 columns, int32 rows, int32 left,
        int32 top, int32 width, int32 height, int32 blockWidth, int32 blockHeight, rgb_color life,
        rgb_color empty, Framebuffer& image);
    // The same, written as a PNG file; no file is left behind on failure.
    static status_t WritePng(const uint8* const* map, int32 columns, int32 rows, int32 left,
        int32 top, int32 width, int32 height, int32 blockWidth, int32 blockHeight, rgb_color life,
        rgb_color empty, const char* path);
};
