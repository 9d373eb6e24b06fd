/*
 * Stores a window's pixels in rows of exactly width entries, with SetSize keeping the vector in
 * step with the size. A present calls CanPresent, SetSize and Copy in that order, because Copy
 * checks neither its source nor the stride.
 */
#include "PresentedImage.h"

#include "PixelRect.h"

#include <algorithm>

bool PresentedImage::CanPresent(
    const display_pixel* pixels, int32 width, int32 height, int32 stride)
{
    return pixels != nullptr && width > 0 && height > 0 && width <= PixelRect::kMaxSide
        && height <= PixelRect::kMaxSide && stride >= width;
}

bool PresentedImage::SetSize(int32 newWidth, int32 newHeight)
{
    // An unchanged size keeps the old pixels, so a present need only bring its dirty part.
    if (newWidth == width && newHeight == height)
        return false;
    width = newWidth;
    height = newHeight;
    pixels.assign(static_cast<size_t>(width) * height, kBlank);
    return true;
}

PixelRect PresentedImage::Copy(const display_pixel* source, int32 stride, BRect dirty)
{
    PixelRect area = PixelRect::Clip(dirty, width, height);
    // An empty area has bottom -1, so nothing is copied.
    for (int32 y = area.top; y <= area.bottom; y++) {
        std::copy_n(source + static_cast<size_t>(y) * stride + area.left, area.Width(),
            pixels.begin() + static_cast<size_t>(y) * width + area.left);
    }
    return area;
}

display_pixel PresentedImage::At(int32 x, int32 y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    return pixels[static_cast<size_t>(y) * width + x];
}
