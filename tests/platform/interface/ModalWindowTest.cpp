/*
 * One test drives a normal window and an app-modal one and checks that the modal one takes over
 * input while it exists. It shows the main window first, so that the modal one gets it as parent,
 * then sends input to both through their drivers. Counting views record what arrives, and quitting
 * the modal window must give input back to the main one.
 */
#include "WindowTest.h"

#include <AppDefs.h>
#include <View.h>

#include <atomic>

namespace {

class CountingView : public BView {
public:
    CountingView()
        : BView(BRect(0, 0, 99, 49), "counting", B_FOLLOW_NONE, 0)
    {
    }

    void MouseDown(BPoint) override { fDowns++; }
    void KeyDown(const char*, int32) override { fKeys++; }

    // Atomic because the hooks count in the window's thread while the test reads the counts
    // without locking the window.
    std::atomic<int32> fDowns { 0 };
    std::atomic<int32> fKeys { 0 };
};

class ModalWindowTest : public WindowTest { };

TEST_F(ModalWindowTest, AModalWindowTakesTheInputOfTheOtherWindowsWhileShown)
{
    BWindow* main = NewWindow();
    auto* mainView = new CountingView;
    main->AddChild(mainView);
    mainView->MakeFocus(true);
    WindowDriver& mainDriver = Show(main);

    BWindow* modal = new BWindow(BRect(150, 150, 249, 199), "modal", B_TITLED_WINDOW_LOOK,
        B_MODAL_APP_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE);
    auto* modalView = new CountingView;
    modal->AddChild(modalView);
    WindowDriver& modalDriver = Show(modal);

    HeadlessDisplay::WindowInfo info;
    ASSERT_TRUE(Display().GetWindow(modalDriver.Id(), &info));
    EXPECT_EQ(info.flags, uint32(DISPLAY_MODAL | DISPLAY_DIALOG));
    EXPECT_EQ(info.parent, mainDriver.Id());
    ASSERT_TRUE(Display().GetWindow(mainDriver.Id(), &info));
    EXPECT_EQ(info.flags, uint32(DISPLAY_RESIZABLE | DISPLAY_CLOSABLE | DISPLAY_ZOOMABLE));

    // Clicking the blocked window brings the modal one back to the front.
    Display().RaiseWindow(mainDriver.Id());
    ASSERT_TRUE(mainDriver.Click(BPoint(10, 10)));
    ASSERT_TRUE(mainDriver.Key("a"));
    ASSERT_TRUE(mainDriver.Close());
    ASSERT_TRUE(modalDriver.Click(BPoint(10, 10)));
    // Both windows must have worked through their input, or a count of 0 could just mean "not
    // handled yet".
    ASSERT_TRUE(mainDriver.WaitForIdle());
    ASSERT_TRUE(modalDriver.WaitForIdle());
    EXPECT_EQ(mainView->fDowns.load(), 0);
    EXPECT_EQ(mainView->fKeys.load(), 0);
    EXPECT_EQ(modalView->fDowns.load(), 1);
    EXPECT_EQ(Display().FrontWindow(), modalDriver.Id());

    Quit(modal);
    // The main window still answers here, so the close request sent while it was blocked had no
    // effect either.
    ASSERT_TRUE(mainDriver.Click(BPoint(10, 10)));
    ASSERT_TRUE(mainDriver.Key("a"));
    ASSERT_TRUE(mainDriver.WaitForIdle());
    EXPECT_EQ(mainView->fDowns.load(), 1);
    EXPECT_EQ(mainView->fKeys.load(), 1);
}

} // namespace
