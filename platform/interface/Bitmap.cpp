/*
 * Checks the size and colour space once, in the constructor, and keeps the pixels in a
 * Framebuffer. The accessors consult fStatus, so a failed bitmap reports null bits and zero
 * lengths.
 */
#include "Bitmap.h"

#include <cmath>

BBitmap::BBitmap(BRect bounds, color_space space)
{
    if (space != B_RGB32) {
        fStatus = B_BAD_VALUE;
        return;
    }
    double width = std::floor(bounds.Width()) + 1;
    double height = std::floor(bounds.Height()) + 1;
    // Written as a negated test so that a NaN side is refused as well, before the casts to int32
    // below.
    if (!(width >= 1 && height >= 1 && width <= Framebuffer::kMaxSide
            && height <= Framebuffer::kMaxSide)) {
        fStatus = B_BAD_VALUE;
        return;
    }
    fStatus = fPixels.Resize(static_cast<int32>(width), static_cast<int32>(height), 0);
}

BRect BBitmap::Bounds() const
{
    return fStatus == B_OK ? fPixels.Bounds() : BRect();
}

void* BBitmap::Bits()
{
    return fStatus == B_OK ? fPixels.Bits() : nullptr;
}

const void* BBitmap::Bits() const
{
    return fStatus == B_OK ? fPixels.Bits() : nullptr;
}

int32 BBitmap::BitsLength() const
{
    return fStatus == B_OK ? BytesPerRow() * fPixels.Height() : 0;
}

int32 BBitmap::BytesPerRow() const
{
    return fStatus == B_OK ? fPixels.Stride() * static_cast<int32>(sizeof(display_pixel)) : 0;
}
