#pragma once

#include <Path.h>
#include <StorageDefs.h>

#include <string>

class BDirectory;
class BEntry;
struct entry_ref;

// How the storage classes turn what they are given (a path, a ref, an entry, or a folder
// and a path below it) into one clean path, so that each of them answers the same fault
// with the same error.
namespace EntryPaths {

// The clean absolute form of a path; B_BAD_VALUE for no path or an empty one.
status_t Clean(const char* path, std::string* clean);

// The path a ref names; B_BAD_VALUE for no ref or one without a folder.
status_t OfRef(const entry_ref* ref, std::string* path);

// The path of an entry; B_BAD_VALUE for no entry, the entry's own error while it is unset.
status_t OfEntry(const BEntry* entry, std::string* path);

// The path of an open folder; B_BAD_VALUE for no folder, its own error while it is not open.
status_t OfFolder(const BDirectory* dir, std::string* path);

// The path itself when it is absolute, otherwise the path below the open folder.
status_t Below(const BDirectory* dir, const char* path, std::string* full);

// Whether the folder that would hold the entry at a clean path is there and is a folder.
status_t CheckFolderOf(const std::string& cleanPath);

// Sets a parent (an entry, a folder or a path) to the folder that holds the clean path of
// something whose own state is given; the root has no parent.
template <typename Parent>
status_t SetToParent(status_t state, const std::string& cleanPath, Parent* parent)
{
    if (parent == nullptr)
        return B_BAD_VALUE;
    if (state != B_OK)
        return state;
    if (cleanPath == "/")
        return B_ENTRY_NOT_FOUND;
    return parent->SetTo(BPath::FolderOf(cleanPath).c_str());
}

} // namespace EntryPaths
