#include "SafeReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The new file's name is the target's behind a dot, with six characters of its own;
// a long target name is cut so that the new one still fits the folder.
constexpr size_t kNameKept = 200;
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

// Whether the file could be written in place: the rename would replace it whatever
// its permissions, so it must be one this user may change anyway.
status_t CheckWritable(const std::string& path)
{
    int probe = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0)
        return status_from_errno(errno);
    close(probe);
    return B_OK;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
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
    fReplacesFile = false;
    struct stat old;
    if (lstat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode))
            return B_IS_A_DIRECTORY;
        if (S_ISREG(old.st_mode)) {
            status_t status = CheckWritable(target);
            if (status != B_OK)
                return status;
            fReplacesFile = true;
            fMode = old.st_mode & 07777;
            fGroup = old.st_gid;
        } else if (!S_ISLNK(old.st_mode)) {
            return B_NOT_ALLOWED;
        }
    } else if (errno != ENOENT) {
        return status_from_errno(errno);
    }

    size_t slash = target.rfind('/');
    std::string pattern
        = target.substr(0, slash + 1) + "." + target.substr(slash + 1, kNameKept) + ".XXXXXX";
    // mkostemp creates the file exclusively, with mode 0600.
    int descriptor = mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0)
        return status_from_errno(errno);
    fDescriptor = descriptor;
    fTemporary = pattern;
    fTarget = target;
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
    if (status == B_OK && rename(fTemporary.c_str(), fTarget.c_str()) != 0)
        status = status_from_errno(errno);
    if (status != B_OK) {
        Discard();
        return status;
    }
    fTemporary.clear();
    // Syncing the folder makes the rename itself durable; the new file stands already,
    // so this is done on a best-effort basis.
    int folder = open(FolderOf(fTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return B_OK;
}

void SafeReplace::Discard()
{
    if (fDescriptor >= 0) {
        close(fDescriptor);
        fDescriptor = -1;
    }
    if (!fTemporary.empty()) {
        unlink(fTemporary.c_str());
        fTemporary.clear();
    }
}

// The group first: changing it may clear the set-id bits, which the mode then restores
// as far as the user may keep them.
status_t SafeReplace::SetOwnership()
{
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
