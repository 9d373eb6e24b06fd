#pragma once

// Translation of SDL's input events into the platform's input messages. Kept
// apart from the display thread so that the key and button tables can be
// checked with hand-made events, without a screen.
//
// Keys reach a window by two roads: typed text arrives as SDL_TEXTINPUT (UTF-8,
// from the input method too, so Japanese works), and SDL_KEYDOWN is used only
// for what produces no text: the editing and cursor keys, function keys, and
// Ctrl with a character, which is how shortcuts reach the menus (Ctrl stands
// for the platform's Command key).

#include <Message.h>

#include <SDL.h>

#include <memory>
#include <string>

class SdlInput {
public:
    static int32 Modifiers(Uint16 sdlModifiers);
    // SDL's button mask (SDL_BUTTON_LMASK...) as B_PRIMARY_MOUSE_BUTTON...
    static int32 Buttons(Uint32 sdlMask);
    // The "bytes" of a key press that yields no text, or "" when the press is
    // left to SDL_TEXTINPUT (or means nothing to the platform).
    static std::string KeyBytes(const SDL_Keysym& key);

    // nullptr when the event is not one a window is told about.
    static std::unique_ptr<BMessage> KeyDown(const SDL_KeyboardEvent& event);
    static std::unique_ptr<BMessage> TextInput(const SDL_TextInputEvent& event, Uint16 modifiers);
    // buttons is the whole button state after the event (SDL_GetMouseState()).
    static std::unique_ptr<BMessage> Button(
        const SDL_MouseButtonEvent& event, Uint32 buttons, Uint16 modifiers);
    static std::unique_ptr<BMessage> Motion(const SDL_MouseMotionEvent& event, Uint16 modifiers);
    static std::unique_ptr<BMessage> Wheel(const SDL_MouseWheelEvent& event, Uint16 modifiers);
};
