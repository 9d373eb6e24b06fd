#include <Alert.h>
#include <FilePanel.h>
#include <TestApplication.h>
#include <WindowDriver.h>
#include <WindowSearch.h>

#include <Application.h>
#include <Message.h>
#include <Window.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>

namespace {

// A window that, asked to, shows an alert and waits for its answer in its own thread,
// as the program does when a save fails, or shows a file panel and goes on.
class AskingWindow : public BWindow {
public:
    static constexpr uint32 kAlert = 'Walt';
    static constexpr uint32 kPanel = 'Wpnl';

    AskingWindow()
        : BWindow(BRect(100, 100, 399, 299), "Asking", B_TITLED_WINDOW, 0)
    {
    }
    ~AskingWindow() override { delete fPanel; }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kAlert) {
            auto* alert = new BAlert("Title", "The field could not be saved: the disk is full.",
                "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
            fAnswer = alert->Go();
            fAnswered = true;
        } else if (message->what == kPanel) {
            fPanel = new BFilePanel(B_SAVE_PANEL);
            fPanel->Window()->SetTitle("Export the whole field");
            fPanel->Show();
        } else {
            BWindow::MessageReceived(message);
        }
    }

    std::atomic<int32> fAnswer { -2 };
    std::atomic<bool> fAnswered { false };
    BFilePanel* fPanel = nullptr;
};

class DialogWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fApplication.Start([this] {
            auto* application = new BApplication("application/x-vnd.Quelvo-DialogWatchTest");
            fWindow = new AskingWindow();
            fWindow->Show();
            return application;
        }));
        fDriver = std::make_unique<WindowDriver>(fApplication.Display(), fWindow);
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    static constexpr bigtime_t kWait = 20000000;

    TestApplication fApplication;
    AskingWindow* fWindow = nullptr;
    std::unique_ptr<WindowDriver> fDriver;
};

// No driver waits for the alert: the test that did not expect it fails, saying what the
// alert said, and the window it blocked goes on, so the test ends instead of hanging.
TEST_F(DialogWatchTest, AnAlertNoDriverWaitsForFailsTheTestWithItsTextAndIsClosed)
{
    ASSERT_EQ(fWindow->PostMessage(AskingWindow::kAlert), B_OK);
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        EXPECT_TRUE(RetryUntil(kWait, [this] { return fWindow->fAnswered.load(); })),
        "An alert that the test did not wait for came up: The field could not be saved: the disk "
        "is full.");
    EXPECT_EQ(fWindow->fAnswer, -1);
    EXPECT_TRUE(fDriver->WaitForIdle());
    EXPECT_TRUE(RetryUntil(kWait, [] { return BAlert::Alerts().empty(); }));
}

// A test that stops the application while an alert is up, however soon after it came
// up, fails with the alert's text; the application still quits, whether the alert
// blocks a window's thread or refuses the request to quit itself.
TEST_F(DialogWatchTest, AnAlertStillUpWhenTheApplicationStopsFailsTheTestAndLetsItQuit)
{
    ASSERT_EQ(fWindow->PostMessage(AskingWindow::kAlert), B_OK);
    ASSERT_TRUE(RetryUntil(kWait, [] { return !BAlert::Alerts().empty(); }));
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        fApplication.Stop(), "came up: The field could not be saved: the disk is full.");
    EXPECT_FALSE(fApplication.IsRunning());
}

TEST_F(DialogWatchTest, AnAlertOfAnotherThreadStillUpWhenTheApplicationStopsLetsItQuit)
{
    std::future<int32> answer = std::async(std::launch::async,
        [] { return (new BAlert("Title", "Replace the pattern?", "No", "Yes"))->Go(); });
    ASSERT_TRUE(RetryUntil(kWait, [] { return !BAlert::Alerts().empty(); }));
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(fApplication.Stop(), "came up: Replace the pattern?");
    EXPECT_FALSE(fApplication.IsRunning());
    EXPECT_EQ(answer.get(), -1);
}

TEST_F(DialogWatchTest, AFilePanelNoDriverWaitsForFailsTheTestWithItsTitleAndIsClosed)
{
    ASSERT_EQ(fWindow->PostMessage(AskingWindow::kPanel), B_OK);
    ASSERT_TRUE(fDriver->WaitForIdle());
    auto hidden = [this] {
        bool shown = true;
        if (fWindow->Lock()) {
            shown = fWindow->fPanel != nullptr && fWindow->fPanel->IsShowing();
            fWindow->Unlock();
        }
        return !shown;
    };
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(EXPECT_TRUE(RetryUntil(kWait, hidden)),
        "A file panel that the test did not wait for came up: \"Export the whole field\"");
}

} // namespace
