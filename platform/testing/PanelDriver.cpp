/*
 * Works a file panel through injected clicks and keys, and reads its state with the window locked.
 * WaitForPanel must succeed first: it sets the messenger, window, id and WindowDriver that the
 * other calls use. Input goes in without the lock, and each step then waits for the panel to be
 * idle, so that the next read sees the result. The whole tasks at the end are chains of these
 * steps and stop at the first that fails.
 */
#include "PanelDriver.h"

#include "DialogWatch.h"

#include <AppDefs.h>
#include <Button.h>
#include <FilePanelWindow.h>
#include <FolderListView.h>
#include <Path.h>
#include <TextControl.h>
#include <WindowSearch.h>

#include <cmath>

namespace {

// Counts the bytes that do not continue a UTF-8 character (continuation bytes have the form
// 10xxxxxx): "aé" is three bytes but counts as 2.
int32 CountCharacters(const std::string& text)
{
    int32 count = 0;
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

} // namespace

PanelDriver::PanelDriver(HeadlessDisplay& display)
    : fDisplay(display)
{
}

template <class Function> bool PanelDriver::Locked(Function function)
{
    // Goes through the messenger instead of trusting fWindow, which may point to a deleted window.
    // When the panel is gone function does not run, so the readers below return their empty or
    // false starting value.
    return fWindow != nullptr && RunLocked<FilePanelWindow>(fPanel, function);
}

namespace {

// A panel just shown again may not be shown on the display yet, which refuses input
// until it is; a refused event has done nothing, so it is offered again.
template <class Event> bool Offer(Event event)
{
    return RetryUntil(2000000, event);
}

} // namespace

bool PanelDriver::WaitForPanel(file_panel_mode mode, bigtime_t timeout)
{
    // Tells the watch that a panel is expected, so it does not close one before the search finds
    // it.
    DialogWatch::Waiting waiting(DialogWatch::kPanel);
    auto take = [&](FilePanelWindow* window) {
        HeadlessDisplay::WindowInfo info;
        bool usable = window->Mode() == mode && !window->IsHidden()
            && fDisplay.GetWindow(window->DisplayWindow(), &info) && info.shown;
        // Claimed even when it is the panel already being driven, since it may have been shown
        // again under another id.
        if (usable)
            DialogWatch::Claim(window->DisplayWindow());
        // A window takes one driver: its idle probe would swallow another's. A
        // new panel's window may stand where a deleted one stood; its messenger
        // tells them apart.
        if (usable && (window != fWindow || BMessenger(window) != fPanel)) {
            fPanel = BMessenger(window);
            fWindow = window;
            fId = window->DisplayWindow();
            fDriver = std::make_unique<WindowDriver>(fDisplay, fWindow);
        }
        return usable;
    };
    auto search = [&] { return FindLocked<FilePanelWindow>(FilePanelWindow::Panels(), take); };
    // The wait for idle comes after the search has let go of the window's lock, which the panel
    // needs to handle its messages. fDriver is set by then: a search that succeeds has either made
    // it or found the panel it was made for.
    return RetryUntil(timeout, search) && fDriver->WaitForIdle();
}

bool PanelDriver::IsShown()
{
    bool shown = false;
    Locked([&](FilePanelWindow* window) { shown = !window->IsHidden(); });
    return shown;
}

std::string PanelDriver::Title()
{
    std::string text;
    Locked([&](FilePanelWindow* window) { text = window->Title(); });
    return text;
}

std::string PanelDriver::Folder()
{
    std::string text;
    Locked([&](FilePanelWindow* window) { text = window->PathText(); });
    return text;
}

std::vector<std::string> PanelDriver::Rows()
{
    std::vector<std::string> rows;
    Locked([&](FilePanelWindow* window) {
        for (int32 i = 0; i < window->List()->CountRows(); i++)
            rows.push_back(window->List()->RowAt(i).name);
    });
    return rows;
}

std::string PanelDriver::Selected()
{
    std::string name;
    Locked([&](FilePanelWindow* window) {
        // A negative row means that nothing is selected; the name then stays empty.
        int32 row = window->List()->Selection();
        if (row >= 0)
            name = window->List()->RowAt(row).name;
    });
    return name;
}

std::string PanelDriver::Name()
{
    std::string text;
    Locked([&](FilePanelWindow* window) {
        // A panel may have no name field; that reads as an empty name.
        if (window->NameField() != nullptr)
            text = window->NameField()->Text();
    });
    return text;
}

std::string PanelDriver::Notice()
{
    std::string text;
    Locked([&](FilePanelWindow* window) { text = window->Notice(); });
    return text;
}

std::string PanelDriver::ActionLabel()
{
    std::string text;
    Locked([&](FilePanelWindow* window) { text = window->ActionButton()->Label(); });
    return text;
}

std::string PanelDriver::HomeLabel()
{
    std::string text;
    Locked([&](FilePanelWindow* window) {
        if (auto* home = dynamic_cast<BButton*>(window->FindView("HomeButton")))
            text = home->Label();
    });
    return text;
}

std::string PanelDriver::CancelLabel()
{
    std::string text;
    Locked([&](FilePanelWindow* window) { text = window->CancelButton()->Label(); });
    return text;
}

bool PanelDriver::ClickAt(BPoint where, int32 clicks)
{
    // Each press carries its number in the series: for a double click the events are down 1, up,
    // down 2, up.
    for (int32 click = 1; click <= clicks; click++) {
        if (!Offer([&] {
                return fDisplay.InjectMouseDown(fId, where, B_PRIMARY_MOUSE_BUTTON, 0, click);
            })
            || !Offer([&] { return fDisplay.InjectMouseUp(fId, where, 0); }))
            return false;
    }
    // Must run without the panel's lock, or the panel could not handle the clicks it is waiting
    // for.
    return fDriver->WaitForIdle();
}

// Finds the view by name and clicks its centre; false when it is missing or hidden. Only the
// position leaves the locked block, not the view, which may be gone once the lock is released.
bool PanelDriver::ClickView(const char* which)
{
    BPoint centre;
    bool found = false;
    Locked([&](FilePanelWindow* window) {
        BView* view = window->FindView(which);
        if (view != nullptr && !view->IsHidden()) {
            centre = CentreInWindow(view, view->Bounds());
            found = true;
        }
    });
    return found && ClickAt(centre, 1);
}

// A row that is wholly in sight needs no input. Otherwise it clicks the first whole row in sight
// and moves the selection from there with arrow keys, which makes the list scroll. This changes
// the selection even if the call fails later.
bool PanelDriver::ShowRow(const std::string& name, BPoint* centre)
{
    int32 target = -1;
    int32 firstVisible = -1;
    bool visible = false;
    BPoint firstCentre;
    Locked([&](FilePanelWindow* window) {
        FolderListView* list = window->List();
        // ".." stands for the parent row only if the list has one at the top; otherwise it is
        // looked up like any other name.
        target = name == ".." && list->IsParentRow(0) ? 0 : list->IndexOf(name);
        if (target < 0)
            return;
        BRect bounds = list->Bounds();
        visible = bounds.Contains(list->RowFrame(target));
        *centre = CentreInWindow(list, list->RowFrame(target));
        float height = list->RowHeight();
        // Rounds up to skip a row cut off at the top: with rows 20 high and bounds.top at 50, 2.5
        // becomes row 3, which starts at 60.
        firstVisible = static_cast<int32>(std::ceil(bounds.top / height));
        firstCentre = CentreInWindow(list, list->RowFrame(firstVisible));
    });
    if (target < 0)
        return false;
    if (visible)
        return true;
    if (!ClickAt(firstCentre, 1))
        return false;
    // 0x1f moves down and 0x1e up, one row a key: from row 3, row 7 takes four keys down and row 1
    // two keys up.
    const char* key = target > firstVisible ? "\x1f" : "\x1e";
    for (int32 i = 0; i < std::abs(target - firstVisible); i++) {
        if (!Offer([&] { return fDisplay.InjectKey(fId, key); }))
            return false;
    }
    // Every key must be handled before the list is read again, or the position would be from
    // before the scrolling.
    if (!fDriver->WaitForIdle())
        return false;
    Locked([&](FilePanelWindow* window) {
        FolderListView* list = window->List();
        // The list has scrolled, so both the visibility and the centre are worked out anew.
        visible = list->Bounds().Contains(list->RowFrame(target));
        *centre = CentreInWindow(list, list->RowFrame(target));
    });
    return visible;
}

bool PanelDriver::ClickRow(const std::string& name)
{
    BPoint centre;
    return ShowRow(name, &centre) && ClickAt(centre, 1);
}

bool PanelDriver::DoubleClickRow(const std::string& name)
{
    BPoint centre;
    return ShowRow(name, &centre) && ClickAt(centre, 2);
}

// Replaces the whole name as a user would: focuses the field with a click, deletes the old text
// and types the new one. An empty name just clears the field.
bool PanelDriver::TypeName(const std::string& name)
{
    if (!ClickView("NameField"))
        return false;
    int32 old = CountCharacters(Name());
    // Puts the caret at the end, wherever the click left it, since backspace deletes what stands
    // before it.
    if (!Offer([&] { return fDisplay.InjectKey(fId, "\x04"); }))
        return false;
    // One backspace for each character, not each byte: "aé" takes two.
    for (int32 i = 0; i < old; i++) {
        if (!Offer([&] { return fDisplay.InjectKey(fId, "\x08"); }))
            return false;
    }
    for (size_t at = 0; at < name.size();) {
        size_t length = 1;
        // Takes in the continuation bytes, so that a character arrives as one key: "é" is sent as
        // two bytes together, not as two broken keys.
        while (at + length < name.size()
            && (static_cast<unsigned char>(name[at + length]) & 0xC0) == 0x80)
            length++;
        if (!Offer([&] { return fDisplay.InjectKey(fId, name.substr(at, length).c_str()); }))
            return false;
        at += length;
    }
    // Reads the field back, so text that it refused or changed makes the step fail.
    return fDriver->WaitForIdle() && Name() == name;
}

bool PanelDriver::PressAction()
{
    return ClickView("ActionButton");
}

bool PanelDriver::PressCancel()
{
    return ClickView("CancelButton");
}

bool PanelDriver::PressHome()
{
    return ClickView("HomeButton");
}

bool PanelDriver::Key(const char* bytes, int32 modifiers)
{
    // fDriver is null until a panel has been found; the test comes first because the wait needs
    // it.
    return fDriver != nullptr && Offer([&] { return fDisplay.InjectKey(fId, bytes, 0, modifiers); })
        && fDriver->WaitForIdle();
}

bool PanelDriver::Close()
{
    return fDriver != nullptr && fDisplay.InjectClose(fId) && fDriver->WaitForIdle();
}

// Moves one level a step: down if the target lies below the folder shown, otherwise up. From /a/b
// to /a/c/d it opens "..", then "c", then "d".
bool PanelDriver::GoToFolder(const std::string& path)
{
    std::string target;
    if (BPath::Normalize(path, &target) != B_OK)
        return false;
    // The limit ends the walk if the double clicks do not bring the panel to the target.
    for (int step = 0; step < 256; step++) {
        std::string current = Folder();
        // An empty folder means that the panel can no longer be read.
        if (current.empty())
            return false;
        if (current == target)
            return true;
        // The slash at the end keeps /ab from passing as a folder inside /a; the root already ends
        // in one.
        std::string prefix = current == "/" ? "/" : current + "/";
        if (target.compare(0, prefix.size(), prefix) == 0) {
            std::string next = target.substr(prefix.size());
            // Cuts "c/d" to "c"; for the last part find returns npos and substr keeps it whole.
            next = next.substr(0, next.find('/'));
            if (!DoubleClickRow(next))
                return false;
        } else if (!DoubleClickRow("..")) {
            return false;
        }
    }
    return false;
}

bool PanelDriver::ChooseFile(const std::string& path)
{
    std::string clean;
    if (BPath::Normalize(path, &clean) != B_OK)
        return false;
    // Normalized before it is split, so that the folder and the leaf come from the same clean
    // path.
    return GoToFolder(BPath::FolderOf(clean)) && ClickRow(BPath::LeafOf(clean)) && PressAction();
}

bool PanelDriver::SaveAs(const std::string& folder, const std::string& name)
{
    // TypeName succeeds only when the field holds exactly this name, so the button is not pressed
    // with another one.
    return GoToFolder(folder) && TypeName(name) && PressAction();
}
