#include "Roster.h"

#include "Application.h"
#include "Message.h"

#include <AppDefs.h>
#include <EntryRef.h>
#include <OS.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <strings.h>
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
std::string sCopyProgram;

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

std::string CopyProgram()
{
    std::lock_guard<std::mutex> lock(sHookLock);
    return sCopyProgram;
}

// A child that is not waited for would linger as a zombie once it ends.
void ReapLater(pid_t pid)
{
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
    }).detach();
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

void BRoster::SetCopyProgramForTesting(const std::string& path)
{
    std::lock_guard<std::mutex> lock(sHookLock);
    sCopyProgram = path;
}

status_t BRoster::Launch(const char* mimeType, const BMessage* initialMessage, team_id* team) const
{
    if (team != nullptr)
        *team = -1;
    if (mimeType == nullptr || mimeType[0] == '\0')
        return B_BAD_VALUE;
    if (!IsOwnSignature(mimeType))
        return B_UNSUPPORTED;
    std::vector<std::string> files;
    if (initialMessage != nullptr) {
        if (initialMessage->what != B_REFS_RECEIVED)
            return B_UNSUPPORTED;
        entry_ref ref;
        for (int32 i = 0; initialMessage->FindRef("refs", i, &ref) == B_OK; i++) {
            // The copy takes an argument that starts with "-" for an option of its own.
            std::string path = ref.FullPath();
            if (path.empty() || path[0] != '/')
                return B_BAD_VALUE;
            files.push_back(path);
        }
    }
    return StartCopy(files, team);
}

// Signatures are MIME types, which do not tell case apart.
bool BRoster::IsOwnSignature(const char* mimeType)
{
    app_info info;
    return be_app != nullptr && be_app->GetAppInfo(&info) == B_OK
        && strcasecmp(info.signature, mimeType) == 0;
}

status_t BRoster::StartCopy(const std::vector<std::string>& files, team_id* team)
{
    // The running executable itself, even if its file has been replaced since; the
    // copy's name is that of the file.
    std::string program = CopyProgram();
    std::string name = program;
    if (program.empty()) {
        program = "/proc/self/exe";
        std::error_code error;
        name = std::filesystem::read_symlink(program, error).string();
        if (error)
            name = program;
    }
    std::vector<std::string> arguments { name };
    arguments.insert(arguments.end(), files.begin(), files.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    ResetSignals(&attr);
    pid_t pid = -1;
    int error = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return B_LAUNCH_FAILED;
    ReapLater(pid);
    if (team != nullptr)
        *team = pid;
    return B_OK;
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
