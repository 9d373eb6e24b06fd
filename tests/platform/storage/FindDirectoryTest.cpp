/*
 * Runs find_directory against a throwaway home, so the answer depends on HOME and XDG_CONFIG_HOME
 * alone. Each table row sets both variables, asks once without creating and once with it, then
 * compares the path and the new folder's mode. A separate test takes HOME away and expects the
 * home folder from the account database instead.
 */
#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <FindDirectory.h>

#include <gtest/gtest.h>

#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FolderCase {
    const char* name;
    const char* configHome; // "@" stands for the temporary folder, nullptr for unset
    directory_which which;
    const char* expected; // relative to the temporary folder
};

class FindDirectoryTest : public ::testing::TestWithParam<FolderCase> { };

TEST_P(FindDirectoryTest, FollowsTheEnvironment)
{
    TempFolder folder;
    const FolderCase& c = GetParam();
    std::string home = folder / "home";
    std::string config = c.configHome != nullptr && std::string(c.configHome) == "@"
        ? folder / "config"
        : (c.configHome != nullptr ? c.configHome : "");
    ScopedEnvironment homeVariable("HOME", home.c_str());
    // The pointer is chosen by c.configHome, not by whether config is empty: a null row must unset
    // the variable, while the "" row must leave it set but empty.
    ScopedEnvironment configVariable(
        "XDG_CONFIG_HOME", c.configHome != nullptr ? config.c_str() : nullptr);

    BPath path;
    ASSERT_EQ(find_directory(c.which, &path), B_OK);
    EXPECT_EQ(std::string(path.Path()), folder / c.expected);
    struct stat st;
    EXPECT_NE(stat(path.Path(), &st), 0) << "found without createIt, yet made";

    // In the "home/.config" rows home itself does not exist yet, so creating has to make both
    // levels.
    ASSERT_EQ(find_directory(c.which, &path, true), B_OK);
    ASSERT_EQ(stat(path.Path(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindDirectoryTest,
    ::testing::Values(
        FolderCase { "SettingsFromConfigHome", "@", B_USER_SETTINGS_DIRECTORY, "config" },
        FolderCase { "SettingsUnderHome", nullptr, B_USER_SETTINGS_DIRECTORY, "home/.config" },
        FolderCase { "RelativeConfigHomeIgnored", "relative/config", B_USER_SETTINGS_DIRECTORY,
            "home/.config" },
        FolderCase { "EmptyConfigHomeIgnored", "", B_USER_SETTINGS_DIRECTORY, "home/.config" },
        FolderCase { "UserFolderIsHome", "@", B_USER_DIRECTORY, "home" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindDirectoryFallbackTest, UsesTheAccountsHomeWithoutHome)
{
    ScopedEnvironment homeVariable("HOME", nullptr);
    ScopedEnvironment configVariable("XDG_CONFIG_HOME", nullptr);
    passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    BPath path;
    ASSERT_EQ(find_directory(B_USER_DIRECTORY, &path), B_OK);
    // The account's folder goes through BPath too, so both sides are cleaned alike, for example of
    // a trailing slash.
    BPath expected(account->pw_dir);
    EXPECT_STREQ(path.Path(), expected.Path());
    EXPECT_EQ(find_directory(B_USER_DIRECTORY, nullptr), B_BAD_VALUE);
}

} // namespace
