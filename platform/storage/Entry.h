#pragma once

#include <EntryRef.h>
#include <Statable.h>

#include <string>

class BDirectory;
class BPath;

// Names one entry of the file system by its clean absolute path (see BPath). The entry
// itself need not exist, but the folder that holds it must when the entry is set. With
// traverse, an entry that is a symbolic link is replaced by the entry the link points to.
class BEntry : public BStatable {
public:
    BEntry();
    explicit BEntry(const char* path, bool traverse = false);
    explicit BEntry(const entry_ref* ref, bool traverse = false);
    BEntry(const BDirectory* dir, const char* path, bool traverse = false);

    status_t SetTo(const char* path, bool traverse = false);
    status_t SetTo(const entry_ref* ref, bool traverse = false);
    // The path is taken relative to the folder unless it is absolute.
    status_t SetTo(const BDirectory* dir, const char* path, bool traverse = false);
    void Unset();
    status_t InitCheck() const;

    bool Exists() const;
    status_t GetPath(BPath* path) const;
    status_t GetRef(entry_ref* ref) const;
    status_t GetParent(BEntry* parent) const;
    status_t GetParent(BDirectory* parent) const;
    // Copies the entry's name into a buffer of B_FILE_NAME_LENGTH bytes.
    status_t GetName(char* buffer) const;
    // Deletes the file, link or empty folder; the entry goes on naming it.
    status_t Remove();
    // Moves the entry to the path (relative to the entry's folder unless absolute),
    // in one step when both lie on one file system. An entry already there is
    // replaced only with clobber; otherwise B_FILE_EXISTS. The entry then names the
    // new place.
    status_t Rename(const char* path, bool clobber = false);

    // The status of the entry itself: a link is not followed.
    status_t GetStat(struct stat* st) const override;

    // The clean absolute path, "" while not set.
    std::string FullPath() const;

    bool operator==(const BEntry& other) const;
    bool operator!=(const BEntry& other) const;

private:
    status_t Fail(status_t status);
    status_t SetToClean(const std::string& path);
    status_t Traverse();

    std::string fPath;
    status_t fStatus = B_NO_INIT;
};
