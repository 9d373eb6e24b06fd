#include <CellMapMemory.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

uint8 Pattern(int32 x, int32 y)
{
    return static_cast<uint8>(x * 7 + y * 3 + 1);
}

} // namespace

// Every column starts zeroed on a cache line, and writing every cell of every column
// leaves every other cell as written: the columns do not overlap one another or the
// column pointers kept after them.
TEST(CellMapMemoryTest, ColumnsAreZeroedAlignedAndApart)
{
    struct Case {
        int32 columns;
        int32 rows;
    };
    // The last two need more than a huge page.
    const Case cases[]
        = { { 1, 1 }, { 3, 5 }, { 7, 64 }, { 5, 65 }, { 1100, 2000 }, { 3, 800000 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        uint8** map = CellMapMemory::Allocate(c.columns, c.rows);
        ASSERT_NE(map, nullptr);
        for (int32 x = 0; x < c.columns; x++) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(map[x]) % 64, 0u);
            for (int32 y = 0; y < c.rows; y++)
                ASSERT_EQ(map[x][y], 0) << x << ", " << y;
        }
        for (int32 x = 0; x < c.columns; x++) {
            for (int32 y = 0; y < c.rows; y++)
                map[x][y] = Pattern(x, y);
        }
        for (int32 x = 0; x < c.columns; x++) {
            for (int32 y = 0; y < c.rows; y++)
                ASSERT_EQ(map[x][y], Pattern(x, y)) << x << ", " << y;
        }
        if (static_cast<int64>(c.columns) * CellMapMemory::ColumnStride(c.rows) >= (2 << 20)) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(map[0]) % (2 << 20), 0u) << "not on a huge page";
        }
        CellMapMemory::Free(map);
    }
}

TEST(CellMapMemoryTest, AnEmptyOrImpossibleMap)
{
    uint8** empty = CellMapMemory::Allocate(0, 0);
    EXPECT_NE(empty, nullptr);
    CellMapMemory::Free(empty);
    EXPECT_EQ(CellMapMemory::Allocate(-1, 5), nullptr);
    EXPECT_EQ(CellMapMemory::Allocate(5, -1), nullptr);
    CellMapMemory::Free(nullptr);
}
