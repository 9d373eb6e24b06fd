/*
 * Maintains a small fixed array of pixel rectangles. Add() folds a new rectangle into those it
 * touches or, when the array is full, into the one CheapestJoin() picks, and stores it only once
 * it touches none, so stored rectangles never touch one another.
 */
#include "DirtyAreas.h"

#include <algorithm>

int64 DirtyAreas::Area::Pixels() const
{
    if (IsEmpty())
        return 0;
    // Both edges count, so left 2 to right 5 is 4 pixels wide.
    return (static_cast<int64>(right) - left + 1) * (static_cast<int64>(bottom) - top + 1);
}

DirtyAreas::Area DirtyAreas::Area::Intersect(const Area& other) const
{
    // Areas that do not overlap give left > right or top > bottom, which IsEmpty() reports.
    return Area { std::max(left, other.left), std::max(top, other.top),
        std::min(right, other.right), std::min(bottom, other.bottom) };
}

DirtyAreas::Area DirtyAreas::Area::Union(const Area& other) const
{
    // The edges of an empty area (0 and -1 by default) must not be mixed in, or they would stretch
    // the result to the origin.
    if (IsEmpty())
        return other;
    if (other.IsEmpty())
        return *this;
    return Area { std::min(left, other.left), std::min(top, other.top),
        std::max(right, other.right), std::max(bottom, other.bottom) };
}

bool DirtyAreas::Area::Touches(const Area& other) const
{
    // In 64 bits: an edge at the end of the int32 range plus one must not wrap.
    return static_cast<int64>(left) <= static_cast<int64>(other.right) + 1
        && static_cast<int64>(other.left) <= static_cast<int64>(right) + 1
        && static_cast<int64>(top) <= static_cast<int64>(other.bottom) + 1
        && static_cast<int64>(other.top) <= static_cast<int64>(bottom) + 1;
}

void DirtyAreas::Add(Area area)
{
    if (area.IsEmpty())
        return;
    // Each join removes an area, so the loop ends; the joined area may now touch
    // another, which is why it goes round again.
    for (;;) {
        int32 join = -1;
        for (int32 i = 0; i < fCount && join < 0; i++) {
            if (fAreas[i].Touches(area))
                join = i;
        }
        if (join < 0 && fCount < kMaxAreas) {
            fAreas[fCount++] = area;
            return;
        }
        if (join < 0)
            join = CheapestJoin(area);
        area = area.Union(fAreas[join]);
        // The last area fills the gap, so the order is not kept.
        fAreas[join] = fAreas[--fCount];
    }
}

DirtyAreas::Area DirtyAreas::Bounds() const
{
    Area bounds;
    for (int32 i = 0; i < fCount; i++)
        bounds = bounds.Union(fAreas[i]);
    return bounds;
}

int32 DirtyAreas::CheapestJoin(const Area& area) const
{
    int32 best = 0;
    int64 bestGrowth = INT64_MAX;
    for (int32 i = 0; i < fCount; i++) {
        int64 growth = fAreas[i].Union(area).Pixels() - fAreas[i].Pixels();
        // On a tie the lower index wins.
        if (growth < bestGrowth) {
            best = i;
            bestGrowth = growth;
        }
    }
    return best;
}
