#pragma once

#include "Point.h"

// A rectangle whose edges are all inside it: the rectangle (0, 0, 9, 9) covers
// 10 x 10 pixels, and its Width() is 9. A rectangle is valid when left <= right
// and top <= bottom; the default one is invalid (it covers nothing).
class BRect {
public:
    constexpr BRect() = default;
    constexpr BRect(float l, float t, float r, float b)
        : left(l)
        , top(t)
        , right(r)
        , bottom(b)
    {
    }
    BRect(BPoint leftTop, BPoint rightBottom);

    void Set(float l, float t, float r, float b);
    bool IsValid() const { return left <= right && top <= bottom; }
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    int32 IntegerWidth() const;
    int32 IntegerHeight() const;
    BPoint LeftTop() const { return BPoint(left, top); }
    BPoint RightBottom() const { return BPoint(right, bottom); }
    BPoint LeftBottom() const { return BPoint(left, bottom); }
    BPoint RightTop() const { return BPoint(right, top); }

    BRect& OffsetBy(float dx, float dy);
    BRect& OffsetBy(BPoint delta) { return OffsetBy(delta.x, delta.y); }
    BRect& OffsetTo(float x, float y);
    BRect& OffsetTo(BPoint where) { return OffsetTo(where.x, where.y); }
    BRect& InsetBy(float dx, float dy);
    BRect OffsetByCopy(float dx, float dy) const;
    BRect OffsetToCopy(float x, float y) const;
    BRect InsetByCopy(float dx, float dy) const;

    bool Contains(BPoint point) const;
    bool Contains(const BRect& other) const;
    bool Intersects(const BRect& other) const;
    BRect operator&(const BRect& other) const; // intersection
    BRect operator|(const BRect& other) const; // smallest rectangle holding both
    bool operator==(const BRect& other) const;
    bool operator!=(const BRect& other) const { return !(*this == other); }

    float left = 0;
    float top = 0;
    float right = -1;
    float bottom = -1;
};
