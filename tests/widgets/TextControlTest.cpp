/*
 * Drives text fields through a window with real key and mouse input, and checks text, caret,
 * focus, messages and pixels. Fields are created and added first, then Show() starts the window,
 * and from there on changes to a field go through Locked. Keys reach whichever view has the focus,
 * so the tests set it before typing. Input is handled asynchronously, which is why the tests wait
 * for idle before they read a result. Messages from fields and buttons go to fRecorder, where
 * Received() counts them by code.
 */
#include "ControlWindow.h"

#include <Button.h>
#include <ControlLook.h>
#include <TextControl.h>

#include <string>

namespace {

constexpr uint32 kEntered = 'entr';
constexpr uint32 kEdited = 'edtd';
constexpr uint32 kDefault = 'dflt';

// The editing keys are one-byte strings with a terminator, so they can stand in the same key lists
// as ordinary text.
const char kBackspace[] = { B_BACKSPACE, 0 };
const char kDelete[] = { B_DELETE, 0 };
const char kLeft[] = { B_LEFT_ARROW, 0 };
const char kRight[] = { B_RIGHT_ARROW, 0 };
const char kHome[] = { B_HOME, 0 };
const char kEnd[] = { B_END, 0 };
const char kEnter[] = { B_ENTER, 0 };

class TextControlTest : public ControlWindowTest {
protected:
    // The frame has no height, which leaves it to the field to take the height of its font's line.
    // Without a message, Enter has nothing of the field's own to send.
    BTextControl* AddField(const char* text, BMessage* message = nullptr)
    {
        auto* field = Add(new BTextControl(BRect(10, 10, 200, 10), "field", "Name", text, message));
        field->SetTarget(&fRecorder);
        return field;
    }

    // Waits once after the last key, so the caller sees the result of the whole sequence. A failed
    // wait ends this helper but not the test that called it.
    void TypeAll(const std::vector<const char*>& keys)
    {
        for (const char* key : keys)
            Type(key);
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    // Copies the text while the window is locked, so the caller can compare it after the lock is
    // released.
    std::string Text(BTextControl* field)
    {
        std::string text;
        Locked([&] { text = field->Text(); });
        return text;
    }
};

TEST_F(TextControlTest, TypedTextEditsByWholeCharacters)
{
    const struct {
        const char* start;
        std::vector<const char*> keys;
        const char* text;
        // Counted in bytes, not characters: Home, Right and "x" in "日本語" pass one three-byte
        // character and insert one byte, which gives 4. In "aé日" two Lefts go from 6 to 3 to 1,
        // and Delete then removes both bytes of "é".
        int32 caret;
    } cases[] = {
        { "", { "a", "b", "c" }, "abc", 3 },
        // A Japanese character is three bytes; one key may bring several.
        { "", { "日本", "語" }, "日本語", 9 },
        { "日本語", { kBackspace }, "日本", 6 },
        { "日本語", { kLeft, kLeft, kBackspace }, "本語", 0 },
        { "日本語", { kHome, kDelete }, "本語", 0 },
        { "日本語", { kHome, kRight, "x" }, "日x本語", 4 },
        { "aé日", { kLeft, kLeft, kDelete }, "a日", 1 },
        { "ab", { kHome, kLeft, kBackspace, kEnd, kRight, kDelete }, "ab", 2 },
        { "ab", { kHome, "1", kEnd, "2" }, "1ab2", 4 },
        // Bytes that are not text are not taken: a lone continuation byte, a
        // truncated sequence, an overlong form, a control character.
        { "", { "\x80", "\xE6\x97", "\xC0\xAF", "\x07", "ok" }, "ok", 2 },
        { "",
            { "a\xFF"
              "b" },
            "ab", 2 },
    };
    BTextControl* field = AddField("");
    Show();
    // One field serves the whole table; SetText replaces what the previous case left, and the keys
    // start from the end of the new text.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        Locked([&] {
            field->SetText(test.start);
            field->MakeFocus(true);
        });
        TypeAll(test.keys);
        EXPECT_EQ(Text(field), test.text);
        Locked([&] { EXPECT_EQ(field->CaretOffset(), test.caret); });
    }
}

TEST_F(TextControlTest, AFrameWithoutHeightGetsTheHeightOfALine)
{
    // These two fields are not added to a window, so the test owns them and deletes them itself.
    auto* flat = new BTextControl(BRect(10, 10, 54, 10), "flat", nullptr, "1", nullptr);
    auto* tall = new BTextControl(BRect(10, 10, 54, 70), "tall", nullptr, "1", nullptr);
    float line = ControlLook::LineHeight(flat);
    // BRect edges are inclusive: a frame covers Height() + 1 rows, hence the added one.
    EXPECT_GE(flat->Frame().Height() + 1, line + 4);
    EXPECT_LE(flat->Frame().Height() + 1, line + 8);
    EXPECT_EQ(flat->Frame().top, 10);
    EXPECT_EQ(tall->Frame().Height(), 60);
    delete flat;
    delete tall;
}

TEST_F(TextControlTest, EnterInvokesAFieldWithAMessageAndOtherwiseTheDefaultButton)
{
    BTextControl* plain = AddField("");
    auto* withMessage = Add(
        new BTextControl(BRect(10, 50, 200, 50), "message", nullptr, "", new BMessage(kEntered)));
    withMessage->SetTarget(&fRecorder);
    Show();

    Locked([&] { withMessage->MakeFocus(true); });
    Type(kEnter);
    EXPECT_EQ(Received(kEntered), 1);

    // The default button is added after the first Enter, so that key could only be answered by the
    // field's own message.
    Locked([&] {
        auto* button = new BButton(BRect(10, 100, 79, 129), "ok", "OK", new BMessage(kDefault));
        button->SetTarget(&fRecorder);
        fPanel->AddChild(button);
        button->MakeDefault(true);
        plain->MakeFocus(true);
    });
    Type(kEnter);
    EXPECT_EQ(Received(kDefault), 1);
    // The counts add up over the test; still 1 here means that the second Enter did not also
    // invoke the other field.
    EXPECT_EQ(Received(kEntered), 1);
}

