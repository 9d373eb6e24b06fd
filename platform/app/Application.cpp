/*
 * Runs the application's message loop in the thread that calls Run() and keeps a list of open
 * windows that decides when that loop may end. The first object to initialise successfully becomes
 * the global be_app, and its messages reach the virtual hooks through DispatchMessage(). Windows
 * enter and leave the list under fWindowsMutex, and each removal wakes the loop so that it can
 * test LoopMayEnd() again. Quitting asks the windows in turn, each locked through the registry by
 * its id.
 */
#include "Application.h"

#include "AppDefs.h"
#include "CommandLine.h"
#include "LooperLock.h"
#include "LooperRegistry.h"
#include "Message.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <unistd.h>

BApplication* be_app = nullptr;
BMessenger be_app_messenger;

BApplication::BApplication(const char* signature)
    : BLooper("application")
{
    Init(signature);
    if (fInitStatus != B_OK) {
        std::fprintf(stderr, "BApplication: %s\n",
            fInitStatus == B_ALREADY_RUNNING ? "another application object exists"
                                             : "no signature");
        std::abort();
    }
}

// Reports a failed initialisation through error instead of aborting. The object then still exists
// but is not be_app.
BApplication::BApplication(const char* signature, status_t* error)
    : BLooper("application")
{
    Init(signature);
    if (error != nullptr)
        *error = fInitStatus;
}

void BApplication::Init(const char* signature)
{
    // Set before any early return, because GetAppInfo() falls back on it while no loop runs.
    fCreator = LooperLock::CurrentThread();
    if (signature == nullptr) {
        fInitStatus = B_BAD_VALUE;
        return;
    }
    fSignature = signature;
    if (be_app != nullptr) {
        fInitStatus = B_ALREADY_RUNNING;
        return;
    }
    be_app = this;
    be_app_messenger = BMessenger(this);
}

BApplication::~BApplication()
{
    // A second object that failed with B_ALREADY_RUNNING must not clear the globals of the first
    // when it is destroyed.
    if (be_app == this) {
        be_app = nullptr;
        be_app_messenger = BMessenger();
    }
}

thread_id BApplication::Run()
{
    // Kept in a local because the application may already be deleted when the loop returns, so no
    // member is read after it.
    thread_id self = LooperLock::CurrentThread();
    std::unique_ptr<BMessage> refs
        = CommandLine::RefsMessage(CommandLine::OwnArguments(), CommandLine::WorkingFolder());
    if (refs)
        PostMessage(refs.get());
    RunInCallingThread(std::make_unique<BMessage>(B_READY_TO_RUN));
    return self;
}

void BApplication::Quit()
{
    if (Thread() == LooperLock::CurrentThread())
        EndLoop();
    else
        PostEndLoop();
}

bool BApplication::QuitRequested()
{
    // Works on a copy so that the mutex is not held while windows close, since closing ones need
    // it to unregister. The first refusal stops the round: if the second of three windows refuses,
    // the first has already quit and the third is not asked.
    std::vector<WindowEntry> windows;
    {
        std::lock_guard lock(fWindowsMutex);
        windows = fWindows;
    }
    for (const WindowEntry& entry : windows) {
        if (!AskWindowToQuit(entry))
            return false;
    }
    return true;
}

bool BApplication::AskWindowToQuit(const WindowEntry& entry)
{
    // Locked through the registry: a window that closed itself meanwhile is simply
    // gone, not a dangling pointer.
    BLooper* looper = LooperRegistry::Lock(entry.looperId);
    if (looper == nullptr)
        return true;
    // The looper is locked here. After Quit() it is not touched again, not even to unlock it; only
    // a refusal leads to Unlock().
    if (looper->QuitRequested()) {
        looper->Quit();
        return true;
    }
    looper->Unlock();
    return false;
}

void BApplication::DispatchMessage(BMessage* message, BHandler* target)
{
    if (message == nullptr)
        return;
    // A message aimed at another handler skips the hooks, even if its code is listed here.
    if (target == nullptr || target == this) {
        switch (message->what) {
        case B_READY_TO_RUN:
            ReadyToRun();
            return;
        case B_REFS_RECEIVED:
            RefsReceived(message);
            return;
        case B_ABOUT_REQUESTED:
            AboutRequested();
            return;
        case B_ARGV_RECEIVED:
            DeliverArguments(message);
            return;
        default:
            break;
        }
    }
    BLooper::DispatchMessage(message, target);
}

void BApplication::DeliverArguments(BMessage* message)
{
    std::vector<std::string> arguments;
    const char* argument;
    for (int32 i = 0; message->FindString("argv", i, &argument) == B_OK; i++)
        arguments.emplace_back(argument);
    // Pointers are taken only once all strings are stored, because a growing vector moves them.
    // They are valid only during the ArgvReceived() call, and a null pointer ends the array, as in
    // main().
    std::vector<char*> pointers;
    for (std::string& text : arguments)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    ArgvReceived(static_cast<int32>(arguments.size()), pointers.data());
}

void BApplication::ReadyToRun() { }

void BApplication::RefsReceived(BMessage*) { }

void BApplication::AboutRequested() { }

void BApplication::ArgvReceived(int32, char**) { }

status_t BApplication::GetAppInfo(app_info* info) const
{
    if (info == nullptr)
        return B_BAD_VALUE;
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !CommandLine::RefForPath(executable.string(), "/", &info->ref))
        return B_ENTRY_NOT_FOUND;
    thread_id loop = Thread();
    // A thread of -1 means no loop is running.
    info->thread = loop != -1 ? loop : fCreator;
    info->team = getpid();
    // Zero filling and copying one byte less than the field keep the signature terminated; a
    // longer one is cut.
    std::memset(info->signature, 0, sizeof(info->signature));
    std::strncpy(info->signature, fSignature.c_str(), sizeof(info->signature) - 1);
    return B_OK;
}

int32 BApplication::CountWindows() const
{
    std::lock_guard lock(fWindowsMutex);
    return static_cast<int32>(fWindows.size());
}

BWindow* BApplication::WindowAt(int32 index) const
{
    std::lock_guard lock(fWindowsMutex);
    if (index < 0 || static_cast<size_t>(index) >= fWindows.size())
        return nullptr;
    return fWindows[static_cast<size_t>(index)].window;
}

void BApplication::RegisterWindow(BWindow* window, BLooper* looper)
{
    if (window == nullptr || looper == nullptr)
        return;
    std::lock_guard lock(fWindowsMutex);
    // Registering a window twice keeps one entry, so a single removal is enough.
    for (const WindowEntry& entry : fWindows) {
        if (entry.window == window)
            return;
    }
    fWindows.push_back(WindowEntry { window, looper, looper->fId });
}

void BApplication::UnregisterWindow(BWindow* window)
{
    std::lock_guard lock(fWindowsMutex);
    for (auto it = fWindows.begin(); it != fWindows.end(); ++it) {
        if (it->window == window) {
            fWindows.erase(it);
            break;
        }
    }
    // A loop that is waiting for the last window to go checks again. The wake is
    // posted before the list is released: a loop that finds no window left may end
    // and delete the application at once, and the queue with it.
    WakeLoop();
}

bool BApplication::LoopMayEnd()
{
    // CountWindows() takes the mutex, so this waits until a removal in progress has finished with
    // the object.
    return CountWindows() == 0;
}
