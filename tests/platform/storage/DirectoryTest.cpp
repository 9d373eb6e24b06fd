/*
 * Checks BDirectory and create_directory against a real temporary folder. The fixture fills it
 * with two files, a subfolder and a symbolic link, and the expected counts and names rest on
 * exactly these four entries. Listing moves a cursor inside BDirectory, so several tests look at
 * how reading, counting and rewinding affect it.
 */
#include "TempFolder.h"

#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Path.h>

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class BDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(fFolder.Path().empty());
        TempFolder::Write(fFolder / "a.qvf", "a");
        TempFolder::Write(fFolder / "b.txt", "b");
        ASSERT_EQ(mkdir((fFolder / "sub").c_str(), 0700), 0);
        ASSERT_EQ(symlink("a.qvf", (fFolder / "link").c_str()), 0);
    }

    // Reads from the directory's current place to its end, so a second call needs Rewind() first.
    // Names are cut from the full path by skipping the folder and one slash, which requires both
    // paths to be spelled alike.
    std::set<std::string> List(BDirectory& dir, bool traverse = false)
    {
        std::set<std::string> names;
        BEntry entry;
        while (dir.GetNextEntry(&entry, traverse) == B_OK) {
            BPath path;
            entry.GetPath(&path);
            names.insert(path.Path() + fFolder.Path().size() + 1);
        }
        return names;
    }

    TempFolder fFolder;
};

TEST_F(BDirectoryTest, ListsEveryEntryOnceAndAgainAfterRewind)
{
    BDirectory dir(fFolder.Path().c_str());
    ASSERT_EQ(dir.InitCheck(), B_OK);
    std::set<std::string> all { "a.qvf", "b.txt", "sub", "link" };
    EXPECT_EQ(dir.CountEntries(), 4);
    EXPECT_EQ(List(dir), all);
    BEntry entry;
    EXPECT_EQ(dir.GetNextEntry(&entry), B_ENTRY_NOT_FOUND);

    ASSERT_EQ(dir.Rewind(), B_OK);
    // With traversal the link is reported as its target a.qvf, which the set already holds, so
    // three names remain of four entries.
    EXPECT_EQ(List(dir, true), (std::set<std::string> { "a.qvf", "b.txt", "sub" }));
}

TEST_F(BDirectoryTest, CountingDoesNotDisturbAListing)
{
    BDirectory dir(fFolder.Path().c_str());
    BEntry entry;
    ASSERT_EQ(dir.GetNextEntry(&entry), B_OK);
    // One entry has been read already. Counting still sees all four, and the listing must go on
    // with the remaining three.
    EXPECT_EQ(dir.CountEntries(), 4);
    EXPECT_EQ(List(dir).size(), 3u);
}

TEST_F(BDirectoryTest, ContainsMatchesNameAndKind)
{
    BDirectory dir(fFolder.Path().c_str());
    EXPECT_TRUE(dir.Contains("a.qvf"));
    EXPECT_TRUE(dir.Contains("a.qvf", B_FILE_NODE));
    EXPECT_FALSE(dir.Contains("a.qvf", B_DIRECTORY_NODE));
    EXPECT_TRUE(dir.Contains("sub", B_DIRECTORY_NODE));
    EXPECT_TRUE(dir.Contains("link", B_SYMLINK_NODE));
    // The kind is that of the link itself, although it points to a file.
    EXPECT_FALSE(dir.Contains("link", B_FILE_NODE));
    EXPECT_FALSE(dir.Contains("absent"));
}

TEST_F(BDirectoryTest, OpensFromEntriesAndRefsAndNamesItself)
{
    BEntry entry((fFolder / "sub").c_str());
    BDirectory fromEntry(&entry);
    ASSERT_EQ(fromEntry.InitCheck(), B_OK);
    BEntry back;
    ASSERT_EQ(fromEntry.GetEntry(&back), B_OK);
    EXPECT_EQ(back, entry);

    entry_ref ref;
    ASSERT_EQ(entry.GetRef(&ref), B_OK);
    BDirectory fromRef(&ref);
    EXPECT_EQ(fromRef.FullPath(), fFolder / "sub");

    BDirectory parent(fFolder.Path().c_str());
    // The path is taken relative to the parent and its dot parts are folded away, so FullPath()
    // gives the plain form.
    BDirectory relative(&parent, "sub/../sub");
    EXPECT_EQ(relative.FullPath(), fFolder / "sub");

    BDirectory copy(relative);
    EXPECT_EQ(copy.FullPath(), fFolder / "sub");
    EXPECT_EQ(copy.CountEntries(), 0);
}

TEST_F(BDirectoryTest, RefusesWhatIsNotAFolder)
{
    EXPECT_EQ(BDirectory((fFolder / "absent").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(BDirectory((fFolder / "a.qvf").c_str()).InitCheck(), B_NOT_A_DIRECTORY);
    BDirectory unset;
    BEntry entry;
    // A directory that was not set fails with a status instead of reporting an empty folder.
    EXPECT_EQ(unset.GetNextEntry(&entry), B_NO_INIT);
    EXPECT_LT(unset.CountEntries(), 0);
    EXPECT_FALSE(unset.Contains("a.qvf"));
}

TEST_F(BDirectoryTest, CreatesFilesAndFolders)
{
    BDirectory dir(fFolder.Path().c_str());
    BFile file;
    ASSERT_EQ(dir.CreateFile("new", &file), B_OK);
    EXPECT_EQ(file.Write("data", 4), 4);
    // The file is still open here, so the written bytes must be visible without closing it.
    EXPECT_EQ(TempFolder::Read(fFolder / "new"), "data");
    // The last argument makes an existing file an error instead of opening it.
    EXPECT_EQ(dir.CreateFile("new", &file, true), B_FILE_EXISTS);

    BDirectory created;
    ASSERT_EQ(dir.CreateDirectory("made", &created), B_OK);
    EXPECT_EQ(created.FullPath(), fFolder / "made");
    EXPECT_EQ(dir.CreateDirectory("made", nullptr), B_FILE_EXISTS);
}

TEST(CreateDirectoryTest, MakesEveryMissingFolder)
{
    TempFolder folder;
    std::string deep = folder / "one/two/three";
    ASSERT_EQ(create_directory(deep.c_str(), 0700), B_OK);
    struct stat st;
    ASSERT_EQ(stat(deep.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((folder / "one").c_str(), &st), 0);
    // Folders made on the way get the requested mode too, not just the last one.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A folder that already exists counts as success, also when the path reaches it through dot
    // parts, doubled slashes and a trailing slash.
    EXPECT_EQ(create_directory(deep.c_str(), 0700), B_OK);
    EXPECT_EQ(create_directory((deep + "/..//three/").c_str(), 0700), B_OK);
}

TEST(CreateDirectoryTest, RefusesToGoThroughAFile)
{
    TempFolder folder;
    TempFolder::Write(folder / "file", "");
    EXPECT_EQ(create_directory((folder / "file").c_str(), 0700), B_NOT_A_DIRECTORY);
    EXPECT_EQ(create_directory((folder / "file/below").c_str(), 0700), B_NOT_A_DIRECTORY);
    EXPECT_EQ(create_directory("", 0700), B_BAD_VALUE);
    EXPECT_EQ(create_directory(nullptr, 0700), B_BAD_VALUE);
}

} // namespace
