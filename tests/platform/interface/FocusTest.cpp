/*
 * Checks how a window routes keys and moves the focus. The first three tests use views that append
 * what reaches them to one shared log, so a comparison shows both who got a key and in what order;
 * the last uses real controls and looks for the focus colour in the pixels. Input goes in through
 * the driver, and the tests wait until the window is idle before they look at the result.
 */
#include "WindowTest.h"

#include <AppDefs.h>
#include <Button.h>
#include <ControlLook.h>
#include <TextControl.h>
#include <View.h>

#include <string>

namespace {

// Takes keys and shortcuts and notes them, and notes when it loses the focus.
class KeyView : public BView {
public:
    // The views all share one 10 by 10 frame, so tests drive them by keys, not clicks. Flags of 0
    // keep a view out of the Tab order.
    KeyView(const char* name, std::vector<std::string>* log, uint32 flags = B_NAVIGABLE,
        char shortcut = 0)
        : BView(BRect(0, 0, 9, 9), name, B_FOLLOW_NONE, flags)
        , fLog(log)
        , fShortcut(shortcut)
    {
    }

    void KeyDown(const char* bytes, int32 numBytes) override
    {
        fLog->push_back(std::string(Name()) + " key " + std::string(bytes, numBytes));
    }

    void MessageReceived(BMessage* message) override
    {
        fLog->push_back(std::string(Name()) + " got " + std::to_string(message->what));
    }

    void MakeFocus(bool focus) override
    {
        // The base class moves the focus first, then the loss is noted. Gaining the focus leaves
        // no entry.
        BView::MakeFocus(focus);
        if (!focus)
            fLog->push_back(std::string(Name()) + " lost focus");
    }

