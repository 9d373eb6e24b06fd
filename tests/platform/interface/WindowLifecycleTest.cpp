/*
 * Follows windows from their creation to their end: closing with and without consent, quitting
 * from inside a message, and new frames and titles reaching the display. The first test has
 * Start() run an application that makes three windows and hands their pointers back through a
 * promise. A pointer is no longer valid once its window has quit, so the end of a window is
 * watched through promises, the application's window count and the display's window id.
 */
#include "WindowTest.h"

#include <Application.h>
#include <Screen.h>
#include <View.h>

#include <atomic>
#include <future>

namespace {

// Answers QuitRequested as told and reports its destruction.
class ClosingWindow : public BWindow {
public:
    ClosingWindow(bool agree, std::promise<void>* gone)
        : BWindow(BRect(10, 10, 109, 59), "closing", B_TITLED_WINDOW, 0)
        , fAgree(agree)
        , fGone(gone)
    {
    }
    ~ClosingWindow() override { fGone->set_value(); }

    bool QuitRequested() override
    {
        fAsked++;
        return fAgree;
    }

    // Atomic because the test changes it while the window's thread may read it.
    std::atomic<bool> fAgree;
    // Points into the fixture. Each window needs a promise of its own, since set_value() throws
    // when called a second time.
    std::promise<void>* fGone;
    std::atomic<int32> fAsked { 0 };
};

// Closes its window from inside one of the window's own messages.
class QuittingView : public BView {
public:
    QuittingView()
        : BView(BRect(0, 0, 49, 49), "quitting", B_FOLLOW_NONE, 0)
    {
    }

    void MouseDown(BPoint) override
    {
        Window()->Quit();
        SetHighColor(255, 0, 0);
        FillRect(Bounds());
    }
};

struct Windows {
    ClosingWindow* agreeing;
    ClosingWindow* refusing;
    BWindow* quitting;
};

class WindowLifecycleTest : public WindowTest {
protected:
    Windows Start()
    {
        std::promise<Windows> made;
        EXPECT_TRUE(fApplication.Start([&] {
            auto* application = new BApplication("application/x-vnd.quelvo-interface-test");
            Windows windows { new ClosingWindow(true, &fAgreeingGone),
                new ClosingWindow(false, &fRefusingGone),
                new BWindow(BRect(200, 10, 299, 59), "quitting", B_TITLED_WINDOW, 0) };
            windows.quitting->AddChild(new QuittingView);
            windows.agreeing->Show();
            windows.refusing->Show();
            windows.quitting->Show();
            // Comes after the Show() calls, so Start() returns windows that have already been
            // shown.
            made.set_value(windows);
            return application;
        }));
        return made.get_future().get();
    }

    // Windows unregister at the very end of their destruction, after any hook.
    static bool WaitForWindowCount(int32 count)
    {
        // Gives up after 1000 waits of 2000 microseconds, about two seconds, so a window that
        // stays makes the test fail and not hang.
        for (int i = 0; i < 1000 && be_app->CountWindows() != count; i++)
            snooze(2000);
        return be_app->CountWindows() == count;
    }

    std::promise<void> fAgreeingGone;
    std::promise<void> fRefusingGone;
};

TEST_F(WindowLifecycleTest, TheCloseBoxQuitsAWindowOnlyWhenItAgrees)
{
    Windows windows = Start();
    EXPECT_EQ(be_app->CountWindows(), 3);
    WindowDriver agreeing(Display(), windows.agreeing);
    WindowDriver refusing(Display(), windows.refusing);

    ASSERT_TRUE(refusing.Close());
    ASSERT_TRUE(refusing.WaitForIdle());
    EXPECT_EQ(windows.refusing->fAsked.load(), 1);
    // From here on it agrees, so that the application can end whatever fails below.
    windows.refusing->fAgree = true;

    ASSERT_TRUE(agreeing.Close());
    // Waits for the destructor, after which the pointer must not be used; the driver still has the
    // id to ask the display with.
    fAgreeingGone.get_future().wait();
    EXPECT_TRUE(WaitForWindowCount(2));
    HeadlessDisplay::WindowInfo info;
    EXPECT_FALSE(Display().GetWindow(agreeing.Id(), &info));

    // A window may quit itself from inside its own message.
    WindowDriver quitting(Display(), windows.quitting);
    // The press closes the window, so no release can follow it.
    ASSERT_TRUE(quitting.MouseDown(BPoint(5, 5)));
    EXPECT_TRUE(WaitForWindowCount(1));

    // Has to happen inside the test: the promises belong to the derived fixture and are destroyed
    // before the application in its base.
    fApplication.Stop();
    // A wait of zero seconds only looks: the remaining window must be gone by the time Stop()
    // returns.
    EXPECT_EQ(
        fRefusingGone.get_future().wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

TEST_F(WindowLifecycleTest, FrameTitleAndPlaceReachTheDisplay)
{
    BWindow* window = NewWindow(199, 99);
    WindowDriver& driver = Show(window);
    ASSERT_TRUE(window->Lock());
    window->ResizeTo(299, 149);
    window->MoveTo(50, 60);
    window->SetTitle("renamed");
    // The window knows its new frame at once, while the display is asked only after the window is
    // idle. The right edge is 50 + 299 = 349, the bottom 60 + 149 = 209.
    EXPECT_EQ(window->Frame(), BRect(50, 60, 349, 209));
    EXPECT_EQ(window->Bounds(), BRect(0, 0, 299, 149));
    window->Unlock();
    ASSERT_TRUE(driver.WaitForIdle());

    HeadlessDisplay::WindowInfo info;
    ASSERT_TRUE(Display().GetWindow(driver.Id(), &info));
    EXPECT_EQ(info.frame, BRect(50, 60, 349, 209));
    EXPECT_EQ(info.title, "renamed");
    EXPECT_EQ(driver.Pixel(299, 149), kWhite);
    EXPECT_EQ(BScreen().Frame(), BRect(0, 0, 1279, 1023));
}

} // namespace
