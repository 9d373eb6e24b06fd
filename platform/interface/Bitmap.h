#pragma once

// A bitmap is a block of pixels the program fills itself and then draws into a view
// with BView::DrawBitmap, in one copy, instead of one drawing call per rectangle.
// Only B_RGB32 is kept: one 32-bit word a pixel, 0x00RRGGBB, rows top to bottom,
// BytesPerRow() apart. Its bounds start at (0, 0) and include their right and bottom
// edges, as every rectangle does, so BRect(0, 0, 9, 4) is 10 x 5 pixels.

#include <Framebuffer.h>
#include <GraphicsDefs.h>
#include <Rect.h>

class BBitmap {
public:
    // A bitmap of another colour space, or of a size beyond what a framebuffer
    // holds, is not made: InitCheck() says why and Bits() is null.
    BBitmap(BRect bounds, color_space space);
    BBitmap(const BBitmap&) = delete;
    BBitmap& operator=(const BBitmap&) = delete;

    status_t InitCheck() const { return fStatus; }
    BRect Bounds() const;
    color_space ColorSpace() const { return B_RGB32; }
    void* Bits();
    const void* Bits() const;
    int32 BitsLength() const;
    int32 BytesPerRow() const;

    // The pixels as a framebuffer, for drawing them somewhere.
    const Framebuffer& Pixels() const { return fPixels; }

private:
    Framebuffer fPixels;
    status_t fStatus = B_NO_INIT;
};
