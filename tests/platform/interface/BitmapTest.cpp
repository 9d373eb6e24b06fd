/*
 * Checks the memory layout of a 32-bit bitmap and how a view draws one. The drawing test fills a
 * small bitmap with a different value in each pixel, draws it on the window's thread and reads the
 * window's pixels back, so a shifted or swapped pixel shows up.
 */
#include "WindowTest.h"

#include <Bitmap.h>
#include <View.h>

#include <cstring>

namespace {

TEST(BitmapTest, HoldsInclusiveBoundsOfThirtyTwoBitPixels)
{
    // Bounds include both ends: 0 to 9 is 10 pixels of 4 bytes, 40 a row, and 0 to 4 is 5 rows,
    // 200 bytes.
    BBitmap bitmap(BRect(0, 0, 9, 4), B_RGB32);
    ASSERT_EQ(bitmap.InitCheck(), B_OK);
    EXPECT_EQ(bitmap.Bounds(), BRect(0, 0, 9, 4));
    EXPECT_EQ(bitmap.BytesPerRow(), 40);
    EXPECT_EQ(bitmap.BitsLength(), 200);
    ASSERT_NE(bitmap.Bits(), nullptr);

    BBitmap other(BRect(0, 0, 9, 4), B_NO_COLOR_SPACE);
    EXPECT_NE(other.InitCheck(), B_OK);
    EXPECT_EQ(other.Bits(), nullptr);
    EXPECT_EQ(other.BitsLength(), 0);
    // About 8 billion bytes, more than an int32 length can hold.
    BBitmap huge(BRect(0, 0, 1e9f, 1), B_RGB32);
    EXPECT_NE(huge.InitCheck(), B_OK);
}

class DrawBitmapTest : public WindowTest { };

TEST_F(DrawBitmapTest, CopiesEveryPixelAtThePlaceClippedToTheView)
{
    BWindow* window = NewWindow();
    auto* view = new BView(BRect(10, 20, 59, 69), "view", B_FOLLOW_NONE, 0);
    window->AddChild(view);
    WindowDriver& driver = Show(window);

    BBitmap bitmap(BRect(0, 0, 3, 1), B_RGB32);
    auto* bits = static_cast<uint32*>(bitmap.Bits());
    // The first row gets the multiples 1 to 4, the second 5 to 8.
    for (int32 i = 0; i < 8; i++)
        bits[i] = 0x010203u * (i + 1);
    InWindow(window, driver, [&] {
        // Invert mode does not change how a bitmap is drawn.
        view->SetDrawingMode(B_OP_INVERT);
        view->DrawBitmap(&bitmap, BPoint(2, 3));
        // Half of this one lies left of the view and is cut off.
        view->DrawBitmap(&bitmap, BPoint(-2, 40));
        view->DrawBitmap(nullptr, BPoint(0, 0));
    });
    EXPECT_EQ(driver.Pixel(12, 23), 0x010203u);
    EXPECT_EQ(driver.Pixel(15, 23), 0x010203u * 4);
    EXPECT_EQ(driver.Pixel(12, 24), 0x010203u * 5);
    EXPECT_EQ(driver.Pixel(15, 24), 0x010203u * 8);
    EXPECT_EQ(driver.Pixel(16, 23), kWhite);
    // Drawn at x -2, the third column is the first one visible.
    EXPECT_EQ(driver.Pixel(10, 60), 0x010203u * 3);
    EXPECT_EQ(driver.Pixel(9, 60), kWhite);
}

} // namespace
