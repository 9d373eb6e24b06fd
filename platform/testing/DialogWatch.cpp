/*
 * Runs a thread that looks at the shown alerts and file panels every kLookPeriod and dismisses
 * those that no driver has claimed in time. Drivers report through static calls, so the waiting
 * counts, claims and answers are shared by the whole process and need no pointer to the watch.
 * Look and DismissAlerts both work from ShownDialogs and end in Dismiss, which fails the test and
 * closes the dialog. Both hold fLookLock throughout.
 */
#include "DialogWatch.h"

#include <Alert.h>
#include <FilePanelWindow.h>
#include <WindowSearch.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>

namespace {

constexpr auto kLookPeriod = std::chrono::milliseconds(20);

// How many drivers are waiting now, indexed by Kind; a count rather than a flag, since waits may
// overlap.
std::atomic<int32> sWaiting[2];
// Guards both sets below, which driver threads and the watch's thread use.
std::mutex sClaimsLock;
std::set<display_window_id> sClaims;
std::set<display_window_id> sAnswered;

// Takes sClaimsLock itself, so a caller must not already hold it: the mutex is not recursive.
bool IsIn(const std::set<display_window_id>& ids, display_window_id id)
{
    std::lock_guard guard(sClaimsLock);
    return ids.count(id) != 0;
}

} // namespace

DialogWatch::DialogWatch(HeadlessDisplay& display)
    : fDisplay(display)
{
    {
        // Emptied before the thread starts, so its first look cannot go by ids from an earlier
        // watch.
        std::lock_guard guard(sClaimsLock);
        sClaims.clear();
        sAnswered.clear();
    }
    fThread = std::thread([this] { Run(); });
}

DialogWatch::~DialogWatch()
{
    {
        // Setting the flag under the lock keeps the thread from missing the wake-up between its
        // check and its wait.
        std::lock_guard guard(fStopLock);
        fStop = true;
    }
    fStopped.notify_all();
    fThread.join();
}

DialogWatch::Waiting::Waiting(Kind kind)
    : fKind(kind)
{
    sWaiting[fKind]++;
}

DialogWatch::Waiting::~Waiting()
{
    sWaiting[fKind]--;
}

void DialogWatch::Claim(display_window_id id)
{
    std::lock_guard guard(sClaimsLock);
    sClaims.insert(id);
}

void DialogWatch::Answered(display_window_id id)
{
    std::lock_guard guard(sClaimsLock);
    // An answered alert counts as claimed too, so Look leaves it alone while it closes.
    sClaims.insert(id);
    sAnswered.insert(id);
}

void DialogWatch::DismissAlerts(bool answeredToo)
{
    std::lock_guard look(fLookLock);
    for (const auto& [id, dialog] : ShownDialogs()) {
        if (dialog.kind != kAlert)
            continue;
        if (IsIn(sAnswered, id)) {
            if (answeredToo)
                Dismiss(id, dialog, "An alert stayed up after it was answered: ");
        } else {
            Dismiss(id, dialog,
                IsIn(sClaims, id) ? "An alert was left unanswered when the test ended: "
                                  : "An alert that the test did not wait for came up: ");
        }
    }
}

void DialogWatch::Run()
{
    std::unique_lock lock(fStopLock);
    while (!fStopped.wait_for(lock, kLookPeriod, [this] { return fStop; })) {
        // Unlocked during the look, so that the destructor can set fStop meanwhile; the loop then
        // ends at the next check.
        lock.unlock();
        Look();
        lock.lock();
    }
}

void DialogWatch::Look()
{
    std::lock_guard look(fLookLock);
    std::map<display_window_id, Shown> shown = ShownDialogs();
    // Forgets dialogs that have gone, so one shown again under the same id gets a full grace
    // period.
    std::erase_if(fFirstSeen, [&](const auto& entry) { return shown.count(entry.first) == 0; });
    bigtime_t now = system_time();
    for (const auto& [id, dialog] : shown) {
        if (IsIn(sClaims, id))
            continue;
        // emplace keeps the time of the first sighting. A dialog first seen at 10 s is dismissed
        // by the first look from 13 s on; if a driver waits for its kind until 12 s, the time
        // moves along and that becomes about 15 s.
        auto [seen, added] = fFirstSeen.emplace(id, now);
        // A driver waiting for this kind of dialog takes it within a few milliseconds.
        if (sWaiting[dialog.kind] > 0)
            seen->second = now;
        else if (now - seen->second >= kGrace)
            Dismiss(id, dialog,
                dialog.kind == kAlert ? "An alert that the test did not wait for came up: "
                                      : "A file panel that the test did not wait for came up: ");
    }
}

// Each window is read while it is locked, so it cannot go away meanwhile.
std::map<display_window_id, DialogWatch::Shown> DialogWatch::ShownDialogs()
{
    std::map<display_window_id, Shown> shown;
    FindLocked<BAlert>(BAlert::Alerts(), [&](BAlert* alert) {
        display_window_id id = alert->DisplayWindow();
        if (!alert->IsHidden() && IsShown(id))
            shown[id] = Shown { kAlert, alert->Text() };
        // Returning false makes the search go on, so every alert is visited; the panels below work
        // the same way.
        return false;
    });
    FindLocked<FilePanelWindow>(FilePanelWindow::Panels(), [&](FilePanelWindow* panel) {
        display_window_id id = panel->DisplayWindow();
        if (!panel->IsHidden() && IsShown(id)) {
            shown[id]
                = Shown { kPanel, "\"" + std::string(panel->Title()) + "\" in " + panel->Folder() };
        }
        return false;
    });
    return shown;
}

bool DialogWatch::IsShown(display_window_id id)
{
    HeadlessDisplay::WindowInfo info;
    return id != 0 && fDisplay.GetWindow(id, &info) && info.shown;
}

// An alert is closed as if it went away unanswered (Go() answers -1); a panel is
// closed with its close box, which cancels it.
void DialogWatch::Dismiss(display_window_id id, const Shown& dialog, const char* why)
{
    // Marked first, so that later looks pass over the dialog while it closes and the failure is
    // reported once.
    Answered(id);
    ADD_FAILURE() << why << dialog.text;
    if (dialog.kind == kPanel) {
        fDisplay.InjectClose(id);
        return;
    }
    for (const BMessenger& messenger : BAlert::Alerts()) {
        if (!messenger.LockTarget())
            continue;
        BLooper* looper = nullptr;
        messenger.Target(&looper);
        auto* alert = dynamic_cast<BAlert*>(looper);
        if (alert != nullptr && alert->DisplayWindow() == id) {
            // Quit is called with the looper locked and ends the alert, so the return skips the
            // Unlock that the other loopers need.
            alert->Quit();
            return;
        }
        looper->Unlock();
    }
}
