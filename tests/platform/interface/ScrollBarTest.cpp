/*
 * These tests check the link between a scroll bar and its target view, and how mouse input on the
 * bar changes its value. The ScrollBarValueTest cases use bars and views without a window and call
 * them directly. The ScrollBarTest cases show a bar in a window, inject input through its driver
 * and read the result with Value(), which also checks that the target has scrolled along. Their
 * expected numbers follow from the bar's fixed geometry, so changing its frame, range or
 * proportion means working them out again.
 */
#include "WindowTest.h"

#include <ScrollBar.h>
#include <View.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A vertical bar 14 pixels wide and 214 long: arrows of 14 at both ends and a
// trough of 186 from y 14 to 199. Range 0 to 300 at proportion 0.4 gives a
// thumb of 74 pixels with 112 pixels of travel.
class ScrollBarTest : public WindowTest {
protected:
    static constexpr float kMax = 300;

    void SetUp() override
    {
        fWindow = NewWindow(199, 249);
        fTarget = new BView(BRect(0, 0, 99, 99), "target", B_FOLLOW_NONE, 0);
        fBar = new BScrollBar(BRect(120, 10, 133, 223), "bar", fTarget, 0, kMax, B_VERTICAL);
        // 0.4 of the 186 pixel trough is 74.4, hence the thumb of 74 and the 112 pixels left for
        // travel.
        fBar->SetProportion(0.4f);
        fWindow->AddChild(fTarget);
        fWindow->AddChild(fBar);
        fDriver = &Show(fWindow);
    }

    // The point of the bar at offset y along it, in window coordinates.
    static BPoint OnBar(float y) { return BPoint(126, 10 + y); }

    float Value()
    {
        // Waiting comes before locking: the window needs its lock to handle the input still
        // queued, and the value would be stale without it.
        EXPECT_TRUE(fDriver->WaitForIdle());
        EXPECT_TRUE(fWindow->Lock());
        float value = fBar->Value();
        EXPECT_EQ(fTarget->Bounds().top, value) << "the target follows the value";
        fWindow->Unlock();
        return value;
    }

    void SetValue(float value)
    {
        ASSERT_TRUE(fWindow->Lock());
        fBar->SetValue(value);
        fWindow->Unlock();
    }

    BWindow* fWindow = nullptr;
    BView* fTarget = nullptr;
    BScrollBar* fBar = nullptr;
    WindowDriver* fDriver = nullptr;
};

TEST(ScrollBarValueTest, TheValueScrollsTheTargetOnItsAxisWithinTheRange)
{
    BView target(BRect(0, 0, 99, 99), "target", B_FOLLOW_NONE, 0);
    target.ScrollTo(5, 7);
    BScrollBar horizontal(BRect(0, 0, 99, 13), "h", &target, 0, 200, B_HORIZONTAL);
    BScrollBar vertical(BRect(0, 0, 13, 99), "v", &target, -20, 50, B_VERTICAL);

    struct Case {
        BScrollBar* bar;
        float value;
        float expected;
    };
    // The cases run in order on the same two bars. The one that is not a number expects 0 because
    // the case before it left the bar there.
    const Case cases[] = {
        { &horizontal, 37, 37 },
        { &horizontal, 12.6f, 13 }, // whole pixels
        { &horizontal, 500, 200 },
        { &horizontal, -3, 0 },
        { &horizontal, kNaN, 0 }, // ignored
        { &vertical, -20, -20 },
        { &vertical, 60, 50 },
        { &vertical, std::numeric_limits<float>::infinity(), 50 },
    };
    for (const Case& c : cases) {
        c.bar->SetValue(c.value);
        EXPECT_EQ(c.bar->Value(), c.expected) << c.value;
    }
    EXPECT_EQ(target.Bounds().LeftTop(), BPoint(0, 50)) << "each bar moves its own axis only";

    horizontal.SetValue(150);
    horizontal.SetRange(0, 40);
    EXPECT_EQ(horizontal.Value(), 40) << "a shrinking range pulls the value in";
    EXPECT_EQ(target.Bounds().left, 40);
    // A maximum below the minimum is raised to it, so the range becomes 10 to 10 and pulls the
    // value from 40 to 10.
    horizontal.SetRange(10, 5);
    float min, max;
    horizontal.GetRange(&min, &max);
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 10);
    EXPECT_EQ(horizontal.Value(), 10);
    horizontal.SetRange(kNaN, 100);
    horizontal.GetRange(&min, &max);
    EXPECT_EQ(max, 10) << "a range that is not a number is refused";
}

// Counts the values it hears of, passing them on to scroll the target.
class CountingBar : public BScrollBar {
public:
    CountingBar(BView* target, float min, float max, orientation direction)
        : BScrollBar(BRect(0, 0, 13, 99), nullptr, target, min, max, direction)
    {
    }

    void ValueChanged(float newValue) override
    {
        // Recorded before the base class scrolls the target, so the list keeps the order in which
        // values arrived.
        fHeard.push_back(newValue);
        BScrollBar::ValueChanged(newValue);
    }

    std::vector<float> fHeard;
};

