#pragma once

#include "SupportDefs.h"

// A point in a view's or the screen's coordinates; x grows to the right, y down.
class BPoint {
public:
    constexpr BPoint() = default;
    constexpr BPoint(float px, float py)
        : x(px)
        , y(py)
    {
    }

    void Set(float px, float py)
    {
        x = px;
        y = py;
    }

    BPoint operator+(const BPoint& other) const { return BPoint(x + other.x, y + other.y); }
    BPoint operator-(const BPoint& other) const { return BPoint(x - other.x, y - other.y); }
    BPoint& operator+=(const BPoint& other);
    BPoint& operator-=(const BPoint& other);
    bool operator==(const BPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const BPoint& other) const { return !(*this == other); }

    float x = 0;
    float y = 0;
};
