/*
 * Checks how views behave as a tree: the order of attach and detach hooks, how children follow a
 * parent's new size, and how views are added, found, converted and deleted. Views write the hooks
 * they hear into a log that belongs to the test, and the test compares it with the expected lines,
 * so the order counts. The first two tests work on views without a window; the others attach them
 * to one from the fixture.
 */
#include "WindowTest.h"

#include <View.h>

#include <string>

namespace {

// Writes every hook it hears into a shared log.
class LoggingView : public BView {
public:
    LoggingView(const char* name, std::vector<std::string>* log, BRect frame = BRect(0, 0, 9, 9),
        uint32 mode = B_FOLLOW_NONE, uint32 flags = 0)
        : BView(frame, name, mode, flags)
        , fLog(log)
    {
    }

    void AttachedToWindow() override { Note("attached"); }
    void AllAttached() override { Note("all attached"); }
    void DetachedFromWindow() override { Note("detached"); }
    void AllDetached() override { Note("all detached"); }
    void FrameResized(float width, float height) override
    {
        // A width is one less than the pixels it spans: a frame from 10 to 49 is logged as 39.
        Note("resized " + std::to_string(int(width)) + "x" + std::to_string(int(height)));
    }

protected:
    void Note(const std::string& what) { fLog->push_back(what + " " + Name()); }

    // Not owned: the vector has to outlive the view.
    std::vector<std::string>* fLog;
};

// Builds a child of its own when it is attached, as dialogs build their controls.
class BuildingView : public LoggingView {
public:
    using LoggingView::LoggingView;

    void AttachedToWindow() override
    {
        Note("attached");
        // Added while this view is being attached, so the child is attached at once and hears both
        // its hooks before children that were already there hear their first.
        AddChild(new LoggingView("built", fLog));
    }
};

struct FollowCase {
    uint32 mode;
    // The child's frame after the parent has grown, in the parent's coordinates.
    BRect expected;
};

// An edge tied to the parent's right or bottom moves along by 20 or 10, so following left and
// right turns 10 to 29 into 10 to 49. Centring moves a view by half the growth, 10 and 5, which
// gives (20, 15, 39, 34).
TEST(ViewTreeTest, ChildrenFollowTheirParentByResizingMode)
{
    // The parent grows by 20 x 10; each child starts at (10, 10, 29, 29).
    const FollowCase cases[] = {
        { B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 29, 29) },
        { B_FOLLOW_NONE, BRect(10, 10, 29, 29) },
        { B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(30, 20, 49, 39) },
        { B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 10, 49, 29) },
        { B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, BRect(10, 10, 29, 39) },
        { B_FOLLOW_ALL_SIDES, BRect(10, 10, 49, 39) },
        { B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(20, 15, 39, 34) },
    };
    // Declared before the parent so that it is destroyed after it: the views in the tree point to
    // it.
    std::vector<std::string> log;
    BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
    std::vector<BView*> children;
    for (const FollowCase& item : cases) {
        children.push_back(new BView(BRect(10, 10, 29, 29), "child", item.mode, 0));
        parent.AddChild(children.back());
    }
    auto* stretched = new LoggingView(
        "stretched", &log, BRect(10, 10, 29, 29), B_FOLLOW_ALL_SIDES, B_FRAME_EVENTS);
    // Follows a parent that is itself stretched: that one grows from 20 by 20 to 40 by 30 pixels,
    // and this one with it.
    auto* grandchild = new BView(BRect(0, 0, 19, 19), "grandchild", B_FOLLOW_ALL_SIDES, 0);
    stretched->AddChild(grandchild);
    parent.AddChild(stretched);
    // Stretches just as the one above but lacks B_FRAME_EVENTS, so its FrameResized() stays
    // uncalled and the log holds one line.
    auto* silent = new LoggingView("silent", &log, BRect(10, 10, 29, 29), B_FOLLOW_ALL_SIDES, 0);
    parent.AddChild(silent);

    parent.ResizeBy(20, 10);

    for (size_t i = 0; i < std::size(cases); i++)
        EXPECT_EQ(children[i]->Frame(), cases[i].expected) << "case " << i;
    EXPECT_EQ(grandchild->Frame(), BRect(0, 0, 39, 29));
    EXPECT_EQ(log, std::vector<std::string> { "resized 39x29 stretched" });
    EXPECT_EQ(parent.Frame(), BRect(0, 0, 119, 109));
}

