#pragma once

#include <SupportDefs.h>

#include <concepts>
#include <functional>
#include <string>
#include <vector>

class BMessage;
struct entry_ref;

typedef int32 team_id;

// Opens documents with the application the desktop prefers for them. On Linux that is
// the work of xdg-open, which is run with the document's path as its one argument and
// no shell in between, so no character of a file name can be taken as a command. The
// viewer itself is not this process's child and its team is not known: a team
// pointer receives -1.
//
// It also starts another copy of the running application, as a program that may run
// any number of times asks for one by its own signature: the running executable
// (/proc/self/exe) is started with the path of each file the message refers to as
// one argument of its own, again without a shell, and its team is its process id.
class BRoster {
public:
    BRoster() = default;

    // B_BAD_VALUE for a missing or relative ref, B_ENTRY_NOT_FOUND when the document
    // does not exist, B_LAUNCH_FAILED when no viewer could be started for it. A message
    // cannot be handed to a viewer, so a call that passes one is refused.
    status_t Launch(const entry_ref* ref, const BMessage* initialMessage = nullptr,
        team_id* team = nullptr) const;
    // The same with arguments for the viewer, which cannot be handed on either: a call
    // that passes some is refused. The count is a template parameter held to int32
    // because NULL is an integer to the compiler: as a plain int32 it made
    // Launch(&ref, NULL) and Launch(&ref, NULL, NULL) ambiguous with the form above.
    template <std::same_as<int32> Count>
    status_t Launch(
        const entry_ref* ref, Count argc, const char* const* args, team_id* team = nullptr) const
    {
        return LaunchWithArguments(ref, argc, args, team);
    }
    // Starts another copy of the running application when mimeType is its signature,
    // handing it the files of a B_REFS_RECEIVED message (none without a message):
    // B_OK once it has started, B_LAUNCH_FAILED when it could not be. B_BAD_VALUE for
    // no type or a relative file; B_UNSUPPORTED for another application's type or a
    // message of another kind, which cannot be handed over.
    status_t Launch(const char* mimeType, const BMessage* initialMessage = nullptr,
        team_id* team = nullptr) const;

    // Tests install a hook that receives the path of each document instead of opening
    // it; an empty function restores the real launch.
    using LaunchHook = std::function<status_t(const std::string& path)>;
    static void SetLaunchHookForTesting(LaunchHook hook);
    // Tests have another program started in place of the running executable (which
    // is a test program); an empty path restores the real one.
    static void SetCopyProgramForTesting(const std::string& path);

private:
    status_t LaunchWithArguments(
        const entry_ref* ref, int32 argc, const char* const* args, team_id* team) const;
    static status_t OpenWithDesktop(const std::string& path);
    static bool IsOwnSignature(const char* mimeType);
    static status_t StartCopy(const std::vector<std::string>& files, team_id* team);
    static status_t WaitForOpener(int pid);
};

extern const BRoster* be_roster;
