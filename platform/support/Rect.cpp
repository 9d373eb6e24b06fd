/*
 * Rectangle arithmetic on four float edges, where the edges themselves belong to the rectangle.
 * The moving and insetting methods change the object and return it, and the Copy forms run them on
 * a copy. No result is clamped or reordered, so a rectangle can end up with its left edge beyond
 * its right.
 */
#include "Rect.h"

#include <algorithm>
#include <cmath>

BRect::BRect(BPoint leftTop, BPoint rightBottom)
    : left(leftTop.x)
    , top(leftTop.y)
    , right(rightBottom.x)
    , bottom(rightBottom.y)
{
}

void BRect::Set(float l, float t, float r, float b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
}

int32 BRect::IntegerWidth() const
{
    // A fraction rounds up, and no extra one is added: edges 0 and 9.2 give 10, edges 0 and 9 give
    // 9.
    return static_cast<int32>(std::ceil(right - left));
}

int32 BRect::IntegerHeight() const
{
    return static_cast<int32>(std::ceil(bottom - top));
}

BRect& BRect::OffsetBy(float dx, float dy)
{
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
}

BRect& BRect::OffsetTo(float x, float y)
{
    return OffsetBy(x - left, y - top);
}

BRect& BRect::InsetBy(float dx, float dy)
{
    // Negative amounts enlarge the rectangle; insetting edges 0 and 10 by 6 leaves 6 and 4.
    left += dx;
    right -= dx;
    top += dy;
    bottom -= dy;
    return *this;
}

BRect BRect::OffsetByCopy(float dx, float dy) const
{
    BRect copy(*this);
    return copy.OffsetBy(dx, dy);
}

BRect BRect::OffsetToCopy(float x, float y) const
{
    BRect copy(*this);
    return copy.OffsetTo(x, y);
}

BRect BRect::InsetByCopy(float dx, float dy) const
{
    BRect copy(*this);
    return copy.InsetBy(dx, dy);
}

bool BRect::Contains(BPoint point) const
{
    return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

bool BRect::Contains(const BRect& other) const
{
    return IsValid() && other.IsValid() && other.left >= left && other.right <= right
        && other.top >= top && other.bottom <= bottom;
}

bool BRect::Intersects(const BRect& other) const
{
    // The comparisons include equality, so rectangles that share just an edge or a corner
    // intersect.
    return IsValid() && other.IsValid() && other.left <= right && other.right >= left
        && other.top <= bottom && other.bottom >= top;
}

BRect BRect::operator&(const BRect& other) const
{
    // Without an overlap the edges come out crossed: 0 to 10 with 20 to 30 gives left 20, right
    // 10.
    return BRect(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
        std::min(bottom, other.bottom));
}

BRect BRect::operator|(const BRect& other) const
{
    // An invalid rectangle adds nothing to the union, so one can start invalid and gather others.
    if (!IsValid())
        return other;
    if (!other.IsValid())
        return *this;
    return BRect(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
        std::max(bottom, other.bottom));
}

bool BRect::operator==(const BRect& other) const
{
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}
