/*
 * Checks that FileLock keeps other processes out while it is held and that it does not open a lock
 * file through a symbolic link. The competing process is a forked child, which reports its result
 * through its exit status.
 */
#include "TempFolder.h"

#include <FileLock.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What another process gets when it asks for the lock with a short limit.
status_t AcquireInChild(const std::string& path)
{
    pid_t child = fork();
    if (child == 0) {
        FileLock lock;
        // Status 1 stands for a timeout and 0 for any other result. _exit leaves out the exit
        // handlers and buffered output the child inherited from the test program.
        _exit(lock.Acquire(path, 20000) == B_TIMED_OUT ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return B_ERROR;
    return WEXITSTATUS(status) == 1 ? B_TIMED_OUT : B_OK;
}

TEST(FileLockTest, AnotherProcessWaitsWhileTheLockIsHeldAndGetsItOnceReleased)
{
    TempFolder folder;
    std::string path = folder / "list.lock";
    FileLock lock;
    ASSERT_EQ(lock.Acquire(path), B_OK);
    EXPECT_TRUE(lock.IsHeld());
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(AcquireInChild(path), B_TIMED_OUT);

    lock.Release();
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_EQ(AcquireInChild(path), B_OK);
}

TEST(FileLockTest, ALockFileIsNeverOpenedThroughALink)
{
    TempFolder folder;
    std::string elsewhere = folder / "elsewhere";
    ASSERT_TRUE(TempFolder::Write(elsewhere, "keep"));
    std::filesystem::create_symlink(elsewhere, folder / "store.lock");
    int descriptor = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);

    FileLock lock;
    EXPECT_NE(lock.AcquireIn(descriptor, "store.lock", 0), B_OK);
    EXPECT_FALSE(lock.IsHeld());
    // A plain name in the same folder works, so the refusal above came from the link and not from
    // the descriptor.
    EXPECT_EQ(lock.AcquireIn(descriptor, "other.lock", 0), B_OK);
    EXPECT_TRUE(std::filesystem::exists(folder / "other.lock"));
    close(descriptor);
}

} // namespace
