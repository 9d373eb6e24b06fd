/*
 * Clicks and types at buttons in a test window and counts the messages that arrive. AddButton()
 * directs each button to fRecorder, where Received() counts by message code, so two codes tell two
 * buttons apart. Changes to controls after the window is shown go through Locked(), because the
 * window's own thread works on them too.
 */
#include "ControlWindow.h"

#include <Button.h>
#include <ControlLook.h>
#include <TextControl.h>

#include <cstring>

namespace {

constexpr uint32 kPressed = 'prsd';
constexpr uint32 kOther = 'othr';

class ButtonTest : public ControlWindowTest {
protected:
    BButton* AddButton(BRect frame, uint32 what, const char* name = "button")
    {
        auto* button = Add(new BButton(frame, name, "Press", new BMessage(what)));
        button->SetTarget(&fRecorder);
        return button;
    }
};

TEST_F(ButtonTest, ReleasingOverTheButtonInvokesItsTargetOnce)
{
    BButton* button = AddButton(BRect(10, 10, 79, 39), kPressed);
    WindowDriver& driver = Show();

    ASSERT_TRUE(driver.Click(BPoint(40, 25)));
    ASSERT_EQ(Received(kPressed), 1);
    Locked([&] {
        const BMessage& sent = fRecorder.fMessages.back();
        EXPECT_TRUE(sent.HasInt64("when"));
        const void* data = nullptr;
        ssize_t size = 0;
        // The sender travels as the raw bytes of a pointer, so its size is checked before the
        // bytes are copied out.
        ASSERT_EQ(sent.FindData("source", B_ANY_TYPE, &data, &size), B_OK);
        ASSERT_EQ(size, ssize_t(sizeof(void*)));
        BControl* source;
        std::memcpy(&source, data, sizeof(source));
        // The bytes hold a BControl pointer, so the button is converted to that base class before
        // the two are compared.
        EXPECT_EQ(source, static_cast<BControl*>(button));
    });

    // Dragging off before the release cancels; a press elsewhere and a
    // release over the button is no click either.
    ASSERT_TRUE(driver.MouseDown(BPoint(40, 25)));
    ASSERT_TRUE(driver.MouseMoved(BPoint(150, 100)));
    ASSERT_TRUE(driver.MouseUp(BPoint(150, 100)));
    ASSERT_TRUE(driver.MouseDown(BPoint(150, 100)));
    ASSERT_TRUE(driver.MouseMoved(BPoint(40, 25)));
    ASSERT_TRUE(driver.MouseUp(BPoint(40, 25)));
    // The secondary button does not press it.
    ASSERT_TRUE(driver.Click(BPoint(40, 25), B_SECONDARY_MOUSE_BUTTON));
    EXPECT_EQ(Received(kPressed), 1);
}

TEST_F(ButtonTest, ADisabledButtonNeverInvokes)
{
    BButton* button = AddButton(BRect(10, 10, 79, 39), kPressed);
    button->MakeDefault(true);
    WindowDriver& driver = Show();
    // The button is both default and focused, so Space and Enter would each reach it if it were
    // enabled.
    Locked([&] {
        button->MakeFocus(true);
        button->SetEnabled(false);
    });

    const char space[] = { B_SPACE, 0 };
    const char enter[] = { B_ENTER, 0 };
    ASSERT_TRUE(driver.Click(BPoint(40, 25)));
    Type(space);
    Type(enter);
    EXPECT_EQ(Received(kPressed), 0);

    // The same click works once the button is enabled, which shows that the earlier one failed
    // because of the disabled state and not because it missed.
    Locked([&] { button->SetEnabled(true); });
    ASSERT_TRUE(driver.Click(BPoint(40, 25)));
    EXPECT_EQ(Received(kPressed), 1);
}

TEST_F(ButtonTest, SpaceInvokesTheFocusedButtonAndEnterTheDefaultOne)
{
    BButton* first = AddButton(BRect(10, 10, 79, 39), kOther, "first");
    BButton* second = AddButton(BRect(90, 10, 159, 39), kPressed, "second");
    auto* field = Add(new BTextControl(BRect(10, 50, 150, 50), "field", nullptr, "", nullptr));
    first->MakeDefault(true);
    // A window has one default button, so this call takes the role away from the first.
    second->MakeDefault(true);
    Show();
    EXPECT_FALSE(first->IsDefault());
    EXPECT_TRUE(second->IsDefault());
    Locked([&] {
        EXPECT_EQ(fWindow->DefaultButton(), second);
        first->MakeFocus(true);
    });

    const char space[] = { B_SPACE, 0 };
    const char enter[] = { B_ENTER, 0 };
    Type(space);
    EXPECT_EQ(Received(kOther), 1);
    EXPECT_EQ(Received(kPressed), 0);

    // Enter goes to the default button, also from a field that has no message.
    Type(enter);
    Locked([&] { field->MakeFocus(true); });
    Type(enter);
    // One Enter came while the first button had the focus and one while the field had it; both
    // went to the default button. The focused button's own count stays at 1, from Space.
    EXPECT_EQ(Received(kPressed), 2);
    EXPECT_EQ(Received(kOther), 1);

    Locked([&] { second->MakeDefault(false); });
    // With no default button left, Enter from the field invokes nothing and both the count and the
    // slot show it.
    Type(enter);
    EXPECT_EQ(Received(kPressed), 2);
    Locked([&] { EXPECT_EQ(fWindow->DefaultButton(), nullptr); });
}

TEST_F(ButtonTest, WithoutATargetTheWindowGetsTheMessage)
{
    Add(new BButton(BRect(10, 10, 79, 39), "button", "Press", new BMessage(kPressed)));
    WindowDriver& driver = Show();
    ASSERT_TRUE(driver.Click(BPoint(40, 25)));
    // The message passes through the window's own queue, so the window must be idle before
    // fMessages is read.
    ASSERT_TRUE(driver.WaitForIdle());
    Locked([&] {
        ASSERT_EQ(fWindow->fMessages.size(), 1u);
        EXPECT_EQ(fWindow->fMessages[0].what, kPressed);
    });
}

TEST_F(ButtonTest, RemovingTheDefaultButtonClearsTheWindowsSlot)
{
    BButton* button = AddButton(BRect(10, 10, 79, 39), kPressed);
    button->MakeDefault(true);
    Show();
    Locked([&] {
        ASSERT_EQ(fWindow->DefaultButton(), button);
        // Removing a child hands it back to the caller, who then has to delete it. The window must
        // forget it first, or Enter below would reach a deleted button.
        fPanel->RemoveChild(button);
        EXPECT_EQ(fWindow->DefaultButton(), nullptr);
        delete button;
    });
    const char enter[] = { B_ENTER, 0 };
    Type(enter);
    EXPECT_EQ(Received(kPressed), 0);
}

// The face of a button lightens while the pointer is over it, and comes back
// when the pointer leaves it or the window; a disabled button shows nothing.
TEST_F(ButtonTest, AButtonUnderThePointerShowsALighterFace)
{
    BButton* button = AddButton(BRect(10, 10, 79, 39), kPressed);
    WindowDriver& driver = Show();
    // Near the left edge of the face, clear of the label.
    auto face = [&] {
        EXPECT_TRUE(driver.WaitForIdle());
        display_pixel pixel = driver.Pixel(14, 30);
        // Adds up red, green and blue, so a larger sum means a lighter face.
        return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    };
    uint32 resting = face();
    // The 0 means that no mouse button is held, so this is hovering and not a drag.
    ASSERT_TRUE(driver.MouseMoved(BPoint(40, 25), 0));
    uint32 hovered = face();
    EXPECT_GT(hovered, resting);
    ASSERT_TRUE(driver.MouseMoved(BPoint(150, 100), 0));
    EXPECT_EQ(face(), resting);
    ASSERT_TRUE(driver.MouseMoved(BPoint(41, 26), 0));
    EXPECT_EQ(face(), hovered);
    // The display reports a pointer that leaves the window as a move outside it.
    ASSERT_TRUE(driver.MouseMoved(BPoint(-1, -1), 0));
    EXPECT_EQ(face(), resting);

    // The button is disabled while the pointer is already over it. Moving by a pixel afterwards
    // must not bring the lighter face back.
    ASSERT_TRUE(driver.MouseMoved(BPoint(40, 25), 0));
    Locked([&] { button->SetEnabled(false); });
    uint32 disabled = face();
    ASSERT_TRUE(driver.MouseMoved(BPoint(41, 25), 0));
    EXPECT_EQ(face(), disabled);
}

} // namespace
