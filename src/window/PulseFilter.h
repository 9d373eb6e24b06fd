#pragma once

#include <MessageFilter.h>

// Keeps running generations from flooding the main window: a pulse that arrives
// while more than four other messages wait is dropped, so menu commands, clicks and
// redraws still get through when a generation takes longer than the pulse period.
class TPulseFilter : public BMessageFilter {
public:
    TPulseFilter();
    ~TPulseFilter() override;

    filter_result Filter(BMessage* message, BHandler** target) override;
};
