// Reads a screenshot in X Window Dump form (what `xwd -root` writes) and says
// where a colour is on it: "COUNT LEFT TOP RIGHT BOTTOM TOTAL", the number of
// pixels of that colour, their bounding box (-1s when there are none), and the
// number of pixels looked at. With a region (inclusive edges) only that part of
// the screen is looked at.
//
//   xwd_find shot.xwd C03A7E [LEFT TOP RIGHT BOTTOM]

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Dump {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t bytesPerLine = 0;
    bool msbFirst = false;
    uint32_t masks[3] = {};
    std::vector<unsigned char> bytes;
    size_t pixelsStart = 0;
};

uint32_t BigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The header is 25 big-endian words, then the window name, then the colour map.
bool Parse(const std::string& path, Dump* dump)
{
    std::ifstream file(path, std::ios::binary);
    dump->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const std::vector<unsigned char>& b = dump->bytes;
    if (b.size() < 100)
        return false;
    auto word = [&](int index) { return BigEndian32(b.data() + 4 * index); };
    uint32_t headerSize = word(0);
    if (word(1) != 7 || word(2) != 2 || headerSize < 100 || headerSize > b.size())
        return false; // version 7, ZPixmap
    dump->width = word(4);
    dump->height = word(5);
    dump->msbFirst = word(7) != 0;
    dump->bitsPerPixel = word(11);
    dump->bytesPerLine = word(12);
    for (int i = 0; i < 3; i++)
        dump->masks[i] = word(14 + i);
    uint64_t colours = word(19);
    dump->pixelsStart = headerSize + colours * 12;
    if (dump->bitsPerPixel != 32 && dump->bitsPerPixel != 24)
        return false;
    if (uint64_t(dump->bytesPerLine) * 8 < uint64_t(dump->width) * dump->bitsPerPixel)
        return false;
    return dump->pixelsStart + uint64_t(dump->bytesPerLine) * dump->height <= b.size();
}

int Shift(uint32_t mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        shift++;
    }
    return shift;
}

uint32_t Rgb(const Dump& dump, uint32_t x, uint32_t y)
{
    const unsigned char* p = dump.bytes.data() + dump.pixelsStart + size_t(y) * dump.bytesPerLine
        + size_t(x) * (dump.bitsPerPixel / 8);
    int count = dump.bitsPerPixel / 8;
    uint32_t value = 0;
    for (int i = 0; i < count; i++) {
        int index = dump.msbFirst ? i : count - 1 - i;
        value = (value << 8) | p[index];
    }
    uint32_t rgb = 0;
    for (int i = 0; i < 3; i++)
        rgb = (rgb << 8) | (((value & dump.masks[i]) >> Shift(dump.masks[i])) & 0xFF);
    return rgb;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 7) {
        std::fprintf(stderr, "usage: %s FILE RRGGBB [LEFT TOP RIGHT BOTTOM]\n", argv[0]);
        return 2;
    }
    Dump dump;
    if (!Parse(argv[1], &dump)) {
        std::fprintf(stderr, "%s: not a 24- or 32-bit ZPixmap dump\n", argv[1]);
        return 2;
    }
    uint32_t wanted = std::strtoul(argv[2], nullptr, 16);
    long left = 0;
    long top = 0;
    long right = long(dump.width) - 1;
    long bottom = long(dump.height) - 1;
    if (argc == 7) {
        left = std::max(left, std::strtol(argv[3], nullptr, 10));
        top = std::max(top, std::strtol(argv[4], nullptr, 10));
        right = std::min(right, std::strtol(argv[5], nullptr, 10));
        bottom = std::min(bottom, std::strtol(argv[6], nullptr, 10));
    }
    long count = 0;
    long total = 0;
    long box[4] = { -1, -1, -1, -1 };
    for (long y = top; y <= bottom; y++) {
        for (long x = left; x <= right; x++) {
            total++;
            if (Rgb(dump, x, y) != wanted)
                continue;
            if (count++ == 0) {
                box[0] = box[2] = x;
                box[1] = box[3] = y;
            }
            box[0] = std::min(box[0], x);
            box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x);
            box[3] = std::max(box[3], y);
        }
    }
    std::printf("%ld %ld %ld %ld %ld %ld\n", count, box[0], box[1], box[2], box[3], total);
    return 0;
}
