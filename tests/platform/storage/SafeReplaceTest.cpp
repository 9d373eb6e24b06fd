/*
 * Follows SafeReplace from Begin or BeginPrivate through writing to Commit. The new bytes go into
 * a second file in the target's folder, and the target keeps its old content until Commit puts
 * that file in its place. Giving up, by Discard or by destroying the object, removes the second
 * file, which is why the tests keep counting the folder's entries. An object whose Begin failed or
 * that was discarded can begin again.
 */
#include "TempFolder.h"

#include <SafeReplace.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A default-made iterator marks the end, and directory iteration leaves out "." and "..", so an
// empty folder counts as 0.
size_t CountEntries(const std::string& folder)
{
    return static_cast<size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

bool WriteAll(int descriptor, const std::string& bytes)
{
    // A short write counts as failure, as does the -1 of an error; the cast keeps that comparison
    // signed.
    return write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// Sets the process's file-creation mask while it lives.
class ScopedMask {
public:
    // umask sets the new mask and returns the old one in a single call, so the old value is saved
    // as the new one takes effect.
    explicit ScopedMask(mode_t mask)
        : fOld(umask(mask))
    {
    }
    ~ScopedMask() { umask(fOld); }

private:
    mode_t fOld;
};

TEST(SafeReplaceTest, NewFileIsPrivateWhileWrittenThenTakesTheModeAFileWouldGet)
{
    TempFolder folder;
    const std::string target = folder / "list.txt";
    ScopedMask mask(027);
    SafeReplace replacement;
    ASSERT_EQ(replacement.Begin(target), B_OK);
    struct stat st;
    ASSERT_EQ(fstat(replacement.Descriptor(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_TRUE(WriteAll(replacement.Descriptor(), "new\n"));
    EXPECT_FALSE(fs::exists(target));
    ASSERT_EQ(replacement.Commit(), B_OK);
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // A new file would ask for 0666, and the mask 027 takes away group write and everything for
    // others: 0666 & ~027 is 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(TempFolder::Read(target), "new\n");
    // Only the target is left, so Commit moved the new file rather than copying it.
    EXPECT_EQ(CountEntries(folder.Path()), 1u);
}

// Whoever saves through links resolves them first; a link given here is a name to
// replace, as a rename replaces it.
TEST(SafeReplaceTest, ALinkAtTheTargetIsReplacedItselfAndItsFileIsLeftAlone)
{
    TempFolder folder;
    const std::string elsewhere = folder / "elsewhere.txt";
    const std::string target = folder / "list.txt";
    ASSERT_TRUE(TempFolder::Write(elsewhere, "keep"));
    fs::create_symlink(elsewhere, target);
    SafeReplace replacement;
    ASSERT_EQ(replacement.Begin(target), B_OK);
    ASSERT_TRUE(WriteAll(replacement.Descriptor(), "new\n"));
    ASSERT_EQ(replacement.Commit(), B_OK);
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(TempFolder::Read(target), "new\n");
    EXPECT_EQ(TempFolder::Read(elsewhere), "keep");
}

TEST(SafeReplaceTest, WhatIsNotAFileIsRefusedAndAReplacementGivenUpLeavesNothing)
{
    TempFolder folder;
    fs::create_directory(folder / "folder");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    SafeReplace replacement;
    EXPECT_EQ(replacement.Begin(folder / "folder"), B_IS_A_DIRECTORY);
    EXPECT_NE(replacement.Begin(folder / "pipe"), B_OK);
    EXPECT_NE(replacement.Begin(folder / "missing/file"), B_OK);
    EXPECT_EQ(replacement.Begin("relative"), B_BAD_VALUE);
    // After failed Begins there is nothing to commit.
    EXPECT_EQ(replacement.Commit(), B_NO_INIT);
    // The two entries are the folder and the pipe made above, so no refused Begin left a file
    // behind.
    EXPECT_EQ(CountEntries(folder.Path()), 2u);

    ASSERT_TRUE(TempFolder::Write(folder / "old", "old"));
    {
        SafeReplace abandoned;
        ASSERT_EQ(abandoned.Begin(folder / "old"), B_OK);
        ASSERT_TRUE(WriteAll(abandoned.Descriptor(), "new"));
        // The four are folder, pipe, old and the uncommitted new file. Leaving the scope without
        // Commit must bring this back to three.
        EXPECT_EQ(CountEntries(folder.Path()), 4u);
    }
    ASSERT_EQ(replacement.Begin(folder / "old"), B_OK);
    replacement.Discard();
    EXPECT_EQ(CountEntries(folder.Path()), 3u);
    EXPECT_EQ(TempFolder::Read(folder / "old"), "old");
    // A name too long to take a suffix still gets a new file beside it.
    const std::string longest = folder / std::string(255, 'n');
    ASSERT_TRUE(TempFolder::Write(longest, "old"));
    ASSERT_EQ(replacement.Begin(longest), B_OK);
    ASSERT_TRUE(WriteAll(replacement.Descriptor(), "new"));
    ASSERT_EQ(replacement.Commit(), B_OK);
    EXPECT_EQ(TempFolder::Read(longest), "new");
}

// A private store names its files inside a folder it opened and checked: the new file
// stays its owner's alone whatever stood there, a new file left behind is reused, and
// the folder stays the caller's.
TEST(SafeReplaceTest, InAPrivateFolderTheNewFileIsTheOwnersAloneAndALeftOneIsReused)
{
    TempFolder folder;
    std::string target = folder / "data";
    ASSERT_TRUE(TempFolder::Write(target, "old"));
    // The old file is made readable to everyone so that the 0600 found at the end shows its mode
    // was not carried over.
    ASSERT_EQ(chmod(target.c_str(), 0644), 0);
    ASSERT_TRUE(TempFolder::Write(folder / "data.tmp", "left by a writer that died"));
    int descriptor = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);

    SafeReplace refused;
    // Names must stay directly inside the opened folder, so a slash is refused.
    EXPECT_EQ(refused.BeginPrivate(descriptor, "a/b", "data.tmp"), B_BAD_VALUE);
    // With equal names the new file would be the target itself, and no old content would survive
    // until Commit.
    EXPECT_EQ(refused.BeginPrivate(descriptor, "data", "data"), B_BAD_VALUE);
    {
        SafeReplace abandoned;
        ASSERT_EQ(abandoned.BeginPrivate(descriptor, "data", "data.tmp"), B_OK);
        EXPECT_EQ(abandoned.Write("lost"), B_OK);
    }
    // The leftover data.tmp was taken over by the abandoned replacement and removed with it, so
    // only data remains.
    EXPECT_EQ(CountEntries(folder.Path()), 1u);
    SafeReplace replacement;
    ASSERT_EQ(replacement.BeginPrivate(descriptor, "data", "data.tmp"), B_OK);
    ASSERT_EQ(replacement.Write("new\n"), B_OK);
    ASSERT_EQ(replacement.Commit(), B_OK);

    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(TempFolder::Read(target), "new\n");
    EXPECT_EQ(CountEntries(folder.Path()), 1u);
    // The descriptor still answers after Commit, so SafeReplace did not close it; closing stays
    // with the caller.
    EXPECT_EQ(fstat(descriptor, &st), 0);
    close(descriptor);
}

} // namespace
