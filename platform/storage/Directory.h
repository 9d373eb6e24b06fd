#pragma once

#include <Node.h>

#include <dirent.h>
#include <memory>
#include <string>

class BEntry;
class BFile;
struct entry_ref;

// An open folder: names entries inside it and lists them one by one.
class BDirectory : public BNode {
public:
    BDirectory();
    explicit BDirectory(const char* path);
    explicit BDirectory(const entry_ref* ref);
    explicit BDirectory(const BEntry* entry);
    BDirectory(const BDirectory* dir, const char* path);
    BDirectory(const BDirectory& other);
    BDirectory& operator=(const BDirectory& other);
    ~BDirectory() override;

    status_t SetTo(const char* path);
    status_t SetTo(const entry_ref* ref);
    status_t SetTo(const BEntry* entry);
    // The path is taken relative to the folder unless it is absolute.
    status_t SetTo(const BDirectory* dir, const char* path);

    status_t GetEntry(BEntry* entry) const;
    // Whether the folder holds an entry of that name (or relative path) and kind.
    bool Contains(const char* path, int32 nodeFlags = B_ANY_NODE) const;

    // The next entry of the listing, without "." and ".."; B_ENTRY_NOT_FOUND after the
    // last one. The order is the file system's.
    status_t GetNextEntry(BEntry* entry, bool traverse = false);
    status_t Rewind();
    int32 CountEntries() const;

    status_t CreateFile(const char* path, BFile* file, bool failIfExists = false);
    status_t CreateDirectory(const char* path, BDirectory* dir);

    // The folder's clean absolute path, "" while not open.
    std::string FullPath() const;

protected:
    void DescriptorChanged() override;

private:
    struct StreamCloser {
        void operator()(DIR* stream) const;
    };
    using Stream = std::unique_ptr<DIR, StreamCloser>;

    status_t OpenClean(const std::string& path);
    // A listing of its own, so that counting does not move the one GetNextEntry uses.
    Stream OpenStream() const;
    static bool IsDotOrDotDot(const char* name);

    std::string fPath;
    Stream fStream;
};

// Creates the folder and every missing folder above it; B_OK when it already exists.
status_t create_directory(const char* path, mode_t mode);
