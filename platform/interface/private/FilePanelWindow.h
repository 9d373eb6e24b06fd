#pragma once

// The window of a file panel (see FilePanel.h): the path of the folder shown
// with a Home button beside it, the folder's list, the name field of a save
// panel, a line that says why a name was refused, and the Cancel and Open or
// Save buttons. Alt+Home goes home as the button does; Return on a folder in
// the focused list goes into it. Everything here runs in the window's thread or
// with the window locked.
//
// The name field takes a path as a desktop user types one: relative to the
// folder shown, absolute, or from the home folder with "~". A path to a folder
// goes into that folder; otherwise the folder part must exist, the panel shows
// it, and the file is saved there under the last part.

#include <FilePanel.h>
#include <PanelFolder.h>
#include <Window.h>

#include <memory>
#include <string>
#include <vector>

class BButton;
class BStringView;
class BTextControl;
class FolderListView;

class FilePanelWindow : public BWindow {
public:
    enum : uint32 {
        kActionPressed = 'Qfpa',
        kCancelPressed = 'Qfpc',
        kNameChanged = 'Qfpn',
        kHomePressed = 'Qfph',
    };

    FilePanelWindow(file_panel_mode mode, bool modal, uint32 nodeFlavors, BRefFilter* filter);
    ~FilePanelWindow() override;

    void MessageReceived(BMessage* message) override;
    // The close box and Escape cancel and hide the panel, which lives on;
    // Alt+Home and Return on a folder in the list are taken here too.
    void DispatchMessage(BMessage* message, BHandler* target) override;

    void SetTarget(BMessenger target) { fTarget = target; }
    BMessenger Target() const { return fTarget; }
    void SetMessage(std::unique_ptr<BMessage> message) { fMessage = std::move(message); }
    void SetHideWhenDone(bool hideWhenDone) { fHideWhenDone = hideWhenDone; }
    bool HidesWhenDone() const { return fHideWhenDone; }

    // path must be clean and absolute.
    void SetFolder(const std::string& path);
    const std::string& Folder() const { return fFolder; }
    entry_ref FolderRef() const;
    std::shared_ptr<PanelFolder> SharedFolder() const { return fShared; }
    void Reload();
    // Reads the folder again and puts the focus where the user starts.
    void PrepareToShow();
    // Before it is shown: centred on the window of the target the panel reports to
    // (the application's first window when the target is none), on the screen.
    void PlaceOverTarget();
    void SetSaveText(const char* text);
    void SetButtonLabel(file_panel_button button, const char* label);

    file_panel_mode Mode() const { return fMode; }
    FolderListView* List() const { return fList; }
    // Null in an open panel.
    BTextControl* NameField() const { return fNameField; }
    BButton* ActionButton() const { return fAction; }
    BButton* CancelButton() const { return fCancel; }
    BButton* HomeButton() const { return fHome; }
    const char* Notice() const;
    const char* PathText() const;

    // Messengers to every panel window in existence, oldest first, so that
    // another thread can find one and lock it safely (the test drivers do).
    static std::vector<BMessenger> Panels();
    // The user's home folder: $HOME when it is absolute, else the one the
    // account names, else "/".
    static std::string HomeFolder();

private:
    void Build();
    void Act();
    void OpenRow(int32 row);
    void SelectionChanged();
    void EnterFolder(const std::string& name);
    void GoUp();
    void GoHome();
    // Return in the focused list on a folder or the ".." row goes there.
    bool EntersSelectedFolder();
    void Choose(const std::string& name);
    void Save();
    void Cancel();
    // The clean absolute path of what was typed, or why it cannot be one.
    std::string ResolveTyped(const std::string& typed, std::string* path) const;
    // Why a file cannot be saved at the clean path, or "" when it can.
    std::string SaveRefusal(const std::string& typed, const std::string& path) const;
    void SetNotice(const std::string& text);
    void Send(BMessage* message);
    void Done();

    file_panel_mode fMode;
    uint32 fNodeFlavors;
    BRefFilter* fFilter;
    BMessenger fTarget;
    std::unique_ptr<BMessage> fMessage;
    bool fHideWhenDone = true;
    std::string fFolder = "/";
    std::shared_ptr<PanelFolder> fShared = std::make_shared<PanelFolder>();

    BStringView* fPath = nullptr;
    FolderListView* fList = nullptr;
    BTextControl* fNameField = nullptr;
    BStringView* fNotice = nullptr;
    BButton* fAction = nullptr;
    BButton* fCancel = nullptr;
    BButton* fHome = nullptr;
};
