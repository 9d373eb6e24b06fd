#include <WindowIcon.h>
#include <X11WindowHints.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the desktop is given for a window's icon: each image as its width, its height
// and its pixels, in the order given; opaque pixels keep their top bit, and images
// without pixels are left out.
TEST(WindowIcon, PropertyHoldsEveryImageWithItsSize)
{
    const uint32 small[] = { 0xff102030 };
    const uint32 large[] = { 0x00000000, 0x80ffffff, 0xffe84a5f, 0x01000001 };
    const WindowIcon::Image images[] = { { 1, small }, { 3, nullptr }, { 2, large } };
    WindowIcon::Set(images, 3);
    std::vector<WindowIcon::Image> kept = WindowIcon::Images();
    ASSERT_EQ(kept.size(), 2u);

    const std::vector<long> expected
        = { 1, 1, 0xff102030L, 2, 2, 0x00000000L, 0x80ffffffL, 0xffe84a5fL, 0x01000001L };
    EXPECT_EQ(X11WindowHints::IconProperty(kept), expected);

    WindowIcon::Set(nullptr, 0);
    EXPECT_TRUE(WindowIcon::Images().empty());
    EXPECT_TRUE(X11WindowHints::IconProperty(WindowIcon::Images()).empty());
}

} // namespace
