#include <List.h>

#include <gtest/gtest.h>

namespace {

int gItems[5];

TEST(List, InsertRemoveAndIndexKeepOrder)
{
    BList list(2);
    EXPECT_TRUE(list.AddItem(&gItems[0]));
    EXPECT_TRUE(list.AddItem(&gItems[2]));
    EXPECT_TRUE(list.AddItem(&gItems[1], 1));
    EXPECT_TRUE(list.AddItem(&gItems[3], 0));
    EXPECT_FALSE(list.AddItem(&gItems[4], 9));
    ASSERT_EQ(list.CountItems(), 4);
    EXPECT_EQ(list.ItemAt(0), &gItems[3]);
    EXPECT_EQ(list.ItemAt(1), &gItems[0]);
    EXPECT_EQ(list.ItemAt(2), &gItems[1]);
    EXPECT_EQ(list.ItemAt(3), &gItems[2]);
    EXPECT_EQ(list.ItemAt(4), nullptr);
    EXPECT_EQ(list.ItemAt(-1), nullptr);

    EXPECT_TRUE(list.RemoveItem(&gItems[0]));
    EXPECT_FALSE(list.RemoveItem(&gItems[4]));
    EXPECT_EQ(list.RemoveItem(static_cast<int32>(0)), &gItems[3]);
    EXPECT_EQ(list.RemoveItem(static_cast<int32>(7)), nullptr);
    ASSERT_EQ(list.CountItems(), 2);
    EXPECT_EQ(list.IndexOf(&gItems[2]), 1);

    list.MakeEmpty();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.FirstItem(), nullptr);
}

TEST(List, GrowsPastManyBlocks)
{
    BList list(3);
    for (int i = 0; i < 1000; i++)
        ASSERT_TRUE(list.AddItem(&gItems[i % 5]));
    EXPECT_EQ(list.CountItems(), 1000);
    EXPECT_EQ(list.ItemAt(999), &gItems[4]);
    BList copy(list);
    EXPECT_EQ(copy.CountItems(), 1000);
    EXPECT_EQ(copy.ItemAt(7), &gItems[2]);
}

// Each time the list is full it must grow by a share of what it holds, not by one
// block, or a long list is copied over and over while it is built.
TEST(List, GrowsGeometricallyAndAtLeastByItsBlock)
{
    const int32 kItems = 100000;
    for (int32 blockSize : { 1, 20, 1000 }) {
        SCOPED_TRACE(blockSize);
        BList list(blockSize);
        int32 growths = 0;
        int32 capacity = list.Capacity();
        for (int32 i = 0; i < kItems; i++) {
            ASSERT_TRUE(list.AddItem(&gItems[i % 5]));
            if (list.Capacity() != capacity) {
                ASSERT_GE(list.Capacity() - capacity, blockSize);
                capacity = list.Capacity();
                growths++;
            }
            ASSERT_GE(capacity, list.CountItems());
        }
        // Growing by half of what is held takes at most 30 steps to 100000 items; one
        // block at a time took 100 even with blocks of 1000.
        EXPECT_LE(growths, 40);
        EXPECT_LE(capacity, 2 * kItems + blockSize);
        EXPECT_EQ(list.ItemAt(kItems - 1), &gItems[(kItems - 1) % 5]);
    }
}

} // namespace
