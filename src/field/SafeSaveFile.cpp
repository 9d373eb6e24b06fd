#include "SafeSaveFile.h"

#include <LinkRule.h>
#include <Path.h>

#include <string>

namespace {

status_t ResolvedTarget(const BEntry* target, uid_t user, std::string* path)
{
    if (target == nullptr || target->InitCheck() != B_OK)
        return B_BAD_VALUE;
    return LinkRule::Resolve(target->FullPath(), user, path);
}

} // namespace

TSafeSaveFile::TSafeSaveFile() = default;

TSafeSaveFile::~TSafeSaveFile()
{
    Discard();
}

status_t TSafeSaveFile::SetToReplace(const BEntry* target, uid_t user)
{
    Discard();
    std::string path;
    status_t status = ResolvedTarget(target, user, &path);
    if (status == B_OK)
        status = fReplace.Begin(path);
    if (status != B_OK)
        return status;
    // Opened through the descriptor, so it is the file just made whatever happens to
    // its name.
    std::string self = "/proc/self/fd/" + std::to_string(fReplace.Descriptor());
    status = SetTo(self.c_str(), B_WRITE_ONLY);
    if (status != B_OK)
        Discard();
    return status;
}

status_t TSafeSaveFile::Commit()
{
    if (InitCheck() != B_OK)
        return B_NO_INIT;
    // This object's descriptor is a second one on the new file; the replacement's own
    // descriptor, opened first, reports every write error in its fsync and close.
    Unset();
    return fReplace.Commit();
}

void TSafeSaveFile::Discard()
{
    Unset();
    fReplace.Discard();
}

status_t TSafeSaveFile::ReplacedPath(const BEntry* target, BPath* path, uid_t user)
{
    if (path == nullptr)
        return B_BAD_VALUE;
    std::string resolved;
    status_t status = ResolvedTarget(target, user, &resolved);
    return status == B_OK ? path->SetTo(resolved.c_str()) : status;
}
