#include "ControlWindow.h"

#include <Button.h>
#include <ControlLook.h>
#include <RadioButton.h>
#include <StringView.h>

#include <algorithm>

namespace {

// How dark a pixel is: the sum of its components, lower is darker.
int32 Lightness(display_pixel pixel)
{
    return int32((pixel >> 16) & 0xFF) + int32((pixel >> 8) & 0xFF) + int32(pixel & 0xFF);
}

class ControlLookTest : public ControlWindowTest {
protected:
    // Whether any pixel inside rect (window coordinates) has the colour.
    bool Shows(BRect rect, rgb_color color)
    {
        display_pixel wanted = Framebuffer::PixelFor(color);
        for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
            for (int32 x = int32(rect.left); x <= int32(rect.right); x++) {
                if (fDriver->Pixel(x, y) == wanted)
                    return true;
            }
        }
        return false;
    }

    int32 Darkest(BRect rect)
    {
        int32 darkest = 3 * 255;
        for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
            for (int32 x = int32(rect.left); x <= int32(rect.right); x++)
                darkest = std::min(darkest, Lightness(fDriver->Pixel(x, y)));
        }
        return darkest;
    }
};

TEST_F(ControlLookTest, ButtonsShowTheirStates)
{
    const BRect plainFrame(10, 10, 79, 39), defaultFrame(90, 10, 159, 39),
        disabledFrame(170, 10, 239, 39);
    auto* plain = Add(new BButton(plainFrame, "plain", "Same", nullptr));
    Add(new BButton(defaultFrame, "default", "Same", nullptr))->MakeDefault(true);
    Add(new BButton(disabledFrame, "disabled", "Same", nullptr))->SetEnabled(false);
    WindowDriver& driver = Show();

    // Controls stand on their parent's colour; only the default button
    // draws a second outline on its edge.
    const display_pixel panel = Framebuffer::PixelFor(kPanel);
    EXPECT_EQ(driver.Pixel(int32(plainFrame.left), 25), panel);
    EXPECT_LT(Lightness(driver.Pixel(int32(defaultFrame.left), 25)), Lightness(panel) / 2);

    // The disabled label is lighter than the same label enabled.
    BRect label = plainFrame.InsetByCopy(6, 6);
    BRect disabledLabel = disabledFrame.InsetByCopy(6, 6);
    EXPECT_LT(Darkest(label) + 150, Darkest(disabledLabel));

    EXPECT_FALSE(Shows(plainFrame, ControlLook::FocusColor()));
    Locked([&] { plain->MakeFocus(true); });
    EXPECT_TRUE(Shows(plainFrame, ControlLook::FocusColor()));
    Locked([&] { plain->MakeFocus(false); });
    EXPECT_FALSE(Shows(plainFrame, ControlLook::FocusColor()));
}

TEST_F(ControlLookTest, TheRadioMarkFollowsTheValueAndTextTheBackground)
{
    const BRect frame(10, 10, 120, 24);
    auto* radio = Add(new BRadioButton(frame, "radio", "Choice", nullptr));
    auto* text = Add(new BStringView(BRect(10, 40, 200, 54), "text", "Text"));
    WindowDriver& driver = Show();
    BRect mark(frame.left, frame.top, frame.left + 14, frame.bottom);
    EXPECT_FALSE(Shows(mark, ControlLook::HighlightColor()));
    Locked([&] { radio->SetValue(1); });
    EXPECT_TRUE(Shows(mark, ControlLook::HighlightColor()));

    // On a dark panel the text turns light, so it can still be read.
    const display_pixel panel = Framebuffer::PixelFor(kPanel);
    EXPECT_LT(Darkest(text->Frame()), 100);
    EXPECT_EQ(driver.Pixel(199, 47), panel);
    Locked([&] {
        fPanel->SetViewColor(make_color(20, 20, 40));
        text->SetViewColor(fPanel->ViewColor());
        text->Invalidate();
    });
    int32 lightest = 0;
    for (int32 x = 10; x < 60; x++) {
        for (int32 y = 40; y <= 54; y++)
            lightest = std::max(lightest, Lightness(driver.Pixel(x, y)));
    }
    EXPECT_GT(lightest, 600);
}

} // namespace
