#pragma once

#include <string>
#include <vector>

// The files last opened or saved, newest first, at most kMax, kept in a file of their
// own beside the settings file (one absolute path a line), so the settings file stays
// exactly as it is. Files that no longer exist are left out of the list shown.
//
// Several copies of the program may add to the list at once: each addition reads the
// list, changes it and writes it back while holding a lock on a file beside it
// ("QuelvoRecent.txt.lock"), so that no copy's addition is lost, and the list is
// replaced as a whole (see SafeReplace), so that none is ever torn.
class TRecentFiles {
public:
    static constexpr size_t kMax = 8;

    // The list's file: "QuelvoRecent.txt" in the settings folder "TOVEMA"; empty when
    // the user settings folder cannot be found.
    static std::string DefaultPath();

    explicit TRecentFiles(std::string listFile);

    // Reads the list; a missing or unreadable file gives an empty list.
    void Load();
    // Reads the list again, puts path first (once), keeps kMax, and writes the list.
    // A path that is not absolute or holds a line feed is not kept. False when the
    // list could not be written; the old list file is then unchanged.
    bool Add(const std::string& path);
    // The kept paths whose files exist, newest first.
    std::vector<std::string> Existing() const;
    const std::vector<std::string>& Paths() const { return fPaths; }

private:
    bool Save() const;

    std::string fFile;
    std::vector<std::string> fPaths;
};
