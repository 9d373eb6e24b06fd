/*
 * Opens folders, lists and counts their entries, and creates files and folders in them. The
 * SetTo() variants turn their argument into a path through EntryPaths and meet in OpenClean(),
 * which hands the descriptor to BNode and keeps the path in fPath. Lookups and listings work from
 * the descriptor, while GetEntry() and FullPath() use the stored path. GetNextEntry() keeps its
 * position in fStream between calls, and DescriptorChanged() drops both stream and path.
 */
#include "Directory.h"

#include "Entry.h"
#include "EntryPaths.h"
#include "EntryRef.h"
#include "File.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The flags are a set of bits, so one call can ask for several kinds. Sockets, devices and the
// like have no bit of their own and match only when B_ANY_NODE is asked for exactly.
bool MatchesFlavor(mode_t mode, int32 nodeFlags)
{
    if (S_ISREG(mode))
        return (nodeFlags & B_FILE_NODE) != 0;
    if (S_ISDIR(mode))
        return (nodeFlags & B_DIRECTORY_NODE) != 0;
    if (S_ISLNK(mode))
        return (nodeFlags & B_SYMLINK_NODE) != 0;
    return nodeFlags == B_ANY_NODE;
}

// Makes one folder whose parent exists; a folder that is already there is fine.
status_t MakeFolder(const std::string& folder, mode_t mode)
{
    if (mkdir(folder.c_str(), mode) == 0)
        return B_OK;
    // Saved because stat() may overwrite errno, and the reason worth reporting is why mkdir()
    // failed.
    int error = errno;
    struct stat st;
    // Creating first and looking afterwards also accepts a folder that another process made in the
    // meantime. stat() follows links, so a link to a folder counts as one.
    if (stat(folder.c_str(), &st) != 0)
        return status_from_errno(error);
    return S_ISDIR(st.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
}

} // namespace

void BDirectory::StreamCloser::operator()(DIR* stream) const
{
    closedir(stream);
}

BDirectory::BDirectory() = default;

BDirectory::BDirectory(const char* path)
{
    SetTo(path);
}

BDirectory::BDirectory(const entry_ref* ref)
{
    SetTo(ref);
}

BDirectory::BDirectory(const BEntry* entry)
{
    SetTo(entry);
}

BDirectory::BDirectory(const BDirectory* dir, const char* path)
{
    SetTo(dir, path);
}

// The listing position is not copied: the new object has no stream and its first GetNextEntry()
// starts a listing of its own.
BDirectory::BDirectory(const BDirectory& other)
    : BNode(other)
    , fPath(other.InitCheck() == B_OK ? other.fPath : std::string())
{
}

BDirectory& BDirectory::operator=(const BDirectory& other)
{
    if (this != &other) {
        BNode::operator=(other);
        if (InitCheck() == B_OK)
            fPath = other.fPath;
    }
    return *this;
}

BDirectory::~BDirectory() = default;

status_t BDirectory::SetTo(const char* path)
{
    std::string clean;
    status_t status = EntryPaths::Clean(path, &clean);
    return status == B_OK ? OpenClean(clean) : Fail(status);
}

status_t BDirectory::SetTo(const entry_ref* ref)
{
    std::string path;
    status_t status = EntryPaths::OfRef(ref, &path);
    return status == B_OK ? SetTo(path.c_str()) : Fail(status);
}

status_t BDirectory::SetTo(const BEntry* entry)
{
    std::string path;
    status_t status = EntryPaths::OfEntry(entry, &path);
    return status == B_OK ? SetTo(path.c_str()) : Fail(status);
}

status_t BDirectory::SetTo(const BDirectory* dir, const char* path)
{
    std::string full;
    status_t status = EntryPaths::Below(dir, path, &full);
    return status == B_OK ? SetTo(full.c_str()) : Fail(status);
}

status_t BDirectory::GetEntry(BEntry* entry) const
{
    if (entry == nullptr)
        return B_BAD_VALUE;
    if (InitCheck() != B_OK)
        return InitCheck();
    return entry->SetTo(fPath.c_str());
}

