/*
 * Checks a BTextControl from the outside: keys, clicks and clipboard text go in, and text, caret,
 * selection, messages, focus and pixels are compared. The usual path is to add fields, show the
 * window, send input, wait until the window is idle, and read the field's state inside Locked,
 * since the window works on its own thread. Messages from the controls go to a shared recorder,
 * whose counts add up over a test. Offsets for the caret and the selection count bytes of UTF-8,
 * not characters, so the caret after "日本" is at 6.
 */
#include "ControlWindow.h"

#include <Button.h>
#include <ControlLook.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <TextControl.h>

#include <string>

namespace {

constexpr uint32 kEntered = 'entr';
constexpr uint32 kEdited = 'edtd';
constexpr uint32 kDefault = 'dflt';

// Editing keys are strings of one character and a closing zero, so they go through the same Type
// call as ordinary text.
const char kBackspace[] = { B_BACKSPACE, 0 };
const char kDelete[] = { B_DELETE, 0 };
const char kLeft[] = { B_LEFT_ARROW, 0 };
const char kRight[] = { B_RIGHT_ARROW, 0 };
const char kHome[] = { B_HOME, 0 };
const char kEnd[] = { B_END, 0 };
const char kEnter[] = { B_ENTER, 0 };
constexpr int32 kShift = B_SHIFT_KEY;
constexpr int32 kCtrl = B_COMMAND_KEY | B_CONTROL_KEY;

class TextControlTest : public ControlWindowTest {
protected:
    BTextControl* AddField(const char* text, BMessage* message = nullptr)
    {
        // The frame has no height, so the field chooses its own. The label pushes the text to the
        // right, which is why Boundary does not fit fields made here.
        auto* field = Add(new BTextControl(BRect(10, 10, 200, 10), "field", "Name", text, message));
        field->SetTarget(&fRecorder);
        return field;
    }

