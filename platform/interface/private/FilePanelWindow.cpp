/*
 * Runs the window of a file panel. The child views post commands that MessageReceived routes,
 * while DispatchMessage catches some keys and the close request before the views do. Folder
 * changes go through SetFolder, which keeps the path line, the list and the shared folder in step.
 * A choice or a save fills in a copy of the message that was set, sends it to fTarget and then
 * hides the window if so configured. Windows also enter themselves in a locked global list, so
 * other threads can reach them by messenger.
 */
#include "FilePanelWindow.h"

#include "Button.h"
#include "ControlLook.h"
#include "FolderListView.h"
#include "ScrollView.h"
#include "StringView.h"
#include "TextControl.h"

#include <AppDefs.h>
#include <Entry.h>
#include <Message.h>
#include <Path.h>
#include <StorageDefs.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr float kWidth = 520;
constexpr float kHeight = 360;
constexpr float kMargin = 10;
constexpr float kGap = 8;
constexpr float kButtonWidth = 80;

std::mutex sPanelsLock;
// The pointer serves only as the key for removal; Panels() hands out the messenger, since a bare
// pointer could dangle by the time another thread used it.
std::vector<std::pair<const FilePanelWindow*, BMessenger>> sPanels;

uint32 DefaultCommand(file_panel_mode mode)
{
    return mode == B_SAVE_PANEL ? B_SAVE_REQUESTED : B_REFS_RECEIVED;
}

} // namespace

FilePanelWindow::FilePanelWindow(
    file_panel_mode mode, bool modal, uint32 nodeFlavors, BRefFilter* filter)
    : BWindow(BRect(0, 0, kWidth, kHeight), mode == B_SAVE_PANEL ? "Save" : "Open",
        B_TITLED_WINDOW_LOOK, modal ? B_MODAL_APP_WINDOW_FEEL : B_NORMAL_WINDOW_FEEL,
        B_NOT_ZOOMABLE)
    , fMode(mode)
    , fNodeFlavors(nodeFlavors)
    , fFilter(filter)
{
    MarkAsDialog();
    Build();
    // Registered after Build, so a panel found through Panels() already has its child views.
    std::lock_guard guard(sPanelsLock);
    sPanels.emplace_back(this, BMessenger(this));
}

FilePanelWindow::~FilePanelWindow()
{
    std::lock_guard guard(sPanelsLock);
    std::erase_if(sPanels, [this](const auto& entry) { return entry.first == this; });
}

std::string FilePanelWindow::HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry = {};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with found left null when the user has no entry, so both are tested.
    // pw_dir may point into buffer, so it is copied into the returned string before buffer goes
    // away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr
        && found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return "/";
}

// Copies the messengers under the lock, so the caller can then work with a window without holding
// sPanelsLock, which a closing window needs in its destructor.
std::vector<BMessenger> FilePanelWindow::Panels()
{
    std::lock_guard guard(sPanelsLock);
    std::vector<BMessenger> panels;
    for (const auto& entry : sPanels)
        panels.push_back(entry.second);
    return panels;
}