bool BDirectory::Contains(const char* path, int32 nodeFlags) const
{
    if (InitCheck() != B_OK || path == nullptr || path[0] == '\0')
        return false;
    struct stat st;
    // The last component is not followed, so a link to a folder matches B_SYMLINK_NODE but not
    // B_DIRECTORY_NODE, and a dangling link is still found.
    if (fstatat(Descriptor(), path, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return MatchesFlavor(st.st_mode, nodeFlags);
}

status_t BDirectory::GetNextEntry(BEntry* entry, bool traverse)
{
    if (entry == nullptr)
        return B_BAD_VALUE;
    if (InitCheck() != B_OK)
        return InitCheck();
    // The stream is opened on the first call and kept, so later calls carry on where the last one
    // stopped.
    if (!fStream) {
        fStream = OpenStream();
        if (!fStream)
            return status_from_errno(errno);
    }
    while (const dirent* item = readdir(fStream.get())) {
        // The stream has already moved past this item, so if SetTo() fails, the next call goes on
        // with the following entry.
        if (!IsDotOrDotDot(item->d_name))
            return entry->SetTo(this, item->d_name, traverse);
    }
    return B_ENTRY_NOT_FOUND;
}

status_t BDirectory::Rewind()
{
    if (InitCheck() != B_OK)
        return InitCheck();
    // Without a stream there is nothing to do, as the next GetNextEntry() starts from the
    // beginning anyway.
    if (fStream)
        rewinddir(fStream.get());
    return B_OK;
}

// A failure is returned as its status code in place of the count, so callers must tell the two
// apart.
int32 BDirectory::CountEntries() const
{
    if (InitCheck() != B_OK)
        return InitCheck();
    Stream stream = OpenStream();
    if (!stream)
        return status_from_errno(errno);
    int32 count = 0;
    while (const dirent* item = readdir(stream.get())) {
        if (!IsDotOrDotDot(item->d_name))
            count++;
    }
    return count;
}

status_t BDirectory::CreateFile(const char* path, BFile* file, bool failIfExists)
{
    if (InitCheck() != B_OK)
        return InitCheck();
    BFile created;
    // With no file given, the local object still creates the file and then goes out of scope on
    // return.
    BFile* target = file != nullptr ? file : &created;
    uint32 mode = B_READ_WRITE | B_CREATE_FILE | (failIfExists ? B_FAIL_IF_EXISTS : B_ERASE_FILE);
    return target->SetTo(this, path, mode);
}

status_t BDirectory::CreateDirectory(const char* path, BDirectory* dir)
{
    if (path == nullptr || path[0] == '\0')
        return B_BAD_VALUE;
    if (InitCheck() != B_OK)
        return InitCheck();
    // Makes a single level, with permissions reduced by the process's umask. An existing folder is
    // an error here, unlike in create_directory().
    if (mkdirat(Descriptor(), path, 0777) != 0)
        return status_from_errno(errno);
    if (dir == nullptr)
        return B_OK;
    return dir->SetTo(this, path);
}

std::string BDirectory::FullPath() const
{
    return InitCheck() == B_OK ? fPath : std::string();
}

// Both members describe the previous descriptor: a kept stream would go on listing the old folder.
void BDirectory::DescriptorChanged()
{
    fStream.reset();
    fPath.clear();
}

status_t BDirectory::OpenClean(const std::string& path)
{
    int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return Fail(status_from_errno(errno));
    // The path is stored after Adopt() because DescriptorChanged() clears fPath.
    Adopt(descriptor);
    fPath = path;
    return B_OK;
}

BDirectory::Stream BDirectory::OpenStream() const
{
    // Opening "." afresh gives the stream its own read position; a duplicated descriptor would
    // share one with the original.
    int descriptor = openat(Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    DIR* stream = fdopendir(descriptor);
    // After success the stream owns the descriptor and closedir() closes it, so it is closed by
    // hand only when fdopendir() fails.
    if (stream == nullptr)
        close(descriptor);
    return Stream(stream);
}

bool BDirectory::IsDotOrDotDot(const char* name)
{
    return strcmp(name, ".") == 0 || strcmp(name, "..") == 0;
}

status_t create_directory(const char* path, mode_t mode)
{
    std::string clean;
    status_t status = EntryPaths::Clean(path, &clean);
    if (status != B_OK)
        return status;
    size_t end = 0;
    do {
        // Searching from end + 1 skips the leading slash: "/a/b" yields "/a", then the whole path
        // once no slash is left. Parents thus exist before their children, and folders already
        // made stay if a later one fails.
        end = clean.find('/', end + 1);
        status = MakeFolder(clean.substr(0, end), mode);
        if (status != B_OK)
            return status;
    } while (end != std::string::npos);
    return B_OK;
}
