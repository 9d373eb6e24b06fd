// The gallery of every control, in a real window on the desktop (headless with
// QUELVO_DISPLAY=headless: the display kit chooses).

#include "GalleryWindow.h"

#include <Application.h>

int main()
{
    BApplication application("application/x-vnd.Quelvo-Gallery");
    GalleryWindow* window = new GalleryWindow();
    window->Show();
    application.Run();
    return 0;
}
