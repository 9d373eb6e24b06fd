/*
 * Checks where a window sends its keys: to the next view in the Tab order, to a view that claims a
 * shortcut, to the default button or to the focus view. The views append what reaches them to a
 * log owned by the test, so its order shows the routing. A driver injects the keys once the window
 * is shown. Results are read after the window is idle and under its lock, because it handles input
 * in its own thread.
 */
#include "WindowTest.h"

#include <AppDefs.h>
#include <Button.h>
#include <View.h>

#include <string>

namespace {

// Takes keys and shortcuts and notes them, and notes when it loses the focus.
class KeyView : public BView {
public:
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
        // The base class does the actual focus change; without this call Tab could not move the
        // focus at all.
        BView::MakeFocus(focus);
        if (!focus)
            fLog->push_back(std::string(Name()) + " lost focus");
    }

    bool HandleShortcut(uint32 character, uint32) override
    {
        // Zero stands for no shortcut. Returning false leaves the key unclaimed, so it can still
        // reach the focus view.
        if (fShortcut == 0 || character != uint32(fShortcut))
            return false;
        fLog->push_back(std::string(Name()) + " shortcut " + char(character));
        return true;
    }

private:
    // Not owned: the vector has to outlive every view that writes to it.
    std::vector<std::string>* fLog;
    char fShortcut;
};

class FocusTest : public WindowTest {
protected:
    std::string FocusName(BWindow* window)
    {
        EXPECT_TRUE(window->Lock());
        BView* focus = window->CurrentFocus();
        // The name is copied while the lock is held, so the result stays valid after Unlock.
        std::string name = focus != nullptr ? focus->Name() : "none";
        window->Unlock();
        return name;
    }
};

TEST_F(FocusTest, TabMovesTheFocusThroughShownNavigableViewsInTreeOrder)
{
    std::vector<std::string> log;
    BWindow* window = NewWindow();
    // Only "first" and "second" can take the focus by Tab: "box" and "plain" lack B_NAVIGABLE and
    // "hidden" is not shown. A box that is skipped itself must still let Tab reach its children.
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
    // Nothing has the focus at the start, so the first Tab picks "first". The third wraps from the
    // last view to the first, and the fourth step, with Shift, wraps back the other way.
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
    for (const auto& step : steps) {
        ASSERT_TRUE(driver.Key(tab, step.modifiers));
        ASSERT_TRUE(driver.WaitForIdle());
        EXPECT_EQ(FocusName(window), step.focus);
    }

    ASSERT_TRUE(driver.Key("x"));
    ASSERT_TRUE(driver.WaitForIdle());
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(log.back(), "first key x");
    // "first" gives up the focus in steps two and four, "second" in steps three and five, hence
    // two losses each.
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

    // The menu claims n although it lacks the focus. Nobody claims q, so it falls through to the
    // field as a plain key, and n without the command key is not offered as a shortcut.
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

    // With no default button yet, Enter arrives at the field as an ordinary key.
    ASSERT_TRUE(driver.Key(enter));
    ASSERT_TRUE(driver.WaitForIdle());

    BButton* button = nullptr;
    InWindow(window, driver, [&] {
        button = new BButton(BRect(20, 20, 89, 49), "ok", "OK", new BMessage(7));
        window->AddChild(button);
        // A control without a target of its own reports to its window; aiming it at the field puts
        // the press in the log as "got 7".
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

} // namespace
