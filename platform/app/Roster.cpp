#include "Roster.h"

#include <EntryRef.h>
#include <OS.h>

#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// xdg-open hands the document to a viewer and returns at once on every desktop that
// has one; without a desktop it may run a viewer itself and wait for it to close.
// After this long it is taken to have started one.
constexpr bigtime_t kOpenerTimeout = 5000000;
constexpr bigtime_t kOpenerPollInterval = 5000;

std::mutex sHookLock;
BRoster::LaunchHook sHook;

BRoster::LaunchHook CurrentHook()
{
    std::lock_guard<std::mutex> lock(sHookLock);
    return sHook;
}

// The opener must not inherit signals the program's threads block or ignore:
// xdg-open is a shell script and relies on its children being waited for.
void ResetSignals(posix_spawnattr_t* attr)
{
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigdefault(attr, &defaults);
    posix_spawnattr_setflags(attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

} // namespace

static const BRoster sRoster;
const BRoster* be_roster = &sRoster;

void BRoster::SetLaunchHookForTesting(LaunchHook hook)
{
    std::lock_guard<std::mutex> lock(sHookLock);
    sHook = std::move(hook);
}

status_t BRoster::LaunchWithArguments(
    const entry_ref* ref, int32 argc, const char* const* /*args*/, team_id* team) const
{
    if (team != nullptr)
        *team = -1;
    if (ref == nullptr || argc < 0)
        return B_BAD_VALUE;
    if (argc > 0)
        return B_UNSUPPORTED;
    // A relative path would be resolved against whatever the current folder is, and
    // one that starts with "-" would be read as an option by the opener.
    std::string path = ref->FullPath();
    if (path.empty() || path[0] != '/')
        return B_BAD_VALUE;
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? B_ENTRY_NOT_FOUND : status_from_errno(errno);
    if (LaunchHook hook = CurrentHook())
        return hook(path);
    return OpenWithDesktop(path);
}

status_t BRoster::Launch(const entry_ref* ref, const BMessage* initialMessage, team_id* team) const
{
    if (initialMessage != nullptr) {
        if (team != nullptr)
            *team = -1;
        return B_UNSUPPORTED;
    }
    return LaunchWithArguments(ref, 0, nullptr, team);
}

status_t BRoster::Launch(
    const char* mimeType, const BMessage* /*initialMessage*/, team_id* team) const
{
    if (team != nullptr)
        *team = -1;
    return mimeType == nullptr || mimeType[0] == '\0' ? B_BAD_VALUE : B_UNSUPPORTED;
}

status_t BRoster::OpenWithDesktop(const std::string& path)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    ResetSignals(&attr);

    std::string program = "xdg-open";
    std::string argument = path;
    char* argv[] = { program.data(), argument.data(), nullptr };
    pid_t pid = -1;
    int error = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return B_LAUNCH_FAILED;
    return WaitForOpener(pid);
}

status_t BRoster::WaitForOpener(int pid)
{
    bigtime_t start = system_time();
    for (;;) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? B_OK : B_LAUNCH_FAILED;
        if (done < 0 && errno == EINTR)
            continue;
        // The opener was reaped elsewhere (children ignored): it did start, and that
        // is all that can be known.
        if (done < 0)
            return errno == ECHILD ? B_OK : B_LAUNCH_FAILED;
        if (system_time() - start >= kOpenerTimeout)
            break;
        snooze(kOpenerPollInterval);
    }
    // Still running: it waits on the viewer it started. Someone must reap it later.
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
    }).detach();
    return B_OK;
}
