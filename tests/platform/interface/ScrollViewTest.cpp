/*
 * Checks how a BScrollView wraps a target view: where the frame, border and bars land, and how
 * resizes and the wheel reach the target. The ScrollViewLayoutTest cases build views without a
 * window and read their geometry directly. The ScrollViewTest cases show a window, act on it
 * through a driver or under its lock, and read the views while it is locked. Both edges of a BRect
 * belong to it, so BRect(0, 0, 99, 49) covers 100 by 50 pixels.
 */
#include "WindowTest.h"

#include <ScrollView.h>
#include <View.h>

#include <string>
#include <vector>

namespace {

// Notes the scroll view that took it and every size it was given.
class TargetView : public BView {
public:
    // FrameResized is called for views with B_FRAME_EVENTS, so a test that passes flags without it
    // records no sizes. The view asks to follow just the left and top, so the growth checked after
    // a window resize has to come from the scroll view.
    explicit TargetView(BRect frame, uint32 flags = B_FRAME_EVENTS)
        : BView(frame, "target", B_FOLLOW_LEFT | B_FOLLOW_TOP, flags)
    {
    }

    void TargetedByScrollView(BScrollView* scrollView) override { fScrollView = scrollView; }
    void FrameResized(float width, float height) override
    {
        fSizes.push_back(BPoint(width, height));
    }

