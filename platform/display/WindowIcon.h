#pragma once

// The icon the desktop shows for every window of the program, in the sizes the
// program carries. The executable carries it the way it carries its code: the
// build draws it (tools/make_icons) into a source file of the program's own, whose
// static initialiser hands the images over before main() runs, so the windows show
// it wherever the program runs from. A program without one leaves the choice to the
// desktop. The images are never copied and must live as long as the program.

#include <SupportDefs.h>

#include <vector>

class WindowIcon {
public:
    struct Image {
        int32 size; // pixels a side
        const uint32* argb; // size x size pixels, 0xAARRGGBB, rows top to bottom
    };

    // Replaces the images; before the first window opens.
    static void Set(const Image* images, int32 count);
    static std::vector<Image> Images();
};
