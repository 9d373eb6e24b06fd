/*
 * Hands clipboard text to and from the display in use, keeping no copy.
 */
#include "DesktopClipboard.h"

#include "Display.h"

void DesktopClipboard::SetText(const std::string& text)
{
    Display::Get()->SetClipboardText(text.c_str());
}

std::string DesktopClipboard::Text()
{
    return Display::Get()->ClipboardText();
}
