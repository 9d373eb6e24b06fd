#include "DefaultDisplay.h"

#include "HeadlessDisplay.h"
#include "SdlDisplay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as not set.
    return value != nullptr && value[0] != '\0';
}

} // namespace

std::unique_ptr<Display> DefaultDisplay::Make(std::string* error)
{
    if (const char* choice = std::getenv(kChoiceVariable); choice != nullptr && choice[0] != '\0') {
        if (std::strcmp(choice, kHeadless) == 0)
            return std::make_unique<HeadlessDisplay>();
        *error = std::string(kChoiceVariable) + "=" + choice
            + " is not understood; the one value it takes is \"" + kHeadless + "\"";
        return nullptr;
    }
    if (!DesktopAvailable()) {
        *error = "neither DISPLAY nor WAYLAND_DISPLAY is set, so there is no desktop to show "
                 "windows on";
        return nullptr;
    }
    std::string reason;
    if (std::unique_ptr<SdlDisplay> display = SdlDisplay::Create(&reason))
        return display;
    *error = "cannot open the desktop display (" + reason + ")";
    return nullptr;
}

void DefaultDisplay::Install()
{
    Display::SetFactory(&DefaultDisplay::MakeOrExit);
}

bool DefaultDisplay::DesktopAvailable()
{
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

// The first Display::Get() comes before any window is open and before anything is
// written, so there is nothing to save or close: the process ends at once, without
// running other threads' objects' destructors under their feet.
std::unique_ptr<Display> DefaultDisplay::MakeOrExit()
{
    std::string error;
    if (std::unique_ptr<Display> display = Make(&error))
        return display;
    std::fprintf(
        stderr, "%s: no window can be shown: %s.\n", program_invocation_short_name, error.c_str());
    std::fflush(nullptr);
    std::_Exit(kNoDisplayStatus);
}