TEST(ViewTreeTest, TreeOperationsWithoutAWindow)
{
    BView root(BRect(0, 0, 99, 99), "root", B_FOLLOW_NONE, 0);
    auto* first = new BView(BRect(10, 10, 49, 49), "first", B_FOLLOW_NONE, 0);
    auto* second = new BView(BRect(50, 10, 89, 49), "second", B_FOLLOW_NONE, 0);
    auto* inner = new BView(BRect(5, 5, 9, 9), "inner", B_FOLLOW_NONE, 0);
    root.AddChild(second);
    // The second argument names the sibling to stand before, so the view added last gets index 0.
    root.AddChild(first, second);
    first->AddChild(inner);

    EXPECT_EQ(root.CountChildren(), 2);
    EXPECT_EQ(root.ChildAt(0), first);
    EXPECT_EQ(root.ChildAt(1), second);
    EXPECT_EQ(root.ChildAt(2), nullptr);
    EXPECT_EQ(root.ChildAt(-1), nullptr);
    EXPECT_EQ(root.FindView("inner"), inner);
    EXPECT_EQ(root.FindView("missing"), nullptr);
    EXPECT_EQ(inner->Parent(), first);
    // Without a window the conversion ends at the root: (1, 1) plus (5, 5) plus (10, 10) is (16,
    // 16).
    EXPECT_EQ(inner->ConvertToScreen(BPoint(1, 1)), BPoint(16, 16));
    EXPECT_EQ(inner->ConvertFromScreen(BPoint(16, 16)), BPoint(1, 1));

    // A view that already has a parent is not taken twice.
    root.AddChild(inner);
    EXPECT_EQ(root.CountChildren(), 2);

    // RemoveChild() takes direct children only, and this one is a grandchild. Once removed from
    // its real parent it belongs to the test, which deletes it.
    EXPECT_FALSE(root.RemoveChild(inner));
    EXPECT_TRUE(first->RemoveChild(inner));
    EXPECT_EQ(inner->Parent(), nullptr);
    EXPECT_EQ(first->CountChildren(), 0);
    delete inner;

    // Deleting a child takes it out of its parent.
    delete second;
    EXPECT_EQ(root.CountChildren(), 1);
}

class ViewAttachTest : public WindowTest { };

TEST_F(ViewAttachTest, HooksRunParentsFirstThenChildrenFirst)
{
    std::vector<std::string> log;
    BWindow* window = NewWindow();
    auto* top = new LoggingView("top", &log);
    auto* middle = new BuildingView("middle", &log);
    middle->AddChild(new LoggingView("leaf", &log));
    top->AddChild(middle);
    top->AddChild(new LoggingView("last", &log));

    window->AddChild(top);

    // AttachedToWindow() runs on the way down and AllAttached() on the way up, after the
    // children's. The built view appears ahead of the leaf because it joins inside its parent's
    // own hook.
    const std::vector<std::string> attached {
        "attached top",
        "attached middle",
        "attached built",
        "all attached built",
        "attached leaf",
        "attached last",
        "all attached leaf",
        "all attached middle",
        "all attached last",
        "all attached top",
    };
    EXPECT_EQ(log, attached);
    EXPECT_EQ(window->FindView("built")->Window(), window);
    EXPECT_EQ(top->Parent(), nullptr);
    EXPECT_EQ(middle->Parent(), top);
    EXPECT_EQ(window->ChildAt(0), top);
    EXPECT_EQ(window->CountChildren(), 1);

    log.clear();
    EXPECT_TRUE(top->RemoveChild(middle));
    // Here the views go in child order, so the leaf, which was there first, comes before the built
    // one.
    const std::vector<std::string> detached {
        "detached middle",
        "detached leaf",
        "detached built",
        "all detached leaf",
        "all detached built",
        "all detached middle",
    };
    EXPECT_EQ(log, detached);
    EXPECT_EQ(middle->Window(), nullptr);
    EXPECT_EQ(window->FindView("leaf"), nullptr);
    delete middle;
    ASSERT_TRUE(window->Lock());
    // The window was never passed to Show(), so the fixture does not know it and the test quits
    // it.
    window->Quit();
}

TEST_F(ViewAttachTest, AResizeFromTheDisplayResizesTheViews)
{
    std::vector<std::string> log;
    BWindow* window = NewWindow(199, 99);
    auto* view
        = new LoggingView("view", &log, BRect(0, 0, 199, 99), B_FOLLOW_ALL_SIDES, B_FRAME_EVENTS);
    window->AddChild(view);
    WindowDriver& driver = Show(window);

    // The change starts at the display and is handled in the window's thread, so the test waits
    // before it looks.
    ASSERT_TRUE(driver.Resize(299, 149));
    ASSERT_TRUE(driver.WaitForIdle());

    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(window->Frame(), BRect(100, 100, 399, 249));
    EXPECT_EQ(view->Frame(), BRect(0, 0, 299, 149));
    // The log also holds the attach hooks, so just the last line is compared.
    EXPECT_EQ(log.back(), "resized 299x149 view");
    window->Unlock();
    EXPECT_EQ(driver.Pixel(299, 149), kWhite);
    // Quits here and not in the fixture's destructor, because the view points to a log that ends
    // with this function.
    Quit(window);
}

} // namespace
