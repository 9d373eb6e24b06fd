/*
 * Checks the translation of SDL events into the platform's input messages. Keys that produce no
 * text, and Ctrl with a character, go through KeyDown(), while typed text goes through
 * TextInput(). Between them a key press must be delivered once, so each returns null for what it
 * leaves to the other. Button and wheel events are given the held keys, and buttons also the held
 * button mask, as separate arguments. The events are built by hand, so no window or SDL start-up
 * is needed.
 */
#include <SdlInput.h>

#include <AppDefs.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The scancode is the same for all keys, so differing results must come from the key symbol and
// the modifiers.
SDL_KeyboardEvent KeyEvent(SDL_Keycode sym, Uint16 mod = KMOD_NONE)
{
    SDL_KeyboardEvent event {};
    event.type = SDL_KEYDOWN;
    event.keysym.sym = sym;
    event.keysym.mod = mod;
    event.keysym.scancode = SDL_SCANCODE_A;
    return event;
}

TEST(SdlInput, KeysWithoutTextBecomeThePlatformsCodes)
{
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        const char* bytes;
    };
    const Case cases[] = {
        { SDLK_LEFT, KMOD_NONE, "\x1c" },
        { SDLK_RIGHT, KMOD_NONE, "\x1d" },
        { SDLK_UP, KMOD_NONE, "\x1e" },
        { SDLK_DOWN, KMOD_SHIFT, "\x1f" },
        { SDLK_RETURN, KMOD_NONE, "\n" },
        { SDLK_KP_ENTER, KMOD_NONE, "\n" },
        { SDLK_BACKSPACE, KMOD_NONE, "\b" },
        { SDLK_DELETE, KMOD_NONE, "\x7f" },
        { SDLK_TAB, KMOD_NONE, "\t" },
        { SDLK_ESCAPE, KMOD_NONE, "\x1b" },
        { SDLK_HOME, KMOD_NONE, "\x01" },
        { SDLK_END, KMOD_NONE, "\x04" },
        { SDLK_PAGEUP, KMOD_NONE, "\x0b" },
        { SDLK_PAGEDOWN, KMOD_NONE, "\x0c" },
        { SDLK_F5, KMOD_NONE, "\x10" },
        // Shortcuts: Ctrl with a character gives the character.
        { SDLK_n, KMOD_LCTRL, "n" },
        { SDLK_n, KMOD_RCTRL | KMOD_LSHIFT, "N" },
        { SDLK_2, KMOD_LCTRL, "2" },
        // Typed text is left to SDL_TEXTINPUT, so that it is not delivered twice.
        { SDLK_a, KMOD_NONE, "" },
        { SDLK_a, KMOD_LSHIFT, "" },
        { SDLK_SPACE, KMOD_LCTRL, "" },
        { SDLK_LSHIFT, KMOD_LSHIFT, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sym " << c.sym << " mod " << c.mod);
        SDL_KeyboardEvent event = KeyEvent(c.sym, c.mod);
        EXPECT_EQ(SdlInput::KeyBytes(event.keysym), c.bytes);
        std::unique_ptr<BMessage> message = SdlInput::KeyDown(event);
        // KeyDown() returns null exactly when KeyBytes() has nothing to give, so the two must stay
        // in step.
        ASSERT_EQ(message != nullptr, c.bytes[0] != '\0');
        if (message == nullptr)
            continue;
        EXPECT_EQ(message->what, static_cast<uint32>(B_KEY_DOWN));
        const char* bytes = nullptr;
        ASSERT_EQ(message->FindString("bytes", &bytes), B_OK);
        EXPECT_STREQ(bytes, c.bytes);
    }
}

