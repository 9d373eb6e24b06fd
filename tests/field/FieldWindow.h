#pragma once

// The field as the main window holds it, shown on the headless display: a background
// view with the control panel along its left edge and a scroll view around the field
// view beside it, in a window of an application running in a thread of the test. The
// settings and clipboard folders point into a scratch folder, and the catalogue holds
// short texts of the test's own so that alerts can be recognised.

#include "FieldCells.h"
#include "FieldRecords.h"
#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <AlertDriver.h>
#include <CtrlView.h>
#include <FieldView.h>
#include <TestApplication.h>
#include <WindowDriver.h>
#include <WindowLock.h>
#include <WindowSearch.h>

#include <AppDefs.h>
#include <Application.h>
#include <Common.h>
#include <Entry.h>
#include <Message.h>
#include <Messenger.h>
#include <ScrollView.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

// Counts the menu refreshes the field view asks for.
class FieldTestWindow : public BWindow {
public:
    explicit FieldTestWindow(BRect frame)
        : BWindow(frame, "Quelvo", B_DOCUMENT_WINDOW, 0)
    {
    }
    void MessageReceived(BMessage* message) override
    {
        if (message->what == 'cmnb')
            fMenuRefreshes++;
        else
            BWindow::MessageReceived(message);
    }

    std::atomic<int32> fMenuRefreshes { 0 };
};

class FieldWindowTest : public ::testing::Test {
protected:
    static constexpr rgb_color kLive = { 255, 153, 153, 0 };
    static constexpr rgb_color kDead = { 204, 204, 255, 0 };

    FieldWindowTest()
    {
        for (int32 n = 0; n < LL::Count; n++)
            gxLLMsg->Entry[n].SetTo(("text" + std::to_string(n)).c_str());
        gxCustomSet->Interval = 50;
    }

    ~FieldWindowTest() override { fApplication.Stop(); }

    // Builds the window laid out as the main window and shows it; the window's
    // content is frame's size, placed at frame's top-left on the screen.
    void Show(BRect frame = BRect(100, 100, 419, 339))
    {
        ASSERT_TRUE(fApplication.Start([this, frame] {
            auto* application = new BApplication("application/x-vnd.TOVEMA-Quelvo");
            fWindow = new FieldTestWindow(frame);
            BRect bounds = fWindow->Bounds();
            auto* background = new BView(bounds, "QuelvoView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
            fCtrl = new TCtrlView(BRect(0, 0, 100, bounds.Height()));
            background->AddChild(fCtrl);
            BRect field(100, 0, bounds.Width() - 14, bounds.Height() - 14);
            fField = new TFieldView(field);
            background->AddChild(new BScrollView(
                "ScrollView", fField, B_FOLLOW_ALL_SIDES, 0, true, true, B_FANCY_BORDER));
            fWindow->AddChild(background);
            fWindow->Show();
            return application;
        }));
        fDriver = std::make_unique<WindowDriver>(fApplication.Display(), fWindow);
        ASSERT_TRUE(fDriver->WaitForIdle());
        Locked([&] {
            BPoint screen = fField->ConvertToScreen(fField->Bounds().LeftTop());
            fFieldOrigin
                = BPoint(screen.x - fWindow->Frame().left, screen.y - fWindow->Frame().top);
        });
    }

    template <class Function> void Locked(Function function)
    {
        ASSERT_TRUE(RunLocked(fWindow, function));
    }

    // Sends a command to the field view as a menu item would, and waits until the
    // window has handled it.
    void Send(uint32 what)
    {
        BMessage message(what);
        Send(&message);
    }
    void Send(BMessage* message)
    {
        ASSERT_EQ(BMessenger(fField).SendMessage(message), B_OK);
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    // Writes a pattern file into the test's folder and hands it to the field view as a
    // drop does; with `wait`, until the window has handled it (without, for a file that
    // asks a question before it opens).
    void Open(const std::string& name, const std::string& text, bool wait = true)
    {
        std::string path = fFolder / name;
        ASSERT_TRUE(TempFolder::Write(path, text));
        BMessage message(B_REFS_RECEIVED);
        entry_ref ref;
        BEntry(path.c_str()).GetRef(&ref);
        message.AddRef("refs", &ref);
        if (wait)
            Send(&message);
        else
            ASSERT_EQ(BMessenger(fField).SendMessage(&message), B_OK);
    }

    CellSet Live()
    {
        CellSet live;
        Locked([&] { live = LiveCells(*fField); });
        return live;
    }

    // The selection as the field view keeps it.
    BRect Selection()
    {
        BRect selection;
        Locked([&] { selection = gxAppPrivacy->SelRect; });
        return selection;
    }

    FieldState State()
    {
        FieldState state;
        Locked([&] { state = { LiveCells(*fField), gxCustomSet->XBlocks, gxCustomSet->YBlocks }; });
        return state;
    }

    bool Running()
    {
        bool running = false;
        Locked([&] { running = gxAppPrivacy->GeneShifting; });
        return running;
    }

    // Waits, without holding the window, until a run has ended.
    bool WaitForRunEnd(bigtime_t timeout = 10000000)
    {
        return RetryUntil(timeout, [&] { return !Running(); });
    }

    uint8 Cell(int32 x, int32 y)
    {
        uint8 value = 0;
        Locked([&] { value = fField->CurrentMap()[x][y]; });
        return value;
    }

    // The window position of a point of the field view, unscrolled. Worked out from
    // where the view stood when shown, so it can be asked while the window's thread
    // is busy in a mouse loop.
    BPoint InWindow(BPoint point) const { return fFieldOrigin + point; }

    // The middle of cell (x, y) in window coordinates, with the field unscrolled.
    BPoint CellCentre(int32 x, int32 y)
    {
        return InWindow(BPoint(x * gxCustomSet->XBlockSize + gxCustomSet->XBlockSize / 2.0f,
            y * gxCustomSet->YBlockSize + gxCustomSet->YBlockSize / 2.0f));
    }

    // Waits until the display shows the cell (x, y) in the colour; the drawing of a
    // mouse loop shows up there while the window's thread is still in the loop.
    bool ShowsCell(int32 x, int32 y, rgb_color color, bigtime_t timeout = 5000000)
    {
        BPoint where = CellCentre(x, y);
        display_pixel wanted = Framebuffer::PixelFor(color);
        return RetryUntil(timeout, [&] {
            return fDriver->Pixel(static_cast<int32>(where.x), static_cast<int32>(where.y))
                == wanted;
        });
    }

    TempFolder fFolder;
    ScopedEnvironment fConfig { "XDG_CONFIG_HOME", (fFolder / "config").c_str() };
    ScopedEnvironment fRuntime { "XDG_RUNTIME_DIR", (fFolder / "").c_str() };
    FieldRecords fRecords;
    TestApplication fApplication;
    AlertDriver fAlerts { fApplication.Display() };
    FieldTestWindow* fWindow = nullptr;
    TFieldView* fField = nullptr;
    TCtrlView* fCtrl = nullptr;
    std::unique_ptr<WindowDriver> fDriver;
    BPoint fFieldOrigin;
};
