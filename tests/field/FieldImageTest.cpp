/*
 * Checks the drawing of a cell map as a picture, first in memory and then as a PNG file read back
 * with libpng. The tests share one small map and two colours. Render and WritePng take the map
 * size, the first cell, the number of cells and the size of one block, in that order.
 */
#include "FieldImage.h"
#include "CellMap.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <png.h>

#include <vector>

namespace {

// The two colours differ in red, green and blue, so one channel is enough to tell live from dead.
const rgb_color kLife = { 255, 153, 153, 0 };
const rgb_color kEmpty = { 204, 204, 255, 0 };

// A 5 × 3 map with a diagonal of live cells and one more at (4, 0).
CellMap Diagonal()
{
    CellMap map(5, 3);
    map.Fill(0);
    map.At(0, 0) = 1;
    // The byte 2 stands beside the 1s so that the PNG test can show it is drawn as live too.
    map.At(1, 1) = 2;
    map.At(2, 2) = 1;
    map.At(4, 0) = 1;
    return map;
}

TEST(FieldImage, EachCellIsOneBlockOfItsColour)
{
    CellMap map = Diagonal();
    Framebuffer image;
    // Three cells from column 3 wrap to column 0: columns 3, 4, 0 of rows 0 and 1.
    ASSERT_EQ(TFieldImage::Render(map.Map(), 5, 3, 3, 0, 3, 2, 4, 2, kLife, kEmpty, image), B_OK);
    ASSERT_EQ(image.Width(), 12);
    ASSERT_EQ(image.Height(), 4);
    const bool live[2][3] = { { false, true, true }, { false, false, false } };
    for (int32 py = 0; py < 4; py++) {
        for (int32 px = 0; px < 12; px++) {
            rgb_color expected = live[py / 2][px / 4] ? kLife : kEmpty;
            ASSERT_EQ(image.GetPixel(px, py), Framebuffer::PixelFor(expected)) << px << "," << py;
        }
    }
}

TEST(FieldImage, RefusesAnEmptyOrOversizedPicture)
{
    CellMap map = Diagonal();
    Framebuffer image;
    // The last case has no zero in it but multiplies out to 15000 by 9000 pixels.
    const struct {
        int32 width, height, blockWidth, blockHeight;
    } cases[] = { { 0, 1, 1, 1 }, { 1, 1, 0, 1 }, { 1, 1, Framebuffer::kMaxSide + 1, 1 },
        { 5, 3, 3000, 3000 } };
    for (const auto& c : cases) {
        EXPECT_EQ(TFieldImage::Render(map.Map(), 5, 3, 0, 0, c.width, c.height, c.blockWidth,
                      c.blockHeight, kLife, kEmpty, image),
            B_BAD_VALUE);
    }
}

TEST(FieldImage, WritesAPngOfThePicture)
{
    TempFolder folder;
    CellMap map = Diagonal();
    const std::string path = folder / "field.png";
    ASSERT_EQ(TFieldImage::WritePng(map.Map(), 5, 3, 0, 0, 5, 3, 2, 3, kLife, kEmpty, path.c_str()),
        B_OK);
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, path.c_str()));
    // The format is chosen after the header is read, which fills in its own, and before
    // PNG_IMAGE_SIZE, which depends on it.
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8> bytes(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr));
    ASSERT_EQ(png.width, 10u);
    ASSERT_EQ(png.height, 9u);
    // Rows are packed, 10 pixels of 3 bytes each, so pixel (3, 4) starts at byte 129.
    auto at = [&](int x, int y) { return &bytes[(size_t(y) * 10 + x) * 3]; };
    EXPECT_EQ(at(3, 4)[0], kLife.red); // cell (1, 1), byte 2: live
    EXPECT_EQ(at(3, 4)[2], kLife.blue);
    EXPECT_EQ(at(2, 0)[2], kEmpty.blue); // cell (1, 0): dead
}

} // namespace
