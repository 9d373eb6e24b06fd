#include "ScopedEnvironment.h"

#include <DefaultDisplay.h>
#include <HeadlessDisplay.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DefaultDisplay, RunsHeadlessWithoutADesktopAndSaysSo)
{
    struct Case {
        const char* display;
        const char* expected;
    };
    // ":54321" names an X server that is not there.
    const Case cases[] = {
        { nullptr, "running headless" },
        { "", "running headless" },
        { ":54321", "Cannot open the desktop display" },
    };
    ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnvironment driver("SDL_VIDEODRIVER", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display != nullptr ? c.display : "unset");
        ScopedEnvironment display("DISPLAY", c.display);
        testing::internal::CaptureStderr();
        std::unique_ptr<Display> made = DefaultDisplay::Make();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(dynamic_cast<HeadlessDisplay*>(made.get()), nullptr);
        EXPECT_NE(said.find(c.expected), std::string::npos) << said;
        EXPECT_NE(said.find("running headless"), std::string::npos) << said;
    }
}

} // namespace