TEST(SdlInput, ModifiersAndButtonsMapToThePlatformsBits)
{
    EXPECT_EQ(SdlInput::Modifiers(KMOD_NONE), 0);
    EXPECT_EQ(SdlInput::Modifiers(KMOD_RSHIFT), B_SHIFT_KEY);
    // One Ctrl key sets two bits, so code that compares modifiers for equality has to expect both.
    EXPECT_EQ(SdlInput::Modifiers(KMOD_LCTRL), B_CONTROL_KEY | B_COMMAND_KEY);
    EXPECT_EQ(SdlInput::Modifiers(KMOD_LALT | KMOD_LSHIFT), B_OPTION_KEY | B_SHIFT_KEY);

    // The masks cannot be copied across: SDL orders its bits left, middle, right, whereas the
    // platform's second bit is the secondary button, which SDL calls right.
    EXPECT_EQ(SdlInput::Buttons(0), 0);
    EXPECT_EQ(SdlInput::Buttons(SDL_BUTTON_LMASK), B_PRIMARY_MOUSE_BUTTON);
    EXPECT_EQ(SdlInput::Buttons(SDL_BUTTON_RMASK), B_SECONDARY_MOUSE_BUTTON);
    EXPECT_EQ(SdlInput::Buttons(SDL_BUTTON_MMASK | SDL_BUTTON_LMASK),
        B_TERTIARY_MOUSE_BUTTON | B_PRIMARY_MOUSE_BUTTON);
}

TEST(SdlInput, ButtonEventsCarryPositionAndTheButtonsStillHeld)
{
    SDL_MouseButtonEvent event {};
    event.type = SDL_MOUSEBUTTONUP;
    event.button = SDL_BUTTON_LEFT;
    event.x = 12;
    event.y = 34;
    event.clicks = 1;
    // The event names the left button as the one released, but the message reports what is still
    // held, taken from the mask: the right button alone.
    std::unique_ptr<BMessage> up = SdlInput::Button(event, SDL_BUTTON_RMASK, KMOD_LSHIFT);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->what, static_cast<uint32>(B_MOUSE_UP));
    BPoint where;
    int32 buttons = -1;
    int32 modifiers = -1;
    ASSERT_EQ(up->FindPoint("where", &where), B_OK);
    ASSERT_EQ(up->FindInt32("buttons", &buttons), B_OK);
    ASSERT_EQ(up->FindInt32("modifiers", &modifiers), B_OK);
    EXPECT_EQ(where, BPoint(12, 34));
    EXPECT_EQ(buttons, B_SECONDARY_MOUSE_BUTTON);
    EXPECT_EQ(modifiers, B_SHIFT_KEY);

    // The same event with its type changed becomes a press; the mask now includes the button that
    // went down.
    event.type = SDL_MOUSEBUTTONDOWN;
    std::unique_ptr<BMessage> down = SdlInput::Button(event, SDL_BUTTON_LMASK, 0);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->what, static_cast<uint32>(B_MOUSE_DOWN));
    ASSERT_EQ(down->FindInt32("buttons", &buttons), B_OK);
    EXPECT_EQ(buttons, B_PRIMARY_MOUSE_BUTTON);
}

// The keys held go with the turn, so that Ctrl+wheel can zoom and Shift+wheel
// scroll sideways.
TEST(SdlInput, WheelTowardsTheUserScrollsDownAndCarriesTheKeysHeld)
{
    SDL_MouseWheelEvent event {};
    event.type = SDL_MOUSEWHEEL;
    event.y = -2;
    event.x = 1;
    event.direction = SDL_MOUSEWHEEL_NORMAL;
    // SDL counts turns away from the user as positive, while the message counts scrolling down as
    // positive. The vertical -2 therefore becomes 2, and the horizontal 1 keeps its sign.
    std::unique_ptr<BMessage> message = SdlInput::Wheel(event, KMOD_NONE);
    float deltaX = 0;
    float deltaY = 0;
    int32 modifiers = -1;
    ASSERT_EQ(message->FindFloat("be:wheel_delta_y", &deltaY), B_OK);
    ASSERT_EQ(message->FindFloat("be:wheel_delta_x", &deltaX), B_OK);
    ASSERT_EQ(message->FindInt32("modifiers", &modifiers), B_OK);
    EXPECT_EQ(deltaY, 2.0f);
    EXPECT_EQ(deltaX, 1.0f);
    EXPECT_EQ(modifiers, 0);

    // A flipped direction means SDL's values have the opposite sign, so the vertical result turns
    // round from 2 to -2 for the same event.x and event.y.
    event.direction = SDL_MOUSEWHEEL_FLIPPED;
    message = SdlInput::Wheel(event, KMOD_LCTRL | KMOD_RSHIFT);
    ASSERT_EQ(message->FindFloat("be:wheel_delta_y", &deltaY), B_OK);
    ASSERT_EQ(message->FindInt32("modifiers", &modifiers), B_OK);
    EXPECT_EQ(deltaY, -2.0f);
    EXPECT_EQ(modifiers, B_CONTROL_KEY | B_COMMAND_KEY | B_SHIFT_KEY);
}

