/*
 * These tests cover the exclusive choice among radio buttons with the same parent, and what a
 * click or the space key does to it. Buttons are added to the panel or a box, and their messages
 * go to the fixture's recorder. Received then tells an invocation by the user from a value set by
 * code, which changes the buttons but sends nothing.
 */
#include "ControlWindow.h"

#include <Box.h>
#include <RadioButton.h>

namespace {

constexpr uint32 kChosen = 'chsn';

class RadioButtonTest : public ControlWindowTest {
protected:
    BRadioButton* AddRadio(BView* parent, float top, const char* name)
    {
        auto* radio
            = new BRadioButton(BRect(10, top, 120, top + 14), name, name, new BMessage(kChosen));
        radio->SetTarget(&fRecorder);
        parent->AddChild(radio);
        return radio;
    }
};

TEST_F(RadioButtonTest, TurningOneOnTurnsTheOthersOfItsParentOff)
{
    auto* box = Add(new BBox(BRect(150, 10, 300, 100), "box"));
    BRadioButton* a = AddRadio(fPanel, 10, "a");
    BRadioButton* b = AddRadio(fPanel, 30, "b");
    BRadioButton* c = AddRadio(fPanel, 50, "c");
    // Its parent is the box, not the panel, so it must stay on whatever a, b and c do.
    BRadioButton* inBox = AddRadio(box, 20, "in box");
    inBox->SetValue(1);
    // Works before the window is shown, as dialogs set their choice while
    // they build.
    a->SetValue(1);
    b->SetValue(1);
    EXPECT_EQ(a->Value(), 0);
    EXPECT_EQ(b->Value(), 1);
    Show();
    Locked([&] {
        c->SetValue(1);
        EXPECT_EQ(b->Value(), 0);
        EXPECT_EQ(c->Value(), 1);
        EXPECT_EQ(inBox->Value(), 1);
        // Turning the chosen one off picks no other, so a group may have none on.
        c->SetValue(0);
        EXPECT_EQ(a->Value() + b->Value() + c->Value(), 0);
    });
    // Setting a value sends nothing.
    EXPECT_EQ(Received(kChosen), 0);
}

TEST_F(RadioButtonTest, AClickSelectsAndInvokesUnlessDisabled)
{
    BRadioButton* a = AddRadio(fPanel, 10, "a");
    BRadioButton* b = AddRadio(fPanel, 30, "b");
    a->SetValue(1);
    WindowDriver& driver = Show();

    // Button b covers y 30 to 44 and a covers 10 to 24, so 37 hits b and 17 hits a.
    ASSERT_TRUE(driver.Click(BPoint(15, 37)));
    EXPECT_EQ(Received(kChosen), 1);
    Locked([&] {
        EXPECT_EQ(a->Value(), 0);
        EXPECT_EQ(b->Value(), 1);
        a->SetEnabled(false);
    });
    ASSERT_TRUE(driver.Click(BPoint(15, 17)));
    EXPECT_EQ(Received(kChosen), 1);
    Locked([&] {
        EXPECT_EQ(a->Value(), 0);
        a->SetEnabled(true);
        // The key goes to the view with the focus, so a must be enabled and focused before the
        // space is typed.
        a->MakeFocus(true);
    });
    const char space[] = { B_SPACE, 0 };
    Type(space);
    EXPECT_EQ(Received(kChosen), 2);
    Locked([&] {
        EXPECT_EQ(a->Value(), 1);
        EXPECT_EQ(b->Value(), 0);
    });
}

} // namespace
