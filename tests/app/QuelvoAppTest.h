#pragma once

// The whole program started in the test process as main() starts it, on a headless
// display the test drives: the records and the catalogue are made, then the
// application object, whose constructor reads the settings file from a private
// settings folder, loads the catalogue and shows the main window.

#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <Common.h>
#include <CtrlView.h>
#include <ExtraMsg.h>
#include <FieldView.h>
#include <QuelvoApp.h>
#include <QuelvoWindow.h>

#include <AlertDriver.h>
#include <Application.h>
#include <LooperRegistry.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <TestApplication.h>
#include <WindowDriver.h>
#include <WindowLock.h>
#include <WindowSearch.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QuelvoAppTest : public ::testing::Test {
protected:
    static constexpr bigtime_t kTimeout = 10000000;

    QuelvoAppTest() { TQuelvoApp::CreateRecords(); }

    ~QuelvoAppTest() override
    {
        Stop();
        TQuelvoApp::DeleteRecords();
    }

    std::string SettingsFolder() const { return fConfig / "TOVEMA"; }
    std::string SettingsFile() const { return SettingsFolder() + "/Quelvo.ini"; }

    void WriteSettings(const std::string& text)
    {
        std::filesystem::create_directories(SettingsFolder());
        ASSERT_TRUE(TempFolder::Write(SettingsFile(), text));
    }

    // Starts the program; the window has been shown when it returns.
    void Start(BRect screen = BRect(0, 0, 1279, 1023))
    {
        fRunner = std::make_unique<TestApplication>(screen);
        ASSERT_TRUE(fRunner->Start([this] {
            fApp = new TQuelvoApp;
            return fApp;
        }));
        fWindow = MainWindow();
        ASSERT_NE(fWindow, nullptr);
        fDriver = std::make_unique<WindowDriver>(fRunner->Display(), fWindow);
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    // The file panels are windows of their own too.
    static TQuelvoWindow* MainWindow()
    {
        for (int32 i = 0; i < be_app->CountWindows(); i++) {
            if (auto* window = dynamic_cast<TQuelvoWindow*>(be_app->WindowAt(i)))
                return window;
        }
        return nullptr;
    }

    // Waits for the program's dialog of the type to be shown; its driver goes into
    // dialogDriver. The main window's thread waits inside the dialog meanwhile.
    template <class Dialog>
    void WaitForDialog(Dialog** dialog, std::unique_ptr<WindowDriver>* dialogDriver)
    {
        ASSERT_TRUE(RetryUntil(kTimeout, [&] {
            for (int32 i = 0; i < be_app->CountWindows() && *dialog == nullptr; i++)
                *dialog = dynamic_cast<Dialog*>(be_app->WindowAt(i));
            if (*dialog == nullptr || !(*dialog)->Lock())
                return false;
            bool shown = (*dialog)->DisplayWindow() != 0 && !(*dialog)->IsHidden();
            (*dialog)->Unlock();
            return shown;
        }));
        *dialogDriver = std::make_unique<WindowDriver>(fRunner->Display(), *dialog);
        ASSERT_TRUE((*dialogDriver)->WaitForIdle());
    }

    // Quits as the user does with Ctrl+Q and waits until the application object is gone.
    void QuitWithShortcut()
    {
        ASSERT_TRUE(fDriver->Key("q", B_COMMAND_KEY));
        EXPECT_TRUE(RetryUntil(kTimeout, [] { return LooperRegistry::Count() == 0; }));
        fDriver.reset();
        fRunner.reset();
        fWindow = nullptr;
    }

    void Stop()
    {
        fDriver.reset();
        fRunner.reset();
        fWindow = nullptr;
    }

    // The records as main makes them, for another start in the same test.
    static void ResetRecords()
    {
        *gxAppPrivacy = TAppPrivacy();
        *gxCustomSet = TCustomSet();
        *gxExitState = TExitState();
        *gxLLMsg = TLLMsg();
        *gxExtraMsg = TExtraMsg();
    }

    // Runs the call in the window's thread's place: with the window locked.
    void Locked(const std::function<void()>& call) { ASSERT_TRUE(RunLocked(fWindow, call)); }

    void Post(uint32 command, BHandler* target)
    {
        BMessage message(command);
        ASSERT_EQ(fWindow->PostMessage(&message, target), B_OK);
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    TFieldView* Field() { return fWindow->FieldView(); }
    TCtrlView* Panel() { return dynamic_cast<TCtrlView*>(fWindow->FindView("CtrlView")); }
    BMenuBar* Bar() { return dynamic_cast<BMenuBar*>(fWindow->FindView("MenuBar")); }

    // The menu of the bar whose title is the catalogue entry: the bar holds File, Edit,
    // Gene, Tool, the added Pattern and View menus and Help in this order.
    BMenu* Menu(int32 title)
    {
        const int32 order[]
            = { LL::FileMenu, LL::EditMenu, LL::GeneMenu, LL::ToolMenu, -1, -2, LL::HelpMenu };
        BMenuBar* bar = Bar();
        for (int32 i = 0; i < 7; i++) {
            if (order[i] == title && bar != nullptr && bar->ItemAt(i) != nullptr)
                return bar->ItemAt(i)->Submenu();
        }
        return nullptr;
    }
    BMenu* ViewMenu()
    {
        BMenuBar* bar = Bar();
        return bar != nullptr && bar->ItemAt(5) != nullptr ? bar->ItemAt(5)->Submenu() : nullptr;
    }
    BMenu* PatternMenu()
    {
        BMenuBar* bar = Bar();
        return bar != nullptr && bar->ItemAt(4) != nullptr ? bar->ItemAt(4)->Submenu() : nullptr;
    }

    // Where an item of the bar or of an open menu stands, in window coordinates.
    BPoint Centre(BMenuItem* item)
    {
        BRect frame;
        Locked([&] {
            BPoint origin = fWindow->Frame().LeftTop();
            frame = item->Menu()->ConvertToScreen(item->Frame()).OffsetByCopy(-origin.x, -origin.y);
        });
        return BPoint(static_cast<int32>((frame.left + frame.right) / 2),
            static_cast<int32>((frame.top + frame.bottom) / 2));
    }

    // Opens the menu as the user does, by clicking its title in the bar.
    // -1 opens the added Pattern menu.
    void OpenMenu(int32 title)
    {
        BMenu* menu = nullptr;
        Locked([&] { menu = title == -1 ? PatternMenu() : Menu(title); });
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(fDriver->Click(Centre(menu->Superitem())));
        ASSERT_TRUE(fDriver->WaitForIdle());
        bool hidden = true;
        Locked([&] { hidden = menu->IsHidden(); });
        ASSERT_FALSE(hidden);
    }

    void CloseMenus()
    {
        ASSERT_TRUE(fDriver->Key("\x1b"));
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    TempFolder fConfig;
    TempFolder fRuntime;
    ScopedEnvironment fConfigVariable { "XDG_CONFIG_HOME", fConfig.Path().c_str() };
    ScopedEnvironment fRuntimeVariable { "XDG_RUNTIME_DIR", fRuntime.Path().c_str() };
    ScopedEnvironment fHome { "HOME", fConfig.Path().c_str() };
    std::unique_ptr<TestApplication> fRunner;
    TQuelvoApp* fApp = nullptr;
    TQuelvoWindow* fWindow = nullptr;
    std::unique_ptr<WindowDriver> fDriver;
};
