/*
 * Checks the list of recently used files, which TRecentFiles keeps newest first in a text file
 * with one absolute path a line. Load reads that file, and Add puts a path in front, writes the
 * list out and reports whether that worked. Paths returns the list as it stands, while Existing
 * leaves out what is no longer there as a file.
 */
#include "RecentFiles.h"

#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

namespace {

class RecentFilesTest : public testing::Test {
protected:
    std::string File(const std::string& name)
    {
        std::string path = fFolder / name;
        EXPECT_TRUE(TempFolder::Write(path, "x"));
        return path;
    }

    TempFolder fFolder;
};

TEST_F(RecentFilesTest, KeepsTheEightNewestOnceEachAcrossRuns)
{
    // The test creates neither of the two folders itself, so the first Add has to see to them.
    const std::string list = fFolder / "settings/TOVEMA/QuelvoRecent.txt";
    std::vector<std::string> files;
    for (int i = 0; i < 10; i++)
        files.push_back(File("f" + std::to_string(i) + ".qvf"));
    {
        TRecentFiles recent(list);
        recent.Load();
        EXPECT_TRUE(recent.Paths().empty());
        for (const std::string& file : files)
            ASSERT_TRUE(recent.Add(file));
        // After ten files the list runs from f9 down to f2, with f0 and f1 pushed out. Adding f5
        // again moves it to the front without pushing out another.
        ASSERT_TRUE(recent.Add(files[5])); // opened again: first, and only once
    }
    // A second object knows only what the first one wrote to the file.
    TRecentFiles again(list);
    again.Load();
    const std::vector<std::string> expected = { files[5], files[9], files[8], files[7], files[6],
        files[4], files[3], files[2] };
    EXPECT_EQ(again.Paths(), expected);
}

TEST_F(RecentFilesTest, LeavesOutMissingFilesAndRefusesWhatALineCannotHold)
{
    const std::string list = fFolder / "QuelvoRecent.txt";
    const std::string kept = File("kept.qvf");
    ASSERT_TRUE(TempFolder::Write(list,
        fFolder / "gone.qvf" + "\nrelative.qvf\n\n" + kept + "\n" + kept + "\n" + fFolder.Path() + "\n"));
    TRecentFiles recent(list);
    recent.Load();
    EXPECT_EQ(recent.Paths().size(), 3u); // gone, kept, the folder: absolute, once each
    EXPECT_EQ(recent.Existing(), std::vector<std::string> { kept });
    EXPECT_FALSE(recent.Add("relative.qvf"));
    // A line feed inside the path would turn it into two lines at the next Load.
    EXPECT_FALSE(recent.Add("/a\nb.qvf"));
    EXPECT_EQ(recent.Paths().size(), 3u);
}

TEST_F(RecentFilesTest, AFailedWriteKeepsTheOldList)
{
    const std::string list = fFolder / "QuelvoRecent.txt";
    ASSERT_TRUE(TempFolder::Write(list, "/old.qvf\n"));
    // A folder where the temporary file would go makes the write fail.
    ASSERT_TRUE(std::filesystem::create_directory(list + ".new"));
    // The inner folder keeps the outer one from being empty, so a plain remove cannot clear it out
    // of the way.
    std::filesystem::create_directory(list + ".new/x");
    TRecentFiles recent(list);
    recent.Load();
    EXPECT_FALSE(recent.Add(File("new.qvf")));
    // The old contents must survive the failure, so the list itself may not be touched before the
    // temporary file is written.
    EXPECT_EQ(TempFolder::Read(list), "/old.qvf\n");
}

TEST(RecentFiles, LiveBesideTheSettingsFile)
{
    ScopedEnvironment config("XDG_CONFIG_HOME", "/tmp/quelvo-config");
    EXPECT_EQ(TRecentFiles::DefaultPath(), "/tmp/quelvo-config/TOVEMA/QuelvoRecent.txt");
}

} // namespace
