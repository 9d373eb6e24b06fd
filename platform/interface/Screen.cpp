/*
 * Answers the display's frame for the main screen and BRect() otherwise.
 */
#include "Screen.h"

#include "Display.h"

BScreen::BScreen(screen_id id)
    : fValid(id == B_MAIN_SCREEN_ID)
{
}

BRect BScreen::Frame() const
{
    if (!fValid)
        return BRect();
    return Display::Get()->ScreenFrame();
}
