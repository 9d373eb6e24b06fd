#pragma once

// The settings dialog on a headless display, opened the way the program's Setting
// command opens it: a main window's thread builds it on a copy of the settings and
// waits in Go(), while the test drives the dialog through the display.

#include "SettingView.h"
#include "SettingWindow.h"

#include <Common.h>

#include <TestApplication.h>
#include <WindowDriver.h>
#include <WindowLock.h>
#include <WindowSearch.h>

#include <Box.h>
#include <Button.h>
#include <ColorControl.h>
#include <Message.h>
#include <Messenger.h>
#include <RadioButton.h>
#include <TextControl.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// The catalogue texts the dialog shows, by entry.
using Texts = std::map<int32, std::string>;

inline Texts ShortTexts()
{
    return {
        { LL::CaptionHead, "" },
        { LL::AppName, "Quelvo" },
        { LL::CaptionTail, ": " },
        { LL::SetCellSizeBox, "Cell size" },
        { LL::SetColorBox, "Colours" },
        { LL::SetFieldSizeBox, "Field size" },
        { LL::SetLanguageBox, "Language" },
        { LL::Cancel, "Cancel" },
        { LL::SetEmptyColor, "Empty" },
        { LL::SetHelpButton, "Help" },
        { LL::SetLifeColor, "Life" },
        { LL::Ok, "OK" },
        { LL::SetCtrlColor, "Panel" },
        { LL::HelpErrHead, "Cannot show " },
        { LL::HelpErrTail, "." },
        { LL::SetSecondRow, "Height" },
        { LL::SetInterval, "Interval" },
        { LL::SetFirstRow, "Width" },
        { LL::Japanese, "Japanese" },
        { LL::English, "English" },
        { LL::SettingTitle, "Setting" },
    };
}

class SettingFixture : public ::testing::Test {
protected:
    // The main window: its thread builds the dialog and waits in Go().
    class CallerWindow : public BWindow {
    public:
        static constexpr uint32 kRunDialog = 'Trdl';

        explicit CallerWindow(TCustomSet* record)
            : BWindow(
                BRect(100, 80, 499, 379), "main", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0)
            , fRecord(record)
        {
        }

        void MessageReceived(BMessage* message) override
        {
            if (message->what != kRunDialog) {
                BWindow::MessageReceived(message);
                return;
            }
            auto* dialog = new TSettingWindow(Frame(), fRecord);
            {
                std::lock_guard guard(fLock);
                fDialog = BMessenger(dialog);
                fDialogWindow = dialog;
                fRuns++;
            }
            fResult.set_value(dialog->Go());
        }

        // The dialog while it can be locked, or null.
        BMessenger Dialog()
        {
            std::lock_guard guard(fLock);
            return fDialog;
        }

        TSettingWindow* LockDialog()
        {
            std::lock_guard guard(fLock);
            return fDialog.LockTarget() ? fDialogWindow : nullptr;
        }

        // How many dialogs the window has opened.
        int32 Runs()
        {
            std::lock_guard guard(fLock);
            return fRuns;
        }

        std::promise<int32> fResult;

    private:
        TCustomSet* fRecord;
        std::mutex fLock;
        BMessenger fDialog;
        TSettingWindow* fDialogWindow = nullptr;
        int32 fRuns = 0;
    };

    explicit SettingFixture(const Texts& texts = ShortTexts())
    {
        for (const auto& [entry, text] : texts)
            fCatalogue.Entry[entry] = text.c_str();
        gxLLMsg = &fCatalogue;
    }

    ~SettingFixture() override
    {
        if (fMain != nullptr) {
            // A test that failed half-way still ends its dialog and its main window.
            if (TSettingWindow* dialog = fMain->LockDialog()) {
                dialog->Quit();
            }
            if (fAnswer.valid())
                fAnswer.wait_for(std::chrono::seconds(10));
            if (fMain->Lock())
                fMain->Quit();
        }
        gxLLMsg = nullptr;
    }

    // Opens the dialog on fRecord from the main window's thread and waits until it is
    // shown; false when it did not come up. A dialog may be opened again after the
    // last one has ended.
    bool Open()
    {
        if (fMain == nullptr) {
            fMain = new CallerWindow(&fRecord);
            fMain->Show();
        }
        fMain->fResult = std::promise<int32>();
        fAnswer = fMain->fResult.get_future();
        int32 runs = fMain->Runs() + 1;
        if (fMain->PostMessage(CallerWindow::kRunDialog) != B_OK)
            return false;
        bool shown = RetryUntil(5000000, [&] {
            TSettingWindow* dialog = fMain->LockDialog();
            if (dialog == nullptr)
                return false;
            bool up = fMain->Runs() == runs && dialog->DisplayWindow() != 0 && !dialog->IsHidden();
            dialog->Unlock();
            return up;
        });
        if (!shown)
            return false;
        fDialog = fMain->LockDialog();
        fDriver = std::make_unique<WindowDriver>(fApplication.Display(), fDialog);
        fDialog->Unlock();
        return fDriver->WaitForIdle();
    }

    // Runs function with the dialog locked; false when the dialog is gone.
    template <class Function> bool Locked(Function function)
    {
        return RunLocked<TSettingWindow>(
            fMain->Dialog(), [&](TSettingWindow* dialog) { function(dialog->SettingView); });
    }

    // The centre of the view that pick chooses, in the dialog's coordinates, where a
    // click lands.
    template <class Pick> BPoint CentreOf(Pick pick)
    {
        BPoint centre;
        Locked([&](TSettingView* view) {
            BView* target = pick(view);
            centre = CentreInWindow(target, target->Bounds());
        });
        return centre;
    }

    bool Click(BPoint where) { return fDriver->Click(where) && fDriver->WaitForIdle(); }

    // Go()'s answer, once the dialog has ended; -1 when it did not end in time.
    int32 Answer()
    {
        if (fAnswer.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
            return -1;
        return fAnswer.get();
    }

    TestApplication fApplication;
    TLLMsg fCatalogue;
    TCustomSet fRecord;
    CallerWindow* fMain = nullptr;
    // Valid only while the dialog is open, and used only with it locked.
    TSettingWindow* fDialog = nullptr;
    std::unique_ptr<WindowDriver> fDriver;
    std::future<int32> fAnswer;
};
