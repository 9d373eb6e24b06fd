/*
 * Checks how DefaultDisplay picks a display from the environment: a headless one when asked for by
 * its exact name, otherwise an error that says why none could be made. Scoped overrides set the
 * variables for each case. A last test runs the default factory in a child process, as it ends the
 * program there.
 */
#include "ScopedEnvironment.h"

#include <DefaultDisplay.h>
#include <HeadlessDisplay.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The environment a case runs in: no desktop unless it names one.
struct Environment {
    const char* choice;
    const char* display;
};

class DefaultDisplayTest : public ::testing::Test {
protected:
    // Cleared for both tests, so that the desktop or video driver of the machine running them
    // cannot change a result.
    ScopedEnvironment fWayland { "WAYLAND_DISPLAY", nullptr };
    ScopedEnvironment fDriver { "SDL_VIDEODRIVER", nullptr };
};

TEST_F(DefaultDisplayTest, HeadlessOnlyWhenChosen)
{
    struct Case {
        Environment environment;
        bool headless;
        const char* error;
    };
    // ":54321" names an X server that is not there.
    const Case cases[] = {
        { { "headless", nullptr }, true, "" },
        { { "headless", ":54321" }, true, "" },
        { { nullptr, nullptr }, false, "neither DISPLAY nor WAYLAND_DISPLAY is set" },
        { { "", "" }, false, "neither DISPLAY nor WAYLAND_DISPLAY is set" },
        { { nullptr, ":54321" }, false, "cannot open the desktop display" },
        { { "sdl", nullptr }, false, "QUELVO_DISPLAY=sdl is not understood" },
        { { "Headless", ":54321" }, false, "is not understood" },
    };
    for (const Case& c : cases) {
        // A null pointer cannot be made into a std::string, so unset variables are spelled out for
        // the trace.
        SCOPED_TRACE(std::string(c.environment.choice ? c.environment.choice : "unset") + " / "
            + (c.environment.display ? c.environment.display : "unset"));
        ScopedEnvironment choice(DefaultDisplay::kChoiceVariable, c.environment.choice);
        ScopedEnvironment display("DISPLAY", c.environment.display);
        std::string error;
        std::unique_ptr<Display> made = DefaultDisplay::Make(&error);
        EXPECT_EQ(dynamic_cast<HeadlessDisplay*>(made.get()) != nullptr, c.headless);
        EXPECT_EQ(made != nullptr, c.headless);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A display and a reason exclude each other: the error is empty exactly when a display was
        // made.
        EXPECT_EQ(error.empty(), c.headless) << error;
    }
}

// The factory every program gets ends it, with a reason, instead of running unseen.
TEST_F(DefaultDisplayTest, AProgramWithoutADisplaySaysWhyAndEnds)
{
    // In this style the child starts the test binary afresh and runs up to the death test, rather
    // than carrying on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScopedEnvironment choice(DefaultDisplay::kChoiceVariable, nullptr);
    ScopedEnvironment display("DISPLAY", nullptr);
    EXPECT_EXIT(
        {
            Display::Set(nullptr);
            Display::Get();
        },
        ::testing::ExitedWithCode(DefaultDisplay::kNoDisplayStatus),
        "no window can be shown: neither DISPLAY nor WAYLAND_DISPLAY is set");
}

} // namespace
