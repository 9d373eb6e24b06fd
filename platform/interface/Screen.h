#pragma once

#include <InterfaceDefs.h>
#include <Rect.h>

// The screen the display shows windows on; there is one, the main screen.
class BScreen {
public:
    explicit BScreen(screen_id id = B_MAIN_SCREEN_ID);

    bool IsValid() const { return fValid; }
    // The whole screen: left and top 0, right and bottom its last column and row.
    BRect Frame() const;

private:
    bool fValid;
};
