/*
 * Exercises BFile and BEntry on real files: permission bits set through an open file and read back
 * through both classes, and renames that refuse or replace an existing name. The rename test is
 * one chain in which later steps start from the names earlier ones left.
 */
#include "TempFolder.h"

#include <Entry.h>
#include <File.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// What a safe save is made of: a new file's permissions, its bytes on the disk,
// and a rename over the old one.
TEST(ReplaceTest, PermissionsAreReadAndSetThroughTheNode)
{
    TempFolder folder;
    std::string path = folder / "file";
    ASSERT_TRUE(TempFolder::Write(path, "x"));
    BFile file(path.c_str(), B_READ_WRITE);
    // 04751 includes the set-user-ID bit, so the round trip covers more than the usual nine bits.
    ASSERT_EQ(file.SetPermissions(04751), B_OK);
    mode_t permissions = 0;
    ASSERT_EQ(file.GetPermissions(&permissions), B_OK);
    EXPECT_EQ(permissions, 04751u);
    ASSERT_EQ(BEntry(path.c_str()).GetPermissions(&permissions), B_OK);
    EXPECT_EQ(permissions, 04751u);
    EXPECT_EQ(file.Sync(), B_OK);
    EXPECT_EQ(BFile().SetPermissions(0644), B_NO_INIT);
    EXPECT_EQ(BFile().Sync(), B_NO_INIT);
}

TEST(ReplaceTest, RenameReplacesOnlyWithClobber)
{
    TempFolder folder;
    ASSERT_TRUE(TempFolder::Write(folder / "new", "new"));
    ASSERT_TRUE(TempFolder::Write(folder / "old", "old"));
    BEntry entry((folder / "new").c_str());
    EXPECT_EQ(entry.Rename("old"), B_FILE_EXISTS);
    EXPECT_EQ(TempFolder::Read(folder / "old"), "old");
    ASSERT_EQ(entry.Rename("old", true), B_OK);
    EXPECT_EQ(TempFolder::Read(folder / "old"), "new");
    // The entry follows its file to the new name, and the next rename relies on that.
    EXPECT_EQ(entry.FullPath(), folder / "old");
    EXPECT_FALSE(BEntry((folder / "new").c_str()).Exists());
    ASSERT_EQ(entry.Rename((folder / "moved").c_str()), B_OK);
    EXPECT_EQ(TempFolder::Read(folder / "moved"), "new");
    EXPECT_EQ(entry.Rename(""), B_BAD_VALUE);
    EXPECT_NE(BEntry().Rename("x"), B_OK);
}

} // namespace
