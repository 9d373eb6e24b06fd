/*
 * Reads a directory in one pass, drops what the name rule or the caller's filter rejects, then
 * sorts the rest. No state is kept between calls. An unreadable folder and an empty one give the
 * same empty vector.
 */
#include "FolderListing.h"

#include "RefFilter.h"

#include <Directory.h>
#include <Entry.h>
#include <EntryRef.h>
#include <Node.h>
#include <StorageDefs.h>

#include <algorithm>
#include <strings.h>

std::vector<FolderEntry> FolderListing::Read(const std::string& folder, BRefFilter* filter)
{
    std::vector<FolderEntry> entries;
    BDirectory directory(folder.c_str());
    if (directory.InitCheck() != B_OK)
        return entries;
    BEntry entry;
    while (directory.GetNextEntry(&entry, false) == B_OK) {
        char name[B_FILE_NAME_LENGTH];
        if (entry.GetName(name) != B_OK || name[0] == '.')
            continue;
        // A link to a folder is listed as the folder it leads to.
        BEntry target(entry.FullPath().c_str(), true);
        // A link that leads nowhere or to a file is listed as a file.
        FolderEntry listed { name, target.InitCheck() == B_OK && target.IsDirectory() };
        if (Accepted(filter, directory.FullPath(), listed))
            entries.push_back(std::move(listed));
    }
    std::sort(entries.begin(), entries.end(), Before);
    return entries;
}

bool FolderListing::Before(const FolderEntry& a, const FolderEntry& b)
{
    if (a.isFolder != b.isFolder)
        return a.isFolder;
    int compared = strcasecmp(a.name.c_str(), b.name.c_str());
    if (compared != 0)
        return compared < 0;
    // Names such as "Readme" and "readme" tie above; std::sort is not stable, so the bytes settle
    // their order.
    return a.name < b.name;
}

bool FolderListing::Accepted(
    BRefFilter* filter, const std::string& folder, const FolderEntry& entry)
{
    if (filter == nullptr)
        return true;
    entry_ref ref(folder.c_str(), entry.name.c_str());
    BNode node(&ref);
    struct stat st = {};
    node.GetStat(&st);
    // The filter learns only folder or not from this type; the file's own type is not looked up.
    const char* type
        = entry.isFolder ? "application/x-vnd.Be-directory" : "application/octet-stream";
    return filter->Filter(&ref, &node, &st, type);
}
