/*
 * Turns path text, entry refs, entries and folders into one clean absolute path kept as a string.
 * The SetTo overloads for refs, entries and folders get text from EntryPaths and pass it to the
 * text overload, which cleans it with Normalize and stores text and status together. A failing
 * SetTo empties the path through Fail, while a failing Append keeps the old one. FolderOf and
 * LeafOf expect text that Normalize has already cleaned.
 */
#include "Path.h"

#include "Directory.h"
#include "Entry.h"
#include "EntryPaths.h"
#include "EntryRef.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace {

// getcwd reports ERANGE when the buffer is too small, so the buffer doubles from 256 bytes until
// the name fits; other errors are returned.
status_t CurrentFolder(std::string* folder)
{
    std::vector<char> buffer(256);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return status_from_errno(errno);
        buffer.resize(buffer.size() * 2);
    }
    *folder = buffer.data();
    return B_OK;
}

// Splits at slashes, skipping empty and "." parts. "/a/./b//../c" gives a and c, because ".." pops
// b. A ".." with nothing before it is dropped, so the result cannot climb above the root.
std::vector<std::string> CleanParts(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

} // namespace

BPath::BPath() = default;

BPath::BPath(const char* path, const char* leaf, bool normalize)
{
    SetTo(path, leaf, normalize);
}

BPath::BPath(const entry_ref* ref)
{
    SetTo(ref);
}

BPath::BPath(const BEntry* entry)
{
    SetTo(entry);
}

BPath::BPath(const BDirectory* dir, const char* leaf)
{
    SetTo(dir, leaf);
}

status_t BPath::SetTo(const char* path, const char* leaf, bool normalize)
{
    if (path == nullptr || path[0] == '\0')
        return Fail(B_BAD_VALUE);
    // Copied before fPath changes, so the arguments may point into this object's own text.
    std::string full = path;
    if (leaf != nullptr && leaf[0] != '\0') {
        // A leaf may hold several parts and "..": "/a/b" with "../c" gives "/a/c". Only one that
        // starts with a slash is refused.
        if (leaf[0] == '/')
            return Fail(B_BAD_VALUE);
        full += "/";
        full += leaf;
    }
    std::string clean;
    status_t status = Normalize(full, &clean);
    if (status != B_OK)
        return Fail(status);
    if (normalize) {
        status = EntryPaths::CheckFolderOf(clean);
        if (status != B_OK)
            return Fail(status);
    }
    fPath = clean;
    fStatus = B_OK;
    return B_OK;
}

status_t BPath::SetTo(const entry_ref* ref)
{
    std::string path;
    status_t status = EntryPaths::OfRef(ref, &path);
    return status == B_OK ? SetTo(path.c_str()) : Fail(status);
}

status_t BPath::SetTo(const BEntry* entry)
{
    std::string path;
    status_t status = EntryPaths::OfEntry(entry, &path);
    return status == B_OK ? SetTo(path.c_str()) : Fail(status);
}

status_t BPath::SetTo(const BDirectory* dir, const char* leaf)
{
    std::string folder;
    status_t status = EntryPaths::OfFolder(dir, &folder);
    return status == B_OK ? SetTo(folder.c_str(), leaf) : Fail(status);
}

// An empty leaf changes nothing, since the added slash is cleaned away again.
status_t BPath::Append(const char* leaf)
{
    if (fStatus != B_OK)
        return fStatus;
    if (leaf == nullptr || leaf[0] == '/')
        return B_BAD_VALUE;
    std::string clean;
    status_t status = Normalize(fPath + "/" + leaf, &clean);
    if (status == B_OK)
        fPath = clean;
    return status;
}

void BPath::Unset()
{
    Fail(B_NO_INIT);
}

status_t BPath::InitCheck() const
{
    return fStatus;
}

const char* BPath::Path() const
{
    return fStatus == B_OK ? fPath.c_str() : nullptr;
}

const char* BPath::Leaf() const
{
    if (fStatus != B_OK)
        return nullptr;
    // A clean path holds at least one slash, so rfind finds one. The result points into fPath and
    // is good only until the path changes.
    return fPath.c_str() + fPath.rfind('/') + 1;
}

status_t BPath::GetParent(BPath* parent) const
{
    return EntryPaths::SetToParent(fStatus, fPath, parent);
}

// Two unset paths are equal only when they carry the same status.
bool BPath::operator==(const BPath& other) const
{
    return fStatus == other.fStatus && (fStatus != B_OK || fPath == other.fPath);
}

bool BPath::operator!=(const BPath& other) const
{
    return !(*this == other);
}

// Length limits apply to the cleaned parts, so a long part taken away by a later ".." does not
// count. The result is written only on success.
status_t BPath::Normalize(const std::string& path, std::string* result)
{
    std::string absolute = path;
    if (path.empty() || path[0] != '/') {
        status_t status = CurrentFolder(&absolute);
        if (status != B_OK)
            return status;
        absolute += "/" + path;
    }
    std::string clean;
    for (const std::string& part : CleanParts(absolute)) {
        if (part.size() >= B_FILE_NAME_LENGTH)
            return B_NAME_TOO_LONG;
        clean += "/" + part;
    }
    // The root has no parts, so the loop leaves it empty.
    if (clean.empty())
        clean = "/";
    if (clean.size() >= B_PATH_NAME_LENGTH)
        return B_NAME_TOO_LONG;
    *result = clean;
    return B_OK;
}

// "/a/b" gives "/a"; both "/a" and "/" give "/".
std::string BPath::FolderOf(const std::string& cleanPath)
{
    size_t slash = cleanPath.rfind('/');
    if (slash == 0 || slash == std::string::npos)
        return "/";
    return cleanPath.substr(0, slash);
}

std::string BPath::LeafOf(const std::string& cleanPath)
{
    return cleanPath.substr(cleanPath.rfind('/') + 1);
}

status_t BPath::Fail(status_t status)
{
    fPath.clear();
    fStatus = status;
    return status;
}
