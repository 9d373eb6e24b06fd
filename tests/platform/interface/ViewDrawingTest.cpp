/*
 * Checks what views draw by reading back the pixels of windows shown on a headless display. A test
 * builds a window and its views, shows it through the fixture, and runs drawing calls as one
 * message in the window's thread with InWindow(). That call waits until the window is idle, so the
 * pixels read afterwards are settled. Values that hooks leave behind are read under the window's
 * lock, from an atomic, or once the window is idle again. The last test has no window and needs no
 * display.
 */
#include "WindowTest.h"

#include <View.h>

#include <atomic>
#include <cstdio>
#include <initializer_list>
#include <string>

#include <unistd.h>

namespace {

class DrawingTest : public WindowTest {
protected:
    // Pixels of the shown window that have the colour, within the rectangle.
    int32 CountPixels(WindowDriver& driver, display_pixel colour, BRect within)
    {
        int32 count = 0;
        // Both edges belong to the rectangle, as in BRect: from 0 to 9 is ten rows, so a full fill
        // of BRect(0, 0, 9, 9) counts 100.
        for (int32 y = int32(within.top); y <= int32(within.bottom); y++) {
            for (int32 x = int32(within.left); x <= int32(within.right); x++)
                count += driver.Pixel(x, y) == colour ? 1 : 0;
        }
        return count;
    }

    // x and y count from the top left of the window's content, not from a view: a view placed at
    // (10, 20) has its own (0, 0) at { 10, 20 }.
    struct PixelCase {
        int32 x;
        int32 y;
        display_pixel colour;
    };

    static void ExpectPixels(WindowDriver& driver, std::initializer_list<PixelCase> cases)
    {
        for (const PixelCase& c : cases)
            EXPECT_EQ(driver.Pixel(c.x, c.y), c.colour) << "at " << c.x << ", " << c.y;
    }

    // A view that draws nothing of its own, standing in the window.
    static BView* AddPlainView(BWindow* window, BRect frame)
    {
        // Without B_WILL_DRAW no Draw hook takes part. The view is still erased to its view colour
        // when it is marked for drawing, which the scrolling test has to allow for.
        auto* view = new BView(frame, "view", B_FOLLOW_NONE, 0);
        window->AddChild(view);
        return view;
    }

    // The rectangle is in the view's coordinates. The high colour stays red afterwards, so a
    // caller that wants another colour later has to set it.
    static void FillRed(BView* view, BRect rect)
    {
        view->SetHighColor(255, 0, 0);
        view->FillRect(rect);
    }
};

// Counts its Draw calls and marks its top-left pixel blue in each.
class MarkingView : public BView {
public:
    explicit MarkingView(BRect frame)
        : BView(frame, "marking", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW)
    {
    }

    void Draw(BRect update) override
    {
        // Runs in the window's thread while the tests read the count from their own, hence the
        // atomic.
        fDraws++;
        fLastUpdate = update;
        SetHighColor(0, 0, 255);
        // One pixel, not an empty rectangle, since the edges are inclusive. The rest of the view
        // keeps what the erase or an earlier fill left, so a test can tell erased, drawn and
        // untouched pixels apart.
        FillRect(BRect(0, 0, 0, 0));
    }

