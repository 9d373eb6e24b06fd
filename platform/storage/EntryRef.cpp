/*
 * Holds a folder path and a name as plain strings and joins them on request, without normalizing
 * them or looking at the file system. Null arguments become empty strings.
 */
#include "EntryRef.h"

entry_ref::entry_ref(const char* directoryPath, const char* fileName)
    : directory(directoryPath != nullptr ? directoryPath : "")
    , name(fileName != nullptr ? fileName : "")
{
}

status_t entry_ref::set_name(const char* fileName)
{
    name = fileName != nullptr ? fileName : "";
    return B_OK;
}

std::string entry_ref::FullPath() const
{
    if (name.empty())
        return directory;
    if (directory.empty())
        return name;
    // Avoids a double slash after the root: "/" and "etc" join to "/etc".
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

bool entry_ref::IsEmpty() const
{
    return directory.empty() && name.empty();
}

bool entry_ref::operator==(const entry_ref& other) const
{
    return directory == other.directory && name == other.name;
}

bool entry_ref::operator!=(const entry_ref& other) const
{
    return !(*this == other);
}
