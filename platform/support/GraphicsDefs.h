#pragma once

#include "SupportDefs.h"

// A colour as four 8-bit components; alpha is carried but windows are opaque.
struct rgb_color {
    uint8 red;
    uint8 green;
    uint8 blue;
    uint8 alpha;

    bool operator==(const rgb_color& other) const
    {
        return red == other.red && green == other.green && blue == other.blue
            && alpha == other.alpha;
    }
    bool operator!=(const rgb_color& other) const { return !(*this == other); }
};

constexpr rgb_color make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
    return rgb_color { red, green, blue, alpha };
}

// How drawing combines with what is already there: B_OP_COPY paints the colour,
// B_OP_OVER paints it but leaves the low colour out of patterns and text
// backgrounds, B_OP_INVERT inverts the destination's colour and ignores the source.
enum drawing_mode {
    B_OP_COPY,
    B_OP_OVER,
    B_OP_INVERT,
};

// How a bitmap's pixels are laid out. B_RGB32 is one 32-bit word a pixel, blue
// in the lowest byte, then green, red and an unused byte: the display's own form.
enum color_space {
    B_NO_COLOR_SPACE = 0x0000,
    B_RGB32 = 0x0008,
};

// Which of the two current colours a fill or stroke uses.
enum pattern {
    B_SOLID_HIGH,
    B_SOLID_LOW,
    B_MIXED_COLORS,
};
