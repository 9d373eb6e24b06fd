#pragma once

// Runs an application the way main() does, but in a thread of the test and on a
// headless display that the test drives: the factory builds the application in
// that thread (its constructor may build and show windows there), then its
// message loop runs until Stop(). While it runs, an alert or a file panel that no
// driver waits for fails the running test and is closed (see DialogWatch).

#include <HeadlessDisplay.h>

#include <Messenger.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <thread>

class BApplication;
class DialogWatch;

class TestApplication {
public:
    // Installs a new headless display with the given screen for every window.
    explicit TestApplication(BRect screenFrame = BRect(0, 0, 1279, 1023));
    // Stops the application if it still runs and removes the display.
    ~TestApplication();
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;

    HeadlessDisplay& Display() { return *fDisplay; }

    // Returns once the factory has returned; false when it gave no application.
    bool Start(std::function<BApplication*()> factory);
    // Asks the application to quit and waits until its loop has ended and it has
    // been deleted. An alert still up would keep it from quitting: one that no
    // driver answered fails the test and is closed.
    void Stop();
    bool IsRunning() const { return fThread.joinable(); }

private:
    bool WaitForEnd(bigtime_t timeout);

    HeadlessDisplay* fDisplay;
    std::unique_ptr<DialogWatch> fWatch;
    BMessenger fApplication;
    std::mutex fEndLock;
    std::condition_variable fEnded;
    bool fEnd = false;
    std::thread fThread;
};
