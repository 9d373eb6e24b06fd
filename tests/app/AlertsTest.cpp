/*
 * Checks the shared helpers that build the alert caption, show error alerts, open the help
 * document and query the clipboard. An alert holds up the thread that shows it, so Answering()
 * runs the call in a second thread while the test thread answers through the driver and gets back
 * what was shown. The fixture's members are built in order: the scratch folder, the environment
 * that points at it, the application, and then the driver on its display.
 */
#include "Common.h"
#include "ScopedEnvironment.h"
#include "TempFolder.h"
#include "TestCatalogue.h"

#include <Alert.h>
#include <AlertDriver.h>
#include <Application.h>
#include <Clipboard.h>
#include <Message.h>
#include <Roster.h>
#include <TestApplication.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Alerts on a headless display, the clipboard store and the settings in scratch
// folders, and a catalogue whose caption is known.
class AlertsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(fFolder.Path().empty());
        UseTestCatalogue();
    }

    // The help test's hook refers to variables of that test, so it must not stay in place
    // afterwards.
    void TearDown() override { BRoster::SetLaunchHookForTesting(nullptr); }

    // Runs the call in another thread and answers the alert it shows; what the alert
    // showed, or an empty text when the call returned without one.
    template <class Call> AlertDriver::Seen Answering(Call call)
    {
        std::future<void> done = std::async(std::launch::async, call);
        AlertDriver::Seen seen;
        // A call that shows no alert is expected to finish within the second and leaves the record
        // empty; one still running is taken to be waiting in an alert.
        if (done.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
            EXPECT_TRUE(fAlerts.Answer(0, &seen));
            EXPECT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        }
        return seen;
    }

    static std::string ExecutableFolder()
    {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    }

    // Declared first, since the two environment variables below take its path, and so destroyed
    // last.
    TempFolder fFolder;
    ScopedEnvironment fConfig { "XDG_CONFIG_HOME", fFolder.Path().c_str() };
    ScopedEnvironment fRuntime { "XDG_RUNTIME_DIR", fFolder.Path().c_str() };
    TestApplication fApplication;
    AlertDriver fAlerts { fApplication.Display() };
};

TEST_F(AlertsTest, CaptionIsBuiltOnceFromTheNameBetweenItsTwoParts)
{
    EXPECT_EQ(AlertCaption(), kCaption);
    // The catalogue is global, so the entry is saved here and put back for later tests. An
    // unchanged caption in between shows that the text is kept, not rebuilt.
    BString head = gxLLMsg->Entry[LL::CaptionHead];
    gxLLMsg->Entry[LL::CaptionHead] = "changed ";
    EXPECT_EQ(AlertCaption(), kCaption);
    gxLLMsg->Entry[LL::CaptionHead] = head;
}

TEST_F(AlertsTest, ErrorAlertShowsTheCaptionAndMessageWithOneButton)
{
    BString message("Cannot open the file.\n/home/user/ライフ.qvf");
    AlertDriver::Seen seen = Answering([&] { AlertErr(message); });
    EXPECT_EQ(seen.title, "Title");
    EXPECT_EQ(seen.text, kCaption + message.String());
    EXPECT_EQ(seen.buttons, std::vector<std::string> { "Fine" });
    EXPECT_EQ(seen.type, B_WARNING_ALERT);
    // The caption must not end up in the caller's own string.
    EXPECT_EQ(message, "Cannot open the file.\n/home/user/ライフ.qvf");
}

TEST_F(AlertsTest, LongCaptionAndMessageAreNeitherCutNorSplit)
{
    // Far beyond any fixed caption buffer, in three-byte characters.
    std::string longName;
    // 200 times three characters of three bytes make 1800 bytes.
    for (int i = 0; i < 200; i++)
        longName += "ライフ";
    BString message(longName.c_str());
    AlertDriver::Seen seen = Answering([&] { AlertErr(message); });
    EXPECT_EQ(seen.text, kCaption + longName);
}

TEST_F(AlertsTest, HelpDocumentBesideTheExecutableIsOpened)
{
    ASSERT_TRUE(fApplication.Start([] { return new BApplication("application/x-vnd.test-help"); }));
    struct Case {
        status_t launched;
        bool alert;
    };
    for (Case c : { Case { B_OK, false }, Case { B_ALREADY_RUNNING, false },
             Case { B_LAUNCH_FAILED, true } }) {
        SCOPED_TRACE(c.launched);
        // The hook runs during ShowHelp(), which Answering() calls in another thread, so the list
        // of paths is locked on both sides.
        std::mutex lock;
        std::vector<std::string> paths;
        BRoster::SetLaunchHookForTesting([&](const std::string& path) {
            std::lock_guard<std::mutex> guard(lock);
            paths.push_back(path);
            return c.launched;
        });
        AlertDriver::Seen seen = Answering([] { ShowHelp(); });
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_EQ(paths, std::vector<std::string> { ExecutableFolder() + "/Quelvo.htm" });
        EXPECT_EQ(seen.text, c.alert ? kCaption + "No help in Quelvo.htm, sorry." : "");
    }
}

TEST_F(AlertsTest, ClipboardHasDataOnlyForFieldData)
{
    // Replaces the clipboard's content: nothing for a null field, a string by default, or an int32
    // under the given name when asText is false.
    auto publish = [](const char* field, bool asText = true) {
        ASSERT_TRUE(be_clipboard->Lock());
        be_clipboard->Clear();
        if (field != nullptr && asText)
            be_clipboard->Data()->AddString(field, "0110\n1001\n");
        else if (field != nullptr)
            be_clipboard->Data()->AddInt32(field, 6);
        ASSERT_EQ(be_clipboard->Commit(), B_OK);
        be_clipboard->Unlock();
    };
    publish(nullptr);
    EXPECT_FALSE(ClipHasData());
    publish("text/plain");
    EXPECT_FALSE(ClipHasData());
    // The right name with the wrong type must not count, since the field data is text.
    publish("QuelvoFieldData", false);
    EXPECT_FALSE(ClipHasData());
    publish("QuelvoFieldData");
    EXPECT_TRUE(ClipHasData());
    // A query must release the clipboard again, or other threads could no longer lock it.
    EXPECT_FALSE(be_clipboard->IsLocked());
    EXPECT_TRUE(ClipHasData());
}

} // namespace
