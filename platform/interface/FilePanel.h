#pragma once

// A file panel lets the user pick a file to open, or a folder and a name to
// save under, in a window of its own. The panel object stays with the program
// and may be shown again and again; its window lists one folder at a time
// (folders first, each group sorted by name), goes into a folder on a double
// click (or its selection and Enter), up through the ".." row, and home with
// its Home button or Alt+Home; typing in the list jumps to a name.
//
// An open panel sends its message (B_REFS_RECEIVED unless another is given)
// with the chosen file as the entry_ref "refs". A save panel sends
// B_SAVE_REQUESTED with the folder as the entry_ref "directory" and the typed
// name as the string "name". The user may type a path there: a path to a
// folder goes into it, and for a file the folder part (relative, absolute or
// from "~") becomes the panel's folder and the message's "directory", the
// last part its "name". A name that is empty or too long for the file system,
// or whose folder cannot be found, is refused inside the panel with a line of
// explanation, and nothing is sent. Cancel, and closing the window, send
// B_CANCEL with the code of the panel's message as "old_what". Every message
// goes to the target (the application when none is given), and the window
// hides afterwards unless told otherwise.
//
// The panel's calls may be made from any thread; they lock the window. The
// panel copies the message and the target it is given; the ref filter stays
// the caller's and must outlive the panel.

#include <EntryRef.h>
#include <Messenger.h>
#include <RefFilter.h>
#include <SupportDefs.h>

#include <memory>
#include <string>

class BDirectory;
class BEntry;
class BMessage;
class BWindow;
class FilePanelWindow;
class PanelFolder;

enum file_panel_mode {
    B_OPEN_PANEL,
    B_SAVE_PANEL,
};

enum file_panel_button {
    B_CANCEL_BUTTON,
    B_DEFAULT_BUTTON,
};

class BFilePanel {
public:
    // nodeFlavors says what the open panel may choose: 0 or B_FILE_NODE files,
    // with B_DIRECTORY_NODE folders too (then Open takes a selected folder
    // instead of going into it). A panel lets the user choose one entry at a
    // time, whatever allowMultipleSelection says. A modal panel keeps the
    // application's other windows from input while it is shown.
    BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = nullptr,
        const entry_ref* directory = nullptr, uint32 nodeFlavors = 0,
        bool allowMultipleSelection = true, BMessage* message = nullptr,
        BRefFilter* filter = nullptr, bool modal = false, bool hideWhenDone = true);
    virtual ~BFilePanel();
    BFilePanel(const BFilePanel&) = delete;
    BFilePanel& operator=(const BFilePanel&) = delete;

    // Reads the folder afresh and shows the window in front.
    void Show();
    void Hide();
    bool IsShowing() const;
    // Reads the folder afresh.
    void Refresh();

    // The panel's window, for its title and the like; lock it before use.
    BWindow* Window() const;
    file_panel_mode PanelMode() const { return fMode; }

    void SetTarget(BMessenger target);
    BMessenger Messenger() const;
    // A copy of the message is kept; null goes back to the default message.
    void SetMessage(BMessage* message);
    void SetHideWhenDone(bool hideWhenDone);
    bool HidesWhenDone() const;

    // The folder shown. A path that is null or empty, or too long to be a
    // path, changes nothing; a folder that does not exist shows as empty.
    void SetPanelDirectory(const char* path);
    void SetPanelDirectory(const entry_ref* ref);
    void SetPanelDirectory(const BEntry* entry);
    void SetPanelDirectory(const BDirectory* directory);
    // Answers the folder shown last, also once the window has gone.
    status_t GetPanelDirectory(entry_ref* ref) const;

    // The name offered in a save panel.
    void SetSaveText(const char* text);
    void SetButtonLabel(file_panel_button button, const char* label);

private:
    // Runs function on the window with it locked; false when it has gone.
    template <class Function> bool WithWindow(Function function) const;

    file_panel_mode fMode;
    FilePanelWindow* fWindow;
    BMessenger fWindowMessenger;
    std::shared_ptr<PanelFolder> fFolder;
};
