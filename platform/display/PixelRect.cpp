/*
 * Turns float rectangles into integer ones. Clip and Frame both go through ClampedFloor, which
 * limits a value before casting it, as casting an out-of-range float to int32 is undefined. Clip
 * may come out empty, while Frame has at least one pixel.
 */
#include "PixelRect.h"

#include <algorithm>
#include <cmath>

namespace {

// Floors value and clamps it to [low, high]; NaN counts as 0.
int32 ClampedFloor(float value, int32 low, int32 high)
{
    double floored = std::isnan(value) ? 0.0 : std::floor(static_cast<double>(value));
    if (floored < low)
        return low;
    if (floored > high)
        return high;
    return static_cast<int32>(floored);
}

} // namespace

PixelRect PixelRect::Clip(BRect rect, int32 width, int32 height)
{
    // NaN fails every comparison, so a rectangle with a NaN edge is refused here.
    if (!(rect.left <= rect.right && rect.top <= rect.bottom) || width <= 0 || height <= 0)
        return PixelRect();
    // Must come before the clamping, which would pull an outside rectangle onto the border: 120 to
    // 130 in a width of 100 would become column 99.
    if (rect.right < 0 || rect.bottom < 0 || rect.left >= width || rect.top >= height)
        return PixelRect();
    return PixelRect(ClampedFloor(rect.left, 0, width - 1), ClampedFloor(rect.top, 0, height - 1),
        ClampedFloor(rect.right, 0, width - 1), ClampedFloor(rect.bottom, 0, height - 1));
}

PixelRect PixelRect::Frame(BRect frame)
{
    int32 left = ClampedFloor(frame.left, -kMaxOffset, kMaxOffset);
    int32 top = ClampedFloor(frame.top, -kMaxOffset, kMaxOffset);
    int32 width = 1;
    int32 height = 1;
    // Edges are inclusive, so 0 to 99 gives 99 + 1 = 100 pixels. An inverted or NaN side keeps the
    // 1.
    if (frame.right >= frame.left)
        width = ClampedFloor(frame.right - frame.left, 0, kMaxSide - 1) + 1;
    if (frame.bottom >= frame.top)
        height = ClampedFloor(frame.bottom - frame.top, 0, kMaxSide - 1) + 1;
    return PixelRect(left, top, left + width - 1, top + height - 1);
}

PixelRect PixelRect::Union(const PixelRect& other) const
{
    // The edges of an empty rectangle (0, 0, -1, -1) would stretch the result to the origin.
    if (IsEmpty())
        return other;
    if (other.IsEmpty())
        return *this;
    return PixelRect(std::min(left, other.left), std::min(top, other.top),
        std::max(right, other.right), std::max(bottom, other.bottom));
}
