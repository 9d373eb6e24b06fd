#include "SdlInput.h"

#include "InputMessage.h"

#include <AppDefs.h>

#include <cstring>

std::unique_ptr<BMessage> SdlInput::KeyDown(const SDL_KeyboardEvent& event)
{
    std::string bytes = KeyBytes(event.keysym);
    // An ordinary letter stops here, because its character arrives through TextInput(); a message
    // from both would type it twice.
    if (bytes.empty())
        return nullptr;
    return InputMessage::Key(bytes.c_str(), event.keysym.scancode, Modifiers(event.keysym.mod));
}

int32 SdlInput::Modifiers(Uint16 sdlModifiers)
{
    int32 modifiers = 0;
    if ((sdlModifiers & KMOD_SHIFT) != 0)
        modifiers |= B_SHIFT_KEY;
    // One Ctrl key, left or right, sets both bits, so a test for either modifier succeeds.
    if ((sdlModifiers & KMOD_CTRL) != 0)
        modifiers |= B_CONTROL_KEY | B_COMMAND_KEY;
    if ((sdlModifiers & KMOD_ALT) != 0)
        modifiers |= B_OPTION_KEY;
    return modifiers;
}

int32 SdlInput::Buttons(Uint32 sdlMask)
{
    // Bits are mapped one by one, so buttons held together all appear in the result; SDL's extra
    // side buttons are dropped.
    int32 buttons = 0;
    if ((sdlMask & SDL_BUTTON_LMASK) != 0)
        buttons |= B_PRIMARY_MOUSE_BUTTON;
    if ((sdlMask & SDL_BUTTON_RMASK) != 0)
        buttons |= B_SECONDARY_MOUSE_BUTTON;
    if ((sdlMask & SDL_BUTTON_MMASK) != 0)
        buttons |= B_TERTIARY_MOUSE_BUTTON;
    return buttons;
}

std::string SdlInput::KeyBytes(const SDL_Keysym& key)
{
    // These keys are matched before the Ctrl test below, so Ctrl+Left yields the same byte as Left
    // and differs only in the modifiers KeyDown() adds.
    switch (key.sym) {
    case SDLK_LEFT:
        return std::string(1, B_LEFT_ARROW);
    case SDLK_RIGHT:
        return std::string(1, B_RIGHT_ARROW);
    case SDLK_UP:
        return std::string(1, B_UP_ARROW);
    case SDLK_DOWN:
        return std::string(1, B_DOWN_ARROW);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return std::string(1, B_ENTER);
    case SDLK_BACKSPACE:
        return std::string(1, B_BACKSPACE);
    case SDLK_DELETE:
        return std::string(1, B_DELETE);
    case SDLK_TAB:
        return std::string(1, B_TAB);
    case SDLK_ESCAPE:
        return std::string(1, B_ESCAPE);
    case SDLK_HOME:
        return std::string(1, B_HOME);
    case SDLK_END:
        return std::string(1, B_END);
    case SDLK_PAGEUP:
        return std::string(1, B_PAGE_UP);
    case SDLK_PAGEDOWN:
        return std::string(1, B_PAGE_DOWN);
    default:
        break;
    }
    // F1 to F12 share one byte; the scancode KeyDown() passes along tells them apart.
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12)
        return std::string(1, B_FUNCTION_KEY);
    // With Ctrl held, SDL sends no text; the key's own character is the shortcut.
    // Letters come lower case from SDL and are raised with Shift.
    if ((key.mod & KMOD_CTRL) != 0 && key.sym > ' ' && key.sym < 0x7f) {
        char character = static_cast<char>(key.sym);
        // Ctrl+Shift+S arrives as 's' (115) and becomes 115 - 97 + 65 = 83, 'S'. Digits and
        // punctuation stay unshifted.
        if ((key.mod & KMOD_SHIFT) != 0 && character >= 'a' && character <= 'z')
            character = static_cast<char>(character - 'a' + 'A');
        return std::string(1, character);
    }
    return std::string();
}

std::unique_ptr<BMessage> SdlInput::TextInput(const SDL_TextInputEvent& event, Uint16 modifiers)
{
    // The text field is a fixed array; never read past it even if SDL left it
    // unterminated.
    std::string text(event.text, strnlen(event.text, sizeof(event.text)));
    if (text.empty())
        return nullptr;
    // With Ctrl held the key press already gave its character (KeyBytes); X11 also
    // sends the text of Ctrl and a punctuation key such as '=', which would be the same
    // shortcut a second time.
    if ((modifiers & KMOD_CTRL) != 0 && text.size() == 1 && text[0] > ' ' && text[0] < 0x7f)
        return nullptr;
    return InputMessage::Key(text.c_str(), 0, Modifiers(modifiers));
}

std::unique_ptr<BMessage> SdlInput::Button(
    const SDL_MouseButtonEvent& event, Uint32 buttons, Uint16 modifiers)
{
    uint32 what = event.type == SDL_MOUSEBUTTONDOWN ? B_MOUSE_DOWN : B_MOUSE_UP;
    return InputMessage::Mouse(
        what, BPoint(event.x, event.y), Buttons(buttons), Modifiers(modifiers), event.clicks);
}

std::unique_ptr<BMessage> SdlInput::Motion(const SDL_MouseMotionEvent& event, Uint16 modifiers)
{
    return InputMessage::Mouse(
        B_MOUSE_MOVED, BPoint(event.x, event.y), Buttons(event.state), Modifiers(modifiers));
}

std::unique_ptr<BMessage> SdlInput::Wheel(const SDL_MouseWheelEvent& event, Uint16 modifiers)
{
    // SDL counts a turn away from the user as positive; the platform scrolls
    // towards the end of the document for positive deltas.
    float sign = event.direction == SDL_MOUSEWHEEL_FLIPPED ? 1.0f : -1.0f;
    // A normal turn of y = 1 gives -1 and x = 1 stays 1; a flipped event reverses both.
    return InputMessage::Wheel(-sign * event.x, sign * event.y, Modifiers(modifiers));
}
