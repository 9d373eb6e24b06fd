/*
 * Checks the language files and the help document that stand beside the executable, rather than
 * contents made up by a test. Both languages run through the same two tests: one loads the file by
 * language number and looks at the texts, the other reads it directly and makes sure that no valid
 * line follows the end mark. IntConversions() guards the texts against format conversions that
 * would take an argument nobody passes, and has a test of its own.
 */
#include "Common.h"
#include "LLMsgFile.h"
#include "TempFolder.h"
#include "TestCatalogue.h"

#include <AlertDriver.h>
#include <Application.h>
#include <TOVFile.h>
#include <TestApplication.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>

namespace {

std::string ExecutableFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// The number of conversions of a printf format that take an int; -1 when it holds
// any other conversion, which would read an argument the caller never passes.
int IntConversions(const char* format)
{
    int count = 0;
    for (const char* p = std::strchr(format, '%'); p != nullptr; p = std::strchr(p, '%')) {
        p++;
        if (*p == '%') {
            p++;
            continue;
        }
        // Flags and width are skipped, but a precision or a length modifier is not: "%5d" counts,
        // "%ld" gives -1.
        p += std::strspn(p, "-+ #0");
        p += std::strspn(p, "0123456789");
        // A lone % at the end of the format brings p to the terminating zero, which is refused
        // here too.
        if (*p != 'd' && *p != 'i')
            return -1;
        count++;
    }
    return count;
}

// The real language files as the program finds them: beside the executable.
class LanguageFilesTest : public ::testing::TestWithParam<int32> {
protected:
    void SetUp() override
    {
        UseTestCatalogue();
        ASSERT_TRUE(
            fApplication.Start([] { return new BApplication("application/x-vnd.test-lang"); }));
    }

    TestApplication fApplication;
    AlertDriver fAlerts { fApplication.Display() };
};

TEST_P(LanguageFilesTest, LoadsAllTextsWithoutComplaint)
{
    TLLMsg catalogue;
    std::future<void> done
        = std::async(std::launch::async, [&] { TLLMsgFile::Load(catalogue, GetParam()); });
    // A good file loads without help; a load that lasts five seconds is taken to be waiting in an
    // alert, which is answered so that the thread can end.
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        AlertDriver::Seen seen;
        EXPECT_TRUE(fAlerts.Answer(0, &seen));
        // The thread refers to the local catalogue, so it must have finished before FAIL() leaves
        // the test.
        done.get();
        FAIL() << "the language file was refused: " << seen.text;
    }
    for (int32 entry = 0; entry < LL::Count; entry++) {
        EXPECT_STRNE(catalogue.Text(entry), "") << "entry " << entry;
        EXPECT_EQ(std::strchr(catalogue.Text(entry), '\r'), nullptr) << "entry " << entry;
        // This entry alone is a format for a count; the check after the loop wants exactly one
        // conversion in it.
        if (entry != LL::EnblocMenuFormat) {
            EXPECT_EQ(IntConversions(catalogue.Text(entry)), 0) << "entry " << entry;
        }
    }
    EXPECT_EQ(IntConversions(catalogue.Text(LL::EnblocMenuFormat)), 1);
    EXPECT_STREQ(catalogue.Text(LL::AppName), "Quelvo");
    // The count field starts with a number that Enbloc takes.
    EXPECT_GE(StrToInt(catalogue.Text(LL::EnblocInitial), 9), 1);
}

TEST_P(LanguageFilesTest, EndsWithTheEndMarkAfterExactlyTheTexts)
{
    std::string path = ExecutableFolder() + "/" + LLMsgFName[GetParam()];
    TTOVFile file;
    ASSERT_EQ(file.SetTo(path.c_str(), B_READ_ONLY), B_OK) << path;
    TLLMsg catalogue;
    EXPECT_TRUE(TLLMsgFile::ReadAll(file, catalogue));
    BString rest;
    // ReadLLMsg() leaves the string alone at the end of the file, so an empty one means that no
    // valid line was left.
    TLLMsgFile::ReadLLMsg(file, rest);
    EXPECT_EQ(rest, "") << "valid lines after the end mark";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LanguageFilesTest, ::testing::Values(0, 1),
    [](const ::testing::TestParamInfo<int32>& info) {
        return std::string(info.param == 0 ? "Japanese" : "English");
    });

TEST(IntConversionsTest, CountsOnlyIntegerConversions)
{
    EXPECT_EQ(IntConversions("Advance by %d"), 1);
    EXPECT_EQ(IntConversions("%5d%%"), 1);
    EXPECT_EQ(IntConversions("%d and %i"), 2);
    EXPECT_EQ(IntConversions("100%% sure"), 0);
    EXPECT_EQ(IntConversions("%s"), -1);
    EXPECT_EQ(IntConversions("%ld"), -1);
    EXPECT_EQ(IntConversions("ends in %"), -1);
}

TEST(HelpDocumentTest, StandsBesideTheExecutableAsACompleteDocument)
{
    std::string help = TempFolder::Read(ExecutableFolder() + "/Quelvo.htm");
    ASSERT_FALSE(help.empty());
    // Searching back from position 0 can match only there, so this tests how the document begins.
    EXPECT_EQ(help.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(help.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(help.find("</html>"), std::string::npos);
}

} // namespace
