/*
 * Keeps one clean absolute path together with a status, and answers questions about the entry at
 * that path. The SetTo forms turn their input into a path, which is normalized and then stored
 * only if the folder holding it can be found; with traverse, symbolic links are then followed one
 * at a time. A failure on the way clears the path and keeps the error, so a path is held only
 * while the status is B_OK. No descriptor is kept: questions about the file go to the file system
 * by path each time, so the answer can change between two calls.
 */
#include "Entry.h"

#include "Directory.h"
#include "EntryPaths.h"
#include "EntryRef.h"
#include "Path.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// As many links in a row as the kernel itself follows before it gives up.
const int kMaxLinksFollowed = 40;

status_t ReadLink(const std::string& path, std::string* target)
{
    std::vector<char> buffer(B_PATH_NAME_LENGTH);
    ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0)
        return status_from_errno(errno);
    // readlink neither ends its result with a zero nor reports that it was cut, so a result that
    // fills the whole buffer is refused as possibly incomplete.
    if (static_cast<size_t>(length) >= buffer.size())
        return B_NAME_TOO_LONG;
    target->assign(buffer.data(), length);
    return B_OK;
}

} // namespace

BEntry::BEntry() = default;

BEntry::BEntry(const char* path, bool traverse)
{
    SetTo(path, traverse);
}

BEntry::BEntry(const entry_ref* ref, bool traverse)
{
    SetTo(ref, traverse);
}

BEntry::BEntry(const BDirectory* dir, const char* path, bool traverse)
{
    SetTo(dir, path, traverse);
}

status_t BEntry::SetTo(const char* path, bool traverse)
{
    std::string clean;
    status_t status = EntryPaths::Clean(path, &clean);
    if (status != B_OK)
        return Fail(status);
    status = SetToClean(clean);
    // The path has to be stored first, because Traverse starts from fPath. Traverse records its
    // own failures, so its status can be returned as it is.
    if (status == B_OK && traverse)
        status = Traverse();
    return status;
}

status_t BEntry::SetTo(const entry_ref* ref, bool traverse)
{
    std::string path;
    status_t status = EntryPaths::OfRef(ref, &path);
    return status == B_OK ? SetTo(path.c_str(), traverse) : Fail(status);
}

status_t BEntry::SetTo(const BDirectory* dir, const char* path, bool traverse)
{
    std::string full;
    status_t status = EntryPaths::Below(dir, path, &full);
    return status == B_OK ? SetTo(full.c_str(), traverse) : Fail(status);
}

void BEntry::Unset()
{
    Fail(B_NO_INIT);
}

status_t BEntry::InitCheck() const
{
    return fStatus;
}

bool BEntry::Exists() const
{
    struct stat st;
    return GetStat(&st) == B_OK;
}

status_t BEntry::GetPath(BPath* path) const
{
    if (path == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    return path->SetTo(fPath.c_str());
}

status_t BEntry::GetRef(entry_ref* ref) const
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    ref->directory = BPath::FolderOf(fPath);
    ref->name = BPath::LeafOf(fPath);
    return B_OK;
}

status_t BEntry::GetParent(BEntry* parent) const
{
    return EntryPaths::SetToParent(fStatus, fPath, parent);
}

status_t BEntry::GetParent(BDirectory* parent) const
{
    return EntryPaths::SetToParent(fStatus, fPath, parent);
}

status_t BEntry::GetName(char* buffer) const
{
    if (buffer == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    std::string name = BPath::LeafOf(fPath);
    // The + 1 takes the terminating zero along.
    memcpy(buffer, name.c_str(), name.size() + 1);
    return B_OK;
}

status_t BEntry::Remove()
{
    if (fStatus != B_OK)
        return fStatus;
    int result = IsDirectory() ? rmdir(fPath.c_str()) : unlink(fPath.c_str());
    return result == 0 ? B_OK : status_from_errno(errno);
}

status_t BEntry::Rename(const char* path, bool clobber)
{
    if (fStatus != B_OK)
        return fStatus;
    if (path == nullptr || path[0] == '\0')
        return B_BAD_VALUE;
    std::string target = path;
    // A relative target counts from the entry's folder, not from the working directory: for
    // "/a/b", the target "c" becomes "/a/c".
    if (target[0] != '/')
        target = BPath::FolderOf(fPath) + "/" + target;
    std::string clean;
    status_t status = BPath::Normalize(target, &clean);
    if (status != B_OK)
        return status;
    // With RENAME_NOREPLACE the kernel tests for an existing entry and moves in one step, so no
    // other process can create the target in between. With flags of 0 the call acts as a plain
    // rename.
    unsigned int flags = clobber ? 0 : RENAME_NOREPLACE;
    if (renameat2(AT_FDCWD, fPath.c_str(), AT_FDCWD, clean.c_str(), flags) != 0)
        return errno == EEXIST ? B_FILE_EXISTS : status_from_errno(errno);
    // The path changes only after the move has succeeded; a failed rename leaves this object
    // naming the old place.
    fPath = clean;
    return B_OK;
}

status_t BEntry::GetStat(struct stat* st) const
{
    if (st == nullptr)
        return B_BAD_VALUE;
    if (fStatus != B_OK)
        return fStatus;
    if (lstat(fPath.c_str(), st) != 0)
        return status_from_errno(errno);
    return B_OK;
}

std::string BEntry::FullPath() const
{
    return fStatus == B_OK ? fPath : std::string();
}

bool BEntry::operator==(const BEntry& other) const
{
    // Two entries that failed with the same error are equal. Set entries are compared by the text
    // of their paths, so two hard links to one file differ.
    return fStatus == other.fStatus && (fStatus != B_OK || fPath == other.fPath);
}

bool BEntry::operator!=(const BEntry& other) const
{
    return !(*this == other);
}

status_t BEntry::Fail(status_t status)
{
    fPath.clear();
    fStatus = status;
    return status;
}

status_t BEntry::SetToClean(const std::string& path)
{
    // The root is not held by another folder, so there is nothing to check for it.
    if (path != "/") {
        status_t status = EntryPaths::CheckFolderOf(path);
        if (status != B_OK)
            return Fail(status);
    }
    fPath = path;
    fStatus = B_OK;
    return B_OK;
}

status_t BEntry::Traverse()
{
    for (int followed = 0; followed < kMaxLinksFollowed; followed++) {
        struct stat st;
        // A failed lstat also ends the walk with success: a link to a missing file leaves the
        // entry naming that file, as long as its folder exists.
        if (lstat(fPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return B_OK;
        std::string target;
        status_t status = ReadLink(fPath, &target);
        if (status != B_OK)
            return Fail(status);
        // A relative link target counts from the folder that holds the link: "../c" read from
        // "/a/b/link" gives "/a/b/../c" before it is normalized.
        if (target.empty() || target[0] != '/')
            target = BPath::FolderOf(fPath) + "/" + target;
        std::string clean;
        status = BPath::Normalize(target, &clean);
        if (status != B_OK)
            return Fail(status);
        status = SetToClean(clean);
        if (status != B_OK)
            return status;
    }
    // Links that point at each other would keep the loop going forever, so running out of rounds
    // is reported like the kernel's own ELOOP.
    return Fail(status_from_errno(ELOOP));
}
