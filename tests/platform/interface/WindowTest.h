#pragma once

// Windows shown on a headless display of their own, one test at a time.

#include <TestApplication.h>
#include <WindowDriver.h>

#include <Handler.h>
#include <Message.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class WindowTest : public ::testing::Test {
protected:
    static constexpr display_pixel kWhite = 0xFFFFFF;
    static constexpr display_pixel kRed = 0xFF0000;
    static constexpr display_pixel kBlue = 0x0000FF;

    ~WindowTest() override
    {
        for (BWindow* window : fWindows) {
            if (window->Lock())
                window->Quit();
        }
    }

    HeadlessDisplay& Display() { return fApplication.Display(); }

    // A window at (100, 100) whose content is width + 1 by height + 1 pixels.
    static BWindow* NewWindow(
        float width = 199, float height = 99, window_feel feel = B_NORMAL_WINDOW_FEEL)
    {
        return new BWindow(
            BRect(100, 100, 100 + width, 100 + height), "test", B_TITLED_WINDOW_LOOK, feel, 0);
    }

    // Shows the window; the fixture quits it at the end unless the test did.
    WindowDriver& Show(BWindow* window)
    {
        window->Show();
        fWindows.push_back(window);
        fDrivers.push_back(std::make_unique<WindowDriver>(Display(), window));
        return *fDrivers.back();
    }

    void Quit(BWindow* window)
    {
        std::erase(fWindows, window);
        ASSERT_TRUE(window->Lock());
        window->Quit();
    }

    // Runs the function in the window's thread as the handler of one message,
    // and waits until the window has shown what it drew.
    void InWindow(BWindow* window, WindowDriver& driver, std::function<void()> function)
    {
        Runner runner(std::move(function));
        ASSERT_TRUE(window->Lock());
        window->AddHandler(&runner);
        window->Unlock();
        BMessage run(Runner::kRun);
        ASSERT_EQ(window->PostMessage(&run, &runner), B_OK);
        ASSERT_TRUE(driver.WaitForIdle());
        ASSERT_TRUE(window->Lock());
        window->RemoveHandler(&runner);
        window->Unlock();
    }

    TestApplication fApplication;
    std::vector<BWindow*> fWindows;
    std::vector<std::unique_ptr<WindowDriver>> fDrivers;

private:
    class Runner : public BHandler {
    public:
        static constexpr uint32 kRun = 'Trun';
        explicit Runner(std::function<void()> function)
            : fFunction(std::move(function))
        {
        }
        void MessageReceived(BMessage* message) override
        {
            if (message->what == kRun)
                fFunction();
            else
                BHandler::MessageReceived(message);
        }

    private:
        std::function<void()> fFunction;
    };
};
