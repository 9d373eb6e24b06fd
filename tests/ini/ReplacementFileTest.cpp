#include "ReplacementFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The settings file may be readable by others, but the new one is written for the user
// alone: others get to read it only as the old file, whole, or as the new one, whole.
TEST(ReplacementFileTest, NewFileIsTheUsersAloneUntilCommittedThenHasTheOldModeAndGroup)
{
    TempFolder folder;
    const std::string path = folder / "Quelvo.ini";
    ASSERT_TRUE(TempFolder::Write(path, "a = 1\n"));
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    // Only root can give the file a group of nobody's; others keep their own.
    const bool regroup = geteuid() == 0;
    const gid_t group = regroup ? 4321 : getegid();
    ASSERT_EQ(chown(path.c_str(), static_cast<uid_t>(-1), group), 0);
    int open = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(open, 0);

    TReplacementFile replacement;
    ASSERT_EQ(replacement.Begin(open), B_OK);
    std::string written;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
        if (entry.path().filename().string().rfind(".Quelvo.ini.", 0) == 0)
            written = entry.path().string();
    }
    struct stat st;
    ASSERT_EQ(stat(written.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << std::oct << (st.st_mode & 07777);
    ASSERT_EQ(replacement.File().Write("a = 2\n", 6), 6);
    ASSERT_EQ(replacement.Commit(), B_OK);
    close(open);

    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(TempFolder::Read(path), "a = 2\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

} // namespace