    std::atomic<int32> fDraws { 0 };
    // Not atomic: the tests lock the window before they read it.
    BRect fLastUpdate;
};

TEST_F(DrawingTest, FillRectPaintsTheInclusiveRectangleAtTheViewsPlace)
{
    BWindow* window = NewWindow();
    BView* view = AddPlainView(window, BRect(10, 20, 59, 69));
    WindowDriver& driver = Show(window);
    InWindow(window, driver, [view] {
        FillRed(view, BRect(0, 0, 9, 9));
        view->SetLowColor(0, 0, 255);
        // B_SOLID_LOW paints in the low colour. The view stands at (10, 20), so its (20, 0) is the
        // window's (30, 20).
        view->FillRect(BRect(20, 0, 20, 0), B_SOLID_LOW);
    });

    EXPECT_EQ(CountPixels(driver, kRed, window->Bounds()), 100);
    // The red fill covers (10, 20) to (19, 29) in the window; the two white points lie one pixel
    // past its right and bottom edges.
    ExpectPixels(driver,
        { { 10, 20, kRed }, { 19, 29, kRed }, { 20, 29, kWhite }, { 19, 30, kWhite },
            { 30, 20, kBlue } });
}

TEST_F(DrawingTest, TwoInvertingFillsRestoreThePixels)
{
    BWindow* window = NewWindow();
    BView* view = AddPlainView(window, BRect(0, 0, 49, 49));
    WindowDriver& driver = Show(window);
    InWindow(window, driver, [view] {
        FillRed(view, BRect(0, 0, 9, 9));
        view->SetDrawingMode(B_OP_INVERT);
        // Overlaps the red square in (5, 5) to (9, 9) and white beyond it, so both get inverted:
        // red 0xFF0000 turns into 0x00FFFF, white 0xFFFFFF into 0.
        view->FillRect(BRect(5, 5, 14, 14));
    });
    ExpectPixels(driver, { { 7, 7, 0x00FFFFu }, { 12, 12, 0x000000u }, { 2, 2, kRed } });

    // The drawing mode stays with the view between messages, so this fill inverts again without
    // setting it, and the second inversion undoes the first.
    InWindow(window, driver, [view] { view->FillRect(BRect(5, 5, 14, 14)); });
    EXPECT_EQ(driver.Pixel(7, 7), kRed);
    EXPECT_EQ(driver.Pixel(12, 12), kWhite);
    EXPECT_EQ(CountPixels(driver, kRed, window->Bounds()), 100);
}

TEST_F(DrawingTest, InvalidateErasesToTheViewColourAndCallsDraw)
{
    BWindow* window = NewWindow();
    auto* view = new MarkingView(BRect(10, 10, 29, 29));
    view->SetViewColor(0, 255, 0);
    window->AddChild(view);
    WindowDriver& driver = Show(window);
    ASSERT_TRUE(driver.WaitForIdle());
    // How many draws the first showing takes is left open, so later checks count from drawsBefore.
    EXPECT_GE(view->fDraws.load(), 1);
    EXPECT_EQ(driver.Pixel(10, 10), kBlue);
    EXPECT_EQ(driver.Pixel(29, 29), 0x00FF00u);

    int32 drawsBefore = view->fDraws;
    InWindow(window, driver, [view] {
        // The erase and the Draw call for the invalidated part come after this function, so they
        // land on top of the red. In the window, (10, 10) to (19, 19) turns green with one blue
        // pixel, and (20, 20) stays red.
        FillRed(view, view->Bounds());
        view->Invalidate(BRect(0, 0, 9, 9));
    });
    EXPECT_EQ(view->fDraws.load(), drawsBefore + 1);
    ExpectPixels(driver, { { 10, 10, kBlue }, { 19, 19, 0x00FF00u }, { 20, 20, kRed } });
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(view->fLastUpdate, BRect(0, 0, 9, 9));
    window->Unlock();
}

// Two changes far apart are drawn as two areas: the view between them is neither erased
// nor drawn, and each changed view is drawn with its own area only.
TEST_F(DrawingTest, ChangesFarApartLeaveTheViewsBetweenThemAlone)
{
    BWindow* window = NewWindow();
    MarkingView* views[3];
    for (int32 i = 0; i < 3; i++) {
        // The views span x from 10 to 49, 70 to 109 and 130 to 169, each 40 by 40 pixels.
        views[i] = new MarkingView(BRect(10 + 60 * i, 10, 49 + 60 * i, 49));
        views[i]->SetViewColor(0, 255, 0);
        window->AddChild(views[i]);
    }
    WindowDriver& driver = Show(window);
    ASSERT_TRUE(driver.WaitForIdle());
    int32 drawsBefore[3] = { views[0]->fDraws, views[1]->fDraws, views[2]->fDraws };
    InWindow(window, driver, [&views] {
        // The red is a witness. The two changes lie at (40, 40) to (49, 49) and (130, 10) to (139,
        // 19) in the window; one rectangle around both would cover the whole middle view, and an
        // erase there would leave fewer than 1600 red pixels.
        FillRed(views[1], views[1]->Bounds());
        views[0]->Invalidate(BRect(30, 30, 39, 39));
        views[2]->Invalidate(BRect(0, 0, 9, 9));
    });
    EXPECT_EQ(views[0]->fDraws.load(), drawsBefore[0] + 1);
    EXPECT_EQ(views[1]->fDraws.load(), drawsBefore[1]);
    EXPECT_EQ(views[2]->fDraws.load(), drawsBefore[2] + 1);
    EXPECT_EQ(CountPixels(driver, kRed, window->Bounds()), 40 * 40);
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(views[0]->fLastUpdate, BRect(30, 30, 39, 39));
    EXPECT_EQ(views[2]->fLastUpdate, BRect(0, 0, 9, 9));
    window->Unlock();
}

TEST_F(DrawingTest, AChildIsClippedToItsParent)
{
    BWindow* window = NewWindow();
    auto* parent = new BView(BRect(10, 10, 29, 29), "parent", B_FOLLOW_NONE, 0);
    // Reaches to (54, 54) in the window, far past its parent, so just 5 by 5 of its 30 by 30
    // pixels can show.
    auto* child = new BView(BRect(15, 15, 44, 44), "child", B_FOLLOW_NONE, 0);
    parent->AddChild(child);
    window->AddChild(parent);
    WindowDriver& driver = Show(window);
    InWindow(window, driver, [child] { FillRed(child, child->Bounds()); });

    // The child starts at (25, 25) in the window; the parent ends at (29, 29).
    EXPECT_EQ(CountPixels(driver, kRed, window->Bounds()), 25);
    ExpectPixels(driver, { { 25, 25, kRed }, { 29, 29, kRed }, { 30, 30, kWhite } });
}

TEST_F(DrawingTest, TheScrollOffsetShiftsDrawing)
{
    BWindow* window = NewWindow();
    BView* view = AddPlainView(window, BRect(10, 10, 59, 59));
    WindowDriver& driver = Show(window);
    // Scrolling marks the whole view for drawing, which would wipe a fill made
    // in the same message.
    InWindow(window, driver, [view] { view->ScrollTo(BPoint(5, 5)); });
    // After the scroll, the view's (5, 5) lies on its top-left pixel, so this fill lands on (10,
    // 10) to (19, 19) in the window.
    InWindow(window, driver, [view] { FillRed(view, BRect(5, 5, 14, 14)); });
    ExpectPixels(driver, { { 10, 10, kRed }, { 19, 19, kRed }, { 20, 20, kWhite } });
    EXPECT_EQ(CountPixels(driver, kRed, window->Bounds()), 100);
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(view->Bounds(), BRect(5, 5, 54, 54));
    EXPECT_EQ(view->ConvertToParent(BPoint(5, 5)), BPoint(10, 10));
    // The scroll offset is taken off, then the view's place and the window's are added: 5 - 5 + 10
    // + 100 = 110.
    EXPECT_EQ(view->ConvertToScreen(BPoint(5, 5)), BPoint(110, 110));
    window->Unlock();
}

TEST_F(DrawingTest, DrawingIsShownAfterTheMessageOrAtOnceByUpdateIfNeeded)
{
    BWindow* window = NewWindow();
    auto* view = new MarkingView(BRect(0, 0, 49, 49));
    window->AddChild(view);
    WindowDriver& driver = Show(window);
    ASSERT_TRUE(driver.WaitForIdle());
    int32 drawsBefore = view->fDraws;
    display_pixel beforeUpdate = 0;
    display_pixel afterUpdate = 0;
    int32 drawsAfterUpdate = 0;
    // Looks at the shown pixels in the middle of a message. InWindow() waits for the message to be
    // handled, so the locals captured by reference outlive their use and are set when it returns.
    InWindow(window, driver, [&] {
        FillRed(view, BRect(10, 10, 19, 19));
        view->Invalidate(BRect(0, 0, 4, 4));
        beforeUpdate = driver.Pixel(10, 10);
        // Shows the fill and draws the invalidated corner at once. That uses up the marked area,
        // so the end of the message brings no second Draw call.
        window->UpdateIfNeeded();
        afterUpdate = driver.Pixel(10, 10);
        drawsAfterUpdate = view->fDraws;
    });
    EXPECT_EQ(beforeUpdate, kWhite);
    EXPECT_EQ(afterUpdate, kRed);
    EXPECT_EQ(drawsAfterUpdate, drawsBefore + 1);
    EXPECT_EQ(view->fDraws.load(), drawsBefore + 1);

    // Another thread that locks the window draws too; the window shows it.
    ASSERT_TRUE(window->Lock());
    view->SetHighColor(0, 0, 255);
    view->FillRect(BRect(30, 30, 39, 39));
    window->Unlock();
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_EQ(driver.Pixel(30, 30), kBlue);

    // The process id keeps test runs that go on at the same time from writing to one file.
    std::string path
        = ::testing::TempDir() + "/interface-drawing-" + std::to_string(getpid()) + ".png";
    ASSERT_EQ(driver.SavePng(path.c_str()), B_OK);
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
    std::fclose(file);
    std::remove(path.c_str());
    // A PNG file starts with eight fixed bytes, and the second to fourth are the letters of its
    // name.
    EXPECT_EQ(signature[1], 'P');
    EXPECT_EQ(signature[2], 'N');
    EXPECT_EQ(signature[3], 'G');
}

// Notes the points of the presses it gets.
class PressedView : public BView {
public:
    PressedView(BRect frame, rgb_color colour)
        : BView(frame, "pressed", B_FOLLOW_NONE, 0)
    {
        SetViewColor(colour);
    }

