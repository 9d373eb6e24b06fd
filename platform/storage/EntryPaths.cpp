/*
 * Turns the different ways of naming a file into a path string, with a status beside it. Missing
 * input is refused before anything is looked up, and the output string is meaningful only when the
 * status is B_OK.
 */
#include "EntryPaths.h"

#include "Directory.h"
#include "Entry.h"
#include "EntryRef.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// An entry and a folder are both asked the same way for the path they were set to.
template <typename Named> status_t FullPathOf(const Named* named, std::string* path)
{
    if (named == nullptr)
        return B_BAD_VALUE;
    if (named->InitCheck() != B_OK)
        return named->InitCheck();
    *path = named->FullPath();
    return B_OK;
}

} // namespace

namespace EntryPaths {

status_t Clean(const char* path, std::string* clean)
{
    if (path == nullptr || path[0] == '\0')
        return B_BAD_VALUE;
    return BPath::Normalize(path, clean);
}

status_t OfRef(const entry_ref* ref, std::string* path)
{
    // A ref with a folder but no name is accepted and yields the folder's own path.
    if (ref == nullptr || ref->directory.empty())
        return B_BAD_VALUE;
    *path = ref->FullPath();
    return B_OK;
}

status_t OfEntry(const BEntry* entry, std::string* path)
{
    return FullPathOf(entry, path);
}

status_t OfFolder(const BDirectory* dir, std::string* path)
{
    return FullPathOf(dir, path);
}

status_t Below(const BDirectory* dir, const char* path, std::string* full)
{
    if (path == nullptr || path[0] == '\0')
        return B_BAD_VALUE;
    // The folder is asked even when the path is absolute, so a null or unset folder fails the call
    // either way.
    status_t status = OfFolder(dir, full);
    if (status != B_OK)
        return status;
    if (path[0] == '/')
        *full = path;
    else
        *full += std::string("/") + path;
    return B_OK;
}

status_t CheckFolderOf(const std::string& cleanPath)
{
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder.
    if (stat(BPath::FolderOf(cleanPath).c_str(), &st) != 0)
        return status_from_errno(errno);
    return S_ISDIR(st.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
}

} // namespace EntryPaths
