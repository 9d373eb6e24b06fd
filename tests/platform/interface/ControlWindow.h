#pragma once

// A shown window holding a grey panel for controls to stand on, a recorder
// that collects the messages the controls send, and a driver that feeds the
// window input through the headless display.

#include <TestApplication.h>
#include <WindowDriver.h>
#include <WindowLock.h>

#include <Handler.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Keeps a copy of every message it receives, in the window's thread.
class Recorder : public BHandler {
public:
    Recorder()
        : BHandler("recorder")
    {
    }
    void MessageReceived(BMessage* message) override { fMessages.push_back(*message); }
    int32 Count(uint32 what) const
    {
        int32 count = 0;
        for (const BMessage& message : fMessages)
            count += message.what == what ? 1 : 0;
        return count;
    }

    std::vector<BMessage> fMessages;
};

// The window itself notes what reaches it, for controls that have no target.
class RecordingWindow : public BWindow {
public:
    explicit RecordingWindow(BRect frame, const char* title = "controls")
        : BWindow(frame, title, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0)
    {
    }
    void MessageReceived(BMessage* message) override
    {
        if (message->what >= 'a' << 24)
            fMessages.push_back(*message);
        else
            BWindow::MessageReceived(message);
    }

    std::vector<BMessage> fMessages;
};

// A window of the type with a panel over all of it and the recorder among its
// handlers; the window is shown by Show() and quit when the test ends.
template <class WindowType> class PanelWindowTest : public ::testing::Test {
protected:
    PanelWindowTest(BRect frame, rgb_color panel)
    {
        fWindow = new WindowType(frame);
        fPanel = new BView(fWindow->Bounds(), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
        fPanel->SetViewColor(panel);
        fWindow->AddChild(fPanel);
        fWindow->AddHandler(&fRecorder);
    }

    ~PanelWindowTest() override
    {
        if (fWindow->Lock()) {
            fWindow->RemoveHandler(&fRecorder);
            fWindow->Quit();
        }
    }

    WindowDriver& Show()
    {
        fWindow->Show();
        fDriver = std::make_unique<WindowDriver>(fApplication.Display(), fWindow);
        EXPECT_TRUE(fDriver->WaitForIdle());
        return *fDriver;
    }

    template <class Function> void Locked(Function function)
    {
        ASSERT_TRUE(RunLocked(fWindow, function));
    }

    TestApplication fApplication;
    WindowType* fWindow;
    BView* fPanel;
    Recorder fRecorder;
    std::unique_ptr<WindowDriver> fDriver;
};

class ControlWindowTest : public PanelWindowTest<RecordingWindow> {
protected:
    static constexpr rgb_color kPanel = { 200, 210, 220, 255 };

    ControlWindowTest()
        : PanelWindowTest(BRect(100, 100, 419, 259), kPanel)
    {
    }

    // Adds the control to the panel before the window is shown.
    template <class Control> Control* Add(Control* control)
    {
        fPanel->AddChild(control);
        return control;
    }

    // Runs function with the window locked, then draws what it changed.
    template <class Function> void Locked(Function function)
    {
        PanelWindowTest::Locked([&] {
            function();
            fWindow->UpdateIfNeeded();
        });
    }

    // Waits until the window has handled its input and the messages sent in
    // reply, then counts the recorder's messages of that code.
    int32 Received(uint32 what)
    {
        EXPECT_TRUE(fDriver->WaitForIdle());
        int32 count = 0;
        Locked([&] { count = fRecorder.Count(what); });
        return count;
    }

    void Type(const char* bytes, int32 modifiers = 0)
    {
        ASSERT_TRUE(fDriver->Key(bytes, modifiers));
    }
};
