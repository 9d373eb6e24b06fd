/*
 * Checks how changed areas are gathered: those far apart stay separate, overlapping or touching
 * ones become one rectangle around both, and the list never grows past kMaxAreas. Two helpers
 * count the result in different ways, as a set of pixels and as a sum of sizes, and the counts
 * agree only if no areas overlap. The last test goes through a Framebuffer, which notes areas as
 * it fills and gives them up when they are taken.
 */
#include <DirtyAreas.h>
#include <Framebuffer.h>

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using Area = DirtyAreas::Area;
using Pixels = std::set<std::pair<int32, int32>>;

// The set holds a pixel once however many areas cover it, so its size falls below CountedPixels()
// as soon as two overlap.
Pixels Covered(const DirtyAreas& areas)
{
    Pixels covered;
    for (int32 i = 0; i < areas.Count(); i++) {
        const Area& area = areas.At(i);
        for (int32 y = area.top; y <= area.bottom; y++)
            for (int32 x = area.left; x <= area.right; x++)
                covered.insert({ x, y });
    }
    return covered;
}

int64 CountedPixels(const DirtyAreas& areas)
{
    int64 sum = 0;
    for (int32 i = 0; i < areas.Count(); i++)
        sum += areas.At(i).Pixels();
    return sum;
}

} // namespace

TEST(DirtyAreasTest, FarApartChangesStaySeparateAndTouchingOnesJoin)
{
    struct Case {
        const char* name;
        std::vector<Area> added;
        std::vector<Area> expected;
    };
    const Case cases[] = {
        { "a panel's line and a field far from it", { { 0, 300, 90, 312 }, { 100, 0, 299, 199 } },
            { { 0, 300, 90, 312 }, { 100, 0, 299, 199 } } },
        { "overlapping", { { 0, 0, 9, 9 }, { 5, 5, 14, 14 } }, { { 0, 0, 14, 14 } } },
        { "side by side", { { 0, 0, 9, 9 }, { 10, 0, 19, 9 } }, { { 0, 0, 19, 9 } } },
        { "a join that reaches a third", { { 0, 0, 4, 4 }, { 20, 0, 24, 4 }, { 3, 0, 21, 2 } },
            { { 0, 0, 24, 4 } } },
        { "empty ones ignored", { { 5, 5, 4, 4 }, { 1, 1, 1, 1 } }, { { 1, 1, 1, 1 } } },
    };
    // Edges are inclusive, so a right edge of 9 touches a left edge of 10, and a right edge below
    // the left one means empty. In the case with a third area, { 3, 0, 21, 2 } meets both earlier
    // ones, and all three end as { 0, 0, 24, 4 }.
    for (const Case& test : cases) {
        DirtyAreas areas;
        for (const Area& area : test.added)
            areas.Add(area);
        std::vector<Area> got;
        for (int32 i = 0; i < areas.Count(); i++)
            got.push_back(areas.At(i));
        EXPECT_EQ(got, test.expected) << test.name;
    }
}

TEST(DirtyAreasTest, ManyChangesStayFewAndCoverEveryPixelOnce)
{
    DirtyAreas areas;
    Pixels added;
    // A diagonal of single pixels, none touching: more than the list holds.
    for (int32 i = 0; i < 40; i++) {
        // Each area is 2 by 2 pixels and three rows below the last, which leaves an empty row
        // between them. The left edge moves by 7 and wraps at 50.
        Area area { i * 7 % 50, i * 3, i * 7 % 50 + 1, i * 3 + 1 };
        areas.Add(area);
        for (int32 y = area.top; y <= area.bottom; y++)
            for (int32 x = area.left; x <= area.right; x++)
                added.insert({ x, y });
    }
    ASSERT_LE(areas.Count(), DirtyAreas::kMaxAreas);
    Pixels covered = Covered(areas);
    for (const auto& pixel : added)
        EXPECT_TRUE(covered.count(pixel)) << pixel.first << "," << pixel.second;
    // Joined areas never overlap, so no pixel is copied twice.
    EXPECT_EQ(CountedPixels(areas), static_cast<int64>(covered.size()));
    // The left edge is at most 49, when i is 7, so the right is at most 50; the last bottom is 39
    // * 3 + 1 = 118.
    EXPECT_EQ(areas.Bounds(), (Area { 0, 0, 50, 118 }));
}

TEST(DirtyAreasTest, AFramebufferHandsOverItsChangesSeparately)
{
    Framebuffer buffer(400, 400, 0);
    buffer.FillRect(BRect(100, 0, 299, 199), make_color(255, 0, 0), B_OP_COPY);
    buffer.FillRect(BRect(0, 300, 90, 312), make_color(0, 0, 255), B_OP_COPY);
    EXPECT_EQ(buffer.Dirty(), BRect(0, 0, 299, 312));
    DirtyAreas areas = buffer.TakeDirtyAreas();
    EXPECT_EQ(areas.Count(), 2);
    // The sum is 41183 pixels, where the single rectangle that Dirty() gives would hold 300 * 313
    // = 93900.
    EXPECT_EQ(CountedPixels(areas), 200 * 200 + 91 * 13);
    EXPECT_FALSE(buffer.Dirty().IsValid());
    EXPECT_TRUE(buffer.TakeDirtyAreas().IsEmpty());
}
