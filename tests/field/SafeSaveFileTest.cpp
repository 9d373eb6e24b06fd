/*
 * Checks that TSafeSaveFile writes a new file beside the target and puts it in place at Commit,
 * with the old file left as it was when the save fails. The program defines its own close and
 * fsync, which call the real ones and then report an error for the one inode a test has chosen
 * through two globals. A save runs through SetToReplace, WriteLine and Commit in this order, and
 * the tests look into the folder between and after these calls.
 */
#include "SafeSaveFile.h"
#include "SharedFolderLink.h"
#include "TempFolder.h"

#include <Path.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <filesystem>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A late write error (a full disk on a network file system, a server gone) shows only
// when the file is synced or closed. These calls of this test program fail for the
// one file chosen, after doing their work, as such an error makes them.
enum class Failing { Nothing, Close, Sync };
std::atomic<Failing> sFailing { Failing::Nothing };
std::atomic<ino_t> sFailingInode { 0 };

// The file is known by its inode because the descriptor belongs to the saving class. While no
// failure is set, the first comparison ends the check without a system call.
bool FailsFor(Failing call, int descriptor)
{
    struct stat st;
    return sFailing.load() == call && fstat(descriptor, &st) == 0
        && st.st_ino == sFailingInode.load();
}

// RTLD_NEXT finds the definition that comes after this program's own, normally the C library's.
// Calling close by name from the function below would only come back to itself without end.
template <class Call> Call Next(const char* name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int close(int descriptor)
{
    static auto next = Next<int (*)(int)>("close");
    // Asked before the real call, as fstat cannot look up a descriptor that is already closed.
    const bool fail = FailsFor(Failing::Close, descriptor);
    const int result = next(descriptor);
    // A genuine failure keeps its own errno and result.
    if (fail && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}

extern "C" int fsync(int descriptor)
{
    static auto next = Next<int (*)(int)>("fsync");
    const bool fail = FailsFor(Failing::Sync, descriptor);
    const int result = next(descriptor);
    if (fail && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}

namespace {

class SafeSaveFileTest : public testing::Test {
protected:
    std::vector<std::string> Names(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The new file a save is writing beside target.
    std::string NewFileBeside(const std::string& target) const
    {
        const std::string folder = target.substr(0, target.rfind('/'));
        // For a target ending in /shared.qvf the prefix is ".shared.qvf."; rfind with position 0
        // tests just the start of the name.
        const std::string prefix = "." + target.substr(target.rfind('/') + 1) + ".";
        for (const std::string& name : Names(folder)) {
            if (name.rfind(prefix, 0) == 0)
                return folder + "/" + name;
        }
        return std::string();
    }

    // A group the test's user may give a file other than the one it gets by default;
    // false when there is none.
    static bool OtherGroup(gid_t* group)
    {
        if (geteuid() == 0) {
            *group = 4321;
            return true;
        }
        // getgroups with a size of 0 returns the number of groups, and the extra place keeps the
        // vector from being empty when there are none. If the second call fails, count is -1 and
        // the loop does not run.
        std::vector<gid_t> groups(static_cast<size_t>(getgroups(0, nullptr)) + 1);
        int count = getgroups(static_cast<int>(groups.size()), groups.data());
        for (int i = 0; i < count; i++) {
            if (groups[static_cast<size_t>(i)] != getegid()) {
                *group = groups[static_cast<size_t>(i)];
                return true;
            }
        }
        return false;
    }

    TempFolder fFolder;
};

TEST_F(SafeSaveFileTest, NewFileIsTheUsersAloneUntilCommittedThenHasTheOldModeAndGroup)
{
    const std::string target = fFolder / "shared.qvf";
    ASSERT_TRUE(TempFolder::Write(target, "old\n"));
    ASSERT_EQ(chmod(target.c_str(), 0664), 0);
    gid_t group = getegid();
    const bool regroup = OtherGroup(&group);
    if (regroup) {
        ASSERT_EQ(chown(target.c_str(), static_cast<uid_t>(-1), group), 0);
    }
    // With this mask a file created with the usual 0666 would get 0664, open to the group and to
    // others. The check of 077 below therefore passes only if the new file is made private on
    // purpose, not through a strict mask of the user.
    const mode_t oldMask = umask(002);

    TSafeSaveFile file;
    BEntry entry(target.c_str());
    ASSERT_EQ(file.SetToReplace(&entry), B_OK);
    const std::string written = NewFileBeside(target);
    ASSERT_FALSE(written.empty());
    struct stat st;
    ASSERT_EQ(stat(written.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << std::oct << (st.st_mode & 07777);
    EXPECT_EQ(file.WriteLine("new"), 4);
    ASSERT_EQ(file.Commit(), B_OK);
    umask(oldMask);

    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(TempFolder::Read(target), "new\n");
    EXPECT_EQ(Names(fFolder.Path()), std::vector<std::string> { "shared.qvf" });
    // Skipped at the end, so the mode, the text and the folder have been checked by then.
    if (!regroup)
        GTEST_SKIP() << "no second group to see the group kept";
}

TEST_F(SafeSaveFileTest, ACloseOrSyncThatFailsIsAFailedSaveThatChangesNothing)
{
    const std::string target = fFolder / "field.qvf";
    for (Failing call : { Failing::Close, Failing::Sync }) {
        SCOPED_TRACE(call == Failing::Close ? "close" : "fsync");
        ASSERT_TRUE(TempFolder::Write(target, "old\n"));
        TSafeSaveFile file;
        BEntry entry(target.c_str());
        ASSERT_EQ(file.SetToReplace(&entry), B_OK);
        struct stat st;
        ASSERT_EQ(stat(NewFileBeside(target).c_str(), &st), 0);
        // The inode is set before the failing call is chosen, so the inode of an earlier round is
        // not hit in between. The failure is switched off again before the target is read back, as
        // reading closes files as well.
        sFailingInode = st.st_ino;
        sFailing = call;
        EXPECT_EQ(file.WriteLine("new"), 4);
        const status_t committed = file.Commit();
        sFailing = Failing::Nothing;
        EXPECT_NE(committed, B_OK);
        EXPECT_EQ(TempFolder::Read(target), "old\n");
        EXPECT_EQ(Names(fFolder.Path()), std::vector<std::string> { "field.qvf" });
    }
}

TEST_F(SafeSaveFileTest, ALinkAnotherUserPlantedInASharedFolderIsRefusedAndNothingChanges)
{
    const std::string notes = fFolder / "notes.txt";
    ASSERT_TRUE(TempFolder::Write(notes, "mine\n"));
    ASSERT_EQ(chmod(notes.c_str(), 0600), 0);
    SharedFolderLink toNotes(notes, "t.qvf");
    // This link names a file that does not exist, so a save that followed it would create new.txt.
    SharedFolderLink toNewFile(fFolder / "new.txt", "u.qvf");
    if (!toNotes.IsSet() || !toNewFile.IsSet())
        GTEST_SKIP() << "no shared folder to plant a link in";

    for (const SharedFolderLink* planted : { &toNotes, &toNewFile }) {
        SCOPED_TRACE(planted->Path());
        const std::vector<std::string> before = Names(planted->Folder());
        BEntry entry(planted->Path().c_str());
        TSafeSaveFile file;
        EXPECT_EQ(file.SetToReplace(&entry, planted->Refused()), B_NOT_ALLOWED);
        // A refused SetToReplace leaves nothing to commit.
        EXPECT_EQ(file.Commit(), B_NO_INIT);
        BPath path;
        EXPECT_EQ(TSafeSaveFile::ReplacedPath(&entry, &path, planted->Refused()), B_NOT_ALLOWED);
        EXPECT_EQ(Names(planted->Folder()), before);
        EXPECT_TRUE(fs::is_symlink(planted->Path()));
    }
    EXPECT_EQ(TempFolder::Read(notes), "mine\n");
    EXPECT_EQ(Names(fFolder.Path()), std::vector<std::string> { "notes.txt" });

    // The link's owner saves through it to the file it names.
    struct stat link;
    ASSERT_EQ(lstat(toNotes.Path().c_str(), &link), 0);
    BEntry entry(toNotes.Path().c_str());
    BPath path;
    ASSERT_EQ(TSafeSaveFile::ReplacedPath(&entry, &path, link.st_uid), B_OK);
    EXPECT_STREQ(path.Path(), notes.c_str());
}

} // namespace
