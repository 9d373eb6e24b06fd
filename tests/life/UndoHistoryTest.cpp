/*
 * Checks that a field snapshot restores each byte while staying small, and that the undo history
 * steps both ways within its limits. The history tests put a single mark in the corner of a tiny
 * field, so that a snapshot can be told apart by one number. Each undo or redo is handed the
 * present field and fills in the one to restore, so a caller must pass its current state for the
 * opposite step to work.
 */
#include "UndoHistory.h"
#include "CellMap.h"
#include "FieldSnapshot.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Live cells are 1, but for one in oddEvery, which holds another byte.
CellMap Soup(int32 columns, int32 rows, int percentLive, unsigned seed, int oddEvery = 7)
{
    std::mt19937 random(seed);
    CellMap map(columns, rows);
    for (int32 x = 0; x < columns; x++) {
        for (int32 y = 0; y < rows; y++) {
            bool live = int(random() % 100) < percentLive;
            // The test for zero comes first, so an oddEvery of 0 never reaches the modulo. An odd
            // live cell gets 2 to 255.
            bool odd = oddEvery > 0 && random() % oddEvery == 0;
            map.At(x, y) = live ? uint8(odd ? 2 + random() % 254 : 1) : 0;
        }
    }
    return map;
}

TEST(FieldSnapshot, RestoresEveryByteInBothForms)
{
    const struct {
        int32 columns, rows, percentLive;
    } cases[] = { { 1, 1, 100 }, { 7, 3, 0 }, { 64, 50, 1 }, { 64, 50, 20 }, { 33, 65, 100 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.columns << "x" << c.rows << " " << c.percentLive << "%");
        CellMap original = Soup(c.columns, c.rows, c.percentLive, 3);
        TFieldSnapshot snapshot(original.Map(), c.columns, c.rows);
        EXPECT_EQ(snapshot.Columns(), c.columns);
        EXPECT_EQ(snapshot.Rows(), c.rows);
        EXPECT_TRUE(snapshot.Matches(original.Map(), c.columns, c.rows));

        // The target starts with other contents, so a restore that left dead cells untouched would
        // fail the comparison.
        CellMap restored = Soup(c.columns, c.rows, 50, 9);
        snapshot.Restore(restored.Map());
        EXPECT_TRUE(restored == original);
    }
}

TEST(FieldSnapshot, KeepsAFieldInAboutWhatItsLiveCellsNeed)
{
    CellMap empty(1000, 1000);
    empty.Fill(0);
    empty.At(500, 500) = 1;
    // One bit a cell would take 128,000 bytes here, so a nearly empty field has to be kept in a
    // smaller form.
    EXPECT_LT(TFieldSnapshot(empty.Map(), 1000, 1000).Bytes(), 1024u);

    CellMap soup = Soup(1000, 1000, 20, 5, 0);
    // One bit a cell, each column rounded up to a whole 64-bit word.
    EXPECT_LT(TFieldSnapshot(soup.Map(), 1000, 1000).Bytes(), 1000u * 16 * 8 + 1024);
}

TFieldSnapshot Marked(uint8 value)
{
    CellMap map(4, 4);
    map.Fill(0);
    map.At(0, 0) = value;
    return TFieldSnapshot(map.Map(), 4, 4);
}

uint8 MarkOf(const TFieldSnapshot& snapshot)
{
    CellMap map(snapshot.Columns(), snapshot.Rows());
    snapshot.Restore(map.Map());
    return map.At(0, 0);
}

TEST(UndoHistory, GoesBackAndForwardThroughTheSteps)
{
    TUndoHistory history;
    TFieldSnapshot restore;
    EXPECT_FALSE(history.Undo(Marked(9), restore));
    EXPECT_FALSE(history.Redo(Marked(9), restore));

    // What is recorded is the field before the change, not after it.
    history.Record(Marked(1)); // field 1 became 2
    history.Record(Marked(2)); // field 2 became 3
    // The 3 passed in here was never recorded; the last redo below gets it back from this call.
    ASSERT_TRUE(history.Undo(Marked(3), restore));
    EXPECT_EQ(MarkOf(restore), 2);
    ASSERT_TRUE(history.Undo(Marked(2), restore));
    EXPECT_EQ(MarkOf(restore), 1);
    EXPECT_FALSE(history.CanUndo());
    ASSERT_TRUE(history.Redo(Marked(1), restore));
    EXPECT_EQ(MarkOf(restore), 2);
    ASSERT_TRUE(history.Redo(Marked(2), restore));
    EXPECT_EQ(MarkOf(restore), 3);
    EXPECT_FALSE(history.CanRedo());

    // A new change after an undo ends the redo.
    ASSERT_TRUE(history.Undo(Marked(3), restore));
    history.Record(Marked(2));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Steps(), 2u);
}

TEST(UndoHistory, LetsTheOldestStepsGoToStayWithinItsLimits)
{
    TUndoHistory bySteps(TUndoHistory::kDefaultBytes, 3);
    for (uint8 i = 1; i <= 5; i++)
        bySteps.Record(Marked(i));
    EXPECT_EQ(bySteps.Steps(), 3u);
    TFieldSnapshot restore;
    uint8 last = 0;
    while (bySteps.Undo(Marked(0), restore))
        last = MarkOf(restore);
    EXPECT_EQ(last, 3); // 1 and 2 were let go
    // Undone steps still count, since they now wait to be redone.
    EXPECT_EQ(bySteps.Steps(), 3u);

    const size_t step = Marked(2).Bytes();
    TUndoHistory byBytes(step * 4, 100);
    for (uint8 i = 2; i <= 11; i++)
        byBytes.Record(Marked(i));
    // Ten snapshots went in, and the byte limit has room for four of this size.
    EXPECT_EQ(byBytes.Steps(), 4u);
    EXPECT_LE(byBytes.Bytes(), step * 4);
    byBytes.Clear();
    EXPECT_EQ(byBytes.Bytes(), 0u);
    EXPECT_FALSE(byBytes.CanUndo());
}

} // namespace
