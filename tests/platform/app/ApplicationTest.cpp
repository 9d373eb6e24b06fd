/*
 * Runs a real application object through its life: starting, receiving messages, asking its
 * windows to quit, and ending. The application is made in the test's thread while its loop runs in
 * a second one, so tests wait on counters before they read what the loop wrote. Windows register
 * with the global application, so it must be made before them. It is deleted only after its loop
 * has returned.
 */
#include "Waiting.h"

#include <AppDefs.h>
#include <Application.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include <unistd.h>

// A stand-in for the interface kit's window, which registers with the application
// the same way: made and destroyed as a looper, registered in between.
class BWindow : public BLooper {
public:
    BWindow(std::shared_ptr<Counter> destroyed, bool agrees)
        : fAgrees(agrees)
        , fDestroyed(std::move(destroyed))
    {
        // Needs be_app to be set, and runs in the body, when the looper base is already built.
        be_app->RegisterWindow(this, this);
    }

    ~BWindow() override
    {
        be_app->UnregisterWindow(this);
        // Counted after unregistering, so a test that has waited for this count finds the window
        // gone from the application's list.
        fDestroyed->Add();
    }

    bool QuitRequested() override
    {
        // Shows only that the question was put; the answer may not have been acted on when a
        // waiting test wakes.
        fAsked.Add();
        return fAgrees.load();
    }

    std::atomic<bool> fAgrees;
    Counter fAsked;

private:
    std::shared_ptr<Counter> fDestroyed;
};

namespace {

class TestApp : public BApplication {
public:
    TestApp()
        : BApplication("application/x-vnd.test-app")
    {
    }

    void ReadyToRun() override
    {
        fReadyThread = find_thread(nullptr);
        // Raised after the thread is stored, so whoever waits for it reads a valid fReadyThread.
        fReady.Add();
    }

    void RefsReceived(BMessage* message) override
    {
        entry_ref ref;
        if (message->FindRef("refs", &ref) == B_OK) {
            std::lock_guard lock(fMutex);
            fRefs.push_back(ref);
        }
        // Raised once the ref is in the list and the lock is released, and also when the message
        // held no ref.
        fRefsCount.Add();
    }

    void AboutRequested() override { fAbout.Add(); }

    bool QuitRequested() override
    {
        // Agrees to quit without the base class asking the windows, which lets a test quit the
        // application while one is open.
        if (fSkipWindows.load())
            return true;
        return BApplication::QuitRequested();
    }

    std::atomic<thread_id> fReadyThread { -1 };
    std::atomic<bool> fSkipWindows { false };
    Counter fReady;
    Counter fRefsCount;
    Counter fAbout;
    std::mutex fMutex;
    std::vector<entry_ref> fRefs;
};

// Runs an application's loop in a thread of the test, as main() would.
class Runner {
public:
    explicit Runner(BApplication* app)
        : fThread([this, app] {
            fThreadId = find_thread(nullptr);
            app->Run();
            fReturned.Add();
        })
    {
    }

    // Joins the thread, so leaving the runner's scope means that the loop has returned and the
    // application can be deleted.
    ~Runner()
    {
        if (fThread.joinable())
            fThread.join();
    }

    bool WaitReturned() { return fReturned.WaitFor(1); }
    bool HasReturned() { return fReturned.Value() > 0; }

