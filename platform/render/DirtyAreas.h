#pragma once

#include <SupportDefs.h>

#include <array>

// The parts of an image changed since they were last taken, as a few rectangles of
// whole pixels (edges inclusive). Two small changes far apart, say a line of text
// under a panel and a field beside it, stay two rectangles rather than the one around
// both, which would copy everything between them on every update. Rectangles that
// touch are joined; past kMaxAreas the new one joins the rectangle it grows least.
class DirtyAreas {
public:
    struct Area {
        int32 left = 0;
        int32 top = 0;
        int32 right = -1;
        int32 bottom = -1;

        bool IsEmpty() const { return left > right || top > bottom; }
        int64 Pixels() const;
        Area Intersect(const Area& other) const;
        Area Union(const Area& other) const;
        // Overlapping or side by side, so that joining them adds no pixel between.
        bool Touches(const Area& other) const;
        bool operator==(const Area& other) const = default;
    };

    static constexpr int32 kMaxAreas = 4;

    void Add(Area area);
    void Clear() { fCount = 0; }
    bool IsEmpty() const { return fCount == 0; }
    int32 Count() const { return fCount; }
    const Area& At(int32 index) const { return fAreas[index]; }
    // The rectangle around every area; empty when there is none.
    Area Bounds() const;

private:
    int32 CheapestJoin(const Area& area) const;

    std::array<Area, kMaxAreas> fAreas {};
    int32 fCount = 0;
};
