/*
 * Exercises the clipboard across objects, threads and processes, all of which meet in files inside
 * a private store folder. The fixture points the runtime folder variable at a temporary folder, so
 * each test starts with an empty store. Data is read or changed only between Lock and Unlock, and
 * changes reach others only through Commit. Some tests go behind the clipboard's back and damage
 * or replace its files, to see that bad data reads as empty and a folder open to others is
 * refused.
 */
#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <Clipboard.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kField = "QuelvoFieldData";

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWhole(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool Publish(BClipboard& clipboard, const char* field, const char* text)
{
    if (!clipboard.Lock())
        return false;
    // Clearing first makes the commit replace the old contents rather than add to them. A failed
    // step skips the rest, but the lock is still released below.
    bool ok = clipboard.Clear() == B_OK && clipboard.Data()->AddString(field, text) == B_OK
        && clipboard.Commit() == B_OK;
    clipboard.Unlock();
    return ok;
}

// The text stored under field, or "<none>"; "<locked out>" when the lock fails.
std::string Peek(BClipboard& clipboard, const char* field = kField)
{
    if (!clipboard.Lock())
        return "<locked out>";
    const char* text = nullptr;
    // Copied into a string while the lock is held, since the text belongs to the clipboard's
    // message.
    std::string found = clipboard.Data()->FindString(field, &text) == B_OK ? text : "<none>";
    clipboard.Unlock();
    return found;
}

int WaitForChild(pid_t child)
{
    int status = 0;
    // A child ended by a signal has no exit code, so it counts as a failure too.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(fFolder.Path().empty()); }

    fs::path Store() const { return fRuntime / "quelvo"; }
    fs::path StoredData() const { return Store() / "system.clip"; }

    TempFolder fFolder;
    fs::path fRuntime = fFolder.Path();
    // This and fRuntime read fFolder's path as they are built, so they must stay declared after
    // it.
    ScopedEnvironment fRuntimeVariable { "XDG_RUNTIME_DIR", fFolder.Path().c_str() };
};

TEST_F(ClipboardTest, CommitReachesAnotherProcessAndReplacesEverything)
{
    // Written first by this process, so that the child's commit has something to replace.
    ASSERT_TRUE(Publish(*be_clipboard, "other", "old"));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        BClipboard clipboard("system");
        // Leaves by _exit, so the child neither goes on with the test run nor runs the parent's
        // exit handlers.
        _exit(Publish(clipboard, kField, "010\n001\n") ? 0 : 1);
    }
    ASSERT_EQ(WaitForChild(child), 0);

    EXPECT_EQ(Peek(*be_clipboard), "010\n001\n");
    EXPECT_EQ(Peek(*be_clipboard, "other"), "<none>");
    struct stat st;
    ASSERT_EQ(stat(Store().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // No temporary file may remain once a commit is done.
    EXPECT_FALSE(fs::exists(Store() / "system.tmp"));
}

TEST_F(ClipboardTest, LockExcludesAnotherProcessWhileHeld)
{
    // The child reports on ready that it has the lock, then keeps it until a byte arrives on
    // release. The order thus rests on the pipes and not on timing.
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        BClipboard clipboard("system");
        char answer = clipboard.Lock() ? 'y' : 'n';
        char go = 0;
        bool ok = write(ready[1], &answer, 1) == 1 && read(release[0], &go, 1) == 1;
        clipboard.Unlock();
        _exit(ok ? 0 : 1);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    BClipboard mine("system");
    // The timeout is in microseconds, so this waits a tenth of a second.
    EXPECT_FALSE(mine.LockWithTimeout(100000));
    EXPECT_FALSE(mine.IsLocked());
    EXPECT_EQ(mine.LockError(), B_TIMED_OUT);
    ASSERT_EQ(write(release[1], "g", 1), 1);
    EXPECT_EQ(WaitForChild(child), 0);
    EXPECT_TRUE(mine.Lock());
    // A successful lock also wipes out the earlier timeout error.
    EXPECT_EQ(mine.LockError(), B_OK);
    mine.Unlock();
    for (int fd : { ready[0], ready[1], release[0], release[1] })
        close(fd);
}

TEST_F(ClipboardTest, LockIsRecursiveForItsThreadAndExcludesOthers)
{
    BClipboard clipboard("system");
    // Tries the same clipboard object from a second thread and tells whether it got the lock. Data
    // must be refused there at all times, whether or not the first thread holds the lock.
    auto otherThreadLocks = [&] {
        bool locked = false;
        // Starts as true, so the check below passes only if the thread really was refused.
        bool sawData = true;
        std::thread other([&] {
            sawData = clipboard.Data() != nullptr;
            locked = clipboard.LockWithTimeout(50000);
            if (locked)
                clipboard.Unlock();
        });
        other.join();
        EXPECT_FALSE(sawData);
        return locked;
    };

    ASSERT_TRUE(clipboard.Lock());
    ASSERT_TRUE(clipboard.Lock());
    EXPECT_TRUE(clipboard.IsLocked());
    EXPECT_FALSE(otherThreadLocks());
    clipboard.Unlock();
    // Locked twice and unlocked once, so one level is still held.
    EXPECT_TRUE(clipboard.IsLocked());
    EXPECT_FALSE(otherThreadLocks());
    clipboard.Unlock();
    EXPECT_FALSE(clipboard.IsLocked());
    EXPECT_TRUE(otherThreadLocks());
}

TEST_F(ClipboardTest, DataIsRefusedOutsideTheLockAndUncommittedChangesAreDropped)
{
    BClipboard clipboard("system");
    ASSERT_TRUE(Publish(clipboard, kField, "1\n"));

    EXPECT_EQ(clipboard.Data(), nullptr);
    EXPECT_EQ(clipboard.Commit(), B_NOT_ALLOWED);
    EXPECT_EQ(clipboard.Clear(), B_NOT_ALLOWED);
    EXPECT_EQ(clipboard.Revert(), B_NOT_ALLOWED);

    ASSERT_TRUE(clipboard.Lock());
    ASSERT_EQ(clipboard.Clear(), B_OK);
    // Revert undoes the Clear by bringing back what was last committed.
    ASSERT_EQ(clipboard.Revert(), B_OK);
    const char* text = nullptr;
    EXPECT_EQ(clipboard.Data()->FindString(kField, &text), B_OK);
    // Cleared again but not committed; the Peek at the end must still find the text.
    ASSERT_EQ(clipboard.Clear(), B_OK);
    clipboard.Unlock();
    EXPECT_EQ(clipboard.Commit(), B_NOT_ALLOWED);

    EXPECT_EQ(Peek(clipboard), "1\n");
}

TEST_F(ClipboardTest, UnreadableStoredDataReadsAsEmpty)
{
    BClipboard clipboard("system");
    ASSERT_TRUE(Publish(clipboard, kField, "0110\n1001\n"));
    const std::string valid = ReadWhole(StoredData());
    ASSERT_GT(valid.size(), 8u);

    // One byte missing, half missing, 64 bytes of 0xff, an empty file, and a folder where the file
    // should be.
    const std::function<void()> damages[] = {
        [&] { WriteWhole(StoredData(), valid.substr(0, valid.size() - 1)); },
        [&] { WriteWhole(StoredData(), valid.substr(0, valid.size() / 2)); },
        [&] { WriteWhole(StoredData(), std::string(64, '\xff')); },
        [&] { WriteWhole(StoredData(), ""); },
        [&] {
            fs::remove(StoredData());
            fs::create_directory(StoredData());
        },
    };
    for (size_t i = 0; i < std::size(damages); i++) {
        SCOPED_TRACE(i);
        // Removes the folder that a case may have left, since a file cannot be written over it.
        fs::remove_all(StoredData());
        damages[i]();
        // Damaged data does not make locking fail; it only leaves the message empty.
        ASSERT_TRUE(clipboard.Lock());
        EXPECT_TRUE(clipboard.Data()->IsEmpty());
        clipboard.Unlock();
    }
}

TEST_F(ClipboardTest, StoreFolderThatIsNotPrivateIsRefused)
{
    fs::path elsewhere = fRuntime / "elsewhere";
    // The store is in turn a symbolic link, a folder that others may read, and a plain file.
    const std::function<void()> setups[] = {
        [&] {
            fs::create_directory(elsewhere);
            // The link's target is itself private, so the refusal can come only from the link.
            fs::permissions(elsewhere, fs::perms::owner_all, fs::perm_options::replace);
            fs::create_directory_symlink(elsewhere, Store());
        },
        [&] {
            fs::create_directory(Store());
            // Set explicitly, because the process's umask could have taken the bits for others
            // away at creation.
            fs::permissions(Store(),
                fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                    | fs::perms::others_read | fs::perms::others_exec,
                fs::perm_options::replace);
        },
        [&] { WriteWhole(Store(), "not a folder"); },
    };
    for (size_t i = 0; i < std::size(setups); i++) {
        SCOPED_TRACE(i);
        fs::remove_all(Store());
        fs::remove_all(elsewhere);
        setups[i]();
        BClipboard clipboard("system");
        EXPECT_FALSE(clipboard.Lock());
        EXPECT_EQ(clipboard.LockError(), B_NOT_ALLOWED);
        EXPECT_EQ(clipboard.Data(), nullptr);
        // Nothing may be created through the link before the refusal.
        EXPECT_FALSE(fs::exists(elsewhere / "system.lock"));
    }
}

// Without a runtime folder the store goes in the user's cache folder, which another
// user cannot make first as they could a name in /tmp; the cache folder is made when
// missing, private like the store.
TEST_F(ClipboardTest, WithoutARuntimeFolderTheStoreIsPrivateInTheCacheFolder)
{
    const std::string root = fFolder.Path();
    // The cache variable wins when it is set; otherwise .cache in the home folder is used. In the
    // third row both variables hold relative paths, which are passed over as if unset.
    struct Case {
        const char* runtime;
        std::string cache;
        std::string home;
        std::string store;
    } cases[] = {
        { nullptr, root + "/cache", root + "/home1", root + "/cache/quelvo-clipboard" },
        { nullptr, "", root + "/home2", root + "/home2/.cache/quelvo-clipboard" },
        { "relative", "cache", root + "/home3", root + "/home3/.cache/quelvo-clipboard" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        // Only the home folder is made here, so the clipboard must create the cache folder itself.
        ASSERT_TRUE(fs::create_directory(c.home));
        ScopedEnvironment runtime("XDG_RUNTIME_DIR", c.runtime);
        // An empty string in the table stands for an unset variable.
        ScopedEnvironment cache("XDG_CACHE_HOME", c.cache.empty() ? nullptr : c.cache.c_str());
        ScopedEnvironment home("HOME", c.home.c_str());
        EXPECT_EQ(ClipboardStore::FolderPath(), c.store);
        BClipboard clipboard("system");
        ASSERT_TRUE(Publish(clipboard, kField, "1\n"));
        // A second object has nothing in memory yet, so the text must come from the store.
        BClipboard other("system");
        EXPECT_EQ(Peek(other), "1\n");
        for (const fs::path& folder : { fs::path(c.store), fs::path(c.store).parent_path() })
            EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
        EXPECT_TRUE(fs::exists(fs::path(c.store) / "system.clip"));
    }
}

TEST_F(ClipboardTest, EachNameIsItsOwnClipboardAndOnlyPlainNamesAreAccepted)
{
    BClipboard system("system");
    BClipboard other("scratch");
    ASSERT_TRUE(Publish(system, kField, "1\n"));

    EXPECT_EQ(Peek(other), "<none>");
    // An empty name, a way out of the folder, a subfolder and a hidden file are all refused at
    // Lock.
    for (const char* name : { "", "../system", "a/b", ".hidden" }) {
        SCOPED_TRACE(name);
        BClipboard bad(name);
        EXPECT_FALSE(bad.Lock());
    }
    EXPECT_EQ(Peek(system), "1\n");
}

} // namespace

// HasData answers from the list of field names kept beside the data: it still answers
// after the data file was spoilt in place (same inode, size and time), which only a
// read of the data would notice, and it reads the data when the list is not for it.
TEST_F(ClipboardTest, HasDataAnswersFromTheListOfNamesAndFallsBackToTheData)
{
    BClipboard clipboard("system");
    ASSERT_TRUE(Publish(clipboard, kField, "0110\n1001\n"));
    ASSERT_TRUE(fs::exists(Store() / "system.names"));

    struct stat before;
    ASSERT_EQ(stat(StoredData().c_str(), &before), 0);
    {
        // Opened for reading as well as writing, so the file is not cut to nothing first. Only its
        // first eight bytes change, and its size and inode stay the same.
        std::fstream data(StoredData(), std::ios::in | std::ios::out | std::ios::binary);
        data.seekp(0);
        data << std::string(8, '\xff');
    }
    // The write moved the modification time, so both old times are put back once the stream is
    // closed.
    const struct timespec times[2] = { before.st_atim, before.st_mtim };
    ASSERT_EQ(utimensat(AT_FDCWD, StoredData().c_str(), times, 0), 0);

    ASSERT_TRUE(clipboard.Lock());
    EXPECT_TRUE(clipboard.HasData(kField, B_STRING_TYPE));
    EXPECT_TRUE(clipboard.HasData(kField, B_ANY_TYPE));
    // The list keeps types as well as names, so the wrong type is answered without the data.
    EXPECT_FALSE(clipboard.HasData(kField, B_INT32_TYPE));
    EXPECT_FALSE(clipboard.HasData("other", B_ANY_TYPE));
    // Once the data has been read, it is the answer.
    EXPECT_TRUE(clipboard.Data()->IsEmpty());
    // The same question was true above; reading the spoilt data has replaced the list's answer.
    EXPECT_FALSE(clipboard.HasData(kField, B_STRING_TYPE));
    clipboard.Unlock();

    // A list left from other data is not used.
    ASSERT_TRUE(Publish(clipboard, "other", "x"));
    // Saved while it describes "other", then put back beside newer data that it does not match.
    const std::string list = ReadWhole(Store() / "system.names");
    ASSERT_TRUE(Publish(clipboard, kField, "1\n"));
    WriteWhole(Store() / "system.names", list);
    ASSERT_TRUE(clipboard.Lock());
    EXPECT_TRUE(clipboard.HasData(kField, B_STRING_TYPE));
    EXPECT_FALSE(clipboard.HasData("other", B_ANY_TYPE));
    clipboard.Unlock();

    // A name that would break the list's lines leaves the data without a list.
    ASSERT_TRUE(Publish(clipboard, "two\nlines", "x"));
    // The list from the previous commit has to go too, or it would remain beside data it does not
    // describe.
    EXPECT_FALSE(fs::exists(Store() / "system.names"));
    ASSERT_TRUE(clipboard.Lock());
    EXPECT_TRUE(clipboard.HasData("two\nlines", B_STRING_TYPE));
    EXPECT_FALSE(clipboard.HasData(kField, B_ANY_TYPE));
    EXPECT_FALSE(clipboard.HasData(nullptr, B_ANY_TYPE));
    clipboard.Unlock();
    // Without the lock the answer is no, whatever is stored.
    EXPECT_FALSE(clipboard.HasData(kField, B_ANY_TYPE));
}