    std::atomic<thread_id> fThreadId { -1 };

private:
    Counter fReturned;
    // Declared last, because the thread starts at once and uses fThreadId and fReturned, which
    // must be built by then.
    std::thread fThread;
};

TEST(Application, RunsInTheCallingThreadUntilQuitAndCanBeMadeAgain)
{
    // The second round shows that the first left nothing behind that would stop another
    // application from being made.
    for (int round = 0; round < 2; round++) {
        auto* app = new TestApp;
        ASSERT_EQ(be_app, app);
        {
            Runner runner(app);
            ASSERT_TRUE(app->fReady.WaitFor(1));
            EXPECT_EQ(app->fReadyThread.load(), runner.fThreadId.load());
            EXPECT_EQ(app->Thread(), runner.fThreadId.load());

            app->PostMessage(B_ABOUT_REQUESTED);
            BMessage refs(B_REFS_RECEIVED);
            entry_ref ref("/tmp", "pattern.qvf");
            refs.AddRef("refs", &ref);
            app->PostMessage(&refs);
            ASSERT_TRUE(app->fRefsCount.WaitFor(1));
            // The about message was posted before the refs, and the loop takes messages in order,
            // so no separate wait is needed.
            EXPECT_EQ(app->fAbout.Value(), 1);
            {
                std::lock_guard lock(app->fMutex);
                EXPECT_EQ(app->fRefs, std::vector<entry_ref> { ref });
            }

            ASSERT_EQ(be_app_messenger.SendMessage(B_QUIT_REQUESTED), B_OK);
            ASSERT_TRUE(runner.WaitReturned());
        }
        EXPECT_EQ(app->fReady.Value(), 1);
        delete app;
        EXPECT_EQ(be_app, nullptr);
        EXPECT_FALSE(be_app_messenger.IsValid());
    }
}

TEST(Application, OnlyOneApplicationAtATime)
{
    TestApp first;
    status_t status = B_OK;
    BApplication second("application/x-vnd.second", &status);
    EXPECT_EQ(status, B_ALREADY_RUNNING);
    EXPECT_EQ(second.InitCheck(), B_ALREADY_RUNNING);
    EXPECT_EQ(be_app, &first);
}

TEST(Application, AppInfoNamesTheRunningExecutable)
{
    TestApp app;
    app_info info;
    ASSERT_EQ(app.GetAppInfo(&info), B_OK);
    char executable[PATH_MAX];
    ASSERT_NE(realpath("/proc/self/exe", executable), nullptr);
    EXPECT_EQ(info.ref.FullPath(), executable);
    EXPECT_STREQ(info.signature, "application/x-vnd.test-app");
    EXPECT_EQ(info.team, getpid());
    // The application has not been run, so the thread reported is the one that made it.
    EXPECT_EQ(info.thread, find_thread(nullptr));
    EXPECT_EQ(app.GetAppInfo(nullptr), B_BAD_VALUE);
}

TEST(Application, QuitAsksEveryWindowAndEndsOnceTheyAreGone)
{
    auto* app = new TestApp;
    auto destroyed = std::make_shared<Counter>();
    auto* agreeing = new BWindow(destroyed, true);
    auto* refusing = new BWindow(destroyed, false);
    // The windows run their own threads from here, before the application's loop has started.
    agreeing->Run();
    refusing->Run();
    EXPECT_EQ(app->CountWindows(), 2);
    EXPECT_EQ(app->WindowAt(0), agreeing);
    EXPECT_EQ(app->WindowAt(1), refusing);
    EXPECT_EQ(app->WindowAt(2), nullptr);
    {
        Runner runner(app);
        app->PostMessage(B_QUIT_REQUESTED);
        ASSERT_TRUE(refusing->fAsked.WaitFor(1));
        // The first window agreed and is gone; the second refused, so the
        // application goes on.
        ASSERT_TRUE(destroyed->WaitFor(1));
        EXPECT_EQ(app->CountWindows(), 1);
        EXPECT_EQ(app->WindowAt(0), refusing);
        EXPECT_FALSE(runner.HasReturned());

        // The flag is atomic because the window's thread reads it when it is asked again.
        refusing->fAgrees = true;
        app->PostMessage(B_QUIT_REQUESTED);
        ASSERT_TRUE(runner.WaitReturned());
        // Read without waiting: the loop may return only after both windows are destroyed.
        EXPECT_EQ(destroyed->Value(), 2);
        EXPECT_EQ(app->CountWindows(), 0);
    }
    delete app;
}

TEST(Application, TheLoopOutlastsWindowsThatAreStillOpen)
{
    auto* app = new TestApp;
    app->fSkipWindows = true;
    auto destroyed = std::make_shared<Counter>();
    auto* window = new BWindow(destroyed, true);
    window->Run();
    {
        Runner runner(app);
        app->PostMessage(B_QUIT_REQUESTED);
        // Posted behind the quit request, so its arrival proves that the loop went on after
        // agreeing to quit.
        app->PostMessage(B_ABOUT_REQUESTED);
        ASSERT_TRUE(app->fAbout.WaitFor(1));
        // Gives a loop that ends too early 20 ms to show itself.
        snooze(20000);
        EXPECT_FALSE(runner.HasReturned());

        // With the last window gone, the quit agreed to earlier takes effect without another
        // request to the application.
        window->PostMessage(B_QUIT_REQUESTED);
        ASSERT_TRUE(runner.WaitReturned());
        EXPECT_TRUE(destroyed->WaitFor(1));
    }
    delete app;
}

// The program's notifications between views: dispatched through the application
// from a window's thread, handled in that thread before the call returns.
TEST(Application, DispatchMessageFromAWindowThreadRunsThere)
{
    // Belongs to no looper, so only the direct dispatch can bring it a message.
    class Target : public BHandler {
    public:
        void MessageReceived(BMessage* message) override
        {
            fWhat = message->what;
            fThread = find_thread(nullptr);
        }
        uint32 fWhat = 0;
        thread_id fThread = -1;
    };

    auto* app = new TestApp;
    Runner runner(app);
    ASSERT_TRUE(app->fReady.WaitFor(1));
    std::thread window([&] {
        Target target;
        BMessage notification('cmnb');
        be_app->DispatchMessage(&notification, &target);
        // Read with no wait or lock, which is right only if the handler ran inside the call.
        EXPECT_EQ(target.fWhat, uint32('cmnb'));
        EXPECT_EQ(target.fThread, find_thread(nullptr));
    });
    window.join();
    app->PostMessage(B_QUIT_REQUESTED);
    // From here the runner's thread no longer uses the application, so it may be deleted while the
    // runner is still in scope.
    ASSERT_TRUE(runner.WaitReturned());
    delete app;
}

} // namespace
