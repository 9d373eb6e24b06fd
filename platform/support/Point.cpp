/*
 * Adds or subtracts another point in place, one coordinate at a time.
 */
#include "Point.h"

BPoint& BPoint::operator+=(const BPoint& other)
{
    x += other.x;
    y += other.y;
    return *this;
}

BPoint& BPoint::operator-=(const BPoint& other)
{
    x -= other.x;
    y -= other.y;
    return *this;
}
