#pragma once

#include <SupportDefs.h>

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
    // does not exist, B_LAUNCH_FAILED when no viewer could be started for it. Arguments
    // cannot be handed to a viewer, so a call that passes some is refused.
    status_t Launch(const entry_ref* ref, int32 argc = 0, const char* const* args = nullptr,
        team_id* team = nullptr) const;
    // The same without arguments; a message cannot be handed to a viewer either.
    status_t Launch(
        const entry_ref* ref, const BMessage* initialMessage, team_id* team = nullptr) const;
    // Starting an application by its type is not supported: B_BAD_VALUE for no type,
    // B_UNSUPPORTED otherwise.
    status_t Launch(const char* mimeType, const BMessage* initialMessage = nullptr,
        team_id* team = nullptr) const;

    // Tests install a hook that receives the path of each document instead of opening
    // it; an empty function restores the real launch.
    using LaunchHook = std::function<status_t(const std::string& path)>;
    static void SetLaunchHookForTesting(LaunchHook hook);

private:
    static status_t OpenWithDesktop(const std::string& path);
    static status_t WaitForOpener(int pid);
};

extern const BRoster* be_roster;
