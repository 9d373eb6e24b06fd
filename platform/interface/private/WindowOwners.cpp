/*
 * Keeps one process-wide list of windows behind a single mutex, keyed by the window's address,
 * which is compared but not dereferenced. Shown adds an entry, Reframed and Retitled refresh it
 * and do nothing for a window not in the list, and Gone drops it. The lookups copy their answers
 * out under the lock.
 */
#include "WindowOwners.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace {

struct Owner {
    const BWindow* window;
    display_window_id id;
    std::string title;
    BRect frame;
};

std::mutex sLock;
std::vector<Owner> sOwners;

} // namespace

void WindowOwners::Shown(
    const BWindow* window, display_window_id id, const std::string& title, BRect frame)
{
    std::lock_guard guard(sLock);
    auto known = std::find_if(sOwners.begin(), sOwners.end(),
        [window](const Owner& owner) { return owner.window == window; });
    // A repeated call for a listed window changes nothing, so it keeps its place in the order.
    if (known == sOwners.end())
        sOwners.push_back(Owner { window, id, title, frame });
}

void WindowOwners::Reframed(const BWindow* window, BRect frame)
{
    std::lock_guard guard(sLock);
    for (Owner& owner : sOwners) {
        if (owner.window == window)
            owner.frame = frame;
    }
}

bool WindowOwners::Find(const BWindow* window, display_window_id* id, BRect* frame)
{
    std::lock_guard guard(sLock);
    if (sOwners.empty())
        return false;
    auto found = std::find_if(sOwners.begin(), sOwners.end(),
        [window](const Owner& owner) { return owner.window == window; });
    // With A and B listed, B finds B, while null or an unlisted window finds A. The empty check
    // above keeps front() valid.
    const Owner& owner = found != sOwners.end() ? *found : sOwners.front();
    *id = owner.id;
    *frame = owner.frame;
    return true;
}

void WindowOwners::Retitled(const BWindow* window, const std::string& title)
{
    std::lock_guard guard(sLock);
    for (Owner& owner : sOwners) {
        if (owner.window == window)
            owner.title = title;
    }
}

void WindowOwners::Gone(const BWindow* window)
{
    std::lock_guard guard(sLock);
    // The rest keep their order, so when the first window goes, the second becomes the default
    // owner.
    std::erase_if(sOwners, [window](const Owner& owner) { return owner.window == window; });
}

display_window_id WindowOwners::FirstId()
{
    std::lock_guard guard(sLock);
    return sOwners.empty() ? 0 : sOwners.front().id;
}

std::string WindowOwners::OwnerTitle()
{
    {
        std::lock_guard guard(sLock);
        if (!sOwners.empty())
            return sOwners.front().title;
    }
    std::error_code error;
    // Reached with the lock released. "/usr/bin/edit" gives "edit"; a link that cannot be read
    // gives an empty string.
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.filename().string();
}
