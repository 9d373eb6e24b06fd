/*
 * Drives a colour control with mouse and keys and checks its value, the messages it sends and the
 * pixels it draws. SetUp() puts one control into a window and points it at fRecorder; the tests
 * set a known colour with Preset(), act at a place given by OnRamp() and read the result with
 * Color(). A user's change sends a message, while a change made by the program does not, so the
 * message counts are exact.
 */
#include "ControlWindow.h"

#include <ColorControl.h>

#include <limits>

namespace {

constexpr uint32 kChanged = 'colc';

// A 32 x 8 control of 9-pixel cells at (10, 20): the preview takes the first
// two columns, and the ramps run from x 28 to 297 (269 pixels of travel), each
// 18 pixels high: red from y 20, green from 38, blue from 56, grey from 74.
class ColorControlTest : public ControlWindowTest {
protected:
    static constexpr float kRampStart = 28;

    void SetUp() override
    {
        fControl = Add(
            new BColorControl(BPoint(10, 20), B_CELLS_32x8, 9, nullptr, new BMessage(kChanged)));
        fControl->SetTarget(&fRecorder);
        fDriver = &Show();
    }

    // Gives a point halfway down a ramp, offset pixels along it. Ramp 2 at offset 100 is (128,
    // 65), since 20 + 18 * 2 + 9 = 65.
    static BPoint OnRamp(int32 ramp, float offset)
    {
        return BPoint(kRampStart + offset, 20 + 18 * ramp + 9);
    }

    rgb_color Color()
    {
        // Waits until earlier input has been handled; without this the old colour could be read.
        EXPECT_TRUE(fDriver->WaitForIdle());
        rgb_color color {};
        Locked([&] { color = fControl->ValueAsColor(); });
        return color;
    }

    void Preset(rgb_color color)
    {
        Locked([&] { fControl->SetValue(color); });
    }

