#pragma once

// The pixels a backend keeps of one window: what was last presented to it, so
// that the window can be shown again (and, headless, read back) without asking
// the window to draw. A new window's image is blank at the window's size until
// it presents; a present of another size starts the image over, blank.

#include <Display.h>

#include <vector>

class PixelRect;

struct PresentedImage {
    static constexpr display_pixel kBlank = 0x00FFFFFF;

    // Whether the arguments of a Display::Present can be copied from: pixels to
    // read, each side within PixelRect::kMaxSide and rows no shorter than the image.
    static bool CanPresent(const display_pixel* pixels, int32 width, int32 height, int32 stride);

    // Makes the image width x height pixels, all blank if that changes its size;
    // true when it did.
    bool SetSize(int32 width, int32 height);
    // Copies the part of dirty inside the image from an image of the same size
    // whose rows are stride pixels apart, and answers that part.
    PixelRect Copy(const display_pixel* source, int32 stride, BRect dirty);
    // 0 outside the image.
    display_pixel At(int32 x, int32 y) const;

    int32 width = 0;
    int32 height = 0;
    std::vector<display_pixel> pixels;
};
