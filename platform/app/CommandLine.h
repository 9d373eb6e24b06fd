#pragma once

#include <EntryRef.h>

#include <memory>
#include <string>
#include <vector>

class BMessage;

// Files named on the command line reach the application as one B_REFS_RECEIVED,
// as files opened from the desktop do. The process reads its own arguments, so a
// program's main need not hand them over.
//
// The program has no options, so every argument is a file name, except those that
// begin with '-': they are options of whatever started the program (a test runner,
// say), and a file whose name begins with '-' is named as ./-name.
class CommandLine {
public:
    // The arguments after the program's name, from /proc/self/cmdline.
    static std::vector<std::string> OwnArguments();
    // Splits the NUL-separated form of /proc/<pid>/cmdline and drops the first
    // element, the program's name.
    static std::vector<std::string> Split(const std::string& raw);
    // A B_REFS_RECEIVED with one absolute "refs" per file argument, relative names
    // taken from the working folder; null when there is no file argument.
    static std::unique_ptr<BMessage> RefsMessage(
        const std::vector<std::string>& arguments, const std::string& workingFolder);
    // The folder and name of an absolute path after removing "." and ".." parts;
    // false for a path that names no file (empty, or the root).
    static bool RefForPath(
        const std::string& path, const std::string& workingFolder, entry_ref* ref);
    static std::string WorkingFolder();
};
