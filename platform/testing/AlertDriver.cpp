#include "AlertDriver.h"

#include <Alert.h>
#include <AppDefs.h>
#include <Button.h>

#include <cmath>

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
    if (index < 0 || index >= static_cast<int32>(found.buttons.size()))
        return false;
    fAnswered.insert(found.id);
    if (seen != nullptr)
        *seen = found;
    return fDisplay.InjectMouseDown(found.id, centre, B_PRIMARY_MOUSE_BUTTON)
        && fDisplay.InjectMouseUp(found.id, centre, 0);
}

bool AlertDriver::AnswerWithKey(const char* bytes, Seen* seen, bigtime_t timeout)
{
    Seen found;
    BPoint centre;
    if (!Find(&found, &centre, -1, timeout))
        return false;
    fAnswered.insert(found.id);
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
    for (const BMessenger& messenger : BAlert::Alerts()) {
        if (!messenger.LockTarget())
            continue;
        BLooper* looper = nullptr;
        messenger.Target(&looper);
        auto* alert = dynamic_cast<BAlert*>(looper);
        bool shown = alert != nullptr && !alert->IsHidden();
        looper->Unlock();
        if (shown)
            return true;
    }
    return false;
}

// The alert is read with its window locked, so it cannot go away meanwhile; the
// button's centre is taken in window coordinates, where the display delivers
// the click.
bool AlertDriver::Find(Seen* seen, BPoint* buttonCentre, int32 index, bigtime_t timeout)
{
    bigtime_t deadline = system_time() + timeout;
    do {
        for (const BMessenger& messenger : BAlert::Alerts()) {
            if (!messenger.LockTarget())
                continue;
            BLooper* looper = nullptr;
            messenger.Target(&looper);
            auto* alert = dynamic_cast<BAlert*>(looper);
            HeadlessDisplay::WindowInfo info;
            bool usable = alert != nullptr && !alert->IsHidden() && alert->DisplayWindow() != 0
                && fAnswered.count(alert->DisplayWindow()) == 0
                && fDisplay.GetWindow(alert->DisplayWindow(), &info) && info.shown;
            if (usable) {
                seen->title = alert->Title();
                seen->text = alert->Text();
                seen->type = alert->Type();
                seen->id = alert->DisplayWindow();
                seen->buttons.clear();
                seen->defaultButton = -1;
                for (int32 i = 0; i < alert->CountButtons(); i++) {
                    BButton* button = alert->ButtonAt(i);
                    seen->buttons.push_back(button->Label());
                    if (button->IsDefault())
                        seen->defaultButton = i;
                    if (i == index) {
                        BRect frame = button->ConvertToScreen(button->Bounds());
                        frame.OffsetBy(-alert->Frame().left, -alert->Frame().top);
                        *buttonCentre = BPoint(std::floor((frame.left + frame.right) / 2),
                            std::floor((frame.top + frame.bottom) / 2));
                    }
                }
            }
            looper->Unlock();
            if (usable)
                return true;
        }
        snooze(5000);
    } while (system_time() < deadline);
    return false;
}
