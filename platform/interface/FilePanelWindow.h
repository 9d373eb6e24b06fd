#pragma once

// The window of a file panel (see FilePanel.h): the path of the folder shown,
// the folder's list, the name field of a save panel, a line that says why a
// name was refused, and the Cancel and Open or Save buttons. Everything here
// runs in the window's thread or with the window locked.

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
    };

    FilePanelWindow(file_panel_mode mode, bool modal, uint32 nodeFlavors, BRefFilter* filter);
    ~FilePanelWindow() override;

    void MessageReceived(BMessage* message) override;
    // The close box and Escape cancel and hide the panel, which lives on.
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
    const char* Notice() const;
    const char* PathText() const;

    // Messengers to every panel window in existence, oldest first, so that
    // another thread can find one and lock it safely (the test drivers do).
    static std::vector<BMessenger> Panels();

private:
    void Build();
    void Act();
    void OpenRow(int32 row);
    void SelectionChanged();
    void EnterFolder(const std::string& name);
    void GoUp();
    void Choose(const std::string& name);
    void Save();
    void Cancel();
    // Why the typed name cannot be saved under, or "" when it can.
    std::string SaveRefusal(const std::string& name) const;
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
};
