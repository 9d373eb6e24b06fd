/*
 * Picks the display backend from the environment and falls back to a headless one when no desktop
 * is named or SDL cannot open it. Install only registers Make as the factory and opens nothing
 * itself.
 */
#include "DefaultDisplay.h"

#include "HeadlessDisplay.h"
#include "SdlDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as not set.
    return value != nullptr && value[0] != '\0';
}

} // namespace

std::unique_ptr<Display> DefaultDisplay::Make()
{
    if (!DesktopAvailable()) {
        std::fprintf(stderr,
            "No desktop display (neither DISPLAY nor WAYLAND_DISPLAY is set): "
            "running headless, windows are not shown.\n");
        return std::make_unique<HeadlessDisplay>();
    }
    std::string error;
    // A null display is not passed on: the headless one below takes its place.
    if (std::unique_ptr<SdlDisplay> display = SdlDisplay::Create(&error))
        return display;
    std::fprintf(stderr,
        "Cannot open the desktop display (%s): running headless, windows are not shown.\n",
        error.c_str());
    return std::make_unique<HeadlessDisplay>();
}

void DefaultDisplay::Install()
{
    Display::SetFactory(&DefaultDisplay::Make);
}

bool DefaultDisplay::DesktopAvailable()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}