    void TypeAll(const std::vector<const char*>& keys)
    {
        for (const char* key : keys)
            Type(key);
        // Waits once after the last key, so that a caller can compare the text right away.
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    std::string Text(BTextControl* field)
    {
        std::string text;
        // Copies the text while the window is locked, because the pointer that Text() returns
        // belongs to the field and a later edit could change what it points to.
        Locked([&] { text = field->Text(); });
        return text;
    }

    // Returns start and end as byte offsets. Equal numbers mean that nothing is selected and give
    // the caret's place.
    std::pair<int32, int32> Selection(BTextControl* field)
    {
        std::pair<int32, int32> selection;
        Locked([&] { field->GetSelection(&selection.first, &selection.second); });
        return selection;
    }

    // Where the boundary before the byte offset is drawn, in window coordinates,
    // for a field without a label: the text starts four pixels into the field.
    BPoint Boundary(BTextControl* field, int32 offset)
    {
        BPoint point;
        Locked([&] {
            // StringWidth measures the first offset bytes, so the offset must lie between two
            // characters. Offset 0 gives the field's left edge plus 4, and the height is the
            // middle of the field.
            point = BPoint(field->Frame().left + 4 + field->StringWidth(field->Text(), offset),
                field->Frame().top + field->Frame().Height() / 2);
        });
        return point;
    }

    HeadlessDisplay& Display() { return fApplication.Display(); }
};

struct Key {
    const char* bytes;
    // Zero means a plain key press, so { kHome } in a table moves the caret and { kHome, kShift }
    // selects.
    int32 modifiers = 0;
};

TEST_F(TextControlTest, TypedTextEditsByWholeCharacters)
{
    // Typing starts with the caret behind the start text. In "aé日" the characters take 1, 2 and 3
    // bytes: two steps left go from 6 to 3 to 1, and Delete removes both bytes of é, leaving the
    // caret at 1. Keys that would pass either end of the text do nothing. The last literal is
    // split because b is a hex digit and would otherwise be read as part of the \xFF escape.
    const struct {
        const char* start;
        std::vector<const char*> keys;
        const char* text;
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
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        // One field serves the whole table, so its text and focus are set anew before each case.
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
    auto* flat = new BTextControl(BRect(10, 10, 54, 10), "flat", nullptr, "1", nullptr);
    auto* tall = new BTextControl(BRect(10, 10, 54, 70), "tall", nullptr, "1", nullptr);
    // The height of a BRect is one less than its pixel rows, hence the + 1 below. A field given no
    // height gets the line plus 4 to 8 pixels, while a field that comes with a height of 60 keeps
    // it.
    float line = ControlLook::LineHeight(flat);
    EXPECT_GE(flat->Frame().Height() + 1, line + 4);
    EXPECT_LE(flat->Frame().Height() + 1, line + 8);
    EXPECT_EQ(flat->Frame().top, 10);
    EXPECT_EQ(tall->Frame().Height(), 60);
    // Neither field was added to a window or a parent, so the test still owns both.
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

    Locked([&] {
        auto* button = new BButton(BRect(10, 100, 79, 129), "ok", "OK", new BMessage(kDefault));
        button->SetTarget(&fRecorder);
        // The button joins the window before MakeDefault, because the default button is a setting
        // of the window. The focus then moves to the field without a message, so Enter falls
        // through to the button.
        fPanel->AddChild(button);
        button->MakeDefault(true);
        plain->MakeFocus(true);
    });
    Type(kEnter);
    EXPECT_EQ(Received(kDefault), 1);
    EXPECT_EQ(Received(kEntered), 1);
}

TEST_F(TextControlTest, TypingSendsTheModificationMessageAndADisabledFieldTakesNothing)
{
    BTextControl* field = AddField("");
    field->SetModificationMessage(new BMessage(kEdited));
    Show();
    Locked([&] { field->MakeFocus(true); });
    // "12" with the caret moved back to 1 loses its first character, which leaves "2". The two
    // typed characters and the Backspace count as edits, but the arrow key does not, hence three
    // messages.
    TypeAll({ "1", "2", kLeft, kBackspace });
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
    // Divider() is where the field begins behind its label, so the positions below count from
    // there. The first click lands 4 pixels plus two letters in, which is boundary 2. A click
    // before the first letter gives 0, and one at 195, far behind the last letter, gives 4.
    Locked([&] {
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
    // Types 29 times "m" and then one "#", so the last character can be told apart from the rest.
    for (int i = 0; i < 30; i++)
        Type(i == 29 ? "#" : "m");
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_EQ(Text(field).size(), 30u);

    BRect frame = field->Frame();
    const display_pixel panel = Framebuffer::PixelFor(kPanel);
    // Looks at the 39 pixels to the right of the field over its full height. A single one that
    // differs from the panel colour means that text was drawn past the edge.
    for (int32 y = int32(frame.top); y <= int32(frame.bottom); y++) {
        for (int32 x = int32(frame.right) + 1; x < int32(frame.right) + 40; x++)
            ASSERT_EQ(driver.Pixel(x, y), panel) << x << ", " << y;
    }
    // The end of the text is in view, after typing and after SetText alike:
    // the typed text looks as the same text set at once, and unlike a text
    // that differs only in its last character.
    auto middleRow = [&] {
        std::vector<display_pixel> row;
        for (int32 x = int32(frame.left); x <= int32(frame.right); x++)
            row.push_back(driver.Pixel(x, int32(frame.top + frame.Height() / 2)));
        return row;
    };
    std::vector<display_pixel> typed = middleRow();
    Locked([&] { field->SetText((std::string(29, 'm') + "#").c_str()); });
    EXPECT_EQ(middleRow(), typed);
    // If the field showed the start of its text, both strings would look alike there, so a
    // different row proves that the end is visible.
    Locked([&] { field->SetText(std::string(30, 'm').c_str()); });
    EXPECT_NE(middleRow(), typed);
}

TEST_F(TextControlTest, TabSkipsADisabledField)
{
    BTextControl* first = AddField("");
    auto* second = Add(new BTextControl(BRect(10, 50, 200, 50), "second", nullptr, "", nullptr));
    auto* third = Add(new BTextControl(BRect(10, 90, 200, 90), "third", nullptr, "", nullptr));
    Show();
    // With the second field disabled, one Tab goes from the first to the third.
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
    // From the third field the first Tab wraps round to the first field, and the next one reaches
    // the second, which can take the focus again.
    Type(tab);
    Type(tab);
    ASSERT_TRUE(fDriver->WaitForIdle());
    Locked([&] { EXPECT_TRUE(second->IsFocus()); });
}

TEST_F(TextControlTest, ShiftWithTheEditingKeysSelectsAndTypingReplacesTheSelection)
{
    // The selection column holds byte offsets after the last key. In "hello", two shifted Lefts
    // select 3 to 5, and a plain Left then ends at 3 rather than stepping on to 2. In "日本語", one
    // shifted Left selects bytes 6 to 9; the six typed bytes replace them, so the caret ends at 6
    // + 6 = 12. Ctrl works with "a" and "A" alike.
    const struct {
        const char* start;
        std::vector<Key> keys;
        const char* text;
        std::pair<int32, int32> selection;
    } cases[] = {
        { "hello world", { { kHome }, { kRight, kShift }, { kRight, kShift } }, "hello world",
            { 0, 2 } },
        { "hello world", { { kHome }, { kEnd, kShift }, { "X" } }, "X", { 1, 1 } },
        { "hello world", { { kHome, kShift } }, "hello world", { 0, 11 } },
        { "hello world", { { kLeft, kShift }, { kLeft, kShift }, { kBackspace } }, "hello wor",
            { 9, 9 } },
        { "hello", { { kHome }, { kRight, kShift }, { kDelete } }, "ello", { 0, 0 } },
        // Left and Right without Shift end a selection at its edge.
        { "hello", { { kLeft, kShift }, { kLeft, kShift }, { kLeft } }, "hello", { 3, 3 } },
        { "hello", { { kHome }, { kRight, kShift }, { kRight } }, "hello", { 1, 1 } },
        // A selection takes whole characters; typing replaces it with text of any length.
        { "日本語", { { kLeft, kShift }, { "語学" } }, "日本語学", { 12, 12 } },
        { "日本語", { { "a", kCtrl }, { "x" } }, "x", { 1, 1 } },
        { "abc", { { "A", kCtrl } }, "abc", { 0, 3 } },
        { "abc", { { "a", kCtrl }, { kRight } }, "abc", { 3, 3 } },
    };
    BTextControl* field = AddField("");
    Show();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.start + std::string(" -> ") + test.text);
        Locked([&] {
            field->SetText(test.start);
            field->MakeFocus(true);
        });
        for (const Key& key : test.keys)
            Type(key.bytes, key.modifiers);
        ASSERT_TRUE(fDriver->WaitForIdle());
        EXPECT_EQ(Text(field), test.text);
        EXPECT_EQ(Selection(field), test.selection);
    }
}

TEST_F(TextControlTest, CtrlCXAndVUseTheDesktopClipboardText)
{
    BTextControl* field = AddField("hello world");
    field->SetModificationMessage(new BMessage(kEdited));
    Show();
    Locked([&] {
        field->MakeFocus(true);
        // Bytes 6 to 11 are "world". Copying changes no text, so no modification message may
        // arrive; the cut of "hello " further down sends one.
        field->Select(6, 11);
    });
    Type("c", kCtrl);
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(Display().ClipboardText(), "world");
    EXPECT_EQ(Text(field), "hello world");
    EXPECT_EQ(Received(kEdited), 0);

    Locked([&] { field->Select(0, 6); });
    Type("x", kCtrl);
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(Display().ClipboardText(), "hello ");
    EXPECT_EQ(Text(field), "world");
    EXPECT_EQ(Received(kEdited), 1);

    // Nothing selected: copy and cut leave the clipboard alone.
    Display().SetClipboardText("kept");
    Type("c", kCtrl);
    Type("x", kCtrl);
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(Display().ClipboardText(), "kept");

    // A paste replaces the selection; line breaks and tabs become spaces, and
    // what is not text is left out.
    const struct {
        const char* clipboard;
        const char* text;
    } pastes[] = {
        { "12", "w12d" },
        { "two\r\nlines\tand\x07 a bell", "wtwo lines and a belld" },
        { "bad \xFF\xC0\xAF bytes", "wbad  bytesd" },
        // An empty clipboard pastes nothing and keeps the selection.
        { "", "world" },
    };
    for (const auto& paste : pastes) {
        SCOPED_TRACE(paste.text);
        Locked([&] {
            field->SetText("world");
            field->Select(1, 4);
        });
        Display().SetClipboardText(paste.clipboard);
        Type("v", kCtrl);
        ASSERT_TRUE(fDriver->WaitForIdle());
        EXPECT_EQ(Text(field), paste.text);
    }

    // A clipboard far larger than any field is cut at a character boundary.
    std::string huge = "a";
    for (size_t i = 0; i < BTextControl::kMaxPaste; i += 3)
        huge += "語";
    Display().SetClipboardText(huge.c_str());
    Locked([&] { field->SetText(""); });
    Type("v", kCtrl);
    ASSERT_TRUE(fDriver->WaitForIdle());
    std::string pasted = Text(field);
    EXPECT_LE(pasted.size(), BTextControl::kMaxPaste);
    EXPECT_GT(pasted.size(), BTextControl::kMaxPaste - 4);
    EXPECT_EQ(pasted, huge.substr(0, pasted.size()));
}

TEST_F(TextControlTest, TheMouseSelectsByDraggingDoubleAndTripleClicksAndShift)
{
    auto* field = Add(new BTextControl(BRect(10, 10, 200, 10), "plain", nullptr, "", nullptr));
    WindowDriver& driver = Show();
    Locked([&] { field->SetText("hello big world"); });

    // The press at 6 fixes one end and the drag moves the other, first to 8 and then back past the
    // start to 2, so 2 to 6 is selected with the caret at 2. The last move has no button down and
    // must not extend it.
    ASSERT_TRUE(driver.MouseDown(Boundary(field, 6)));
    ASSERT_TRUE(driver.MouseMoved(Boundary(field, 8)));
    ASSERT_TRUE(driver.MouseMoved(Boundary(field, 2)));
    ASSERT_TRUE(driver.MouseUp(Boundary(field, 2)));
    ASSERT_TRUE(driver.MouseMoved(Boundary(field, 12), 0));
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_EQ(Selection(field), std::make_pair(2, 6));
    Locked([&] { EXPECT_EQ(field->CaretOffset(), 2); });

    // Shift with a click moves the caret's end of the selection.
    ASSERT_TRUE(driver.MouseDown(Boundary(field, 11), B_PRIMARY_MOUSE_BUTTON, kShift));
    ASSERT_TRUE(driver.MouseUp(Boundary(field, 11)));
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_EQ(Selection(field), std::make_pair(6, 11));

    // Offset 7 lies inside "big", which takes bytes 6 to 9. Two clicks select that word, three
    // select all 15 bytes, and the single click comes last to show that it clears a selection.
    const struct {
        int32 clicks;
        std::pair<int32, int32> selection;
    } clicks[] = { { 2, { 6, 9 } }, { 3, { 0, 15 } }, { 1, { 7, 7 } } };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.clicks);
        ASSERT_TRUE(Display().InjectMouseDown(
            driver.Id(), Boundary(field, 7), B_PRIMARY_MOUSE_BUTTON, 0, click.clicks));
        ASSERT_TRUE(Display().InjectMouseUp(driver.Id(), Boundary(field, 7)));
        ASSERT_TRUE(driver.WaitForIdle());
        EXPECT_EQ(Selection(field), click.selection);
    }
}

// The selection shows in the highlight colour while the field has the focus.
TEST_F(TextControlTest, TheSelectionIsDrawnHighlightedInTheFocusedField)
{
    auto* field = Add(new BTextControl(BRect(10, 10, 200, 10), "plain", nullptr, "mmmm", nullptr));
    auto* other = Add(new BTextControl(BRect(10, 50, 200, 50), "other", nullptr, "", nullptr));
    WindowDriver& driver = Show();
    const display_pixel highlight = Framebuffer::PixelFor(ControlLook::HighlightColor());
    auto highlighted = [&] {
        // EXPECT is used because an ASSERT returns without a value, which a lambda returning a
        // count cannot do.
        EXPECT_TRUE(driver.WaitForIdle());
        BRect frame = field->Frame();
        int32 count = 0;
        for (int32 y = int32(frame.top); y <= int32(frame.bottom); y++) {
            for (int32 x = int32(frame.left); x <= int32(frame.right); x++)
                count += driver.Pixel(x, y) == highlight ? 1 : 0;
        }
        return count;
    };
    Locked([&] { field->MakeFocus(true); });
    EXPECT_EQ(highlighted(), 0);
    Type("a", kCtrl);
    int32 all = highlighted();
    EXPECT_GT(all, 0);
    // Takes the last of the four letters out of the selection, so fewer pixels are highlighted,
    // but not zero.
    Type(kLeft, kShift);
    int32 fewer = highlighted();
    EXPECT_GT(fewer, 0);
    EXPECT_LT(fewer, all);
    Locked([&] { other->MakeFocus(true); });
    EXPECT_EQ(highlighted(), 0);
    // This key goes to the other field, and the first one must stay without a highlight.
    Type(kRight);
    EXPECT_EQ(highlighted(), 0);
}

// While a field has the focus, Select All and the clipboard keys edit its
// text even where the window's menu has the same shortcuts; other shortcuts,
// and those four keys while anything else has the focus, choose the items.
TEST_F(TextControlTest, TheFocusedFieldKeepsItsEditingKeysFromTheMenu)
{
    constexpr uint32 kMenuBase = 'mnu0';
    // An item's place here is its offset from kMenuBase, so A counts under kMenuBase and N under
    // kMenuBase + 4. The array has no closing zero, so sizeof gives the five items.
    const char shortcuts[] = { 'A', 'C', 'X', 'V', 'N' };
    auto* bar = new BMenuBar(BRect(0, 0, 319, 19), "MenuBar");
    auto* edit = new BMenu("Edit");
    for (uint32 i = 0; i < sizeof shortcuts; i++) {
        auto* item = new BMenuItem("Item", new BMessage(kMenuBase + i), shortcuts[i]);
        item->SetTarget(&fRecorder);
        edit->AddItem(item);
    }
    // Shares V with the plain paste item and differs by Shift alone, so Ctrl+Shift+V must choose
    // this item and leave the field's text as it is.
    auto* pasteSpecial = new BMenuItem("Paste Special", new BMessage('mpss'), 'V', B_SHIFT_KEY);
    pasteSpecial->SetTarget(&fRecorder);
    edit->AddItem(pasteSpecial);
    bar->AddItem(edit);
    Add(bar);
    auto* field = Add(new BTextControl(BRect(10, 40, 200, 40), "plain", nullptr, "text", nullptr));
    auto* button = Add(new BButton(BRect(10, 80, 79, 109), "button", "OK", nullptr));
    Show();
    // Adds up the choices of the six items, so a zero shows that none of the editing keys reached
    // the menu.
    auto menuChoices = [&] {
        int32 count = Received('mpss');
        for (uint32 i = 0; i < sizeof shortcuts; i++)
            count += Received(kMenuBase + i);
        return count;
    };
    Display().SetClipboardText("board");
    Locked([&] {
        field->MakeFocus(true);
        field->Select(1, 3);
    });
    Type("a", kCtrl);
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(Selection(field), std::make_pair(0, 4));
    Type("c", kCtrl);
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(Display().ClipboardText(), "text");
    Type("x", kCtrl);
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(Text(field), "");
    // Set again because the copy and the cut above have put "text" on the clipboard.
    Display().SetClipboardText("board");
    Type("v", kCtrl);
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(Text(field), "board");
    EXPECT_EQ(menuChoices(), 0);

    Type("n", kCtrl);
    EXPECT_EQ(Received(kMenuBase + 4), 1);
    Type("V", kCtrl | kShift);
    EXPECT_EQ(Received('mpss'), 1);
    EXPECT_EQ(Text(field), "board");

    // A disabled field, and another focus, leave the keys to the menu.
    Locked([&] { field->SetEnabled(false); });
    Type("a", kCtrl);
    EXPECT_EQ(Received(kMenuBase + 0), 1);
    Locked([&] {
        field->SetEnabled(true);
        button->MakeFocus(true);
    });
    for (const char* key : { "a", "c", "x", "v" })
        Type(key, kCtrl);
    // Select All was chosen once while the field was disabled and once with the button focused, so
    // it stands at 2; the other three were chosen just now for the first time.
    for (uint32 i = 0; i < 4; i++)
        EXPECT_EQ(Received(kMenuBase + i), i == 0 ? 2 : 1) << shortcuts[i];
    EXPECT_EQ(Text(field), "board");
}

// Tab and Shift+Tab into a field select all of it, so typing replaces the
// value; a click into a field still only places the caret.
TEST_F(TextControlTest, TabIntoAFieldSelectsAllOfItAndAClickPlacesTheCaret)
{
    BTextControl* first = AddField("20");
    auto* second = Add(new BTextControl(BRect(10, 50, 200, 50), "second", nullptr, "20", nullptr));
    WindowDriver& driver = Show();
    const char tab[] = { B_TAB, 0 };
    Locked([&] { first->MakeFocus(true); });
    Type(tab);
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_EQ(Selection(second), std::make_pair(0, 2));
    // The "3" replaces the selected "20" and the "0" is added behind it, so the result is "30" and
    // not "2030".
    TypeAll({ "3", "0" });
    EXPECT_EQ(Text(second), "30");

    Type(tab, kShift);
    ASSERT_TRUE(driver.WaitForIdle());
    Locked([&] { EXPECT_TRUE(first->IsFocus()); });
    EXPECT_EQ(Selection(first), std::make_pair(0, 2));
    TypeAll({ "7" });
    EXPECT_EQ(Text(first), "7");

    // Boundary fits here because the second field has no label. The click puts the caret between
    // "3" and "0" without selecting, so the "5" goes in between and gives "350".
    ASSERT_TRUE(driver.Click(Boundary(second, 1)));
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_EQ(Selection(second), std::make_pair(1, 1));
    TypeAll({ "5" });
    EXPECT_EQ(Text(second), "350");
}

} // namespace
