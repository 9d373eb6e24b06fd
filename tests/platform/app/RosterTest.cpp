/*
 * Checks how BRoster launches documents and a second copy of the running application, and which
 * error each refusal gives. Tests replace the last step of a launch in one of three ways: a hook
 * that records the path, a shell script standing in for the application's copy, or a fake xdg-open
 * found through PATH. The scripts write their arguments to a record file, which the test compares
 * with the exact text expected. Each test works in its own temporary folder, with documents in
 * docs and scripts in bin.
 */
#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <AppDefs.h>
#include <Application.h>
#include <EntryRef.h>
#include <Message.h>
#include <OS.h>
#include <Roster.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A name that any shell would split, expand or run parts of.
const char* const kHostileName = "help page; $(touch pwned) 'q' \"d\" & `touch x` *.htm";

// A file that cannot be opened reads as an empty string, so a caller may poll for a record that
// has not been written yet.
std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so the file is closed by the end of that statement. That matters
// because a file still open for writing may not be allowed to run. The permissions then make it
// executable for its owner.
void WriteScript(const fs::path& path, const std::string& body)
{
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
}

class RosterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(fTemp.Path().empty());
        fs::create_directory(fFolder / "docs");
        fs::create_directory(fFolder / "bin");
    }

    void TearDown() override
    {
        // Both settings are static and would outlive the test. The hooks also capture the test's
        // local variables by reference, so one left behind would write to a dead vector.
        BRoster::SetLaunchHookForTesting(nullptr);
        BRoster::SetCopyProgramForTesting("");
    }

    // With create set to false the ref names a file that does not exist, in a folder that does.
    entry_ref Document(const char* name, bool create = true)
    {
        std::string docs = (fFolder / "docs").string();
        if (create)
            std::ofstream(fFolder / "docs" / name) << "<html></html>";
        return entry_ref(docs.c_str(), name);
    }

    // Only the fake opener in our own bin folder can be found.
    void UseOpener(const std::string& body)
    {
        if (!body.empty())
            WriteScript(fFolder / "bin" / "xdg-open", body);
        // emplace destroys the earlier override before it builds the next, so a test may call this
        // repeatedly. The bodies get by with printf, exit and kill, which shells commonly have
        // built in, as PATH holds no other folder.
        fPath.emplace("PATH", (fFolder / "bin").c_str());
    }

    TempFolder fTemp;
    // Initialised from fTemp, so it has to be declared after it.
    fs::path fFolder = fTemp.Path();
    std::optional<ScopedEnvironment> fPath;
};

TEST_F(RosterTest, MissingDocumentIsNotFoundAndNeverReachesTheOpener)
{
    std::vector<std::string> launched;
    BRoster::SetLaunchHookForTesting([&](const std::string& path) {
        launched.push_back(path);
        return B_OK;
    });
    entry_ref missing = Document("Quelvo.htm", false);
    entry_ref inMissingFolder((fFolder / "nowhere").c_str(), "Quelvo.htm");

    EXPECT_EQ(be_roster->Launch(&missing), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(be_roster->Launch(&inMissingFolder), B_ENTRY_NOT_FOUND);
    EXPECT_TRUE(launched.empty());
}

TEST_F(RosterTest, HookSeesTheExactPathAndItsResultIsReturned)
{
    std::vector<std::string> launched;
    BRoster::SetLaunchHookForTesting([&](const std::string& path) {
        launched.push_back(path);
        return B_ALREADY_RUNNING;
    });
    entry_ref ref = Document(kHostileName);
    // Any value but -1 would do. It shows that Launch() overwrites the team even when the hook
    // reports something other than B_OK.
    team_id team = 7;

    EXPECT_EQ(be_roster->Launch(&ref, nullptr, &team), B_ALREADY_RUNNING);
    EXPECT_EQ(team, -1);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (fFolder / "docs" / kHostileName).string());
}

