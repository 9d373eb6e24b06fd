#include "TestApplication.h"

#include "DialogWatch.h"

#include <AppDefs.h>
#include <Application.h>
#include <LooperRegistry.h>
#include <WindowSearch.h>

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
    fThread = std::thread([&built, factory = std::move(factory)] {
        BApplication* application = factory();
        built.set_value(application != nullptr);
        if (application == nullptr)
            return;
        application->Run();
        delete application;
    });
    if (answer.get())
        return true;
    fThread.join();
    return false;
}

void TestApplication::Stop()
{
    if (!IsRunning())
        return;
    if (be_app != nullptr)
        be_app->PostMessage(B_QUIT_REQUESTED);
    fThread.join();
}