    BScrollView* fScrollView = nullptr;
    std::vector<BPoint> fSizes;
};

struct BorderCase {
    border_style border;
    float thickness;
};

TEST(ScrollViewLayoutTest, BarsStandBesideTheTargetInsideTheBorder)
{
    const BorderCase cases[] = {
        { B_FANCY_BORDER, 2 },
        { B_PLAIN_BORDER, 1 },
        { B_NO_BORDER, 0 },
    };
    for (const BorderCase& c : cases) {
        SCOPED_TRACE(c.thickness);
        BView parent(BRect(0, 0, 499, 399), "parent", B_FOLLOW_NONE, 0);
        auto* target = new TargetView(BRect(100, 20, 385, 285));
        auto* scrollView
            = new BScrollView("scroll", target, B_FOLLOW_ALL_SIDES, 0, true, true, c.border);
        parent.AddChild(scrollView);
        float b = c.thickness;

        // A bar takes 14 pixels, so the target's right edge 385 becomes 399 and its bottom 285
        // becomes 299 before the border is added. With the fancy border of 2 the frame is (98, 18,
        // 401, 301).
        EXPECT_EQ(scrollView->Frame(), BRect(100 - b, 20 - b, 399 + b, 299 + b));
        EXPECT_EQ(target->Parent(), scrollView);
        EXPECT_EQ(scrollView->ConvertToParent(target->Frame()), BRect(100, 20, 385, 285))
            << "the target keeps its place and size";
        EXPECT_EQ(target->fScrollView, scrollView);
        EXPECT_TRUE(target->fSizes.empty()) << "wrapping resizes nothing";

        BScrollBar* vertical = scrollView->ScrollBar(B_VERTICAL);
        BScrollBar* horizontal = scrollView->ScrollBar(B_HORIZONTAL);
        ASSERT_NE(vertical, nullptr);
        ASSERT_NE(horizontal, nullptr);
        EXPECT_EQ(target->ScrollBar(B_VERTICAL), vertical);
        EXPECT_EQ(target->ScrollBar(B_HORIZONTAL), horizontal);
        EXPECT_EQ(vertical->Orientation(), B_VERTICAL);
        EXPECT_EQ(horizontal->Orientation(), B_HORIZONTAL);
        EXPECT_EQ(scrollView->ConvertToParent(vertical->Frame()), BRect(386, 20, 399, 285));
        EXPECT_EQ(scrollView->ConvertToParent(horizontal->Frame()), BRect(100, 286, 385, 299));
    }
}

TEST(ScrollViewLayoutTest, OnlyTheBarsAskedForTakeRoom)
{
    auto* target = new TargetView(BRect(0, 0, 99, 49));
    BScrollView scrollView("scroll", target, B_FOLLOW_NONE, 0, false, true, B_NO_BORDER);
    // The vertical bar alone widens the frame by 14, from 99 to 113, while the height stays 49.
    EXPECT_EQ(scrollView.Frame(), BRect(0, 0, 113, 49));
    EXPECT_EQ(scrollView.ScrollBar(B_HORIZONTAL), nullptr);
    EXPECT_EQ(target->ScrollBar(B_HORIZONTAL), nullptr);
    ASSERT_NE(scrollView.ScrollBar(B_VERTICAL), nullptr);
    EXPECT_EQ(scrollView.ScrollBar(B_VERTICAL)->Frame(), BRect(100, 0, 113, 49));
}

// The outer frame stays and the target takes the room the border gives up. Wrapping 100 pixels
// with a 2-pixel border on both sides and a 14-pixel bar gives 118. Without the border 118 - 14 =
// 104 remain, so the target ends at 103 and the bars start at 104.
TEST(ScrollViewLayoutTest, ANewBorderKeepsTheFrameAndResizesTheTarget)
{
    auto* target = new TargetView(BRect(10, 10, 109, 109));
    BScrollView scrollView("scroll", target, B_FOLLOW_NONE, 0, true, true, B_FANCY_BORDER);
    BRect frame = scrollView.Frame();
    scrollView.SetBorder(B_NO_BORDER);
    EXPECT_EQ(scrollView.Border(), B_NO_BORDER);
    EXPECT_EQ(scrollView.Frame(), frame);
    EXPECT_EQ(target->Frame(), BRect(0, 0, 103, 103));
    EXPECT_EQ(scrollView.ScrollBar(B_VERTICAL)->Frame(), BRect(104, 0, 117, 103));
    EXPECT_EQ(scrollView.ScrollBar(B_HORIZONTAL)->Frame(), BRect(0, 104, 103, 117));
}

TEST(ScrollViewLayoutTest, TargetsThatCannotBeTakenOrThatGoFirstAreSafe)
{
    BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
    auto* placed = new BView(BRect(0, 0, 49, 49), "placed", B_FOLLOW_NONE, 0);
    parent.AddChild(placed);
    {
        // A view has one parent at a time, so a target that already has one is refused: Target()
        // is null and the placed view is given no bars.
        BScrollView refused("scroll", placed, B_FOLLOW_NONE, 0, true, true);
        EXPECT_EQ(refused.Target(), nullptr);
        EXPECT_EQ(placed->Parent(), &parent) << "a view that stands elsewhere stays there";
        EXPECT_EQ(placed->ScrollBar(B_VERTICAL), nullptr);
    }

    auto* target = new BView(BRect(0, 0, 49, 49), "target", B_FOLLOW_NONE, 0);
    auto* scrollView = new BScrollView("scroll", target, B_FOLLOW_NONE, 0, true, true);
    // RemoveChild hands the target back to the caller, which is why it is deleted by hand, ahead
    // of the scroll view whose bars were tied to it.
    scrollView->RemoveChild(target);
    delete target;
    delete scrollView; // the bars must not reach for the deleted target

    // This target lives on the stack, so it has to leave the scroll view before that is deleted; a
    // view deletes the children it still has.
    BView kept(BRect(0, 0, 49, 49), "kept", B_FOLLOW_NONE, 0);
    scrollView = new BScrollView("scroll", &kept, B_FOLLOW_NONE, 0, true, true);
    scrollView->RemoveChild(&kept);
    delete scrollView;
    EXPECT_EQ(kept.ScrollBar(B_VERTICAL), nullptr) << "the deleted bars leave no pointer behind";
    EXPECT_EQ(kept.ScrollBar(B_HORIZONTAL), nullptr);
    // Scrolling a view updates its bars, so a leftover pointer to a deleted bar would be used
    // here.
    kept.ScrollTo(4, 4);
}

class ScrollViewTest : public WindowTest { };

// The program's main window: a 100-pixel panel on the left and the field to
// its right, shortened by the bars, wrapped with a fancy border.
TEST_F(ScrollViewTest, BarsMeetTheWindowEdgesAndFollowAResize)
{
    // A window's size is one less than its pixel count, so this one covers 400 by 300. The target
    // stops 14 short of the right and bottom edges, the bars fill that strip, and the border's 2
    // pixels there fall outside the window.
    BWindow* window = NewWindow(399, 299);
    auto* background = new BView(window->Bounds(), "background", B_FOLLOW_ALL_SIDES, 0);
    auto* target = new TargetView(BRect(100, 0, 399 - 14, 299 - 14), B_WILL_DRAW | B_FRAME_EVENTS);
    auto* scrollView
        = new BScrollView("ScrollView", target, B_FOLLOW_ALL_SIDES, 0, true, true, B_FANCY_BORDER);
    background->AddChild(scrollView);
    window->AddChild(background);
    WindowDriver& driver = Show(window);

    ASSERT_TRUE(window->Lock());
    BScrollBar* vertical = target->ScrollBar(B_VERTICAL);
    BScrollBar* horizontal = target->ScrollBar(B_HORIZONTAL);
    ASSERT_NE(vertical, nullptr);
    ASSERT_NE(horizontal, nullptr);
    EXPECT_EQ(background->ConvertToParent(scrollView->ConvertToParent(vertical->Frame())),
        BRect(386, 0, 399, 285));
    EXPECT_EQ(background->ConvertToParent(scrollView->ConvertToParent(horizontal->Frame())),
        BRect(100, 286, 385, 299));
    // The window handles its messages under this lock, so it is released before the driver resizes
    // and waits.
    window->Unlock();

    // Grows the window, then shrinks it below its first size. The 114 is the 100-pixel panel plus
    // the 14-pixel bar: at 499 the target's width is 385, at 299 it is 185.
    for (BPoint size : { BPoint(499, 349), BPoint(299, 199) }) {
        ASSERT_TRUE(driver.Resize(size.x, size.y));
        ASSERT_TRUE(driver.WaitForIdle());
        ASSERT_TRUE(window->Lock());
        EXPECT_EQ(target->Frame().Width(), size.x - 114);
        EXPECT_EQ(target->Frame().Height(), size.y - 14);
        ASSERT_FALSE(target->fSizes.empty());
        EXPECT_EQ(target->fSizes.back(), BPoint(size.x - 114, size.y - 14));
        EXPECT_EQ(background->ConvertToParent(scrollView->ConvertToParent(vertical->Frame())),
            BRect(size.x - 13, 0, size.x, size.y - 14));
        EXPECT_EQ(background->ConvertToParent(scrollView->ConvertToParent(horizontal->Frame())),
            BRect(100, size.y - 13, size.x - 14, size.y));
        window->Unlock();
    }
}

TEST_F(ScrollViewTest, TheWheelOverTheTargetScrollsItOnEachAxis)
{
    BWindow* window = NewWindow(199, 199);
    auto* target = new TargetView(BRect(0, 0, 149, 149), B_WILL_DRAW);
    auto* scrollView = new BScrollView("scroll", target, B_FOLLOW_NONE, 0, true, true);
    window->AddChild(scrollView);
    ASSERT_TRUE(window->Lock());
    target->ScrollBar(B_VERTICAL)->SetRange(0, 1000);
    target->ScrollBar(B_HORIZONTAL)->SetRange(0, 1000);
    window->Unlock();
    WindowDriver& driver = Show(window);

    ASSERT_TRUE(driver.MouseMoved(BPoint(50, 50), 0));
    ASSERT_TRUE(Display().InjectWheel(driver.Id(), 0, 2));
    ASSERT_TRUE(Display().InjectWheel(driver.Id(), 1, 0));
    ASSERT_TRUE(driver.WaitForIdle());
    ASSERT_TRUE(window->Lock());
    // One wheel step moves a bar by 30, so 2 steps down give 60 and 1 sideways gives 30. The
    // origin of the target's bounds follows both bars.
    EXPECT_EQ(target->ScrollBar(B_VERTICAL)->Value(), 60);
    EXPECT_EQ(target->ScrollBar(B_HORIZONTAL)->Value(), 30);
    EXPECT_EQ(target->Bounds().LeftTop(), BPoint(30, 60));
    window->Unlock();

    // Shift turns the vertical wheel sideways; a sideways turn stays sideways.
    ASSERT_TRUE(driver.Wheel(0, 2, B_SHIFT_KEY));
    // The shifted turn of 2 took the horizontal value from 30 to 90, and this turn of -1 brings it
    // back to 60.
    ASSERT_TRUE(driver.Wheel(-1, 0, B_SHIFT_KEY));
    ASSERT_TRUE(driver.WaitForIdle());
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(target->ScrollBar(B_VERTICAL)->Value(), 60);
    EXPECT_EQ(target->ScrollBar(B_HORIZONTAL)->Value(), 60);
    window->Unlock();
}

// Without a horizontal bar there is nowhere to go sideways, so Shift changes nothing.
TEST_F(ScrollViewTest, ShiftAndTheWheelScrollAViewWithOnlyAVerticalBarDown)
{
    BWindow* window = NewWindow(199, 199);
    auto* target = new TargetView(BRect(0, 0, 149, 149), B_WILL_DRAW);
    window->AddChild(new BScrollView("scroll", target, B_FOLLOW_NONE, 0, false, true));
    ASSERT_TRUE(window->Lock());
    target->ScrollBar(B_VERTICAL)->SetRange(0, 1000);
    window->Unlock();
    WindowDriver& driver = Show(window);

    ASSERT_TRUE(driver.MouseMoved(BPoint(50, 50), 0));
    ASSERT_TRUE(driver.Wheel(0, 1, B_SHIFT_KEY));
    ASSERT_TRUE(driver.WaitForIdle());
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(target->ScrollBar(B_VERTICAL)->Value(), 30);
    window->Unlock();
}

TEST_F(ScrollViewTest, AScrollViewTakenOutAndPutBackStillScrollsItsTarget)
{
    BWindow* window = NewWindow(199, 199);
    auto* target = new TargetView(BRect(0, 0, 149, 149), B_WILL_DRAW);
    auto* scrollView = new BScrollView("scroll", target, B_FOLLOW_NONE, 0, true, true);
    window->AddChild(scrollView);
    Show(window);

    ASSERT_TRUE(window->Lock());
    // RemoveChild leaves the scroll view alive and in the caller's hands until AddChild gives it
    // to the window again. Both run under the lock because the window is already shown.
    ASSERT_TRUE(window->RemoveChild(scrollView));
    window->AddChild(scrollView);
    BScrollBar* vertical = scrollView->ScrollBar(B_VERTICAL);
    EXPECT_EQ(target->ScrollBar(B_VERTICAL), vertical);
    EXPECT_EQ(target->ScrollBar(B_HORIZONTAL), scrollView->ScrollBar(B_HORIZONTAL));
    vertical->SetRange(0, 100);
    vertical->SetValue(40);
    EXPECT_EQ(target->Bounds().top, 40);
    window->Unlock();
}

} // namespace
