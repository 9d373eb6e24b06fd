/*
 * Covers the pacing of a running field: how many generations a step takes, how many fit into one
 * slice of time, and how many a typed jump needs. The three classes are tested apart and without a
 * clock, as elapsed times are handed in through Took. For TRunStep a count of 0 generations means
 * full speed.
 */
#include <JumpTarget.h>
#include <RunStep.h>
#include <SliceBudget.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RunStepTest, FasterDoublesUpTo65536ThenFullSpeedAndSlowerComesBack)
{
    TRunStep step;
    EXPECT_EQ(step.Generations(), 1u);
    EXPECT_FALSE(step.Slower()) << "the interval is the slow end";
    EXPECT_EQ(step.Generations(), 1u);
    std::vector<uint32> seen;
    while (step.Faster())
        seen.push_back(step.Generations());
    // Sixteen doublings give 2 to 65536, as 2 << 15 is 65536, and the seventeenth step is full
    // speed.
    ASSERT_EQ(seen.size(), 17u);
    for (size_t i = 0; i < 16; i++)
        EXPECT_EQ(seen[i], 2u << i) << i;
    EXPECT_EQ(seen.back(), 0u);
    EXPECT_TRUE(step.FullSpeed());
    EXPECT_FALSE(step.Faster());
    EXPECT_TRUE(step.FullSpeed());
    ASSERT_TRUE(step.Slower());
    EXPECT_FALSE(step.FullSpeed());
    EXPECT_EQ(step.Generations(), 65536u);
    step.Reset();
    EXPECT_EQ(step.Level(), 0);
}

TEST(SliceBudgetTest, MeasuresWithOneGenerationThenFillsTheBudgetButNeverPassesWhatIsLeft)
{
    TSliceBudget budget;
    EXPECT_EQ(budget.Next(1000), 1u);
    budget.Took(1, 100);
    // One generation took 100, so kBudget / 100 of them fill a slice. The result is cut to what is
    // left, yet stays at 1 even when 0 is left.
    EXPECT_EQ(budget.Next(1000000), TSliceBudget::kBudget / 100);
    EXPECT_EQ(budget.Next(7), 7u);
    EXPECT_EQ(budget.Next(0), 1u);
    // A field that costs far more than the budget still moves on, one at a time.
    budget.Took(1, 1000000);
    EXPECT_EQ(budget.Next(1000), 1u);
    // A clock that did not move is no reason for an endless slice.
    budget.Restart();
    // A time of 0 counts as 1, so 1000 generations per unit of time fill the budget with kBudget *
    // 1000.
    budget.Took(1000, 0);
    EXPECT_EQ(budget.Next(4000000000u), TSliceBudget::kBudget * 1000);
    budget.Restart();
    EXPECT_EQ(budget.Next(1000), 1u);
}

struct JumpCase {
    const char* text;
    int64 generation;
    TJumpTarget::Result result;
    uint32 count;
};

// The limit is on the distance, not on the target: 2147483648 is too far from 0 but not from 1,
// which leaves 2147483647.
TEST(JumpTargetTest, ReadsAGenerationOrGenerationsFromNow)
{
    using R = TJumpTarget::Result;
    const JumpCase cases[] = {
        { "5000", 0, R::kOk, 5000 },
        { "5000", 4990, R::kOk, 10 },
        { "  +250 ", 4990, R::kOk, 250 },
        { "+1", 2147483647, R::kOk, 1 },
        { "5000", 5000, R::kPassed, 0 },
        { "10", 5000, R::kPassed, 0 },
        { "+0", 3, R::kPassed, 0 },
        { "2147483647", 0, R::kOk, 2147483647u },
        { "2147483648", 0, R::kTooFar, 0 },
        { "2147483648", 1, R::kOk, 2147483647u },
        { "+2147483648", 0, R::kTooFar, 0 },
        { "99999999999999999999999", 0, R::kTooFar, 0 },
        { "", 0, R::kNotNumber, 0 },
        { "   ", 0, R::kNotNumber, 0 },
        { "-5", 0, R::kNotNumber, 0 },
        { "+", 0, R::kNotNumber, 0 },
        { "12x", 0, R::kNotNumber, 0 },
        { "1 2", 0, R::kNotNumber, 0 },
        { "++3", 0, R::kNotNumber, 0 },
        { "0x10", 0, R::kNotNumber, 0 },
    };
    for (const JumpCase& test : cases) {
        SCOPED_TRACE(std::string("\"") + test.text + "\" at " + std::to_string(test.generation));
        // The start value must survive a refused text: Parse writes the count on kOk alone.
        uint32 count = 12345;
        EXPECT_EQ(TJumpTarget::Parse(test.text, test.generation, &count), test.result);
        EXPECT_EQ(count, test.result == R::kOk ? test.count : 12345u);
    }
    uint32 count = 0;
    EXPECT_EQ(TJumpTarget::Parse(nullptr, 0, &count), R::kNotNumber);
}

} // namespace
