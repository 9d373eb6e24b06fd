#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A symbolic link as another user would plant it in a shared folder (sticky and
// world-writable, as /tmp) to have the test's user write through it, and a user for
// whom the kernel's rule refuses to follow it.
//
// A test cannot become another user. Run as root it can give the link away: the link
// then stands in a private folder made shared and belongs to nobody, and the refused
// user is the test's own. Otherwise the link is made in the system's temporary folder,
// which belongs to root, and the refused user is one the test names (its own uid + 1),
// so only code that takes the user as a parameter can be tested with it.
class SharedFolderLink {
public:
    static constexpr uid_t kNobody = 65534;

    // The link points at target; its name ends with name.
    explicit SharedFolderLink(const std::string& target, const std::string& name = "planted.qvf")
    {
        if (geteuid() == 0)
            MakeGivenAway(target, name);
        else
            MakeInSystemFolder(target, name);
    }
    ~SharedFolderLink()
    {
        if (!fPath.empty())
            unlink(fPath.c_str());
        if (!fFolder.empty())
            rmdir(fFolder.c_str());
    }
    SharedFolderLink(const SharedFolderLink&) = delete;
    SharedFolderLink& operator=(const SharedFolderLink&) = delete;

    // False when no shared folder could be had.
    bool IsSet() const { return !fPath.empty(); }
    const std::string& Path() const { return fPath; }
    std::string Folder() const { return fPath.substr(0, fPath.rfind('/')); }
    std::string Name() const { return fPath.substr(fPath.rfind('/') + 1); }
    // A user the kernel would not let follow the link.
    uid_t Refused() const { return fRefused; }
    // Whether the test's own user is refused, so that the program refuses the link
    // however it is called.
    bool RefusesMe() const { return IsSet() && fRefused == geteuid(); }

private:
    void MakeGivenAway(const std::string& target, const std::string& name)
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "quelvo-shared-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr || chmod(pattern.c_str(), 01777) != 0)
            return;
        fFolder = pattern;
        std::string link = fFolder + "/" + name;
        if (symlink(target.c_str(), link.c_str()) != 0)
            return;
        fPath = link;
        if (lchown(link.c_str(), kNobody, kNobody) != 0) {
            unlink(link.c_str());
            fPath.clear();
            return;
        }
        fRefused = geteuid();
    }

    void MakeInSystemFolder(const std::string& target, const std::string& name)
    {
        std::string folder = std::filesystem::temp_directory_path().string();
        struct stat st;
        if (stat(folder.c_str(), &st) != 0 || (st.st_mode & 01002) != 01002
            || st.st_uid == geteuid())
            return;
        // A unique name, made as a file first and replaced by the link.
        std::string link = folder + "/quelvo-planted-XXXXXX-" + name;
        int descriptor = mkstemps(link.data(), static_cast<int>(name.size() + 1));
        if (descriptor < 0)
            return;
        close(descriptor);
        if (unlink(link.c_str()) != 0 || symlink(target.c_str(), link.c_str()) != 0)
            return;
        fPath = link;
        fRefused = geteuid() + 1;
    }

    std::string fFolder;
    std::string fPath;
    uid_t fRefused = 0;
};
