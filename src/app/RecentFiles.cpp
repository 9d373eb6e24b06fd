/*
 * Keeps a short list of paths in memory and mirrors it to a text file. Add changes the list and
 * saves it at once, while Existing only filters a copy, so a path whose file is gone for a while
 * shows again when the file returns. Add writes out what is in memory, so without an earlier Load
 * it replaces the stored list.
 */
#include "RecentFiles.h"

#include <FindDirectory.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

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
    if (!Storable(path))
        return false;
    // Adding b to a, b, c gives b, a, c. A new path added to a full list pushes out the last one.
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

// Written beside the old list and renamed over it, so a failed write loses nothing.
bool TRecentFiles::Save() const
{
    if (fFile.empty())
        return false;
    // Folders made here are the user's alone, as the settings folder is.
    for (size_t slash = fFile.find('/', 1); slash != std::string::npos; slash = fFile.find('/', slash + 1))
        mkdir(fFile.substr(0, slash).c_str(), 0700);
    // The mkdir results are ignored because a folder that already exists fails too; one that is
    // really missing shows when the file is opened.
    const std::string temporary = fFile + ".new";
    FILE* out = fopen(temporary.c_str(), "w");
    if (out == nullptr)
        return false;
    bool written = true;
    for (const std::string& path : fPaths)
        written = written && fprintf(out, "%s\n", path.c_str()) >= 0;
    // The calls stand before the && so that they run even after a failed write. Buffered output
    // may meet a full disk only here, and the file must be closed in either case.
    written = fflush(out) == 0 && written;
    written = fclose(out) == 0 && written;
    if (!written || rename(temporary.c_str(), fFile.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
