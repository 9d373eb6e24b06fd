#pragma once

#include <Messenger.h>

#include <thread>

// Ends the program as its Quit command does when a signal asks it to: SIGTERM (a
// logout, kill), SIGINT (Ctrl+C in its terminal) or SIGHUP (its terminal gone). Their
// default action would end the process at once, without writing the settings and
// leaving the new file of a save in progress beside its target.
//
// A signal handler may safely do next to nothing, so the handler only writes the
// signal's number to a pipe; a thread of this object waits on the pipe and posts
// B_QUIT_REQUESTED to the application, whose loop then quits as after the command.
// Each handler runs once and puts the default action back: a second signal of a kind,
// sent when the first did not end the program (an alert waiting for its answer holds
// the window), ends it at once.
class TQuitSignals {
public:
    // Installs the handlers; a signal that comes before Watch waits for it.
    TQuitSignals();
    // Stops watching and gives the signals their former actions.
    ~TQuitSignals();
    TQuitSignals(const TQuitSignals&) = delete;
    TQuitSignals& operator=(const TQuitSignals&) = delete;

    // From now on each signal asks the application to quit.
    void Watch(BMessenger application);
    // Signals are no longer passed on; returns once the watching thread has ended.
    void Stop();

private:
    void WatchPipe(BMessenger application);

    int fReadEnd = -1;
    std::thread fWatcher;
};
