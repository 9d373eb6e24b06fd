#pragma once

// A shown window holding a grey panel for controls to stand on, a recorder
// that collects the messages the controls send, and a driver that feeds the
// window input through the headless display.

#include <TestApplication.h>
#include <WindowDriver.h>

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
    RecordingWindow(BRect frame)
        : BWindow(frame, "controls", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0)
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

class ControlWindowTest : public ::testing::Test {
protected:
    static constexpr rgb_color kPanel = { 200, 210, 220, 255 };

    ControlWindowTest()
    {
        fWindow = new RecordingWindow(BRect(100, 100, 419, 259));
        fPanel = new BView(fWindow->Bounds(), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
        fPanel->SetViewColor(kPanel);
        fWindow->AddChild(fPanel);
        fWindow->AddHandler(&fRecorder);
    }

    ~ControlWindowTest() override
    {
        if (fWindow->Lock()) {
            fWindow->RemoveHandler(&fRecorder);
            fWindow->Quit();
        }
    }

    // Adds the control to the panel before the window is shown.
    template <class Control> Control* Add(Control* control)
    {
        fPanel->AddChild(control);
        return control;
    }

    WindowDriver& Show()
    {
        fWindow->Show();
        fDriver = std::make_unique<WindowDriver>(fApplication.Display(), fWindow);
        EXPECT_TRUE(fDriver->WaitForIdle());
        return *fDriver;
    }

    // Runs function with the window locked, then draws what it changed.
    template <class Function> void Locked(Function function)
    {
        ASSERT_TRUE(fWindow->Lock());
        function();
        fWindow->UpdateIfNeeded();
        fWindow->Unlock();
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

    TestApplication fApplication;
    RecordingWindow* fWindow;
    BView* fPanel;
    Recorder fRecorder;
    std::unique_ptr<WindowDriver> fDriver;
};