// From the bottom up: the buttons with the notice beside them, the name field
// of a save panel, then the list fills what is left below the path and the
// Home button.
void FilePanelWindow::Build()
{
    auto* background = new BView(Bounds(), "PanelBackground", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    background->SetViewColor(ControlLook::PanelColor());
    AddChild(background);

    fAction
        = new BButton(BRect(0, 0, 10, 10), "ActionButton", fMode == B_SAVE_PANEL ? "Save" : "Open",
            new BMessage(kActionPressed), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
    fCancel = new BButton(BRect(0, 0, 10, 10), "CancelButton", "Cancel",
        new BMessage(kCancelPressed), B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
    float buttonHeight = 0;
    fAction->GetPreferredSize(nullptr, &buttonHeight);
    float buttonTop = kHeight - kMargin - buttonHeight;
    // With the constants above, the action button starts at 520 - 10 - 80 = 430, Cancel at 520 -
    // 10 - 160 - 8 = 342, and the notice ends at 334.
    fAction->MoveTo(kWidth - kMargin - kButtonWidth, buttonTop);
    fAction->ResizeTo(kButtonWidth, buttonHeight);
    fCancel->MoveTo(kWidth - kMargin - 2 * kButtonWidth - kGap, buttonTop);
    fCancel->ResizeTo(kButtonWidth, buttonHeight);
    fNotice = new BStringView(
        BRect(kMargin, buttonTop, fCancel->Frame().left - kGap, buttonTop + buttonHeight), "Notice",
        "", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);

    float listBottom = buttonTop - kGap;
    if (fMode == B_SAVE_PANEL) {
        fNameField = new BTextControl(BRect(kMargin, 0, kWidth - kMargin, 0), "NameField", nullptr,
            "", nullptr, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM);
        fNameField->SetModificationMessage(new BMessage(kNameChanged));
        float fieldHeight = fNameField->Frame().Height();
        fNameField->MoveTo(kMargin, buttonTop - kGap - fieldHeight);
        listBottom = fNameField->Frame().top - kGap;
        background->AddChild(fNameField);
    }

    fHome = new BButton(BRect(0, 0, 10, 10), "HomeButton", "Home", new BMessage(kHomePressed),
        B_FOLLOW_RIGHT | B_FOLLOW_TOP);
    fHome->MoveTo(kWidth - kMargin - kButtonWidth, kMargin);
    fHome->ResizeTo(kButtonWidth, buttonHeight);
    fPath = new BStringView(
        BRect(kMargin, kMargin, fHome->Frame().left - kGap, fHome->Frame().bottom), "PathView", "",
        B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
    background->AddChild(fPath);
    background->AddChild(fHome);
    // The scroll view wraps itself around the list, so the list's frame leaves room for a border
    // of 2 on each side and for the vertical scroll bar on the right.
    float border = 2;
    BRect listFrame(kMargin + border, fHome->Frame().bottom + kGap + border,
        kWidth - kMargin - border - B_V_SCROLL_BAR_WIDTH, listBottom - border);
    fList = new FolderListView(listFrame);
    background->AddChild(
        new BScrollView("ListScroll", fList, B_FOLLOW_ALL_SIDES, 0, false, true, B_FANCY_BORDER));
    background->AddChild(fNotice);
    background->AddChild(fCancel);
    background->AddChild(fAction);
    fAction->MakeDefault(true);
}

void FilePanelWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kActionPressed:
        Act();
        break;
    case kCancelPressed:
        Cancel();
        break;
    case kNameChanged:
        SetNotice("");
        break;
    case kHomePressed:
        GoHome();
        break;
    case FolderListView::kSelectionChanged:
        SelectionChanged();
        break;
    case FolderListView::kRowOpened:
        OpenRow(fList->Selection());
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

void FilePanelWindow::DispatchMessage(BMessage* message, BHandler* target)
{
    if (message->what == B_QUIT_REQUESTED && (target == nullptr || target == this)) {
        Cancel();
        return;
    }
    const char* bytes = nullptr;
    // Keys are looked at before the focused view gets them, so Escape and Alt+Home work from the
    // name field too. Testing that the second byte is zero keeps a longer sequence with the same
    // first byte from matching.
    if (message->what == B_KEY_DOWN && message->FindString("bytes", &bytes) == B_OK
        && bytes != nullptr) {
        int32 modifiers = 0;
        message->FindInt32("modifiers", &modifiers);
        if (std::strcmp(bytes, "\x1b") == 0) {
            Cancel();
            return;
        }
        if (bytes[0] == B_HOME && bytes[1] == '\0' && (modifiers & B_OPTION_KEY) != 0) {
            GoHome();
            return;
        }
        // Return goes to the default button first, which in a save panel saves.
        if (bytes[0] == B_ENTER && bytes[1] == '\0' && EntersSelectedFolder())
            return;
    }
    BWindow::DispatchMessage(message, target);
}

// The one place that assigns fFolder: the shared copy, the path line and the list are updated with
// it so that they agree.
void FilePanelWindow::SetFolder(const std::string& path)
{
    fFolder = path;
    fShared->Set(path);
    fPath->SetText(fFolder.c_str());
    Reload();
}

entry_ref FilePanelWindow::FolderRef() const
{
    return entry_ref(BPath::FolderOf(fFolder).c_str(), BPath::LeafOf(fFolder).c_str());
}

void FilePanelWindow::Reload()
{
    // SetEntries drops the selection without a notification, so the notice and the button are
    // reset here by hand. The root gets no parent row.
    fList->SetEntries(FolderListing::Read(fFolder, fFilter), fFolder != "/");
    SetNotice("");
    if (fMode == B_OPEN_PANEL)
        fAction->SetEnabled(false);
}

void FilePanelWindow::PrepareToShow()
{
    Reload();
    if (fNameField != nullptr)
        fNameField->MakeFocus(true);
    else
        fList->MakeFocus(true);
}

void FilePanelWindow::PlaceOverTarget()
{
    BLooper* looper = nullptr;
    fTarget.Target(&looper);
    PlaceAsDialogOf(dynamic_cast<BWindow*>(looper));
}

void FilePanelWindow::SetSaveText(const char* text)
{
    if (fNameField != nullptr)
        fNameField->SetText(text);
}

void FilePanelWindow::SetButtonLabel(file_panel_button button, const char* label)
{
    (button == B_CANCEL_BUTTON ? fCancel : fAction)->SetLabel(label != nullptr ? label : "");
}

const char* FilePanelWindow::Notice() const
{
    return fNotice->Text();
}

const char* FilePanelWindow::PathText() const
{
    return fPath->Text();
}

// The default button: in an open panel it goes into a selected folder (or
// takes it, when folders may be chosen) and takes a selected file; in a save
// panel it saves under the typed name.
void FilePanelWindow::Act()
{
    if (fMode == B_SAVE_PANEL) {
        Save();
        return;
    }
    int32 row = fList->Selection();
    if (row < 0)
        return;
    // entry refers into the list's rows, which SetFolder replaces, so it must not be used after
    // GoUp or EnterFolder. EnterFolder builds its path from the name before that happens.
    const FolderEntry& entry = fList->RowAt(row);
    // The parent row is tested first because ".." is marked as a folder too and would otherwise be
    // handed out as a choice when folders may be chosen.
    if (fList->IsParentRow(row))
        GoUp();
    else if (entry.isFolder && (fNodeFlavors & B_DIRECTORY_NODE) == 0)
        EnterFolder(entry.name);
    else
        Choose(entry.name);
}

// A double click goes into folders; on a file it opens it, or in a save
// panel only takes its name, since saving over it should be a decision.
void FilePanelWindow::OpenRow(int32 row)
{
    if (row < 0)
        return;
    const FolderEntry& entry = fList->RowAt(row);
    // A file in a save panel matches no branch; SelectionChanged is what puts its name in the
    // field.
    if (fList->IsParentRow(row))
        GoUp();
    else if (entry.isFolder)
        EnterFolder(entry.name);
    else if (fMode == B_OPEN_PANEL)
        Choose(entry.name);
}

void FilePanelWindow::SelectionChanged()
{
    SetNotice("");
    int32 row = fList->Selection();
    bool file = row >= 0 && !fList->RowAt(row).isFolder;
    if (fMode == B_OPEN_PANEL)
        fAction->SetEnabled(row >= 0);
    else if (file)
        fNameField->SetText(fList->RowAt(row).name.c_str());
}

void FilePanelWindow::EnterFolder(const std::string& name)
{
    // At the root the joined path begins with two slashes, as in "//usr", and SetFolder wants a
    // clean one, hence Normalize. If that fails, the panel stays where it is.
    std::string path;
    if (BPath::Normalize(fFolder + "/" + name, &path) == B_OK)
        SetFolder(path);
}

// Going up selects the folder just left, so the user sees where they were.
void FilePanelWindow::GoUp()
{
    if (fFolder == "/")
        return;
    // Taken before SetFolder overwrites fFolder. If the new list does not hold that name, IndexOf
    // gives -1 and nothing is selected.
    std::string child = BPath::LeafOf(fFolder);
    SetFolder(BPath::FolderOf(fFolder));
    fList->Select(fList->IndexOf(child));
}

void FilePanelWindow::GoHome()
{
    SetFolder(HomeFolder());
}

// Does the work as well as answering: true means the row was opened and the key must go no
// further. Without focus in the list, Return takes its normal way through BWindow.
bool FilePanelWindow::EntersSelectedFolder()
{
    int32 row = fList->Selection();
    if (!fList->IsFocus() || row < 0 || !fList->RowAt(row).isFolder)
        return false;
    // An open panel that may choose folders takes a selected one with Return.
    if (fMode == B_OPEN_PANEL && (fNodeFlavors & B_DIRECTORY_NODE) != 0 && !fList->IsParentRow(row))
        return false;
    OpenRow(row);
    return true;
}

void FilePanelWindow::Choose(const std::string& name)
{
    // A copy is filled in, so fMessage stays as it was set and the refs of one choice do not pile
    // up in the next.
    BMessage message(fMessage != nullptr ? *fMessage : BMessage(DefaultCommand(fMode)));
    entry_ref ref(fFolder.c_str(), name.c_str());
    message.AddRef("refs", &ref);
    Send(&message);
    Done();
}

// A typed path to a folder goes there and leaves the field empty for a name.
void FilePanelWindow::Save()
{
    std::string typed = fNameField->Text();
    std::string path;
    std::string refusal = ResolveTyped(typed, &path);
    // The true makes BEntry follow symbolic links, so a link to a folder is entered like the
    // folder itself.
    BEntry target(path.c_str(), true);
    if (refusal.empty() && target.InitCheck() == B_OK && target.IsDirectory()) {
        SetFolder(path);
        fNameField->SetText("");
        return;
    }
    if (refusal.empty())
        refusal = SaveRefusal(typed, path);
    if (!refusal.empty()) {
        SetNotice(refusal);
        return;
    }
    // For "docs/a.txt" typed in /home/user, folder is "/home/user/docs" and name is "a.txt". The
    // panel must move there before FolderRef is called, since that reads fFolder.
    std::string folder = BPath::FolderOf(path);
    std::string name = BPath::LeafOf(path);
    if (folder != fFolder)
        SetFolder(folder);
    fNameField->SetText(name.c_str());
    BMessage message(fMessage != nullptr ? *fMessage : BMessage(DefaultCommand(fMode)));
    entry_ref folderRef = FolderRef();
    message.AddRef("directory", &folderRef);
    message.AddString("name", name.c_str());
    Send(&message);
    Done();
}

// Sends B_CANCEL before hiding, with the command that would have been sent as "old_what". Unlike
// Done, it hides whatever fHideWhenDone says.
void FilePanelWindow::Cancel()
{
    BMessage message(B_CANCEL);
    message.AddInt32("old_what",
        static_cast<int32>(fMessage != nullptr ? fMessage->what : DefaultCommand(fMode)));
    Send(&message);
    if (!IsHidden())
        Hide();
}

std::string FilePanelWindow::ResolveTyped(const std::string& typed, std::string* path) const
{
    if (typed.empty())
        return "Type a name for the file.";
    std::string absolute;
    // Only "~" alone or before a slash means home: "~/a" becomes the home folder plus "/a", while
    // "~a" is an ordinary name.
    if (typed == "~" || typed.starts_with("~/"))
        absolute = HomeFolder() + typed.substr(1);
    else if (typed[0] == '/')
        absolute = typed;
    else
        absolute = fFolder + "/" + typed;
    if (BPath::Normalize(absolute, path) != B_OK)
        return "The name is too long.";
    return "";
}

// The path is no folder here. A typed path that ends in "/", "." or ".." meant
// one, so it is not saved under.
std::string FilePanelWindow::SaveRefusal(const std::string& typed, const std::string& path) const
{
    // Typing "docs/a.txt" where docs is missing names "docs/" in the refusal; "docs/" itself has
    // an empty last part and is named whole. A bare "a.txt" is refused only when the shown folder
    // cannot be found.
    size_t slash = typed.rfind('/');
    std::string last = slash == std::string::npos ? typed : typed.substr(slash + 1);
    bool meantFolder = last.empty() || last == "." || last == "..";
    BEntry folder(BPath::FolderOf(path).c_str(), true);
    if (folder.InitCheck() == B_OK && folder.IsDirectory() && !meantFolder)
        return "";
    if (slash == std::string::npos && !meantFolder)
        return "This folder cannot be found.";
    std::string folderPart = meantFolder ? typed : typed.substr(0, slash + 1);
    return "The folder \"" + folderPart + "\" cannot be found.";
}

void FilePanelWindow::SetNotice(const std::string& text)
{
    fNotice->SetText(text.c_str());
}

void FilePanelWindow::Send(BMessage* message)
{
    fTarget.SendMessage(message);
}

void FilePanelWindow::Done()
{
    if (fHideWhenDone && !IsHidden())
        Hide();
}
