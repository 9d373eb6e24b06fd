#pragma once

// The entries of one folder as a file panel shows them: folders first, then
// files, each group sorted by name without regard to case, and without the
// hidden entries whose names start with ".". A folder that cannot be read, or
// no longer exists, has no entries.

#include <string>
#include <vector>

class BRefFilter;

struct FolderEntry {
    std::string name;
    bool isFolder = false;

    bool operator==(const FolderEntry& other) const = default;
};

class FolderListing {
public:
    static std::vector<FolderEntry> Read(const std::string& folder, BRefFilter* filter = nullptr);
    // Folders before files, then by name ignoring case, then by the bytes.
    static bool Before(const FolderEntry& a, const FolderEntry& b);

private:
    static bool Accepted(BRefFilter* filter, const std::string& folder, const FolderEntry& entry);
};
