#pragma once

// Answers the program's alerts from a test as a user would: it waits for an
// alert to come up, notes what it says, and clicks the chosen button through
// the headless display (or types a key into the alert), so the answer takes the
// same road as a real one.

#include <HeadlessDisplay.h>

#include <OS.h>

#include <set>
#include <string>
#include <vector>

class BAlert;

class AlertDriver {
public:
    // What an alert showed when it was answered.
    struct Seen {
        std::string title;
        std::string text;
        std::vector<std::string> buttons;
        int32 type = 0;
        int32 defaultButton = -1;
        display_window_id id = 0;
    };

    explicit AlertDriver(HeadlessDisplay& display);

    // Waits for a shown alert that this driver has not answered yet and clicks
    // its button at index; false when none came in time or it has no such button.
    bool Answer(int32 index, Seen* seen = nullptr, bigtime_t timeout = 5000000);
    // The same, typing the bytes of a key instead (Enter "\n", Escape "\x1b").
    bool AnswerWithKey(const char* bytes, Seen* seen = nullptr, bigtime_t timeout = 5000000);
    // Waits for a shown alert not answered yet and describes it without answering.
    bool WaitForAlert(Seen* seen, bigtime_t timeout = 5000000);
    // Whether any alert is still on the display, answered or not.
    bool AnyShown() const;

private:
    bool Find(Seen* seen, BPoint* buttonCentre, int32 index, bigtime_t timeout);
    bool IsWaiting(BAlert* alert);
    static void Describe(BAlert* alert, Seen* seen);

    HeadlessDisplay& fDisplay;
    std::set<display_window_id> fAnswered;
};
