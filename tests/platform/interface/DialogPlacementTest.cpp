#include "WindowTest.h"

#include <Alert.h>
#include <AlertDriver.h>
#include <FilePanel.h>
#include <Messenger.h>
#include <WindowSearch.h>

#include <cmath>
#include <memory>
#include <thread>

namespace {

// A window whose own thread asks with an alert, as the program's windows do.
class AskingWindow : public BWindow {
public:
    static constexpr uint32 kAsk = 'Task';

    AskingWindow(BRect frame, const char* title)
        : BWindow(frame, title, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0)
    {
    }

    void MessageReceived(BMessage* message) override
    {
        if (message->what != kAsk) {
            BWindow::MessageReceived(message);
            return;
        }
        (new BAlert("Title", "A question?", "No", "Yes"))->Go();
    }
};

// Alerts and file panels open centred on the window they belong to, kept on the
// screen (1280 x 1024), and the display keeps them over that window. Two windows
// stand far apart: the first at the screen's left top, the second at its right.
class DialogPlacementTest : public WindowTest {
protected:
    void SetUp() override
    {
        fFirst = new AskingWindow(BRect(40, 40, 439, 339), "first");
        fSecond = new AskingWindow(BRect(800, 500, 1199, 799), "second");
        fFirstDriver = &Show(fFirst);
        fSecondDriver = &Show(fSecond);
        ASSERT_TRUE(fFirstDriver->WaitForIdle());
        ASSERT_TRUE(fSecondDriver->WaitForIdle());
    }

    // The alert the window's thread shows, answered once its frame is known.
    HeadlessDisplay::WindowInfo AlertOf(BWindow* window)
    {
        HeadlessDisplay::WindowInfo info;
        EXPECT_EQ(window->PostMessage(AskingWindow::kAsk), B_OK);
        AlertDriver::Seen seen;
        EXPECT_TRUE(fAlerts.WaitForAlert(&seen));
        EXPECT_TRUE(Display().GetWindow(seen.id, &info));
        EXPECT_TRUE(fAlerts.Answer(0));
        return info;
    }

    static void ExpectCentredOn(const BRect& dialog, const BRect& owner)
    {
        EXPECT_NEAR((dialog.left + dialog.right) / 2, (owner.left + owner.right) / 2, 1);
        EXPECT_NEAR((dialog.top + dialog.bottom) / 2, (owner.top + owner.bottom) / 2, 1);
    }

    void ExpectOnScreen(const BRect& dialog)
    {
        BRect screen = Display().ScreenFrame();
        EXPECT_GE(dialog.left, screen.left);
        EXPECT_GE(dialog.top, screen.top);
        EXPECT_LE(dialog.right, screen.right);
        EXPECT_LE(dialog.bottom, screen.bottom);
    }

    AlertDriver fAlerts { Display() };
    AskingWindow* fFirst = nullptr;
    AskingWindow* fSecond = nullptr;
    WindowDriver* fFirstDriver = nullptr;
    WindowDriver* fSecondDriver = nullptr;
};

TEST_F(DialogPlacementTest, AnAlertOpensOverTheWindowThatAsks)
{
    for (BWindow* window : { static_cast<BWindow*>(fFirst), static_cast<BWindow*>(fSecond) }) {
        SCOPED_TRACE(window->Title());
        HeadlessDisplay::WindowInfo alert = AlertOf(window);
        ExpectCentredOn(alert.frame, window->Frame());
        EXPECT_EQ(alert.parent, window->DisplayWindow());
    }
}

// From a thread that is no window's, the alert belongs to the first window.
TEST_F(DialogPlacementTest, AnAlertOfAnotherThreadOpensOverTheFirstWindow)
{
    std::thread asking([] { (new BAlert("Title", "A question?", "No", "Yes"))->Go(); });
    AlertDriver::Seen seen;
    HeadlessDisplay::WindowInfo info;
    bool found = fAlerts.WaitForAlert(&seen) && Display().GetWindow(seen.id, &info);
    if (!fAlerts.Answer(0)) {
        ADD_FAILURE() << "the alert was not answered";
        // Gone, the alert answers -1, so the thread does not wait for ever.
        for (const BMessenger& alert : BAlert::Alerts()) {
            BLooper* looper = nullptr;
            if (alert.LockTarget() && alert.Target(&looper) != nullptr)
                looper->Quit();
        }
    }
    asking.join();
    ASSERT_TRUE(found);
    ExpectCentredOn(info.frame, fFirst->Frame());
    EXPECT_EQ(info.parent, fFirst->DisplayWindow());
}

// The user moves the second window into the screen's right bottom corner: the alert
// follows it there, but stays whole on the screen.
TEST_F(DialogPlacementTest, AnAlertFollowsItsWindowAndStaysOnTheScreen)
{
    ASSERT_TRUE(Display().InjectMove(fSecond->DisplayWindow(), BPoint(1100, 900)));
    ASSERT_TRUE(fSecondDriver->WaitForIdle());
    HeadlessDisplay::WindowInfo alert = AlertOf(fSecond);
    ExpectOnScreen(alert.frame);
    EXPECT_EQ(alert.frame.right, Display().ScreenFrame().right);
    EXPECT_EQ(alert.frame.bottom, Display().ScreenFrame().bottom);
    EXPECT_GT(alert.frame.left, 640);
}

// A file panel opens over the window of the target it reports to, each time it is
// shown, wherever that window has gone meanwhile.
TEST_F(DialogPlacementTest, AFilePanelOpensOverItsTargetsWindow)
{
    BMessenger target(fSecond);
    BFilePanel panel(B_OPEN_PANEL, &target);
    auto shownPanel = [this](HeadlessDisplay::WindowInfo* info) {
        return RetryUntil(5000000, [&] {
            for (const HeadlessDisplay::WindowInfo& window : Display().Windows()) {
                if (window.shown && (window.flags & DISPLAY_DIALOG) != 0) {
                    *info = window;
                    return true;
                }
            }
            return false;
        });
    };
    panel.Show();
    HeadlessDisplay::WindowInfo info;
    ASSERT_TRUE(shownPanel(&info));
    ExpectCentredOn(info.frame, fSecond->Frame());
    ExpectOnScreen(info.frame);
    EXPECT_EQ(info.parent, fSecond->DisplayWindow());
    panel.Hide();

    ASSERT_TRUE(Display().InjectMove(fSecond->DisplayWindow(), BPoint(300, 400)));
    ASSERT_TRUE(fSecondDriver->WaitForIdle());
    panel.Show();
    ASSERT_TRUE(shownPanel(&info));
    ExpectCentredOn(info.frame, fSecond->Frame());
    panel.Hide();
}

} // namespace