TEST(ScrollBarValueTest, BarsFollowTheirTargetScrolledWithinTheirRange)
{
    BView target(BRect(0, 0, 99, 99), "target", B_FOLLOW_NONE, 0);
    CountingBar horizontal(&target, 0, 200, B_HORIZONTAL);
    CountingBar vertical(&target, -20, 50, B_VERTICAL);

    struct Case {
        BPoint scrollTo;
        float horizontalValue;
        float verticalValue;
    };
    const Case cases[] = {
        { BPoint(30, 10), 30, 10 },
        { BPoint(30, 110), 30, 50 }, // beyond the range the bar stops at its end
        { BPoint(-5, -40), 0, -20 },
        { BPoint(250.4f, 0), 200, 0 },
    };
    for (const Case& c : cases) {
        target.ScrollTo(c.scrollTo);
        // At (-5, -40) the bars stop at 0 and -20 while the view keeps its own position; writing
        // the clamped value back would move it.
        EXPECT_EQ(target.Bounds().LeftTop(), c.scrollTo) << "the bars do not pull the view back";
        EXPECT_EQ(horizontal.Value(), c.horizontalValue) << c.scrollTo.x;
        EXPECT_EQ(vertical.Value(), c.verticalValue) << c.scrollTo.y;
    }
    // The second case leaves the horizontal value at 30, so four scrolls give three entries; the
    // vertical value differs each time and gives four.
    EXPECT_EQ(horizontal.fHeard, (std::vector<float> { 30, 0, 200 })) << "once for each change";
    EXPECT_EQ(vertical.fHeard, (std::vector<float> { 10, 50, -20, 0 }));

    // From (250.4, 0) this leads to (200.4, 5), still past the horizontal end of 200, so only the
    // vertical bar changes.
    target.ScrollBy(-50, 5);
    EXPECT_EQ(horizontal.Value(), 200) << "the view is still beyond the end";
    EXPECT_EQ(vertical.Value(), 5);
    vertical.SetValue(30);
    EXPECT_EQ(target.Bounds().LeftTop(), BPoint(200.4f, 30)) << "the bar still scrolls the view";
}

TEST(ScrollBarValueTest, TheTargetFindsItsBarsUntilTheyGo)
{
    BView target(BRect(0, 0, 99, 99), "target", B_FOLLOW_NONE, 0);
    BView other(BRect(0, 0, 99, 99), "other", B_FOLLOW_NONE, 0);
    {
        BScrollBar vertical(BRect(0, 0, 13, 99), "v", &target, 0, 10, B_VERTICAL);
        EXPECT_EQ(target.ScrollBar(B_VERTICAL), &vertical);
        EXPECT_EQ(target.ScrollBar(B_HORIZONTAL), nullptr);
        vertical.SetTarget(&other);
        EXPECT_EQ(target.ScrollBar(B_VERTICAL), nullptr);
        EXPECT_EQ(other.ScrollBar(B_VERTICAL), &vertical);
        vertical.SetValue(4);
        EXPECT_EQ(other.Bounds().top, 4);
        EXPECT_EQ(target.Bounds().top, 0);
    }
    EXPECT_EQ(other.ScrollBar(B_VERTICAL), nullptr) << "a deleted bar leaves no pointer behind";

    BScrollBar first(BRect(0, 0, 13, 99), "first", &target, 0, 10, B_VERTICAL);
    BScrollBar second(BRect(0, 0, 13, 99), "second", &target, 0, 10, B_VERTICAL);
    EXPECT_EQ(target.ScrollBar(B_VERTICAL), &second);
    EXPECT_EQ(first.Target(), nullptr) << "a new bar on the same axis takes the place of the old";
    {
        BView going(BRect(0, 0, 99, 99), "going", B_FOLLOW_NONE, 0);
        second.SetTarget(&going);
    }
    EXPECT_EQ(second.Target(), nullptr) << "a deleted target leaves no pointer behind";
    // With no target left, setting a value must still work and simply scroll nothing.
    second.SetValue(3);
}

TEST(ScrollBarValueTest, StepsDefaultToTenPixelsAndAPageOfTheTarget)
{
    // The height counts both end pixels, 0 to 79, which makes the page 80.
    BView target(BRect(0, 0, 149, 79), "target", B_FOLLOW_NONE, 0);
    BScrollBar bar(BRect(0, 0, 13, 79), "v", &target, 0, 500, B_VERTICAL);
    float small, large;
    bar.GetSteps(&small, &large);
    EXPECT_EQ(small, 10);
    EXPECT_EQ(large, 80);
    bar.SetSteps(3, 25);
    // Neither a negative step nor one that is not a number is taken, so 3 and 25 stay.
    bar.SetSteps(-1, kNaN);
    bar.GetSteps(&small, &large);
    EXPECT_EQ(small, 3);
    EXPECT_EQ(large, 25);
}

