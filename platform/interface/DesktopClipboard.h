#pragma once

#include <string>

// The desktop's own clipboard text (UTF-8), shared with every other program of the
// desktop, beside the program's named clipboards (BClipboard). Whichever display
// backend shows the windows keeps it, so code that exchanges text with other programs
// asks here and never names the backend. Callable from any thread; what comes back is
// outside input and must be checked.
class DesktopClipboard {
public:
    static void SetText(const std::string& text);
    // "" when the desktop has no clipboard or it holds no text.
    static std::string Text();
};
