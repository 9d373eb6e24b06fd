// Beside this executable stand neither the language files nor the help document.

#include "Common.h"
#include "LLMsgFile.h"
#include "TestCatalogue.h"

#include <AlertDriver.h>
#include <Application.h>
#include <Roster.h>
#include <TestApplication.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

namespace {

// Exercises text loading and the help command with their files absent. Each call runs on a second
// thread while the test thread watches the display for alerts and gives the call five seconds to
// finish.
class MissingFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseTestCatalogue();
        ASSERT_TRUE(
            fApplication.Start([] { return new BApplication("application/x-vnd.test-bare"); }));
    }

    // The help test's hook captures a local by reference, so it must not outlive that test.
    void TearDown() override { BRoster::SetLaunchHookForTesting(nullptr); }

    TestApplication fApplication;
    // Must stay declared after fApplication, whose display its initializer uses.
    AlertDriver fAlerts { fApplication.Display() };
};

TEST_F(MissingFilesTest, WithoutLanguageFileEveryTextIsEmptyAndNothingIsShown)
{
    for (int32 language : { 0, 1 }) {
        TLLMsg catalogue;
        std::future<void> done
            = std::async(std::launch::async, [&] { TLLMsgFile::Load(catalogue, language); });
        // Once the future is ready the loader has stopped writing, so the catalogue can be read
        // here.
        ASSERT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_FALSE(fAlerts.AnyShown());
        for (int32 entry = 0; entry < LL::Count; entry++)
            EXPECT_STREQ(catalogue.Text(entry), "");
    }
}

TEST_F(MissingFilesTest, MissingHelpDocumentIsReportedWithItsName)
{
    bool launched = false;
    BRoster::SetLaunchHookForTesting([&](const std::string&) {
        launched = true;
        return B_OK;
    });
    // Runs apart so that this thread can answer the alert through button 0, "Fine".
    std::future<void> done = std::async(std::launch::async, [] { ShowHelp(); });
    AlertDriver::Seen seen;
    ASSERT_TRUE(fAlerts.Answer(0, &seen));
    ASSERT_EQ(done.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(seen.text, kCaption + "No help in Quelvo.htm, sorry.");
    EXPECT_EQ(seen.buttons, std::vector<std::string> { "Fine" });
    EXPECT_FALSE(launched);
}

} // namespace