TEST_F(TextControlTest, TypingSendsTheModificationMessageAndADisabledFieldTakesNothing)
{
    BTextControl* field = AddField("");
    field->SetModificationMessage(new BMessage(kEdited));
    Show();
    Locked([&] { field->MakeFocus(true); });
    TypeAll({ "1", "2", kLeft, kBackspace });
    // The two digits and the Backspace each change the text, while Left just moves the caret. "12"
    // with the caret at 1 loses its "1", leaving "2".
    EXPECT_EQ(Received(kEdited), 3);

    Locked([&] { field->SetEnabled(false); });
    TypeAll({ "9", kBackspace });
    EXPECT_EQ(Text(field), "2");
    EXPECT_EQ(Received(kEdited), 3);
    // Keys held with Ctrl are shortcuts, not text.
    Locked([&] { field->SetEnabled(true); });
    Type("x", B_COMMAND_KEY | B_CONTROL_KEY);
    EXPECT_EQ(Text(field), "2");
}

TEST_F(TextControlTest, AClickPutsTheCaretAtTheNearestCharacterBoundary)
{
    BTextControl* field = AddField("WWWW");
    WindowDriver& driver = Show();
    float left = 0, width = 0;
    Locked([&] {
        // The divider separates the label from the editable part, so this is the window x where
        // the field proper begins.
        left = field->Frame().left + field->Divider();
        width = field->StringWidth("W");
    });
    // The text starts a few pixels into the field.
    ASSERT_TRUE(driver.Click(BPoint(left + 3 + width * 2 + 1, 20)));
    ASSERT_TRUE(driver.WaitForIdle());
    Locked([&] {
        EXPECT_TRUE(field->IsFocus());
        EXPECT_EQ(field->CaretOffset(), 2);
    });
    // This point lies left of the first character, and the one at 195 lies right of the last, so
    // the caret is held to the ends, 0 and 4.
    ASSERT_TRUE(driver.Click(BPoint(left + 1, 20)));
    ASSERT_TRUE(driver.WaitForIdle());
    Locked([&] { EXPECT_EQ(field->CaretOffset(), 0); });
    ASSERT_TRUE(driver.Click(BPoint(195, 20)));
    ASSERT_TRUE(driver.WaitForIdle());
    Locked([&] { EXPECT_EQ(field->CaretOffset(), 4); });
}

// A text longer than the field scrolls inside it: nothing is drawn past the
// field's edge, and the end of the text, where the caret is, stays in view.
TEST_F(TextControlTest, LongTextStaysInsideTheField)
{
    auto* field = Add(new BTextControl(BRect(10, 10, 60, 10), "short", nullptr, "", nullptr));
    WindowDriver& driver = Show();
    Locked([&] { field->MakeFocus(true); });
    // The last key differs from the rest, so a picture of the text's end can be told from one of
    // its start or middle.
    for (int i = 0; i < 30; i++)
        Type(i == 29 ? "#" : "m");
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_EQ(Text(field).size(), 30u);

    BRect frame = field->Frame();
    const display_pixel panel = Framebuffer::PixelFor(kPanel);
    // Looks at the 39 columns right of the field, over its full height; one pixel other than the
    // panel's colour means that text was drawn outside.
    for (int32 y = int32(frame.top); y <= int32(frame.bottom); y++) {
        for (int32 x = int32(frame.right) + 1; x < int32(frame.right) + 40; x++)
            ASSERT_EQ(driver.Pixel(x, y), panel) << x << ", " << y;
    }
    // The end of the text is in view, after typing and after SetText alike:
    // the typed text looks as the same text set at once, and unlike a text
    // that differs only in its last character.
    auto middleRow = [&] {
        // One row of pixels through the middle of the field serves as a fingerprint of the part of
        // the text in view.
        std::vector<display_pixel> row;
        for (int32 x = int32(frame.left); x <= int32(frame.right); x++)
            row.push_back(driver.Pixel(x, int32(frame.top + frame.Height() / 2)));
        return row;
    };
    std::vector<display_pixel> typed = middleRow();
    Locked([&] { field->SetText((std::string(29, 'm') + "#").c_str()); });
    EXPECT_EQ(middleRow(), typed);
    // If the field showed the start of the text, this row would equal the typed one, as the first
    // 29 characters are the same.
    Locked([&] { field->SetText(std::string(30, 'm').c_str()); });
    EXPECT_NE(middleRow(), typed);
}

TEST_F(TextControlTest, TabSkipsADisabledField)
{
    BTextControl* first = AddField("");
    auto* second = Add(new BTextControl(BRect(10, 50, 200, 50), "second", nullptr, "", nullptr));
    auto* third = Add(new BTextControl(BRect(10, 90, 200, 90), "third", nullptr, "", nullptr));
    Show();
    Locked([&] {
        first->MakeFocus(true);
        second->SetEnabled(false);
    });
    const char tab[] = { B_TAB, 0 };
    Type(tab);
    ASSERT_TRUE(fDriver->WaitForIdle());
    Locked([&] {
        EXPECT_TRUE(third->IsFocus());
        second->SetEnabled(true);
    });
    // From the third field the first Tab wraps round to the first, and the next reaches the
    // second, which is enabled again.
    Type(tab);
    Type(tab);
    ASSERT_TRUE(fDriver->WaitForIdle());
    Locked([&] { EXPECT_TRUE(second->IsFocus()); });
}

} // namespace
