#pragma once

// Drives the program's file panels from a test as a user would: it finds a
// shown panel, reads what its window shows, and works it only through input
// the headless display delivers: clicks and double clicks on the list's rows
// (after keys that bring a row into sight), typing into the name field, and
// clicks on the buttons. Each step waits until the panel has handled it.

#include <HeadlessDisplay.h>
#include <WindowDriver.h>

#include <FilePanel.h>
#include <Messenger.h>
#include <OS.h>

#include <memory>
#include <string>
#include <vector>

class FilePanelWindow;

class PanelDriver {
public:
    explicit PanelDriver(HeadlessDisplay& display);

    // Waits for a shown panel of the mode and drives that one from then on. The
    // panel's window must not have a WindowDriver of its own.
    bool WaitForPanel(file_panel_mode mode, bigtime_t timeout = 5000000);
    bool IsShown();

    // What the panel shows.
    std::string Title();
    std::string Folder();
    std::vector<std::string> Rows();
    std::string Selected();
    std::string Name();
    std::string Notice();
    std::string ActionLabel();
    std::string CancelLabel();
    std::string HomeLabel();

    // One step each.
    bool ClickRow(const std::string& name);
    bool DoubleClickRow(const std::string& name);
    bool TypeName(const std::string& name);
    bool PressAction();
    bool PressCancel();
    bool PressHome();
    bool Key(const char* bytes, int32 modifiers = 0);
    bool Close();

    // Whole tasks: walks from the folder shown to the one wanted through ".."
    // and the folders' rows, then picks the file, or types the name and saves.
    bool GoToFolder(const std::string& path);
    bool ChooseFile(const std::string& path);
    bool SaveAs(const std::string& folder, const std::string& name);

private:
    // Runs function with the panel's window locked; false when there is none.
    template <class Function> bool Locked(Function function);
    bool ClickAt(BPoint where, int32 clicks);
    bool ClickView(const char* which);
    // Brings the row into sight with the keyboard; the row's centre in window
    // coordinates, or false.
    bool ShowRow(const std::string& name, BPoint* centre);

    HeadlessDisplay& fDisplay;
    BMessenger fPanel;
    FilePanelWindow* fWindow = nullptr;
    display_window_id fId = 0;
    std::unique_ptr<WindowDriver> fDriver;
};
