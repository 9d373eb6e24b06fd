/*
 * Checks the shared display slot: Get fills an empty slot from the registered factory and keeps
 * the result, and with no factory either it ends the process.
 */
#include <Display.h>
#include <HeadlessDisplay.h>

#include <gtest/gtest.h>

namespace {

int sMade = 0;

std::unique_ptr<Display> MakeHeadless()
{
    sMade++;
    return std::make_unique<HeadlessDisplay>(BRect(0, 0, 639, 479));
}

class DisplayTest : public ::testing::Test {
protected:
    ~DisplayTest() override
    {
        // Both settings are static and outlive a test, so they are emptied here for the next one.
        Display::Set(nullptr);
        Display::SetFactory(nullptr);
    }
};

TEST_F(DisplayTest, TheFactoryMakesTheDisplayOnceOnFirstUse)
{
    Display::Set(nullptr);
    sMade = 0;
    Display::SetFactory(MakeHeadless);
    Display* first = Display::Get();
    EXPECT_EQ(Display::Get(), first);
    EXPECT_EQ(sMade, 1);
    EXPECT_EQ(first->ScreenFrame(), BRect(0, 0, 639, 479));
}

TEST_F(DisplayTest, WithoutADisplayOrAFactoryGetStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Display::Set(nullptr);
    Display::SetFactory(nullptr);
    EXPECT_DEATH(Display::Get(), "no display");
}

} // namespace
