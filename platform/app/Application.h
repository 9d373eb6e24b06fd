#pragma once

#include <EntryRef.h>
#include <Looper.h>
#include <Messenger.h>

#include <mutex>
#include <string>
#include <vector>

class BWindow;

typedef int32 team_id;

#define B_MIME_TYPE_LENGTH 256

struct app_info {
    thread_id thread = -1;
    team_id team = -1;
    // The running executable.
    entry_ref ref;
    char signature[B_MIME_TYPE_LENGTH] = {};
};

// The application object: the process's main message loop, run by the thread that
// calls Run(), and the list of the application's windows.
//
// Run() first calls ReadyToRun(), then delivers the files named on the command line
// as one B_REFS_RECEIVED to RefsReceived(), then whatever else arrives. The loop
// ends when the application quits and no window is left, so windows that are still
// closing finish first. B_QUIT_REQUESTED asks QuitRequested(), which by default asks
// every window in turn and quits those that agree.
//
// Windows are known here only by their type's name: a window registers itself, with
// the looper it is, when it is made and unregisters when it is destroyed. One
// application exists at a time; it may be made again after the last one is gone.
class BApplication : public BLooper {
public:
    BApplication(const char* signature);
    BApplication(const char* signature, status_t* error);
    ~BApplication() override;

    status_t InitCheck() const { return fInitStatus; }

    // Runs the loop in the calling thread and returns when the application quits.
    thread_id Run() override;
    // In the loop's thread: ends the loop after the current message (once the
    // windows are gone). From another thread: asks the loop to end and returns.
    // The application object is not deleted; its owner does that after Run().
    void Quit() override;
    bool QuitRequested() override;
    void DispatchMessage(BMessage* message, BHandler* target) override;

    virtual void ReadyToRun();
    virtual void RefsReceived(BMessage* message);
    virtual void AboutRequested();
    virtual void ArgvReceived(int32 argc, char** argv);

    status_t GetAppInfo(app_info* info) const;

    int32 CountWindows() const;
    BWindow* WindowAt(int32 index) const;
    void RegisterWindow(BWindow* window, BLooper* looper);
    void UnregisterWindow(BWindow* window);

protected:
    bool LoopMayEnd() override;

private:
    struct WindowEntry {
        BWindow* window;
        BLooper* looper;
        int32 looperId;
    };

    void Init(const char* signature);
    void DeliverArguments(BMessage* message);
    bool AskWindowToQuit(const WindowEntry& entry);

    std::string fSignature;
    status_t fInitStatus = B_OK;
    thread_id fCreator;
    mutable std::mutex fWindowsMutex;
    std::vector<WindowEntry> fWindows;
};

extern BApplication* be_app;
extern BMessenger be_app_messenger;
