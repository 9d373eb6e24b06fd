/*
 * Turns a framebuffer into a PNG through libpng's simplified API, as a file or as bytes in memory.
 * Both functions refuse an empty buffer, unpack the pixels with PackRgb into a temporary array and
 * describe that array in a png_image. WritePng then streams to a stdio file, while EncodePng
 * encodes into the caller's vector.
 */
#include "PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <vector>

namespace {

// libpng's simplified writer takes bytes in R, G, B order, whatever the host's
// byte order, so the words are unpacked first.
bool PackRgb(const Framebuffer& source, std::vector<uint8>* bytes)
{
    try {
        // Three bytes a pixel and no padding between rows: a 2 x 2 image takes 12 bytes.
        bytes->resize(static_cast<size_t>(source.Width()) * source.Height() * 3);
    } catch (const std::bad_alloc&) {
        return false;
    }
    uint8* out = bytes->data();
    for (int32 y = 0; y < source.Height(); y++) {
        // The stride counts pixels, not bytes. A word 0x00112233 goes out as 0x11, 0x22, 0x33.
        const display_pixel* row = source.Bits() + static_cast<size_t>(y) * source.Stride();
        for (int32 x = 0; x < source.Width(); x++) {
            *out++ = static_cast<uint8>(row[x] >> 16);
            *out++ = static_cast<uint8>(row[x] >> 8);
            *out++ = static_cast<uint8>(row[x]);
        }
    }
    return true;
}

} // namespace

status_t WritePng(const Framebuffer& source, const char* path)
{
    if (path == nullptr || path[0] == '\0' || source.Width() == 0 || source.Height() == 0)
        return B_BAD_VALUE;
    std::vector<uint8> bytes;
    if (!PackRgb(source, &bytes))
        return B_NO_MEMORY;
    // Opening truncates a file already there, so the packing, which can run out of memory, comes
    // first.
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return status_from_errno(errno);
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(source.Width());
    image.height = static_cast<png_uint_32>(source.Height());
    image.format = PNG_FORMAT_RGB;
    // The row stride of 0 tells libpng that the rows are tightly packed, as PackRgb leaves them.
    bool written = png_image_write_to_stdio(&image, file, 0, bytes.data(), 0, nullptr) != 0;
    png_image_free(&image);
    // Closing flushes what stdio still buffers, so a full disk may show only here; success needs
    // both results.
    bool closed = std::fclose(file) == 0;
    if (written && closed)
        return B_OK;
    std::remove(path);
    return B_IO_ERROR;
}

status_t EncodePng(const Framebuffer& source, std::vector<uint8>* png)
{
    if (png == nullptr || source.Width() == 0 || source.Height() == 0)
        return B_BAD_VALUE;
    std::vector<uint8> bytes;
    if (!PackRgb(source, &bytes))
        return B_NO_MEMORY;
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(source.Width());
    image.height = static_cast<png_uint_32>(source.Height());
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no memory given, this call only finds the size the PNG needs.
    bool sized
        = png_image_write_to_memory(&image, nullptr, &size, 0, bytes.data(), 0, nullptr) != 0;
    if (sized) {
        try {
            png->resize(size);
        } catch (const std::bad_alloc&) {
            png_image_free(&image);
            return B_NO_MEMORY;
        }
        sized = png_image_write_to_memory(&image, png->data(), &size, 0, bytes.data(), 0, nullptr)
            != 0;
        // The second call sets size to the bytes really written, and the vector is cut to that, or
        // emptied on failure.
        png->resize(sized ? size : 0);
    }
    png_image_free(&image);
    return sized ? B_OK : B_IO_ERROR;
}
