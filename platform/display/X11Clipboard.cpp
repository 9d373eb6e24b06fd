#include "X11Clipboard.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <cstring>

namespace {

// A ChangeProperty request with an extended length holds seven words besides its
// data, which is padded to a whole word.
constexpr size_t kRequestHead = 7 * 4 + 3;
// Every X server takes requests of this many words.
constexpr size_t kLeastRequestWords = 65535;

} // namespace

size_t X11Clipboard::LongestText(SDL_Window* window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return SIZE_MAX;
    size_t words = kLeastRequestWords;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        long extended = XExtendedMaxRequestSize(info.info.x11.display);
        long plain = XMaxRequestSize(info.info.x11.display);
        words = static_cast<size_t>(extended > 0 ? extended : plain);
    }
    return words * 4 > kRequestHead ? words * 4 - kRequestHead : 0;
}
