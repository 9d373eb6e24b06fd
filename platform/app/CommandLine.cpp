/*
 * Turns the process's own argument bytes into a message of file references. The bytes read from
 * /proc are cut at each NUL, and every remaining file argument is made absolute and split into a
 * folder and a leaf name. Paths are treated purely as text, so a file need not exist to be
 * referenced.
 */
#include "CommandLine.h"

#include "AppDefs.h"
#include "Message.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <climits>
#include <unistd.h>

std::vector<std::string> CommandLine::OwnArguments()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return Split(raw);
}

std::vector<std::string> CommandLine::Split(const std::string& raw)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < raw.size()) {
        size_t end = raw.find('\0', start);
        if (end == std::string::npos)
            end = raw.size();
        // Empty arguments keep their place: "p\0\0x\0" gives "p", "" and "x". The closing NUL adds
        // no element, because start then equals the size.
        parts.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    if (!parts.empty())
        parts.erase(parts.begin());
    return parts;
}

std::unique_ptr<BMessage> CommandLine::RefsMessage(
    const std::vector<std::string>& arguments, const std::string& workingFolder)
{
    auto message = std::make_unique<BMessage>(B_REFS_RECEIVED);
    for (const std::string& argument : arguments) {
        entry_ref ref;
        if (argument.empty() || argument[0] == '-')
            continue;
        if (RefForPath(argument, workingFolder, &ref))
            message->AddRef("refs", &ref);
    }
    if (message->IsEmpty())
        return nullptr;
    return message;
}

bool CommandLine::RefForPath(
    const std::string& path, const std::string& workingFolder, entry_ref* ref)
{
    if (path.empty())
        return false;
    std::filesystem::path full(path);
    if (full.is_relative())
        full = std::filesystem::path(workingFolder) / full;
    // Textual only, links are not followed: "../x" in "/a/b" becomes "/a/x".
    full = full.lexically_normal();
    // "/a/b/" has an empty last part; its parent, "/a/b", does name something.
    if (!full.has_filename())
        full = full.parent_path();
    if (!full.is_absolute() || full == full.root_path())
        return false;
    *ref = entry_ref(full.parent_path().c_str(), full.filename().c_str());
    return true;
}

std::string CommandLine::WorkingFolder()
{
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof(folder)) == nullptr)
        return "/";
    return folder;
}
