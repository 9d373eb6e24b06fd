#include "FilePanel.h"

#include "FilePanelWindow.h"
#include "PanelFolder.h"

#include <Application.h>
#include <Directory.h>
#include <Entry.h>
#include <Message.h>
#include <Path.h>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

// The user's home, else the current folder.
std::string DefaultFolder()
{
    // Only an absolute HOME is taken: unset, or relative such as "docs", it falls through to the
    // current folder, and to "/" when that cannot be read either.
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    char here[B_PATH_NAME_LENGTH];
    if (getcwd(here, sizeof(here)) != nullptr)
        return here;
    return "/";
}

} // namespace

BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
    uint32 nodeFlavors, bool, BMessage* message, BRefFilter* filter, bool modal, bool hideWhenDone)
    : fMode(mode)
    , fWindow(new FilePanelWindow(mode, modal, nodeFlavors, filter))
    , fWindowMessenger(fWindow)
    , fFolder(fWindow->SharedFolder())
{
    fWindow->SetTarget(target != nullptr ? *target : be_app_messenger);
    if (message != nullptr)
        fWindow->SetMessage(std::make_unique<BMessage>(*message));
    fWindow->SetHideWhenDone(hideWhenDone);
    // Set before the caller's directory, so a directory that SetPanelDirectory() ignores still
    // leaves the panel with a folder to list.
    fWindow->SetFolder(DefaultFolder());
    if (directory != nullptr)
        SetPanelDirectory(directory);
}

// The window may already have gone with the application; the messenger knows.
BFilePanel::~BFilePanel()
{
    // Quit() is called with the window locked and ends the window along with its lock, so no
    // Unlock() follows here as it does in WithWindow().
    if (fWindowMessenger.LockTarget())
        fWindow->Quit();
}

// The function runs on the caller's thread and has finished before this returns, which is why
// callers may capture their locals by reference. When it returns false the function has not run.
template <class Function> bool BFilePanel::WithWindow(Function function) const
{
    if (!fWindowMessenger.LockTarget())
        return false;
    function(fWindow);
    fWindow->Unlock();
    return true;
}

void BFilePanel::Show()
{
    WithWindow([](FilePanelWindow* window) {
        window->PrepareToShow();
        if (window->IsHidden()) {
            window->PlaceOverTarget();
            window->Show();
        }
    });
}

void BFilePanel::Hide()
{
    WithWindow([](FilePanelWindow* window) {
        if (!window->IsHidden())
            window->Hide();
    });
}

bool BFilePanel::IsShowing() const
{
    bool showing = false;
    WithWindow([&showing](FilePanelWindow* window) { showing = !window->IsHidden(); });
    return showing;
}

void BFilePanel::Refresh()
{
    WithWindow([](FilePanelWindow* window) { window->Reload(); });
}

BWindow* BFilePanel::Window() const
{
    return fWindowMessenger.IsValid() ? fWindow : nullptr;
}

void BFilePanel::SetTarget(BMessenger target)
{
    WithWindow([&target](FilePanelWindow* window) { window->SetTarget(target); });
}

BMessenger BFilePanel::Messenger() const
{
    BMessenger target;
    WithWindow([&target](FilePanelWindow* window) { target = window->Target(); });
    return target;
}

void BFilePanel::SetMessage(BMessage* message)
{
    WithWindow([message](FilePanelWindow* window) {
        // With null the window holds no message and falls back to the command of its mode.
        window->SetMessage(message != nullptr ? std::make_unique<BMessage>(*message) : nullptr);
    });
}

void BFilePanel::SetHideWhenDone(bool hideWhenDone)
{
    WithWindow([hideWhenDone](FilePanelWindow* window) { window->SetHideWhenDone(hideWhenDone); });
}

bool BFilePanel::HidesWhenDone() const
{
    bool hides = false;
    WithWindow([&hides](FilePanelWindow* window) { hides = window->HidesWhenDone(); });
    return hides;
}

void BFilePanel::SetPanelDirectory(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return;
    std::string clean;
    if (BPath::Normalize(path, &clean) != B_OK)
        return;
    WithWindow([&clean](FilePanelWindow* window) { window->SetFolder(clean); });
}

void BFilePanel::SetPanelDirectory(const entry_ref* ref)
{
    if (ref != nullptr && !ref->directory.empty())
        SetPanelDirectory(ref->FullPath().c_str());
}

void BFilePanel::SetPanelDirectory(const BEntry* entry)
{
    if (entry != nullptr && entry->InitCheck() == B_OK)
        SetPanelDirectory(entry->FullPath().c_str());
}

void BFilePanel::SetPanelDirectory(const BDirectory* directory)
{
    if (directory != nullptr && directory->InitCheck() == B_OK)
        SetPanelDirectory(directory->FullPath().c_str());
}

status_t BFilePanel::GetPanelDirectory(entry_ref* ref) const
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    // Splits the path into parent and name: "/home/docs" gives directory "/home" and name "docs".
    std::string folder = fFolder->Get();
    *ref = entry_ref(BPath::FolderOf(folder).c_str(), BPath::LeafOf(folder).c_str());
    return B_OK;
}

void BFilePanel::SetSaveText(const char* text)
{
    WithWindow([text](FilePanelWindow* window) { window->SetSaveText(text); });
}

void BFilePanel::SetButtonLabel(file_panel_button button, const char* label)
{
    WithWindow([button, label](FilePanelWindow* window) { window->SetButtonLabel(button, label); });
}