    BColorControl* fControl = nullptr;
    WindowDriver* fDriver = nullptr;
};

TEST(ColorControlValueTest, TheValuePacksRedGreenBlueAndAlphaFromTheTop)
{
    BColorControl control(BPoint(0, 0), B_CELLS_32x8, 4, "colour");
    control.SetValue(make_color(0x12, 0x34, 0x56, 0x78));
    EXPECT_EQ(control.Value(), 0x12345678);
    // With its top bit set this is a negative int32, and red must still come out as 255.
    control.SetValue(static_cast<int32>(0xFF8000FFu));
    EXPECT_EQ(control.ValueAsColor(), make_color(255, 128, 0, 255));
}

TEST(ColorControlValueTest, TheFrameFollowsTheLayoutAndTheCellSize)
{
    struct Case {
        color_control_layout layout;
        float cellSize;
        BRect frame;
    };
    // A frame includes both ends: 32 cells of 9 pixels from x 10 end at 10 + 288 - 1 = 297, and 8
    // cells from y 20 end at 91. A cell size of 0 or NaN counts as 1, which gives 41 and 27.
    const Case cases[] = {
        { B_CELLS_32x8, 9, BRect(10, 20, 297, 91) },
        { B_CELLS_16x16, 4, BRect(10, 20, 73, 83) },
        { B_CELLS_4x64, 2, BRect(10, 20, 17, 147) },
        { B_CELLS_64x4, 3, BRect(10, 20, 201, 31) },
        { B_CELLS_32x8, 0, BRect(10, 20, 41, 27) },
        { B_CELLS_32x8, std::numeric_limits<float>::quiet_NaN(), BRect(10, 20, 41, 27) },
    };
    for (const Case& c : cases) {
        BColorControl control(BPoint(10, 20), c.layout, c.cellSize, nullptr);
        EXPECT_EQ(control.Frame(), c.frame) << c.layout << " " << c.cellSize;
    }
}

TEST_F(ColorControlTest, AClickSetsTheComponentOfItsRampAndSendsTheMessage)
{
    const rgb_color preset = make_color(10, 20, 30, 0);
    struct Case {
        BPoint where;
        rgb_color expected;
    };
    // An offset becomes a level by offset * 255 / 269, rounded: 100 gives 94.8 and so 95. The grey
    // ramp sets red, green and blue together, and alpha keeps its value.
    const Case cases[] = {
        { OnRamp(0, 0), make_color(0, 20, 30, 0) }, { OnRamp(1, 269), make_color(10, 255, 30, 0) },
        { OnRamp(2, 100), make_color(10, 20, 95, 0) },
        { OnRamp(3, 269), make_color(255, 255, 255, 0) }, { OnRamp(3, 0), make_color(0, 0, 0, 0) },
        { BPoint(15, 50), preset }, // the preview picks nothing
    };
    int32 sent = 0;
    for (const Case& c : cases) {
        Preset(preset);
        ASSERT_TRUE(fDriver->Click(c.where));
        EXPECT_EQ(Color(), c.expected) << c.where.x << "," << c.where.y;
        // The click on the preview changes nothing, so it must not raise the count.
        if (c.expected != preset)
            sent++;
        EXPECT_EQ(Received(kChanged), sent);
    }
}

TEST_F(ColorControlTest, ADragKeepsSettingThePressedRampAndSendsEveryChange)
{
    Preset(make_color(10, 20, 30, 255));
    ASSERT_TRUE(fDriver->MouseDown(OnRamp(1, 0)));
    EXPECT_EQ(Color(), make_color(10, 0, 30, 255));
    // Into the blue ramp's row: still green.
    ASSERT_TRUE(fDriver->MouseMoved(OnRamp(2, 269)));
    EXPECT_EQ(Color(), make_color(10, 255, 30, 255));
    // Past the end changes nothing more, so nothing is sent.
    ASSERT_TRUE(fDriver->MouseMoved(BPoint(400, 150)));
    ASSERT_TRUE(fDriver->MouseMoved(OnRamp(1, 100)));
    EXPECT_EQ(Color(), make_color(10, 95, 30, 255));
    ASSERT_TRUE(fDriver->MouseUp(OnRamp(1, 100)));
    // The button is up again, so this move must not set anything.
    ASSERT_TRUE(fDriver->MouseMoved(OnRamp(1, 200), 0));
    EXPECT_EQ(Color(), make_color(10, 95, 30, 255));
    // One for the press, one for the move to the far end and one for the move back to 95.
    EXPECT_EQ(Received(kChanged), 3);
}

TEST_F(ColorControlTest, KeysReachEveryLevelOfTheChosenRamp)
{
    Preset(make_color(0, 0, 0, 0));
    ASSERT_TRUE(fDriver->Click(OnRamp(0, 100)));
    EXPECT_EQ(Color().red, 95);
    const char right[] = { B_RIGHT_ARROW, 0 };
    const char left[] = { B_LEFT_ARROW, 0 };
    const char down[] = { B_DOWN_ARROW, 0 };
    const char end[] = { B_END, 0 };
    // From 95 the arrows go to 96, 97 and back to 96, one level at a time, finer than a step of
    // the mouse on some ramps could be.
    Type(right);
    Type(right);
    Type(left);
    EXPECT_EQ(Color(), make_color(96, 0, 0, 0));
    // Down moves on to the green ramp without changing the colour. End then sets 255, and Left
    // 254.
    Type(down);
    Type(end);
    Type(left);
    EXPECT_EQ(Color(), make_color(96, 254, 0, 0));
    // The click, three arrows, End and the last Left make six; Down sends nothing.
    EXPECT_EQ(Received(kChanged), 6);
}

TEST_F(ColorControlTest, TheProgramsOwnChangesAndADisabledControlSendNothing)
{
    Preset(make_color(1, 2, 3, 4));
    ASSERT_TRUE(fDriver->Click(OnRamp(0, 0)));
    EXPECT_EQ(Received(kChanged), 1);
    Locked([&] { fControl->SetEnabled(false); });
    // The program may still set the value of a disabled control; the click and the key that follow
    // may not.
    Preset(make_color(5, 2, 3, 4));
    ASSERT_TRUE(fDriver->Click(OnRamp(0, 200)));
    const char right[] = { B_RIGHT_ARROW, 0 };
    Type(right);
    EXPECT_EQ(Color(), make_color(5, 2, 3, 4));
    EXPECT_EQ(Received(kChanged), 1);
}

TEST_F(ColorControlTest, ThePreviewAndTheRampsShowTheColour)
{
    Preset(make_color(200, 40, 60, 0));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(fDriver->Pixel(14, 50), 0xC8283Cu) << "preview";
    // This point is 4 pixels into the ramp, where a click would set red to about 4, yet it shows
    // 0: the ramp is drawn in steps of a cell, and the first cell runs from x 28 to 36.
    EXPECT_EQ(fDriver->Pixel(32, 25), 0x00283Cu) << "the red ramp starts at no red";
    EXPECT_EQ(fDriver->Pixel(292, 43), 0xC8FF3Cu) << "the green ramp ends at full green";
    EXPECT_EQ(fDriver->Pixel(32, 80), 0x000000u) << "the grey ramp starts at black";
}

// Layouts taller than wide run their ramps downwards.
TEST_F(ColorControlTest, ATallLayoutRunsItsRampsDown)
{
    BColorControl* tall = nullptr;
    Locked([&] {
        tall = new BColorControl(BPoint(10, 20), B_CELLS_8x32, 4, nullptr, new BMessage(kChanged));
        tall->SetTarget(&fRecorder);
        // The old control must leave the window before it is deleted. fControl then takes the new
        // one, because Color() reads through it.
        fControl->RemoveSelf();
        delete fControl;
        fControl = tall;
        fPanel->AddChild(tall);
    });
    // Cells of 4: the preview is 8 pixels high, the red ramp the first 8
    // pixels across, running from y 28 to 147.
    ASSERT_TRUE(fDriver->Click(BPoint(12, 147)));
    EXPECT_EQ(Color().red, 255);
    ASSERT_TRUE(fDriver->Click(BPoint(12, 28)));
    EXPECT_EQ(Color().red, 0);
}

} // namespace
