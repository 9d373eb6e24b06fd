/*
 * Checks BEntry as a name in the file system: its folder has to exist, but the leaf may be
 * missing. The tests turn paths into entries and back through refs, parents and names, and compare
 * the results with paths below a temporary folder. Symbolic links, removal and unset entries
 * follow, where the status codes matter as much as the paths.
 */
#include "TempFolder.h"

#include <Directory.h>
#include <Entry.h>
#include <EntryRef.h>
#include <Path.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class BEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(fFolder.Path().empty());
        TempFolder::Write(fFolder / "file", "x");
        ASSERT_EQ(mkdir((fFolder / "sub").c_str(), 0700), 0);
    }

    // The placeholder cannot equal an absolute path, so a failed GetPath shows up in the
    // comparison.
    std::string Path(const BEntry& entry)
    {
        BPath path;
        return entry.GetPath(&path) == B_OK ? path.Path() : "<none>";
    }

    TempFolder fFolder;
};

struct EntryCase {
    const char* path; // relative to the test's folder
    status_t status;
    // Null where the status is an error; the test returns before using it.
    const char* expected; // relative to the test's folder
    bool exists;
};

class BEntrySetToTest : public BEntryTest, public ::testing::WithParamInterface<EntryCase> { };

TEST_P(BEntrySetToTest, NamesEntriesWhoseFolderExists)
{
    const EntryCase& c = GetParam();
    BEntry entry((fFolder / c.path).c_str());
    EXPECT_EQ(entry.InitCheck(), c.status);
    if (c.status != B_OK)
        return;
    EXPECT_EQ(Path(entry), fFolder / c.expected);
    EXPECT_EQ(entry.Exists(), c.exists);
}

// Only the last part may be absent: "not-yet" is accepted, "missing/leaf" is not. A file in the
// place of a folder gives its own error, and "sub//./../file" folds to "file".
INSTANTIATE_TEST_SUITE_P(Cases, BEntrySetToTest,
    ::testing::Values(EntryCase { "file", B_OK, "file", true },
        EntryCase { "sub//./../file", B_OK, "file", true },
        EntryCase { "not-yet", B_OK, "not-yet", false }, EntryCase { "sub/", B_OK, "sub", true },
        EntryCase { "missing/leaf", B_ENTRY_NOT_FOUND, nullptr, false },
        EntryCase { "file/leaf", B_NOT_A_DIRECTORY, nullptr, false }));

TEST_F(BEntryTest, RefParentAndNameRoundTrip)
{
    // The leaf is not created, so the round trip must work from the name alone.
    BEntry entry((fFolder / "sub/new.qvf").c_str());
    ASSERT_EQ(entry.InitCheck(), B_OK);

    entry_ref ref;
    ASSERT_EQ(entry.GetRef(&ref), B_OK);
    EXPECT_EQ(ref.directory, fFolder / "sub");
    EXPECT_EQ(ref.name, "new.qvf");
    EXPECT_EQ(BEntry(&ref), entry);

    char name[B_FILE_NAME_LENGTH];
    ASSERT_EQ(entry.GetName(name), B_OK);
    EXPECT_STREQ(name, "new.qvf");

    BEntry parent;
    ASSERT_EQ(entry.GetParent(&parent), B_OK);
    EXPECT_EQ(Path(parent), fFolder / "sub");
    BDirectory folder;
    ASSERT_EQ(entry.GetParent(&folder), B_OK);
    EXPECT_EQ(BEntry(&folder, "new.qvf"), entry);
    EXPECT_EQ(BEntry(&folder, "../sub/new.qvf"), entry);
}

TEST_F(BEntryTest, RootHasNoParent)
{
    BEntry root("/");
    ASSERT_EQ(root.InitCheck(), B_OK);
    EXPECT_TRUE(root.IsDirectory());
    entry_ref ref;
    ASSERT_EQ(root.GetRef(&ref), B_OK);
    EXPECT_EQ(ref.FullPath(), "/");
    EXPECT_EQ(BEntry(&ref), root);
    BEntry parent;
    EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
}

TEST_F(BEntryTest, TraverseFollowsLinksOnlyWhenAsked)
{
    // A relative target counts from the link's own folder: "../file" seen from sub is the file
    // beside sub.
    ASSERT_EQ(symlink("../file", (fFolder / "sub/relative").c_str()), 0);
    ASSERT_EQ(symlink((fFolder / "sub/relative").c_str(), (fFolder / "absolute").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (fFolder / "dangling").c_str()), 0);
    ASSERT_EQ(symlink("loop-b", (fFolder / "loop-a").c_str()), 0);
    ASSERT_EQ(symlink("loop-a", (fFolder / "loop-b").c_str()), 0);

    BEntry link((fFolder / "absolute").c_str());
    EXPECT_EQ(Path(link), fFolder / "absolute");
    EXPECT_TRUE(link.IsSymLink());
    EXPECT_FALSE(link.IsFile());

    // Two links are followed here, first to sub/relative and from there to file.
    BEntry target((fFolder / "absolute").c_str(), true);
    EXPECT_EQ(Path(target), fFolder / "file");
    EXPECT_TRUE(target.IsFile());

    // A missing target is no error: the entry names the place the link points to.
    BEntry dangling((fFolder / "dangling").c_str(), true);
    EXPECT_EQ(Path(dangling), fFolder / "nowhere");
    EXPECT_FALSE(dangling.Exists());

    BEntry loop((fFolder / "loop-a").c_str(), true);
    // The two links point at each other, so following them must end with an error instead of going
    // on forever.
    EXPECT_LT(loop.InitCheck(), 0);
}

TEST_F(BEntryTest, RemoveDeletesFilesAndEmptyFolders)
{
    BEntry file((fFolder / "file").c_str());
    ASSERT_EQ(file.Remove(), B_OK);
    EXPECT_FALSE(file.Exists());
    // The entry still names its place after the file there is gone.
    EXPECT_EQ(file.InitCheck(), B_OK);

    BEntry folder((fFolder / "sub").c_str());
    ASSERT_EQ(folder.Remove(), B_OK);
    EXPECT_FALSE(folder.Exists());
    EXPECT_LT(folder.Remove(), 0);
}

TEST_F(BEntryTest, UnsetEntryAnswersNoInit)
{
    BEntry entry((fFolder / "file").c_str());
    entry.Unset();
    EXPECT_EQ(entry.InitCheck(), B_NO_INIT);
    EXPECT_FALSE(entry.Exists());
    entry_ref ref;
    EXPECT_EQ(entry.GetRef(&ref), B_NO_INIT);
    BPath path;
    EXPECT_EQ(entry.GetPath(&path), B_NO_INIT);
    // The failed GetRef left the ref unset, and an unset ref is a bad value, not a missing entry.
    EXPECT_EQ(BEntry(&ref).InitCheck(), B_BAD_VALUE);
}

} // namespace
