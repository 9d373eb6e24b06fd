/*
 * Draws a rectangle of cells into a framebuffer and can write the result as a PNG. Coordinates
 * outside the field wrap round to its other side, so the rectangle may cross an edge or be larger
 * than the field.
 */
#include "FieldImage.h"

#include <PngWriter.h>

namespace {

// The remainder takes the sign of value, so a negative one is shifted up: -1 in a field of 10
// gives 9.
int32 Wrap(int64 value, int32 size)
{
    int64 r = value % size;
    return static_cast<int32>(r < 0 ? r + size : r);
}

} // namespace

status_t TFieldImage::Render(const uint8* const* map, int32 columns, int32 rows, int32 left,
    int32 top, int32 width, int32 height, int32 blockWidth, int32 blockHeight, rgb_color life,
    rgb_color empty, Framebuffer& image)
{
    if (map == nullptr || columns < 1 || rows < 1 || width < 1 || height < 1 || blockWidth < 1
        || blockHeight < 1)
        return B_BAD_VALUE;
    const int64 pixelsWide = int64(width) * blockWidth;
    const int64 pixelsHigh = int64(height) * blockHeight;
    // Each side is checked before the area, so the product is tested only for sides within
    // kMaxSide.
    if (pixelsWide > Framebuffer::kMaxSide || pixelsHigh > Framebuffer::kMaxSide
        || pixelsWide * pixelsHigh > kMaxPixels)
        return B_BAD_VALUE;
    status_t status = image.Resize(int32(pixelsWide), int32(pixelsHigh));
    if (status != B_OK)
        return status;
    // Each run of cells of one state in a row is one rectangle.
    for (int32 y = 0; y < height; y++) {
        const int32 row = Wrap(int64(top) + y, rows);
        int32 start = 0;
        bool startLive = map[Wrap(left, columns)][row] != 0;
        // Runs one place past the last cell so that the final run is drawn too; the x < width
        // tests keep that extra place from reading the map.
        for (int32 x = 1; x <= width; x++) {
            const bool live = x < width && map[Wrap(int64(left) + x, columns)][row] != 0;
            if (x < width && live == startLive)
                continue;
            // FillRect includes its far edges, hence the - 1. Cells live, live, dead at width 4
            // fill pixels 0 to 7, then 8 to 11.
            image.FillRect(
                BRect(float(int64(start) * blockWidth), float(int64(y) * blockHeight),
                    float(int64(x) * blockWidth - 1), float(int64(y + 1) * blockHeight - 1)),
                startLive ? life : empty, B_OP_COPY);
            start = x;
            startLive = live;
        }
    }
    return B_OK;
}

status_t TFieldImage::WritePng(const uint8* const* map, int32 columns, int32 rows, int32 left,
    int32 top, int32 width, int32 height, int32 blockWidth, int32 blockHeight, rgb_color life,
    rgb_color empty, const char* path)
{
    Framebuffer image;
    status_t status = Render(
        map, columns, rows, left, top, width, height, blockWidth, blockHeight, life, empty, image);
    if (status != B_OK)
        return status;
    // The :: selects the global function; an unqualified name would find this method instead.
    return ::WritePng(image, path);
}
