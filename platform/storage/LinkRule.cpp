/*
 * Resolves a path one name at a time, checking each link before going through it. Names still to
 * be resolved wait in a queue, while the part already resolved grows as text that holds no links.
 * A link's target is split and put at the front of the queue, so links inside it meet the same
 * check.
 */
#include "LinkRule.h"

#include <cerrno>
#include <deque>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// As many links in a row as the kernel itself follows before it gives up.
constexpr int kMaxLinksFollowed = 40;

// The names between the slashes, empty ones left out, put before what is to be
// resolved yet.
void PushNames(const std::string& path, std::deque<std::string>* names)
{
    std::vector<std::string> found;
    for (size_t start = 0; start <= path.size();) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > start)
            found.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    // Inserting the names as a block keeps their order: target "x/y" with "z" still waiting gives
    // x, y, z.
    names->insert(names->begin(), found.begin(), found.end());
}

status_t ReadLink(const std::string& path, std::string* target)
{
    std::vector<char> buffer(4096);
    ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0)
        return status_from_errno(errno);
    // readlink cuts a long target without an error, so a full buffer may hold only part of it and
    // is refused.
    if (static_cast<size_t>(length) >= buffer.size())
        return B_NAME_TOO_LONG;
    target->assign(buffer.data(), static_cast<size_t>(length));
    return B_OK;
}

} // namespace

bool LinkRule::MayFollow(uid_t linkOwner, mode_t folderMode, uid_t folderOwner, uid_t user)
{
    // Both bits are needed: mode 01777 is restricted, while 0777 and 01755 let any link be
    // followed.
    const bool shared = (folderMode & S_ISVTX) != 0 && (folderMode & S_IWOTH) != 0;
    return !shared || linkOwner == user || linkOwner == folderOwner;
}

status_t LinkRule::Resolve(const std::string& path, uid_t user, std::string* resolved)
{
    if (resolved == nullptr || path.empty() || path[0] != '/')
        return B_BAD_VALUE;
    std::deque<std::string> names;
    PushNames(path, &names);
    // The folders resolved so far, without links; "" stands for the root.
    std::string done;
    // Counts links over the whole path, not per name, so links that form a loop end with ELOOP at
    // the 41st.
    int followed = 0;
    while (!names.empty()) {
        std::string name = std::move(names.front());
        names.pop_front();
        if (name == ".")
            continue;
        if (name == "..") {
            // What is done holds no link, so its parent is the real one.
            if (!done.empty())
                done.erase(done.rfind('/'));
            continue;
        }
        std::string next = done + "/" + name;
        struct stat entry;
        if (lstat(next.c_str(), &entry) != 0) {
            // Only the final name may be missing; with names still waiting, a missing folder is an
            // error.
            if (errno == ENOENT && names.empty()) {
                done = next;
                break;
            }
            return status_from_errno(errno);
        }
        if (!S_ISLNK(entry.st_mode)) {
            done = next;
            continue;
        }
        if (++followed > kMaxLinksFollowed)
            return status_from_errno(ELOOP);
        struct stat folder;
        // The folder checked is the one holding the link, which done still names because the link
        // was not added to it.
        if (stat(done.empty() ? "/" : done.c_str(), &folder) != 0)
            return status_from_errno(errno);
        if (!MayFollow(entry.st_uid, folder.st_mode, folder.st_uid, user))
            return B_NOT_ALLOWED;
        std::string target;
        status_t status = ReadLink(next, &target);
        if (status != B_OK)
            return status;
        if (target.empty())
            return B_ENTRY_NOT_FOUND;
        // A relative target continues from the link's folder: a link /a/l to "../b" leaves done at
        // "/a", and the queue then leads to /b.
        if (target[0] == '/')
            done.clear();
        PushNames(target, &names);
    }
    *resolved = done.empty() ? "/" : done;
    return B_OK;
}
