/*
 * Finds a shown alert, copies what it says and answers it with injected mouse or key events.
 * Answer, AnswerWithKey and WaitForAlert all go through Find, which retries until an alert passes
 * IsWaiting or the time is up. The ids in fAnswered keep an alert that is still closing from being
 * taken twice. DialogWatch is told of each alert found and each one answered, so that it leaves
 * them to the test.
 */
#include "AlertDriver.h"

#include "DialogWatch.h"

#include <Alert.h>
#include <AppDefs.h>
#include <Button.h>
#include <WindowSearch.h>

AlertDriver::AlertDriver(HeadlessDisplay& display)
    : fDisplay(display)
{
}

bool AlertDriver::Answer(int32 index, Seen* seen, bigtime_t timeout)
{
    Seen found;
    BPoint centre;
    if (!Find(&found, &centre, index, timeout))
        return false;
    // Find has claimed the alert by now, but it is not marked answered, so a later call can still
    // answer it.
    if (index < 0 || index >= static_cast<int32>(found.buttons.size()))
        return false;
    // Recorded before the click, because the alert may close on its own thread as soon as the
    // click arrives.
    fAnswered.insert(found.id);
    DialogWatch::Answered(found.id);
    if (seen != nullptr)
        *seen = found;
    return fDisplay.InjectMouseDown(found.id, centre, B_PRIMARY_MOUSE_BUTTON)
        && fDisplay.InjectMouseUp(found.id, centre, 0);
}

bool AlertDriver::AnswerWithKey(const char* bytes, Seen* seen, bigtime_t timeout)
{
    Seen found;
    BPoint centre;
    // With index -1 Find leaves centre alone; a key needs no position.
    if (!Find(&found, &centre, -1, timeout))
        return false;
    fAnswered.insert(found.id);
    DialogWatch::Answered(found.id);
    if (seen != nullptr)
        *seen = found;
    return fDisplay.InjectKey(found.id, bytes);
}

bool AlertDriver::WaitForAlert(Seen* seen, bigtime_t timeout)
{
    BPoint centre;
    return Find(seen, &centre, -1, timeout);
}

bool AlertDriver::AnyShown() const
{
    return FindLocked<BAlert>(BAlert::Alerts(), [](BAlert* alert) { return !alert->IsHidden(); });
}

// The alert is read with its window locked, so it cannot go away meanwhile.
bool AlertDriver::Find(Seen* seen, BPoint* buttonCentre, int32 index, bigtime_t timeout)
{
    // Lasts for the whole search, so the watch holds back from closing an alert this driver is
    // about to find.
    DialogWatch::Waiting waiting(DialogWatch::kAlert);
    auto take = [&](BAlert* alert) {
        if (!IsWaiting(alert))
            return false;
        DialogWatch::Claim(alert->DisplayWindow());
        Describe(alert, seen);
        if (index >= 0 && index < alert->CountButtons()) {
            BButton* button = alert->ButtonAt(index);
            *buttonCentre = CentreInWindow(button, button->Bounds());
        }
        return true;
    };
    return RetryUntil(timeout, [&] { return FindLocked<BAlert>(BAlert::Alerts(), take); });
}

// Shown on the display and not answered yet.
bool AlertDriver::IsWaiting(BAlert* alert)
{
    HeadlessDisplay::WindowInfo info;
    return !alert->IsHidden() && alert->DisplayWindow() != 0
        && fAnswered.count(alert->DisplayWindow()) == 0
        && fDisplay.GetWindow(alert->DisplayWindow(), &info) && info.shown;
}

void AlertDriver::Describe(BAlert* alert, Seen* seen)
{
    seen->title = alert->Title();
    seen->text = alert->Text();
    seen->type = alert->Type();
    seen->id = alert->DisplayWindow();
    seen->buttons.clear();
    // Stays -1 when no button is the default, even if seen was filled by an earlier alert.
    seen->defaultButton = -1;
    for (int32 i = 0; i < alert->CountButtons(); i++) {
        BButton* button = alert->ButtonAt(i);
        seen->buttons.push_back(button->Label());
        if (button->IsDefault())
            seen->defaultButton = i;
    }
}
