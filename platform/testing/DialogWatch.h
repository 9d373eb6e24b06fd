#pragma once

// Keeps a test from hanging on a dialog it did not expect. An alert blocks the window
// that asked for it until someone answers, so a save that fails where a test did not
// look for it would leave the test waiting for that window until the test runner
// gives up. While a TestApplication runs, this watch looks at the shown alerts and
// file panels every few milliseconds. One that a driver has found (Claim) belongs to
// the test, and so, for a moment, does any one of a kind that a driver is waiting for
// (Waiting): the driver is about to find it. Any other dialog still shown after
// kGrace fails the running test with what it says, and is closed unanswered, so the
// window behind it goes on and the test ends. An alert still up when the test stops
// the application would keep it from quitting: DismissAlerts closes it at once.

#include <HeadlessDisplay.h>

#include <OS.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class DialogWatch {
public:
    enum Kind { kAlert, kPanel };

    static constexpr bigtime_t kGrace = 3000000;

    // Starts watching the display's windows; forgets the claims of an earlier watch.
    explicit DialogWatch(HeadlessDisplay& display);
    // Stops watching; returns once the watch's thread has ended.
    ~DialogWatch();
    DialogWatch(const DialogWatch&) = delete;
    DialogWatch& operator=(const DialogWatch&) = delete;

    // Held by a driver while it waits for a dialog of the kind.
    class Waiting {
    public:
        explicit Waiting(Kind kind);
        ~Waiting();
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;

    private:
        Kind fKind;
    };

    // The dialog shown in that display window is the test's from now on.
    static void Claim(display_window_id id);
    // A driver has answered the alert; it is closing.
    static void Answered(display_window_id id);

    // Fails the test for each alert still up that no driver answered (or, with
    // answeredToo, that stays up though one did), and closes it.
    void DismissAlerts(bool answeredToo = false);

private:
    struct Shown {
        Kind kind;
        std::string text;
    };

    void Run();
    void Look();
    std::map<display_window_id, Shown> ShownDialogs();
    bool IsShown(display_window_id id);
    void Dismiss(display_window_id id, const Shown& dialog, const char* why);

    HeadlessDisplay& fDisplay;
    // Held while looking, so that the watch and DismissAlerts report a dialog once.
    std::mutex fLookLock;
    std::map<display_window_id, bigtime_t> fFirstSeen;
    std::mutex fStopLock;
    std::condition_variable fStopped;
    bool fStop = false;
    std::thread fThread;
};