    void MouseDown(BPoint where) override { fPresses.push_back(where); }

    std::vector<BPoint> fPresses;
};

// An overlay stands in a pop-up of its own over the window: the screen shows
// it over whatever the window draws beneath, the window's own pixels are left
// alone, and presses reach it in its coordinates both through the window and
// through the pop-up.
TEST_F(DrawingTest, AnOverlayStaysOnTopAndTakesTheMouse)
{
    BWindow* window = NewWindow();
    auto* below = new PressedView(BRect(0, 0, 199, 99), make_color(255, 255, 255));
    window->AddChild(below);
    WindowDriver& driver = Show(window);
    BPoint corner = window->Frame().LeftTop();
    // The display works in screen coordinates, so the window's corner is added first. WindowAt()
    // gives the window found there and the same point in that window's own coordinates.
    auto onScreen = [&](float x, float y, BPoint* local) {
        return Display().WindowAt(BPoint(x, y) + corner, local);
    };
    // Reads what a user would see: the pixel of whichever window the display finds at the place,
    // while driver.Pixel() reads this window even where another covers it.
    auto screenPixel = [&](float x, float y) {
        BPoint local;
        display_window_id id = onScreen(x, y, &local);
        return Display().Pixel(id, local.x, local.y);
    };
    PressedView overlay(BRect(30, 30, 69, 69), make_color(0, 0, 255));
    InWindow(window, driver, [&] { window->AddOverlay(&overlay); });
    EXPECT_EQ(screenPixel(30, 30), kBlue);
    EXPECT_EQ(driver.Pixel(30, 30), kWhite);

    InWindow(window, driver, [below] { FillRed(below, below->Bounds()); });
    // The overlay covers 30 to 69 both ways, so these points lie just outside two of its corners
    // and the next two just inside.
    for (BPoint point : { BPoint(29, 29), BPoint(70, 70) })
        EXPECT_EQ(screenPixel(point.x, point.y), kRed);
    for (BPoint point : { BPoint(30, 30), BPoint(69, 69) })
        EXPECT_EQ(screenPixel(point.x, point.y), kBlue);
    EXPECT_EQ(driver.Pixel(30, 30), kRed);

    ASSERT_TRUE(driver.Click(BPoint(35, 40)));
    // This press lies outside the overlay and still goes to it, with a point beyond its bounds:
    // (100 - 30, 80 - 30) gives (70, 50). The view below gets none.
    ASSERT_TRUE(driver.Click(BPoint(100, 80)));
    BPoint local;
    display_window_id popup = onScreen(40, 50, &local);
    EXPECT_NE(popup, driver.Id());
    ASSERT_TRUE(Display().InjectMouseDown(popup, local, B_PRIMARY_MOUSE_BUTTON));
    ASSERT_TRUE(Display().InjectMouseUp(popup, local, 0));
    ASSERT_TRUE(driver.WaitForIdle());
    InWindow(window, driver, [&] { EXPECT_TRUE(window->RemoveOverlay(&overlay)); });

    const std::vector<BPoint> expected { BPoint(5, 10), BPoint(70, 50), BPoint(10, 20) };
    EXPECT_EQ(overlay.fPresses, expected);
    EXPECT_TRUE(below->fPresses.empty());
    EXPECT_EQ(overlay.Window(), nullptr);
    HeadlessDisplay::WindowInfo info;
    // The pop-up goes away with its overlay, and the red beneath shows on the screen again.
    EXPECT_FALSE(Display().GetWindow(popup, &info));
    EXPECT_EQ(screenPixel(30, 30), kRed);
}

TEST(BareViewTest, DrawingWithoutAWindowDoesNothingButMovesThePen)
{
    BView view(BRect(0, 0, 99, 99), "bare", B_FOLLOW_NONE, B_WILL_DRAW);
    // With no window there is nowhere to draw or to mark for drawing, so these calls have to
    // return without effect.
    view.FillRect(BRect(0, 0, 9, 9));
    view.Invalidate();
    view.MovePenTo(BPoint(3, 20));
    view.DrawString("abc");
    // DrawString() moves the pen along by the text's width and leaves it on the baseline.
    EXPECT_GT(view.PenLocation().x, 3);
    EXPECT_EQ(view.PenLocation().y, 20);
    EXPECT_EQ(view.Window(), nullptr);
}

} // namespace