TEST_F(ScrollBarTest, ArrowsMoveOneSmallStep)
{
    // The lower arrow spans y 200 to 213 and the upper one 0 to 13.
    ASSERT_TRUE(fDriver->Click(OnBar(205)));
    EXPECT_EQ(Value(), 10);
    ASSERT_TRUE(fDriver->Click(OnBar(205)));
    ASSERT_TRUE(fDriver->Click(OnBar(5)));
    ASSERT_TRUE(fDriver->Click(OnBar(5)));
    // One click more than needed: from 20 the three go to 10, 0 and 0.
    ASSERT_TRUE(fDriver->Click(OnBar(5)));
    EXPECT_EQ(Value(), 0) << "the value stops at the range's start";
}

TEST_F(ScrollBarTest, PressingTheTroughPagesTowardsThePointer)
{
    // The thumb spans 14..87; the page is the target's height, 100.
    ASSERT_TRUE(fDriver->Click(OnBar(150)));
    EXPECT_EQ(Value(), 100);
    // The thumb now spans 51..124: below it again, then above it.
    ASSERT_TRUE(fDriver->Click(OnBar(150)));
    EXPECT_EQ(Value(), 200);
    // At 200 the thumb starts about 75 pixels into its travel, near y 89, so 20 is in the trough
    // above it.
    ASSERT_TRUE(fDriver->Click(OnBar(20)));
    EXPECT_EQ(Value(), 100);
}

TEST_F(ScrollBarTest, TheDraggedThumbKeepsItsGrabPointUnderThePointer)
{
    // The thumb starts at 14, so this grabs it 6 pixels down. At 76 it has moved 56 pixels, and 56
    // / 112 of 300 is 150.
    ASSERT_TRUE(fDriver->MouseDown(OnBar(20)));
    ASSERT_TRUE(fDriver->MouseMoved(OnBar(76)));
    EXPECT_EQ(Value(), 150) << "56 of 112 pixels of travel";
    ASSERT_TRUE(fDriver->MouseMoved(BPoint(300, 400)));
    EXPECT_EQ(Value(), kMax) << "the drag goes on outside the bar and the window";
    ASSERT_TRUE(fDriver->MouseMoved(OnBar(-50)));
    EXPECT_EQ(Value(), 0);
    // Dragging to 48 would be 28 pixels from the grab, a value of 75. The expected 0 shows that
    // the release point is not taken as a move.
    ASSERT_TRUE(fDriver->MouseUp(OnBar(48)));
    ASSERT_TRUE(fDriver->MouseMoved(OnBar(48), 0));
    EXPECT_EQ(Value(), 0) << "moving after the release drags nothing";
}

TEST_F(ScrollBarTest, TheWheelOverTheBarScrolls)
{
    // The wheel input carries no position, so the pointer must be put over the bar first.
    ASSERT_TRUE(fDriver->MouseMoved(OnBar(100), 0));
    ASSERT_TRUE(Display().InjectWheel(fDriver->Id(), 0, 2));
    // Two notches of three steps of 10 give 60.
    EXPECT_EQ(Value(), 60) << "three small steps a notch";
    ASSERT_TRUE(Display().InjectWheel(fDriver->Id(), 0, -1));
    EXPECT_EQ(Value(), 30);
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsUntilReleased)
{
    ASSERT_TRUE(fDriver->MouseDown(OnBar(205)));
    // In microseconds: five seconds, so that a bar that does not repeat fails the test instead of
    // hanging it.
    bigtime_t deadline = system_time() + 5000000;
    while (Value() < 30 && system_time() < deadline)
        snooze(10000);
    // One step is 10, so 30 takes the press and at least two repeats.
    ASSERT_GE(Value(), 30);
    ASSERT_TRUE(fDriver->MouseUp(OnBar(205)));
    float released = Value();
    snooze(200000);
    EXPECT_EQ(Value(), released);
}

TEST_F(ScrollBarTest, ABarWithNothingToScrollIgnoresTheMouse)
{
    ASSERT_TRUE(fWindow->Lock());
    fBar->SetRange(0, 0);
    fWindow->Unlock();
    // One point for each part: upper arrow, thumb, trough and lower arrow of the bar as it was
    // before.
    for (float y : { 5.0f, 50.0f, 150.0f, 205.0f })
        ASSERT_TRUE(fDriver->Click(OnBar(y)));
    ASSERT_TRUE(fDriver->MouseMoved(OnBar(100), 0));
    ASSERT_TRUE(Display().InjectWheel(fDriver->Id(), 0, 3));
    EXPECT_EQ(Value(), 0);
}

TEST_F(ScrollBarTest, TheThumbIsDrawnWhereTheValuePutsIt)
{
    // Adds up the red, green and blue parts of one pixel in the bar, a brightness good enough for
    // comparing two spots.
    auto luminance = [this](float y) {
        EXPECT_TRUE(fDriver->WaitForIdle());
        display_pixel pixel = fDriver->Pixel(126, static_cast<int32>(10 + y));
        return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    };
    // The thumb is a light button; the trough is darker.
    EXPECT_GT(luminance(50), luminance(150));
    // Moves the thumb by its full 112 pixels, from 14..87 to 126..199, so y 50 is now trough and y
    // 150 is thumb.
    SetValue(kMax);
    EXPECT_LT(luminance(50), luminance(150));
}

} // namespace