// Programs written for this API pass NULL for the message and the team, which must
// pick the message form, not the one that takes a count of arguments.
TEST_F(RosterTest, NullMessageAndTeamMeanTheSameAsNone)
{
    std::vector<std::string> launched;
    BRoster::SetLaunchHookForTesting([&](const std::string& path) {
        launched.push_back(path);
        return B_ALREADY_RUNNING;
    });
    entry_ref ref = Document("Quelvo.htm");
    entry_ref missing = Document("Missing.htm", false);

    EXPECT_EQ(be_roster->Launch(&ref), B_ALREADY_RUNNING);
    EXPECT_EQ(be_roster->Launch(&ref, NULL), B_ALREADY_RUNNING);
    EXPECT_EQ(be_roster->Launch(&ref, NULL, NULL), B_ALREADY_RUNNING);
    EXPECT_EQ(be_roster->Launch(&missing, NULL), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(be_roster->Launch(&missing, NULL, NULL), B_ENTRY_NOT_FOUND);
    const std::string path = (fFolder / "docs" / "Quelvo.htm").string();
    // Five launches but three paths: the two for the missing file were turned down before the
    // hook.
    EXPECT_EQ(launched, std::vector<std::string>(3, path));
}

TEST_F(RosterTest, RefusesWhatCannotBeOpened)
{
    // This hook accepts whatever reaches it, so the errors below must come from Launch() itself.
    // The last call shows that the hook does answer for a good ref.
    BRoster::SetLaunchHookForTesting([](const std::string&) { return B_OK; });
    entry_ref ref = Document("Quelvo.htm");
    entry_ref relative("", "Quelvo.htm");
    const char* args[] = { "--help" };

    // The cast picks the overload, since a bare nullptr would fit both the ref and the signature
    // form.
    EXPECT_EQ(be_roster->Launch(static_cast<const entry_ref*>(nullptr)), B_BAD_VALUE);
    EXPECT_EQ(be_roster->Launch(&relative), B_BAD_VALUE);
    EXPECT_EQ(be_roster->Launch(&ref, 1, args), B_UNSUPPORTED);
    EXPECT_EQ(be_roster->Launch(static_cast<const char*>(nullptr)), B_BAD_VALUE);
    EXPECT_EQ(be_roster->Launch("text/html"), B_UNSUPPORTED);
    EXPECT_EQ(be_roster->Launch(&ref), B_OK);
}

// Another copy of the running application, asked for by its own signature, gets each
// file of the message as one argument, whatever its name holds; a stand-in program
// notes what it was given.
TEST_F(RosterTest, ACopyOfTheApplicationGetsEachFileAsOneArgument)
{
    BApplication application("application/x-vnd.Test-Roster");
    fs::path record = fFolder / "record";
    // The script writes the argument count, then each argument on its own line, because printf
    // repeats its format until the arguments run out. Two files give "2" and two paths; a name
    // split at its spaces would raise the count.
    WriteScript(
        fFolder / "bin" / "copy", "printf '%s\\n' \"$#\" \"$@\" >'" + record.string() + "'");
    BRoster::SetCopyProgramForTesting((fFolder / "bin" / "copy").string());
    entry_ref hostile = Document(kHostileName);
    entry_ref plain = Document("b.qvf");
    BMessage refs(B_REFS_RECEIVED);
    refs.AddRef("refs", &hostile);
    refs.AddRef("refs", &plain);
    team_id team = -1;

    // Signatures are MIME types, which do not tell case apart.
    ASSERT_EQ(be_roster->Launch("application/x-vnd.test-roster", &refs, &team), B_OK);
    EXPECT_GT(team, 0);
    std::string expected = "2\n" + (fFolder / "docs" / kHostileName).string() + "\n"
        + (fFolder / "docs" / "b.qvf").string() + "\n";
    // The copy runs on its own after Launch() returns, so its record is polled for. Steps of 20000
    // microseconds up to 10000000 make 500 rounds, or about ten seconds, before the check below
    // fails.
    for (bigtime_t waited = 0; ReadWhole(record) != expected && waited < 10000000; waited += 20000)
        snooze(20000);
    EXPECT_EQ(ReadWhole(record), expected);
    EXPECT_FALSE(fs::exists(fFolder / "pwned"));

    // Three ways to be refused with a working copy program in place: a signature other than the
    // application's own, a message that is not B_REFS_RECEIVED, and a ref without a folder.
    BMessage other('othr');
    BMessage relative(B_REFS_RECEIVED);
    entry_ref noFolder("", "b.qvf");
    relative.AddRef("refs", &noFolder);
    EXPECT_EQ(be_roster->Launch("application/x-vnd.Other-App", &refs), B_UNSUPPORTED);
    EXPECT_EQ(be_roster->Launch("application/x-vnd.Test-Roster", &other), B_UNSUPPORTED);
    EXPECT_EQ(be_roster->Launch("application/x-vnd.Test-Roster", &relative), B_BAD_VALUE);
    BRoster::SetCopyProgramForTesting((fFolder / "bin" / "missing").string());
    EXPECT_EQ(be_roster->Launch("application/x-vnd.Test-Roster", &refs), B_LAUNCH_FAILED);
}

TEST_F(RosterTest, OpenerGetsThePathAsItsOnlyArgument)
{
    fs::path record = fFolder / "record";
    // The first printf creates the record with the argument count, and the second appends the path
    // with no newline after it. The expected text therefore ends right at the name.
    UseOpener("printf '%s\\n' \"$#\" > '" + record.string() + "'\nprintf '%s' \"$1\" >> '"
        + record.string() + "'");
    entry_ref ref = Document(kHostileName);

    ASSERT_EQ(be_roster->Launch(&ref), B_OK);
    // Read without polling, so this also relies on Launch() not returning before the opener has
    // ended.
    EXPECT_EQ(ReadWhole(record), "1\n" + (fFolder / "docs" / kHostileName).string());
}

TEST_F(RosterTest, OpenerThatFailsOrIsMissingIsReported)
{
    struct Case {
        const char* what;
        const char* body;
    };
    const Case cases[] = {
        { "exits with an error", "exit 4" },
        { "is killed", "kill -KILL $$" },
        { "is not installed", "" },
    };
    entry_ref ref = Document("Quelvo.htm");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the script of the round before. An empty body writes no new one, so a leftover
        // would still be found and run.
        fs::remove(fFolder / "bin" / "xdg-open");
        UseOpener(c.body);
        EXPECT_EQ(be_roster->Launch(&ref), B_LAUNCH_FAILED);
    }
}

} // namespace
