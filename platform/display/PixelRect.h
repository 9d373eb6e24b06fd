#pragma once

// Whole-pixel rectangles for the backends. Windows hand over rectangles in the
// platform's inclusive float form; a backend needs integer bounds it can index
// with, clipped to the image it copies from or into. Converting here, once, keeps
// every backend from turning a huge, negative or NaN coordinate into an
// out-of-range index.

#include <Rect.h>

class PixelRect {
public:
    PixelRect() = default;
    PixelRect(int32 l, int32 t, int32 r, int32 b)
        : left(l)
        , top(t)
        , right(r)
        , bottom(b)
    {
    }

    // The pixels of rect (edges floored, both inclusive) that lie inside a
    // width x height image; empty when none do or rect is not valid.
    static PixelRect Clip(BRect rect, int32 width, int32 height);
    // A window frame in whole pixels: edges floored, at least one and at most
    // kMaxSide pixels a side, the left-top kept within kMaxOffset of the origin.
    // Any float a window passes, NaN included, gives a frame a backend can create.
    static PixelRect Frame(BRect frame);

    static constexpr int32 kMaxSide = 16384;
    static constexpr int32 kMaxOffset = 1 << 20;

    bool IsEmpty() const { return left > right || top > bottom; }
    int32 Width() const { return IsEmpty() ? 0 : right - left + 1; }
    int32 Height() const { return IsEmpty() ? 0 : bottom - top + 1; }
    bool Contains(int32 x, int32 y) const
    {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
    PixelRect Union(const PixelRect& other) const;
    bool operator==(const PixelRect& other) const = default;

    int32 left = 0;
    int32 top = 0;
    int32 right = -1;
    int32 bottom = -1;
};
