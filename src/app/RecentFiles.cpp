#include "RecentFiles.h"

#include <FindDirectory.h>
#include <SafeReplace.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Storable(const std::string& path)
{
    return !path.empty() && path[0] == '/' && path.find('\n') == std::string::npos
        && path.find('\0') == std::string::npos;
}

bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Takes the lock that one process at a time holds while it reads, changes and writes
// the list: a descriptor of the lock file beside the list, -1 when it cannot be had.
// Closing the descriptor releases the lock.
int LockList(const std::string& list)
{
    const std::string name = list + ".lock";
    int lock = open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0)
        return -1;
    while (flock(lock, LOCK_EX) != 0) {
        if (errno != EINTR) {
            close(lock);
            return -1;
        }
    }
    return lock;
}

bool WriteAll(int descriptor, const std::string& bytes)
{
    for (size_t done = 0; done < bytes.size();) {
        ssize_t written = write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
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
    for (size_t slash = fFile.find('/', 1); slash != std::string::npos;
         slash = fFile.find('/', slash + 1))
        mkdir(fFile.substr(0, slash).c_str(), 0700);
    int lock = LockList(fFile);
    if (lock < 0)
        return false;
    // Another copy of the program may have added files since this list was read.
    Load();
    fPaths.erase(std::remove(fPaths.begin(), fPaths.end(), path), fPaths.end());
    fPaths.insert(fPaths.begin(), path);
    if (fPaths.size() > kMax)
        fPaths.resize(kMax);
    bool saved = Save();
    close(lock);
    return saved;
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
    return replacement.Begin(fFile) == B_OK && WriteAll(replacement.Descriptor(), text)
        && replacement.Commit() == B_OK;
}
