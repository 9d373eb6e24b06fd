/*
 * Checks WritePng and EncodePng by decoding the written file with libpng itself and comparing it
 * word for word with the buffer's pixels. ReadPng does the decoding, and EncodePng is then held to
 * the bytes of a file WritePng produced. Files live in a TempFolder owned by the fixture.
 */
#include "TempFolder.h"

#include <PngWriter.h>

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class PngWriterTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_FALSE(fFolder.Path().empty()); }

    TempFolder fFolder;
};

// Reads a PNG back through libpng as 0x00RRGGBB words; empty when it cannot.
std::vector<display_pixel> ReadPng(const std::string& path, int32* width, int32* height)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    // Set after the header is read and before the size is computed: libpng converts to this
    // format, and PNG_IMAGE_SIZE depends on it, here three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    *width = static_cast<int32>(image.width);
    *height = static_cast<int32>(image.height);
    std::vector<display_pixel> pixels;
    for (size_t i = 0; i + 2 < bytes.size(); i += 3)
        pixels.push_back((uint32(bytes[i]) << 16) | (uint32(bytes[i + 1]) << 8) | bytes[i + 2]);
    return pixels;
}

} // namespace

TEST_F(PngWriterTest, WritesThePixelsBack)
{
    Framebuffer buffer(5, 3, 0x00FFFFFF);
    // The channels differ and do not carry into each other, so swapped colours or rows are
    // noticed: (4, 1) gets 0x50A0F0 + 0x050403 = 0x55A4F3.
    for (int32 y = 0; y < 3; y++) {
        for (int32 x = 0; x < 5; x++)
            buffer.SetPixel(
                x, y, static_cast<display_pixel>(0x00102030 * (x + 1) + y * 0x00050403));
    }
    buffer.SetPixel(4, 2, 0x00FF0001);
    std::string path = fFolder / "shot.png";
    ASSERT_EQ(WritePng(buffer, path.c_str()), B_OK);
    int32 width = 0, height = 0;
    std::vector<display_pixel> pixels = ReadPng(path, &width, &height);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(pixels, std::vector<display_pixel>(buffer.Bits(), buffer.Bits() + 15));
}

TEST_F(PngWriterTest, RefusesWhatItCannotWrite)
{
    Framebuffer buffer(2, 2);
    std::string missing = fFolder / "no/such/folder/shot.png";
    EXPECT_EQ(WritePng(buffer, missing.c_str()), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(WritePng(buffer, fFolder.Path().c_str()), B_IS_A_DIRECTORY);
    EXPECT_EQ(WritePng(buffer, nullptr), B_BAD_VALUE);
    Framebuffer empty;
    std::string path = fFolder / "empty.png";
    EXPECT_EQ(WritePng(empty, path.c_str()), B_BAD_VALUE);
    // An empty buffer has to be refused before the file is created.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PngWriterTest, EncodesTheSameBytesAsTheFileItWrites)
{
    Framebuffer buffer(7, 4, 0x00336699);
    buffer.SetPixel(3, 2, 0x00FF0000);
    std::string path = fFolder / "shot.png";
    ASSERT_EQ(WritePng(buffer, path.c_str()), B_OK);
    std::vector<uint8> png;
    ASSERT_EQ(EncodePng(buffer, &png), B_OK);
    std::string file = TempFolder::Read(path);
    EXPECT_EQ(std::string(png.begin(), png.end()), file);
    EXPECT_EQ(EncodePng(Framebuffer(), &png), B_BAD_VALUE);
    EXPECT_EQ(EncodePng(buffer, nullptr), B_BAD_VALUE);
}