    // Returning true takes the key, so the focus view does not get it; false lets it travel on. A
    // shortcut of 0 means none, and is tested first so that a character of 0 cannot match it.
    bool HandleShortcut(uint32 character, uint32) override
    {
        if (fShortcut == 0 || character != uint32(fShortcut))
            return false;
        fLog->push_back(std::string(Name()) + " shortcut " + char(character));
        return true;
    }

private:
    // Belongs to the test, not the view. It has no lock of its own: views write it from the
    // window's thread, so tests read it under the window's lock.
    std::vector<std::string>* fLog;
    char fShortcut;
};

class FocusTest : public WindowTest {
protected:
    std::string FocusName(BWindow* window)
    {
        EXPECT_TRUE(window->Lock());
        BView* focus = window->CurrentFocus();
        std::string name = focus != nullptr ? focus->Name() : "none";
        window->Unlock();
        return name;
    }
};

TEST_F(FocusTest, TabMovesTheFocusThroughShownNavigableViewsInTreeOrder)
{
    std::vector<std::string> log;
    BWindow* window = NewWindow();
    auto* box = new KeyView("box", &log, 0);
    box->AddChild(new KeyView("first", &log));
    box->AddChild(new KeyView("plain", &log, 0));
    auto* hidden = new KeyView("hidden", &log);
    box->AddChild(hidden);
    hidden->Hide();
    window->AddChild(box);
    window->AddChild(new KeyView("second", &log));
    WindowDriver& driver = Show(window);

    const char tab[] = { B_TAB, 0 };
    const struct {
        int32 modifiers;
        const char* focus;
    } steps[] = {
        { 0, "first" },
        { 0, "second" },
        { 0, "first" },
        { B_SHIFT_KEY, "second" },
        { B_SHIFT_KEY, "first" },
    };
    // Both directions wrap: the third Tab goes from second back to first, and Shift+Tab from first
    // goes round to second. box is skipped for its flags, yet its child is still reached.
    for (const auto& step : steps) {
        ASSERT_TRUE(driver.Key(tab, step.modifiers));
        ASSERT_TRUE(driver.WaitForIdle());
        EXPECT_EQ(FocusName(window), step.focus);
    }

    ASSERT_TRUE(driver.Key("x"));
    ASSERT_TRUE(driver.WaitForIdle());
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(log.back(), "first key x");
    // first is left on steps two and four, second on steps three and five, which makes two losses
    // each.
    EXPECT_EQ(std::count(log.begin(), log.end(), "first lost focus"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "second lost focus"), 2);
    window->Unlock();
}

TEST_F(FocusTest, CommandKeysAreOfferedAsShortcutsBeforeTheFocusViewGetsThem)
{
    std::vector<std::string> log;
    BWindow* window = NewWindow();
    auto* menu = new KeyView("menu", &log, 0, 'n');
    auto* field = new KeyView("field", &log);
    window->AddChild(menu);
    window->AddChild(field);
    field->MakeFocus(true);
    WindowDriver& driver = Show(window);

    // With the modifiers, menu claims n although field has the focus; nobody claims q, so it falls
    // through to field as a key. Without them, n goes straight to field.
    ASSERT_TRUE(driver.Key("n", B_COMMAND_KEY | B_CONTROL_KEY));
    ASSERT_TRUE(driver.Key("q", B_COMMAND_KEY | B_CONTROL_KEY));
    ASSERT_TRUE(driver.Key("n"));
    ASSERT_TRUE(driver.WaitForIdle());

    ASSERT_TRUE(window->Lock());
    const std::vector<std::string> expected { "menu shortcut n", "field key q", "field key n" };
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(field->IsFocus());
    EXPECT_FALSE(menu->IsFocus());
    window->Unlock();
}

TEST_F(FocusTest, EnterPressesTheDefaultButtonWhereverTheFocusIs)
{
    std::vector<std::string> log;
    BWindow* window = NewWindow();
    auto* field = new KeyView("field", &log);
    window->AddChild(field);
    field->MakeFocus(true);
    const char enter[] = { B_ENTER, 0 };
    WindowDriver& driver = Show(window);

    ASSERT_TRUE(driver.Key(enter));
    ASSERT_TRUE(driver.WaitForIdle());

    BButton* button = nullptr;
    InWindow(window, driver, [&] {
        button = new BButton(BRect(20, 20, 89, 49), "ok", "OK", new BMessage(7));
        window->AddChild(button);
        // The button's message comes back to field, so the press is logged as "field got 7", and
        // the lack of a second key entry shows that Enter did not reach field as well.
        button->SetTarget(field);
        button->MakeDefault(true);
    });
    ASSERT_TRUE(driver.Key(enter));
    ASSERT_TRUE(driver.WaitForIdle());

    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(window->DefaultButton(), button);
    const std::vector<std::string> expected { "field key \n", "field got 7" };
    EXPECT_EQ(log, expected);
    window->Unlock();
    Quit(window);
}

// The controls of a small dialog, and which of them shows the focus colour on
// the screen after each way of moving the focus.
TEST_F(FocusTest, ExactlyOneControlShowsTheFocusWhereverItMoves)
{
    BWindow* window = NewWindow(299, 99);
    auto* panel = new BView(window->Bounds(), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
    panel->SetViewColor(216, 216, 216);
    window->AddChild(panel);
    std::vector<BControl*> controls {
        new BTextControl(BRect(10, 10, 140, 10), "width", "W", "10", nullptr),
        new BTextControl(BRect(150, 10, 280, 10), "height", "H", "20", nullptr),
        new BButton(BRect(10, 50, 79, 79), "go", "Go", new BMessage('gost')),
        new BButton(BRect(90, 50, 159, 79), "step", "Step", new BMessage('step')),
    };
    for (BControl* control : controls)
        panel->AddChild(control);
    controls[0]->MakeFocus(true);
    WindowDriver& driver = Show(window);

    const rgb_color ring = ControlLook::FocusColor();
    // Packed as 0xRRGGBB to compare with screen pixels: red 1, green 2, blue 3 gives 0x010203.
    const display_pixel focusPixel
        = (uint32(ring.red) << 16) | (uint32(ring.green) << 8) | uint32(ring.blue);
    // Joins the names of all controls that hold a pixel of exactly the focus colour, so two rings
    // at once would give "width go" and fail. Frames serve as window coordinates because panel
    // starts at the window's origin.
    auto showingFocus = [&] {
        EXPECT_TRUE(driver.WaitForIdle());
        std::string shown;
        EXPECT_TRUE(window->Lock());
        std::vector<BRect> frames;
        for (BControl* control : controls)
            frames.push_back(control->Frame());
        window->Unlock();
        for (size_t i = 0; i < controls.size(); i++) {
            bool found = false;
            for (int32 y = int32(frames[i].top); y <= int32(frames[i].bottom) && !found; y++) {
                for (int32 x = int32(frames[i].left); x <= int32(frames[i].right); x++) {
                    if (driver.Pixel(x, y) == focusPixel) {
                        found = true;
                        break;
                    }
                }
            }
            if (found)
                shown += std::string(shown.empty() ? "" : " ") + controls[i]->Name();
        }
        return shown.empty() ? std::string("none") : shown;
    };
    const char tab[] = { B_TAB, 0 };
    EXPECT_EQ(showingFocus(), "width");
    ASSERT_TRUE(driver.Key(tab));
    EXPECT_EQ(showingFocus(), "height");
    ASSERT_TRUE(driver.Key(tab));
    EXPECT_EQ(showingFocus(), "go");
    ASSERT_TRUE(driver.Key(tab));
    EXPECT_EQ(showingFocus(), "step");
    // Inside width's columns, 10 to 140, but below the bottom of 10 it was created with: the click
    // relies on the text control taking its own height.
    ASSERT_TRUE(driver.Click(BPoint(100, 15)));
    EXPECT_EQ(showingFocus(), "width");
    InWindow(window, driver, [&] { controls[2]->MakeFocus(true); });
    EXPECT_EQ(showingFocus(), "go");
    InWindow(window, driver, [&] { controls[1]->MakeFocus(true); });
    EXPECT_EQ(showingFocus(), "height");
    InWindow(window, driver, [&] { controls[1]->MakeFocus(false); });
    EXPECT_EQ(showingFocus(), "none");
    EXPECT_EQ(FocusName(window), "none");
}

} // namespace
