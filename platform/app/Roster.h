#pragma once

#include <SupportDefs.h>

#include <concepts>
#include <functional>
#include <string>

class BMessage;
struct entry_ref;

typedef int32 team_id;

// Opens documents with the application the desktop prefers for them. On Linux that is
// the work of xdg-open, which is run with the document's path as its one argument and
// no shell in between, so no character of a file name can be taken as a command. The
// viewer itself is not this process's child and its team is not known: a team
// pointer receives -1.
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
    // Starting an application by its type is not supported: B_BAD_VALUE for no type,
    // B_UNSUPPORTED otherwise.
    status_t Launch(const char* mimeType, const BMessage* initialMessage = nullptr,
        team_id* team = nullptr) const;

    // Tests install a hook that receives the path of each document instead of opening
    // it; an empty function restores the real launch.
    using LaunchHook = std::function<status_t(const std::string& path)>;
    static void SetLaunchHookForTesting(LaunchHook hook);

private:
    status_t LaunchWithArguments(
        const entry_ref* ref, int32 argc, const char* const* args, team_id* team) const;
    static status_t OpenWithDesktop(const std::string& path);
    static status_t WaitForOpener(int pid);
};

extern const BRoster* be_roster;
