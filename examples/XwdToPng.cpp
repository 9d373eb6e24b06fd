// Converts an X Window Dump (what `xwd` writes) of a true-colour screen or
// window to a PNG, so screenshots taken under a real X server can be looked at
// and kept. The dump is read as untrusted input: every size is checked against
// the file before a byte is read, and anything but a Z-format true-colour image
// of 16 to 32 bits a pixel is refused with a message.
//
//   xwd_to_png shot.xwd shot.png

#include <PngWriter.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Index of each 32-bit word in the dump header, so the order of the names is the file layout and
// must not change. kFieldCount is set by hand because five more words follow kColorCount; they are
// read but have no name here.
enum Field {
    kHeaderSize,
    kFileVersion,
    kPixmapFormat,
    kPixmapDepth,
    kPixmapWidth,
    kPixmapHeight,
    kXOffset,
    kByteOrder,
    kBitmapUnit,
    kBitmapBitOrder,
    kBitmapPad,
    kBitsPerPixel,
    kBytesPerLine,
    kVisualClass,
    kRedMask,
    kGreenMask,
    kBlueMask,
    kBitsPerRgb,
    kColormapEntries,
    kColorCount,
    kFieldCount = 25,
};

constexpr uint32_t kZPixmap = 2;
constexpr uint32_t kTrueColor = 4;
constexpr uint32_t kDirectColor = 5;
constexpr uint32_t kColorEntrySize = 12;
constexpr uint32_t kMaxSide = Framebuffer::kMaxSide;

// Puts the number together byte by byte, so the result does not depend on the host's byte order or
// on alignment. The casts come before the shifts because a byte of 0x80 or more shifted by 24
// would overflow a signed int.
uint32_t BigEndian(const unsigned char* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8)
        | bytes[3];
}

// Scales the bits of value under mask to 0..255.
uint8 Channel(uint32_t value, uint32_t mask)
{
    // A zero mask has no set bit, so the loop below would shift past the width of the type.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        shift++;
    // With the mask moved down to bit 0, top is the channel's largest value, and adding top / 2
    // rounds to the nearest. Mask 0xf800 and value 0x8000 give shift 11, top 31 and bits 16, so
    // (4080 + 15) / 31 = 132.
    uint32_t top = mask >> shift;
    uint32_t bits = (value & mask) >> shift;
    return static_cast<uint8>((uint64_t(bits) * 255 + top / 2) / top);
}

bool Fail(const char* why)
{
    std::fprintf(stderr, "xwd_to_png: %s\n", why);
    return false;
}

bool Convert(const std::vector<unsigned char>& file, Framebuffer* image)
{
    if (file.size() < kFieldCount * 4)
        return Fail("the file is too short for a dump header");
    uint32_t header[kFieldCount];
    for (int i = 0; i < kFieldCount; i++)
        header[i] = BigEndian(file.data() + i * 4);
    if (header[kFileVersion] != 7 || header[kHeaderSize] < kFieldCount * 4)
        return Fail("not an X Window Dump of version 7");
    if (header[kPixmapFormat] != kZPixmap)
        return Fail("only Z-format images are read");
    if (header[kVisualClass] != kTrueColor && header[kVisualClass] != kDirectColor)
        return Fail("only true-colour images are read");
    uint32_t bitsPerPixel = header[kBitsPerPixel];
    if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return Fail("only 16, 24 and 32 bits a pixel are read");
    uint32_t width = header[kPixmapWidth];
    uint32_t height = header[kPixmapHeight];
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return Fail("the image size is out of range");
    uint64_t bytesPerPixel = bitsPerPixel / 8;
    uint64_t bytesPerLine = header[kBytesPerLine];
    // Lines may be longer than their pixels because of padding. As width is not zero here, passing
    // this test also means that bytesPerLine is not zero, which the division below relies on.
    if (bytesPerLine < width * bytesPerPixel)
        return Fail("the lines are shorter than the image is wide");
    // The pixels follow the header and the colour entries. The sum is made in 64 bits because the
    // product of two header words can exceed 32.
    uint64_t start
        = uint64_t(header[kHeaderSize]) + uint64_t(header[kColorCount]) * kColorEntrySize;
    // The first test must come first, or the unsigned subtraction would wrap. With start 100, 8
    // bytes a line and height 2, a file of 115 bytes leaves 15 / 8 = 1 whole line and is refused.
    if (start > file.size() || (file.size() - start) / bytesPerLine < height)
        return Fail("the file ends before the image does");

    bool msbFirst = header[kByteOrder] != 0;
    if (image->Resize(int32(width), int32(height)) != B_OK)
        return Fail("the image is too large");
    for (uint32_t y = 0; y < height; y++) {
        const unsigned char* row = file.data() + start + y * bytesPerLine;
        for (uint32_t x = 0; x < width; x++) {
            const unsigned char* bytes = row + x * bytesPerPixel;
            uint32_t value = 0;
            for (uint64_t b = 0; b < bytesPerPixel; b++) {
                // Takes the most significant byte first in either order. For a 16-bit pixel stored
                // low byte first as 00 f8, index runs 1, 0 and value becomes 0xf800.
                uint64_t index = msbFirst ? b : bytesPerPixel - 1 - b;
                value = (value << 8) | bytes[index];
            }
            rgb_color color = make_color(Channel(value, header[kRedMask]),
                Channel(value, header[kGreenMask]), Channel(value, header[kBlueMask]));
            image->SetPixel(int32(x), int32(y), Framebuffer::PixelFor(color));
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s shot.xwd shot.png\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "xwd_to_png: cannot open %s\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> file(
        (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Framebuffer image;
    // Convert has already printed its reason. The output path is not touched until the whole dump
    // has been converted.
    if (!Convert(file, &image))
        return 1;
    status_t status = WritePng(image, argv[2]);
    if (status != B_OK) {
        std::fprintf(stderr, "xwd_to_png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
