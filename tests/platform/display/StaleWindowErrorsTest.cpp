/*
 * Checks an Xlib error filter that swallows BadWindow errors, whatever request raised them, and
 * hands other errors to the handler it displaced. RecordError plays that displaced handler and
 * counts its calls in gPassedOn, which each case resets. Xlib keeps one handler for the whole
 * process, so each test puts back the one it found.
 */
#include <StaleWindowErrors.h>

// Xlib defines macros such as None and Bool that GoogleTest's headers use as names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

int gPassedOn = 0;

int RecordError(Display*, XErrorEvent*)
{
    gPassedOn++;
    return 0;
}

// The handler now in force, read by swapping it out and back.
XErrorHandler CurrentHandler()
{
    // Passing null puts Xlib's default handler in force for a moment, so the next call has to
    // restore the old one.
    XErrorHandler current = XSetErrorHandler(nullptr);
    XSetErrorHandler(current);
    return current;
}

XErrorEvent Error(unsigned char code, unsigned char request)
{
    XErrorEvent error {};
    error.type = 0;
    error.error_code = code;
    error.request_code = request;
    return error;
}

TEST(StaleWindowErrorsTest, DropsBadWindowOfAnyRequestAndPassesOnTheRest)
{
    XErrorHandler before = XSetErrorHandler(RecordError);
    StaleWindowErrors::Install();
    XErrorHandler filter = CurrentHandler();
    ASSERT_NE(filter, RecordError);

    struct Case {
        unsigned char code;
        unsigned char request;
        int passedOn;
    };
    const Case cases[] = {
        { BadWindow, X_SendEvent, 0 },
        { BadWindow, X_TranslateCoords, 0 },
        { BadWindow, X_ConfigureWindow, 0 },
        { BadDrawable, X_SendEvent, 1 },
        { BadMatch, X_PutImage, 1 },
    };
    for (const Case& c : cases) {
        gPassedOn = 0;
        XErrorEvent error = Error(c.code, c.request);
        // The filter is called directly with a made-up event, so no X server is needed.
        filter(nullptr, &error);
        EXPECT_EQ(gPassedOn, c.passedOn) << int(c.code) << " of request " << int(c.request);
    }

    StaleWindowErrors::Remove();
    EXPECT_EQ(CurrentHandler(), RecordError);
    XSetErrorHandler(before);
}

TEST(StaleWindowErrorsTest, RemoveLeavesAHandlerSetAfterTheFilter)
{
    XErrorHandler before = CurrentHandler();
    StaleWindowErrors::Install();
    XSetErrorHandler(RecordError);
    // RecordError now sits on top, so Remove() must not reinstate what Install() displaced.
    StaleWindowErrors::Remove();
    EXPECT_EQ(CurrentHandler(), RecordError);
    XSetErrorHandler(before);
}

} // namespace
