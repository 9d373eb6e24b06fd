#include "ReplacementFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name the open file stands under now, checked to be that very file.
status_t NameOfOpenFile(int descriptor, std::string* name)
{
    struct stat open;
    if (fstat(descriptor, &open) != 0)
        return status_from_errno(errno);
    std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    char buffer[PATH_MAX];
    ssize_t length = readlink(link.c_str(), buffer, sizeof buffer);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof buffer))
        return B_ENTRY_NOT_FOUND;
    name->assign(buffer, static_cast<size_t>(length));
    // A file deleted or replaced meanwhile is not there to be replaced.
    struct stat named;
    if (stat(name->c_str(), &named) != 0 || named.st_dev != open.st_dev
        || named.st_ino != open.st_ino)
        return B_ENTRY_NOT_FOUND;
    return B_OK;
}

} // namespace

TReplacementFile::~TReplacementFile()
{
    Discard();
}

status_t TReplacementFile::Begin(int descriptor)
{
    Discard();
    status_t status = NameOfOpenFile(descriptor, &fTarget);
    if (status != B_OK)
        return status;
    struct stat old;
    if (fstat(descriptor, &old) != 0)
        return status_from_errno(errno);

    size_t slash = fTarget.rfind('/');
    std::string folder = fTarget.substr(0, slash + 1);
    std::string pattern = folder + "." + fTarget.substr(slash + 1) + ".XXXXXX";
    fDescriptor = mkostemp(pattern.data(), O_CLOEXEC);
    if (fDescriptor < 0)
        return status_from_errno(errno);
    fTemporary = pattern;
    if (fchmod(fDescriptor, old.st_mode & 07777) != 0) {
        status = status_from_errno(errno);
        Discard();
        return status;
    }
    // Opened through the descriptor, so it is the file just made whatever happens to
    // its name.
    std::string self = "/proc/self/fd/" + std::to_string(fDescriptor);
    status = fFile.SetTo(self.c_str(), B_READ_WRITE);
    if (status != B_OK)
        Discard();
    return status;
}

status_t TReplacementFile::Commit()
{
    if (fDescriptor < 0)
        return B_NO_INIT;
    // Deferred write errors (space allocated late, a network file system) show in
    // fsync and close, so both must succeed before the old file may go.
    status_t status = B_OK;
    if (fsync(fDescriptor) != 0)
        status = status_from_errno(errno);
    if (close(fDescriptor) != 0 && status == B_OK)
        status = status_from_errno(errno);
    fDescriptor = -1;
    if (status == B_OK && rename(fTemporary.c_str(), fTarget.c_str()) != 0)
        status = status_from_errno(errno);
    if (status != B_OK) {
        Discard();
        return status;
    }
    fTemporary.clear();
    fFile.Unset();
    // Syncing the folder makes the rename itself durable; the new file stands already,
    // so this is done on a best-effort basis.
    int folder = open(fTarget.substr(0, fTarget.rfind('/') + 1).c_str(),
        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return B_OK;
}

void TReplacementFile::Discard()
{
    fFile.Unset();
    if (fDescriptor >= 0) {
        close(fDescriptor);
        fDescriptor = -1;
    }
    if (!fTemporary.empty()) {
        unlink(fTemporary.c_str());
        fTemporary.clear();
    }
}
