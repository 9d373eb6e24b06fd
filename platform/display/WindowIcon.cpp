#include "WindowIcon.h"

namespace {

// Constant-initialised, so a static initialiser of any other file may call Set().
const WindowIcon::Image* sImages = nullptr;
int32 sCount = 0;

} // namespace

void WindowIcon::Set(const Image* images, int32 count)
{
    sImages = count > 0 ? images : nullptr;
    sCount = images != nullptr && count > 0 ? count : 0;
}

std::vector<WindowIcon::Image> WindowIcon::Images()
{
    std::vector<Image> images;
    for (int32 i = 0; i < sCount; i++) {
        if (sImages[i].argb != nullptr && sImages[i].size > 0)
            images.push_back(sImages[i]);
    }
    return images;
}
