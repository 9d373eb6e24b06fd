#include "SafeReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The new file's name is the target's behind a dot, with six characters of its own;
// a long target name is cut so that the new one still fits the folder.
constexpr size_t kNameKept = 200;
constexpr int kNameTries = 100;
// When the process's mask cannot be read, the usual one.
constexpr mode_t kUsualMask = 022;

// The file-creation mask, read without changing it: umask() would have to set it,
// and another thread creating a file meanwhile would get the wrong mode.
mode_t CurrentMask()
{
    FILE* status = std::fopen("/proc/self/status", "re");
    if (status == nullptr)
        return kUsualMask;
    mode_t mask = kUsualMask;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "Umask:", 6) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8)) & 0777;
            break;
        }
    }
    std::fclose(status);
    return mask;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsEntryName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string UnusedSuffix()
{
    static constexpr char kLetters[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(6, ' ');
    for (char& letter : suffix)
        letter = kLetters[pick(device)];
    return suffix;
}

} // namespace

SafeReplace::~SafeReplace()
{
    Discard();
}

status_t SafeReplace::Begin(const std::string& target)
{
    Discard();
    if (target.size() < 2 || target[0] != '/' || target.back() == '/')
        return B_BAD_VALUE;
    fFolder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fFolder < 0)
        return status_from_errno(errno);
    fOwnsFolder = true;
    fName = target.substr(target.rfind('/') + 1);
    fPrivate = false;
    status_t status = CheckTarget();
    if (status == B_OK)
        status = CreateTemporary();
    if (status != B_OK)
        CloseFolder();
    return status;
}

status_t SafeReplace::BeginPrivate(
    int folder, const std::string& name, const std::string& temporary)
{
    Discard();
    if (folder < 0 || !IsEntryName(name) || !IsEntryName(temporary) || name == temporary)
        return B_BAD_VALUE;
    fFolder = folder;
    fName = name;
    fPrivate = true;
    status_t status = CreateNamedTemporary(temporary);
    if (status != B_OK)
        CloseFolder();
    return status;
}

// Whether the target may be replaced, and what it had that the new file keeps.
status_t SafeReplace::CheckTarget()
{
    fReplacesFile = false;
    struct stat old;
    if (fstatat(fFolder, fName.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? B_OK : status_from_errno(errno);
    if (S_ISDIR(old.st_mode))
        return B_IS_A_DIRECTORY;
    if (S_ISLNK(old.st_mode))
        return B_OK;
    if (!S_ISREG(old.st_mode))
        return B_NOT_ALLOWED;
    // The rename would replace the file whatever its permissions, so it must be one
    // this user may change anyway.
    int probe = openat(fFolder, fName.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0)
        return status_from_errno(errno);
    close(probe);
    fReplacesFile = true;
    fMode = old.st_mode & 07777;
    fGroup = old.st_gid;
    return B_OK;
}

// Made exclusively, never through a link, with mode 0600.
status_t SafeReplace::CreateTemporary()
{
    std::string stem = "." + fName.substr(0, kNameKept) + ".";
    for (int tries = 0; tries < kNameTries; tries++) {
        std::string name = stem + UnusedSuffix();
        int descriptor = openat(
            fFolder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            fDescriptor = descriptor;
            fTemporary = name;
            return B_OK;
        }
        if (errno != EEXIST)
            return status_from_errno(errno);
    }
    return B_FILE_EXISTS;
}

status_t SafeReplace::CreateNamedTemporary(const std::string& temporary)
{
    int descriptor = openat(
        fFolder, temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return status_from_errno(errno);
    fDescriptor = descriptor;
    fTemporary = temporary;
    return B_OK;
}

status_t SafeReplace::Write(const std::string& bytes)
{
    if (fDescriptor < 0)
        return B_NO_INIT;
    for (size_t done = 0; done < bytes.size();) {
        ssize_t written = write(fDescriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? status_from_errno(errno) : B_IO_ERROR;
        done += static_cast<size_t>(written);
    }
    return B_OK;
}

status_t SafeReplace::Commit()
{
    if (fDescriptor < 0)
        return B_NO_INIT;
    status_t status = SetOwnership();
    if (status == B_OK && fsync(fDescriptor) != 0)
        status = status_from_errno(errno);
    int descriptor = fDescriptor;
    fDescriptor = -1;
    if (close(descriptor) != 0 && status == B_OK)
        status = status_from_errno(errno);
    if (status == B_OK && renameat(fFolder, fTemporary.c_str(), fFolder, fName.c_str()) != 0)
        status = status_from_errno(errno);
    if (status != B_OK) {
        Discard();
        return status;
    }
    fTemporary.clear();
    // Syncing the folder makes the rename itself durable; the new file stands already,
    // so this is done on a best-effort basis.
    fsync(fFolder);
    CloseFolder();
    return B_OK;
}

void SafeReplace::Discard()
{
    if (fDescriptor >= 0) {
        close(fDescriptor);
        fDescriptor = -1;
    }
    if (!fTemporary.empty()) {
        unlinkat(fFolder, fTemporary.c_str(), 0);
        fTemporary.clear();
    }
    CloseFolder();
}

void SafeReplace::CloseFolder()
{
    if (fOwnsFolder && fFolder >= 0)
        close(fFolder);
    fFolder = -1;
    fOwnsFolder = false;
    fName.clear();
}

// The group first: changing it may clear the set-id bits, which the mode then restores
// as far as the user may keep them.
status_t SafeReplace::SetOwnership()
{
    if (fPrivate)
        return fchmod(fDescriptor, 0600) == 0 ? B_OK : status_from_errno(errno);
    if (fReplacesFile) {
        struct stat now;
        if (fstat(fDescriptor, &now) != 0)
            return status_from_errno(errno);
        // A group the user is not a member of cannot be given; the file then has the
        // user's, as a copy made by the user would.
        if (now.st_gid != fGroup && fchown(fDescriptor, static_cast<uid_t>(-1), fGroup) != 0
            && errno != EPERM)
            return status_from_errno(errno);
    }
    mode_t mode = fReplacesFile ? fMode : 0666 & ~CurrentMask();
    if (fchmod(fDescriptor, mode) != 0)
        return status_from_errno(errno);
    return B_OK;
}
