#include "TestApplication.h"

#include "DialogWatch.h"

#include <AppDefs.h>
#include <Application.h>
#include <LooperRegistry.h>
#include <WindowSearch.h>

#include <chrono>
#include <future>
#include <memory>

TestApplication::TestApplication(BRect screenFrame)
{
    auto display = std::make_unique<HeadlessDisplay>(screenFrame);
    fDisplay = display.get();
    Display::Set(std::move(display));
    fWatch = std::make_unique<DialogWatch>(*fDisplay);
}

// A window that closed itself, such as an alert, may still be inside its
// destructor on its own thread; the display stays until it has left.
TestApplication::~TestApplication()
{
    Stop();
    RetryUntil(5000000, [] { return LooperRegistry::Count() == 0; });
    fWatch.reset();
    Display::Set(nullptr);
}

bool TestApplication::Start(std::function<BApplication*()> factory)
{
    if (IsRunning())
        return false;
    std::promise<bool> built;
    std::future<bool> answer = built.get_future();
    fEnd = false;
    fThread = std::thread([this, &built, factory = std::move(factory)] {
        BApplication* application = factory();
        if (application != nullptr)
            fApplication = BMessenger(application);
        built.set_value(application != nullptr);
        if (application != nullptr) {
            application->Run();
            delete application;
        }
        std::lock_guard lock(fEndLock);
        fEnd = true;
        fEnded.notify_all();
    });
    if (answer.get())
        return true;
    fThread.join();
    return false;
}

// The messenger reaches the application safely even when it has quit by itself.
// Each request that an alert refuses is made again once the alert has been closed.
void TestApplication::Stop()
{
    if (!IsRunning())
        return;
    constexpr bigtime_t kRetry = 1000000;
    constexpr int kRetriesBeforeAnsweredAlertsCount = 5;
    for (int retry = 0;; retry++) {
        fApplication.SendMessage(B_QUIT_REQUESTED);
        if (WaitForEnd(kRetry))
            break;
        fWatch->DismissAlerts(retry >= kRetriesBeforeAnsweredAlertsCount);
    }
    fThread.join();
}

bool TestApplication::WaitForEnd(bigtime_t timeout)
{
    std::unique_lock lock(fEndLock);
    return fEnded.wait_for(lock, std::chrono::microseconds(timeout), [this] { return fEnd; });
}
