#include "RecentFiles.h"

#include <Directory.h>
#include <FileLock.h>
#include <FindDirectory.h>
#include <SafeReplace.h>

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace {

// The list file has no escapes: a line feed would split one path into two entries, and a NUL would
// end it early where it is used as a C string.
bool Storable(const std::string& path)
{
    return !path.empty() && path[0] == '/' && path.find('\n') == std::string::npos
        && path.find('\0') == std::string::npos;
}

bool IsFile(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular file counts and a dangling one does not.
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::string TRecentFiles::DefaultPath()
{
    BPath settings;
    if (find_directory(B_USER_SETTINGS_DIRECTORY, &settings) != B_OK)
        return std::string();
    return std::string(settings.Path()) + "/TOVEMA/QuelvoRecent.txt";
}

TRecentFiles::TRecentFiles(std::string listFile)
    : fFile(std::move(listFile))
{
}

void TRecentFiles::Load()
{
    fPaths.clear();
    std::ifstream in(fFile);
    for (std::string line; fPaths.size() < kMax && std::getline(in, line);) {
        if (Storable(line) && std::find(fPaths.begin(), fPaths.end(), line) == fPaths.end())
            fPaths.push_back(line);
    }
}

bool TRecentFiles::Add(const std::string& path)
{
    if (!Storable(path) || fFile.empty())
        return false;
    // Folders made here are the user's alone, as the settings folder is.
    size_t slash = fFile.rfind('/');
    if (slash != std::string::npos && slash > 0)
        create_directory(fFile.substr(0, slash).c_str(), 0700);
    FileLock lock;
    if (lock.Acquire(fFile + ".lock") != B_OK)
        return false;
    // Another copy of the program may have added files since this list was read.
    Load();
    fPaths.erase(std::remove(fPaths.begin(), fPaths.end(), path), fPaths.end());
    fPaths.insert(fPaths.begin(), path);
    if (fPaths.size() > kMax)
        fPaths.resize(kMax);
    return Save();
}

std::vector<std::string> TRecentFiles::Existing() const
{
    std::vector<std::string> existing;
    std::copy_if(fPaths.begin(), fPaths.end(), std::back_inserter(existing), IsFile);
    return existing;
}

// Written beside the old list and renamed over it, so a failed write loses nothing and
// a reader never sees half a list.
bool TRecentFiles::Save() const
{
    std::string text;
    for (const std::string& path : fPaths)
        text += path + "\n";
    SafeReplace replacement;
    return replacement.Begin(fFile) == B_OK && replacement.Write(text) == B_OK
        && replacement.Commit() == B_OK;
}