TEST(SdlInput, TextInputPassesUtf8AndNeverReadsPastTheEvent)
{
    SDL_TextInputEvent event {};
    event.type = SDL_TEXTINPUT;
    std::strcpy(event.text, "\xe3\x81\x82"); // HIRAGANA LETTER A
    std::unique_ptr<BMessage> message = SdlInput::TextInput(event, KMOD_NONE);
    ASSERT_NE(message, nullptr);
    const char* bytes = nullptr;
    ASSERT_EQ(message->FindString("bytes", &bytes), B_OK);
    EXPECT_STREQ(bytes, "\xe3\x81\x82");

    // Fills the whole array and leaves no terminator, so the text has to be bounded by the array's
    // size. Its length then equals that size exactly.
    std::memset(event.text, 'x', sizeof(event.text));
    message = SdlInput::TextInput(event, KMOD_NONE);
    // The string belongs to the message, and the earlier message was destroyed by the assignment,
    // so the pointer has to be fetched again.
    ASSERT_EQ(message->FindString("bytes", &bytes), B_OK);
    EXPECT_EQ(std::strlen(bytes), sizeof(event.text));

    // Empty text makes no message, just as a key without bytes makes none.
    event.text[0] = '\0';
    EXPECT_EQ(SdlInput::TextInput(event, KMOD_NONE), nullptr);
}

// Ctrl and '=' come as a key press with its character and, on X11, as the text "=" too;
// the text is dropped, so the shortcut is taken once. Other text with Ctrl held, which
// no key press gave, still comes.
TEST(SdlInput, TextWithCtrlHeldIsLeftToTheKeyPress)
{
    SDL_KeyboardEvent key {};
    key.type = SDL_KEYDOWN;
    key.keysym.sym = SDLK_EQUALS;
    key.keysym.mod = KMOD_LCTRL;
    std::unique_ptr<BMessage> press = SdlInput::KeyDown(key);
    ASSERT_NE(press, nullptr);
    const char* bytes = nullptr;
    ASSERT_EQ(press->FindString("bytes", &bytes), B_OK);
    EXPECT_STREQ(bytes, "=");

    SDL_TextInputEvent text {};
    text.type = SDL_TEXTINPUT;
    // Plain characters that a key press with Ctrl already delivers. Either Ctrl key drops the
    // text, with or without Shift, but Shift alone does not.
    for (const char* typed : { "=", "+", "-" }) {
        std::strcpy(text.text, typed);
        EXPECT_EQ(SdlInput::TextInput(text, KMOD_LCTRL), nullptr) << typed;
        EXPECT_EQ(SdlInput::TextInput(text, KMOD_RCTRL | KMOD_LSHIFT), nullptr) << typed;
        EXPECT_NE(SdlInput::TextInput(text, KMOD_LSHIFT), nullptr) << typed;
    }
    std::strcpy(text.text, "\xc3\xa9"); // LATIN SMALL LETTER E WITH ACUTE
    // The two-byte character lies outside ASCII, so it is kept even though Ctrl is held.
    EXPECT_NE(SdlInput::TextInput(text, KMOD_LCTRL), nullptr);
}

} // namespace
