#include "ReplacementFile.h"

#include <cerrno>
#include <climits>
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
    // The name comes from the open file itself, so a file opened through a symbolic
    // link is replaced where it stands; the kernel followed that link when it was
    // opened, and applied its own rule for links in shared folders then.
    std::string target;
    status_t status = NameOfOpenFile(descriptor, &target);
    if (status == B_OK)
        status = fReplace.Begin(target);
    if (status != B_OK)
        return status;
    // Opened through the descriptor, so it is the file just made whatever happens to
    // its name.
    std::string self = "/proc/self/fd/" + std::to_string(fReplace.Descriptor());
    status = fFile.SetTo(self.c_str(), B_READ_WRITE);
    if (status != B_OK)
        Discard();
    return status;
}

status_t TReplacementFile::Commit()
{
    if (fFile.InitCheck() != B_OK)
        return B_NO_INIT;
    // fFile is a second descriptor on the new file; the replacement's own one, opened
    // first, reports every write error in its fsync and close.
    fFile.Unset();
    return fReplace.Commit();
}

void TReplacementFile::Discard()
{
    fFile.Unset();
    fReplace.Discard();
}
