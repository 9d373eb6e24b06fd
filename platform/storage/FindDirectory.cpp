/*
 * Works out a folder of the user from environment variables, with the account database as the
 * fallback, and hands it over as a BPath. A variable that is empty or relative is treated as if it
 * were not set. A wanted folder is created before the path is set, so a failed creation leaves the
 * caller's path untouched.
 */
#include "FindDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool IsAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

status_t HomeFolder(std::string* home)
{
    const char* variable = getenv("HOME");
    if (IsAbsolute(variable)) {
        *home = variable;
        return B_OK;
    }
    long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit, so a fixed size takes over.
    std::vector<char> buffer(suggested > 0 ? suggested : 16384);
    passwd account;
    passwd* found = nullptr;
    int error = getpwuid_r(getuid(), &account, buffer.data(), buffer.size(), &found);
    // A user without an account entry gives a null result with error 0, which becomes
    // B_ENTRY_NOT_FOUND. Testing found first keeps account from being read before it is filled.
    if (found == nullptr || !IsAbsolute(account.pw_dir))
        return error != 0 ? status_from_errno(error) : B_ENTRY_NOT_FOUND;
    *home = account.pw_dir;
    return B_OK;
}

status_t FolderOf(directory_which which, std::string* folder)
{
    if (which == B_USER_SETTINGS_DIRECTORY) {
        const char* config = getenv("XDG_CONFIG_HOME");
        if (IsAbsolute(config)) {
            *folder = config;
            return B_OK;
        }
    }
    status_t status = HomeFolder(folder);
    if (status != B_OK)
        return status;
    switch (which) {
    case B_USER_SETTINGS_DIRECTORY:
        *folder += "/.config";
        return B_OK;
    case B_USER_DIRECTORY:
        return B_OK;
    }
    // Reached only by a value that is not one of the enumerators.
    return B_BAD_VALUE;
}

} // namespace

status_t find_directory(directory_which which, BPath* path, bool createIt, void*)
{
    if (path == nullptr)
        return B_BAD_VALUE;
    std::string folder;
    status_t status = FolderOf(which, &folder);
    if (status == B_OK && createIt)
        status = create_directory(folder.c_str(), 0700);
    if (status == B_OK)
        status = path->SetTo(folder.c_str());
    return status;
}
