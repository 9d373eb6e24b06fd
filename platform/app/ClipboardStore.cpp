#include "ClipboardStore.h"

#include <FileLock.h>
#include <FindDirectory.h>
#include <OS.h>
#include <SafeReplace.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Nothing the program puts on a clipboard comes near this; a larger file is not ours.
constexpr off_t kMaxStoredSize = off_t(256) << 20;
constexpr size_t kMaxNameLength = 64;
// The list of field names is small beside any data; a larger one is not ours.
constexpr off_t kMaxNamesSize = off_t(1) << 20;

bool IsAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

void CloseDescriptor(int* fd)
{
    if (*fd >= 0)
        close(*fd);
    *fd = -1;
}

// What identifies one written data file: a new file gets a new inode, and its size and
// time tell apart a reused one.
std::string Stamp(const struct stat& st)
{
    return "stamp " + std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " "
        + std::to_string(st.st_mtim.tv_sec) + " " + std::to_string(st.st_mtim.tv_nsec) + "\n";
}

status_t ReadAll(int fd, off_t size, std::string* bytes)
{
    bytes->assign(size_t(size), '\0');
    size_t done = 0;
    while (done < bytes->size()) {
        ssize_t got = read(fd, bytes->data() + done, bytes->size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return status_from_errno(errno);
        if (got == 0)
            break;
        done += size_t(got);
    }
    // A file that shrank while being read is a torn copy; the caller refuses it.
    bytes->resize(done);
    return B_OK;
}

} // namespace

ClipboardStore::ClipboardStore(std::string name)
    : fName(std::move(name))
{
}

ClipboardStore::~ClipboardStore()
{
    Release();
}

std::string ClipboardStore::FolderPath()
{
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (IsAbsolute(runtime))
        return std::string(runtime) + "/quelvo";
    std::string cache = CacheFolder();
    return cache.empty() ? cache : cache + "/quelvo-clipboard";
}

std::string ClipboardStore::CacheFolder()
{
    const char* cache = getenv("XDG_CACHE_HOME");
    if (IsAbsolute(cache))
        return cache;
    BPath home;
    if (find_directory(B_USER_DIRECTORY, &home) != B_OK || !IsAbsolute(home.Path()))
        return std::string();
    return std::string(home.Path()) + "/.cache";
}

bool ClipboardStore::IsValidName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-';
    });
}

status_t ClipboardStore::Acquire(bigtime_t timeout)
{
    if (IsAcquired())
        return B_OK;
    if (!IsValidName(fName))
        return B_BAD_VALUE;
    status_t status = OpenFolder();
    if (status != B_OK)
        return status;
    status = fLock.AcquireIn(fFolder, fName + ".lock", timeout);
    if (status != B_OK)
        Release();
    return status;
}

void ClipboardStore::Release()
{
    // Closing the only descriptor of the lock file releases the flock.
    fLock.Release();
    CloseDescriptor(&fFolder);
}

status_t ClipboardStore::OpenFolder()
{
    std::string path = FolderPath();
    if (path.empty())
        return B_ENTRY_NOT_FOUND;
    // Without a runtime folder the cache folder may not have been made yet.
    if (!IsAbsolute(getenv("XDG_RUNTIME_DIR")))
        mkdir(CacheFolder().c_str(), 0700);
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return status_from_errno(errno);
    // The folder is opened once and every file is reached through it, so the checks
    // below hold for the folder actually used, even if the path is replaced meanwhile.
    fFolder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fFolder < 0)
        return errno == ELOOP || errno == ENOTDIR ? B_NOT_ALLOWED : status_from_errno(errno);
    struct stat st;
    if (fstat(fFolder, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()
        || (st.st_mode & 077) != 0) {
        CloseDescriptor(&fFolder);
        return B_NOT_ALLOWED;
    }
    return B_OK;
}

status_t ClipboardStore::Read(std::string* bytes) const
{
    bytes->clear();
    if (!IsAcquired())
        return B_NO_INIT;
    std::string fileName = fName + ".clip";
    // Non-blocking, so that a pipe put in place of the file cannot stall the reader.
    int fd = openat(fFolder, fileName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? B_OK : status_from_errno(errno);
    struct stat st;
    status_t status = B_OK;
    if (fstat(fd, &st) != 0)
        status = status_from_errno(errno);
    else if (!S_ISREG(st.st_mode) || st.st_size > kMaxStoredSize)
        status = B_BAD_DATA;
    else
        status = ReadAll(fd, st.st_size, bytes);
    close(fd);
    if (status != B_OK)
        bytes->clear();
    return status;
}

status_t ClipboardStore::Write(const std::string& bytes, const std::string* names)
{
    if (!IsAcquired())
        return B_NO_INIT;
    SafeReplace data;
    std::string stamp;
    status_t status = WriteReplacement(&data, fName + ".clip", fName + ".tmp", bytes, &stamp);
    // The list is only a shortcut for readers: without one they read the data.
    SafeReplace list;
    bool listed = status == B_OK && names != nullptr
        && WriteReplacement(&list, fName + ".names", fName + ".ntmp", stamp + *names) == B_OK;
    if (status == B_OK)
        status = data.Commit();
    if (status == B_OK && (!listed || list.Commit() != B_OK))
        unlinkat(fFolder, (fName + ".names").c_str(), 0);
    return status;
}

status_t ClipboardStore::ReadNames(std::string* names) const
{
    names->clear();
    if (!IsAcquired())
        return B_NO_INIT;
    struct stat data;
    if (fstatat(fFolder, (fName + ".clip").c_str(), &data, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? B_OK : status_from_errno(errno);
    int fd = openat(
        fFolder, (fName + ".names").c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return B_BAD_DATA;
    struct stat st;
    status_t status = B_OK;
    std::string list;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxNamesSize)
        status = B_BAD_DATA;
    else
        status = ReadAll(fd, st.st_size, &list);
    close(fd);
    if (status != B_OK)
        return B_BAD_DATA;
    std::string stamp = Stamp(data);
    if (list.compare(0, stamp.size(), stamp) != 0)
        return B_BAD_DATA;
    *names = list.substr(stamp.size());
    return B_OK;
}

// Written in full but not yet in place; stamp, when asked for, identifies the new file.
status_t ClipboardStore::WriteReplacement(SafeReplace* replacement, const std::string& fileName,
    const std::string& tempName, const std::string& bytes, std::string* stamp)
{
    status_t status = replacement->BeginPrivate(fFolder, fileName, tempName);
    if (status == B_OK)
        status = replacement->Write(bytes);
    struct stat st;
    if (status == B_OK && stamp != nullptr) {
        if (fstat(replacement->Descriptor(), &st) == 0)
            *stamp = Stamp(st);
        else
            status = status_from_errno(errno);
    }
    return status;
}
