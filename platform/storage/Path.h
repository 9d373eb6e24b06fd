#pragma once

#include <StorageDefs.h>

#include <string>

class BDirectory;
class BEntry;
struct entry_ref;

// An absolute path held as text. Whatever it is given is made absolute (relative to
// the current folder) and cleaned without asking the file system: "." parts and
// doubled or trailing slashes are dropped and ".." takes away the part before it.
// A path must fit B_PATH_NAME_LENGTH bytes with its terminator and each of its parts
// B_FILE_NAME_LENGTH bytes, or it is refused with B_NAME_TOO_LONG.
class BPath {
public:
    BPath();
    explicit BPath(const char* path, const char* leaf = nullptr, bool normalize = false);
    explicit BPath(const entry_ref* ref);
    explicit BPath(const BEntry* entry);
    BPath(const BDirectory* dir, const char* leaf);

    // With normalize true the folder that holds the path must also exist.
    status_t SetTo(const char* path, const char* leaf = nullptr, bool normalize = false);
    status_t SetTo(const entry_ref* ref);
    status_t SetTo(const BEntry* entry);
    status_t SetTo(const BDirectory* dir, const char* leaf);
    status_t Append(const char* leaf);
    void Unset();
    status_t InitCheck() const;

    // nullptr while the path is not set.
    const char* Path() const;
    // The last part of the path; "" for the root folder, nullptr while not set.
    const char* Leaf() const;
    // B_ENTRY_NOT_FOUND for the root folder, which has no parent.
    status_t GetParent(BPath* parent) const;

    bool operator==(const BPath& other) const;
    bool operator!=(const BPath& other) const;

    // The clean absolute form of a path, or an error. Shared with BEntry.
    static status_t Normalize(const std::string& path, std::string* result);
    // The folder part of a clean absolute path: "/" for a child of the root.
    static std::string FolderOf(const std::string& cleanPath);
    static std::string LeafOf(const std::string& cleanPath);

private:
    status_t Fail(status_t status);

    std::string fPath;
    status_t fStatus = B_NO_INIT;
};
