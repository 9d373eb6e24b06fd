/*
 * Runs real alerts against a headless display and checks what Go() returns, how the calling window
 * behaves meanwhile, and how text, icon and buttons are laid out. Go() blocks until a button is
 * chosen, so GoAsync() runs it in another thread while the test drives the alert through fAlerts
 * and then collects the answer from the future. The layout tests build an alert without Go(), lock
 * it, measure it and quit it themselves. The line wrapping behind the alert's text is tested on
 * its own, with no window.
 */
#include <Alert.h>
#include <AlertDriver.h>
#include <AlertView.h>
#include <Button.h>
#include <LineWrapper.h>
#include <Screen.h>
#include <TestApplication.h>
#include <WindowDriver.h>
#include <WindowSearch.h>

#include <AppDefs.h>
#include <Handler.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <future>
#include <set>
#include <string>
#include <thread>

namespace {

// Gives each test a fresh application with a headless display. A test that starts an alert has to
// answer it, since the thread started by GoAsync() ends when Go() returns.
class AlertTest : public ::testing::Test {
protected:
    // Shows a new alert with the given number of buttons in a thread of its own
    // and answers what Go() returned.
    std::future<int32> GoAsync(int32 buttons, alert_type type = B_WARNING_ALERT)
    {
        // std::launch::async forces a thread of its own; a deferred call would not start until
        // get(), and no alert would appear to be answered. The returned future also waits in its
        // destructor, so the alert must be answered before the future goes out of scope.
        return std::async(std::launch::async, [buttons, type] {
            // A null label leaves its button out: with two buttons the labels are "No" and
            // "Maybe", and the third is null.
            auto* alert
                = new BAlert("Title", "Save the field?", "No", buttons > 1 ? "Maybe" : nullptr,
                    buttons > 2 ? "Yes" : nullptr, B_WIDTH_AS_USUAL, B_OFFSET_SPACING, type);
            return alert->Go();
        });
    }

    static bool WaitUntilNoAlertLeft()
    {
        return RetryUntil(kWait, [] { return BAlert::Alerts().empty(); });
    }

    // The alert leaves the list of alerts before its window has finished closing.
    bool WaitUntilClosed(display_window_id id)
    {
        HeadlessDisplay::WindowInfo info;
        return RetryUntil(kWait, [&] { return !fApplication.Display().GetWindow(id, &info); });
    }

    // One second, in microseconds.
    static constexpr bigtime_t kWait = 1000000;

    // The order of these two matters: fAlerts is built from fApplication's display, so
    // fApplication has to be constructed first and destroyed last.
    TestApplication fApplication;
    AlertDriver fAlerts { fApplication.Display() };
};

TEST_F(AlertTest, GoAnswersTheIndexOfTheClickedButtonAndTheAlertIsGone)
{
    struct Case {
        int32 buttons;
        int32 pressed;
    };
    for (Case c : { Case { 1, 0 }, Case { 2, 0 }, Case { 2, 1 }, Case { 3, 0 }, Case { 3, 1 },
             Case { 3, 2 } }) {
        SCOPED_TRACE(testing::Message() << c.buttons << " buttons, press " << c.pressed);
        std::future<int32> answer = GoAsync(c.buttons);
        AlertDriver::Seen seen;
        ASSERT_TRUE(fAlerts.Answer(c.pressed, &seen));
        // get() blocks until Go() has returned in the other thread, so the alert must have been
        // answered by now.
        EXPECT_EQ(answer.get(), c.pressed);
        EXPECT_EQ(seen.title, "Title");
        EXPECT_EQ(seen.text, "Save the field?");
        EXPECT_EQ(static_cast<int32>(seen.buttons.size()), c.buttons);
        // The last button is the default one: index 0 of one button, index 2 of three.
        EXPECT_EQ(seen.defaultButton, c.buttons - 1);
        // Both waits end the round with neither a listed alert nor its window left over, so the
        // next round starts from an empty display.
        ASSERT_TRUE(WaitUntilNoAlertLeft());
        EXPECT_TRUE(WaitUntilClosed(seen.id));
    }
}

TEST_F(AlertTest, EnterPressesTheLastButtonAndEscapeTheFirstOfSeveral)
{
    for (int32 buttons = 1; buttons <= 3; buttons++) {
        SCOPED_TRACE(testing::Message() << buttons << " buttons");
        std::future<int32> answer = GoAsync(buttons);
        ASSERT_TRUE(fAlerts.AnswerWithKey("\n"));
        // Enter chooses the default button, which is the last: 0, 1 and 2 for one, two and three
        // buttons.
        EXPECT_EQ(answer.get(), buttons - 1);
    }
    // Starts at two because Escape does not close an alert with a single button, as the next test
    // shows.
    for (int32 buttons = 2; buttons <= 3; buttons++) {
        std::future<int32> answer = GoAsync(buttons);
        ASSERT_TRUE(fAlerts.AnswerWithKey("\x1b"));
        EXPECT_EQ(answer.get(), 0);
    }
    ASSERT_TRUE(WaitUntilNoAlertLeft());
}

TEST_F(AlertTest, EscapeLeavesAnAlertWithOneButtonWaiting)
{
    std::future<int32> answer = GoAsync(1);
    AlertDriver::Seen seen;
    ASSERT_TRUE(fAlerts.WaitForAlert(&seen));
    ASSERT_TRUE(fApplication.Display().InjectKey(seen.id, "\x1b"));
    // A timeout here means that Go() is still blocked 200 milliseconds after the key. The real
    // answer below then releases the thread, without which the future could not finish.
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    EXPECT_TRUE(fAlerts.AnyShown());
    ASSERT_TRUE(fAlerts.Answer(0));
    EXPECT_EQ(answer.get(), 0);
}

// A handler in the calling window that repaints its view and then asks.
class Asker : public BHandler {
public:
    static constexpr uint32 kAsk = 'Task';

    explicit Asker(BView* view)
        : fView(view)
    {
    }
    void MessageReceived(BMessage* message) override
    {
        // Other messages go on to the base class, so the handler takes over nothing but kAsk.
        if (message->what != kAsk) {
            BHandler::MessageReceived(message);
            return;
        }
        fView->SetViewColor(255, 0, 0);
        // Invalidate() asks for a redraw that this same thread has to carry out later, yet the
        // thread is about to block in Go(). The red colour can therefore reach the screen before
        // the answer only if Go() keeps the calling window updated.
        fView->Invalidate();
        auto* alert = new BAlert("Title", "Go on?", "No", "Yes");
        fAnswer = alert->Go();
    }

    BView* fView;
    // Written by the window's thread and read by the test's, hence atomic. The start value -2 is
    // no button index, so it shows that Go() has not returned yet.
    std::atomic<int32> fAnswer { -2 };
};

TEST_F(AlertTest, TheCallingWindowIsRedrawnAndFollowsItsFrameWhileGoWaits)
{
    auto* window = new BWindow(
        BRect(100, 100, 299, 199), "main", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0);
    auto* view = new BView(window->Bounds(), "view", B_FOLLOW_ALL, B_WILL_DRAW);
    window->AddChild(view);
    Asker asker(view);
    // The handler must belong to the window before a message can be posted to it there. It lives
    // on this function's stack, so it is removed again before the window quits.
    window->AddHandler(&asker);
    window->Show();
    WindowDriver driver(fApplication.Display(), window);
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_EQ(driver.Pixel(50, 50), 0xFFFFFFu);

    BMessage ask(Asker::kAsk);
    ASSERT_EQ(window->PostMessage(&ask, &asker), B_OK);
    AlertDriver::Seen seen;
    ASSERT_TRUE(fAlerts.WaitForAlert(&seen));
    // Polls every 5 milliseconds for up to two seconds, because the redraw happens in another
    // thread at a time the test cannot know.
    bigtime_t deadline = system_time() + 2000000;
    while (driver.Pixel(50, 50) != 0xFF0000u && system_time() < deadline)
        snooze(5000);
    EXPECT_EQ(driver.Pixel(50, 50), 0xFF0000u);

    // A resize by the user while Go() waits: the window takes its new size and
    // its view, which follows the window's edges, is drawn over all of it.
    ASSERT_TRUE(fApplication.Display().InjectResize(driver.Id(), 299, 149));
    // The window was 200 by 100 pixels, so the point (280, 140) lay outside it. Red there shows
    // that the view has grown along with the window.
    EXPECT_TRUE(RetryUntil(2000000, [&] { return driver.Pixel(280, 140) == 0xFF0000u; }));
    // Still the start value: both the repaint and the resize took place while Go() was waiting.
    EXPECT_EQ(asker.fAnswer.load(), -2);

    ASSERT_TRUE(fAlerts.Answer(1));
    // Go() returns in the window's thread, which then stores the answer. Waiting until the window
    // is idle lets that happen before fAnswer is read.
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_EQ(asker.fAnswer.load(), 1);
    // The window must be locked to change its handlers and to quit. Quit() also destroys the
    // window together with its view.
    ASSERT_TRUE(window->Lock());
    window->RemoveHandler(&asker);
    window->Quit();
}

// Alerts carry no title of their own: the desktop shows each as a dialog of
// the application's first window, with that window's title, or with the
// program's name while there is no window.
TEST_F(AlertTest, AnAlertIsADialogOfTheFirstWindowAndShowsItsTitle)
{
    HeadlessDisplay& display = fApplication.Display();
    // Shows one alert, answers it and returns the title the display holds for it, with its parent
    // window passed out through the pointer. The title in seen is the one given to the alert,
    // while info.title is the one the desktop shows, so the two may differ.
    auto shownAs = [&](display_window_id* parent) {
        std::future<int32> answer = GoAsync(1);
        AlertDriver::Seen seen;
        HeadlessDisplay::WindowInfo info;
        EXPECT_TRUE(fAlerts.WaitForAlert(&seen));
        EXPECT_TRUE(display.GetWindow(seen.id, &info));
        EXPECT_EQ(seen.title, "Title");
        EXPECT_NE(info.flags & DISPLAY_DIALOG, 0u);
        EXPECT_TRUE(fAlerts.Answer(0));
        EXPECT_EQ(answer.get(), 0);
        *parent = info.parent;
        return info.title;
    };
    display_window_id parent = -1;
    EXPECT_EQ(shownAs(&parent), "test_platform_interface");
    // With no window to belong to, the alert has parent 0.
    EXPECT_EQ(parent, 0);

    BWindow* windows[2];
    const char* titles[] = { "Quelvo", "Settings" };
    for (int32 i = 0; i < 2; i++) {
        windows[i] = new BWindow(
            BRect(100, 100, 299, 199), titles[i], B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0);
        windows[i]->Show();
    }
    EXPECT_EQ(shownAs(&parent), "Quelvo");
    EXPECT_EQ(parent, windows[0]->DisplayWindow());
    // A title is changed under the window's lock. The next alert must pick up the new title, so it
    // cannot come from a copy taken when the window was made.
    ASSERT_TRUE(windows[0]->Lock());
    windows[0]->SetTitle("Quelvo - glider.qvf");
    windows[0]->Unlock();
    EXPECT_EQ(shownAs(&parent), "Quelvo - glider.qvf");
    EXPECT_EQ(parent, windows[0]->DisplayWindow());
    for (BWindow* window : windows) {
        ASSERT_TRUE(window->Lock());
        window->Quit();
    }
}

// Anti-aliased edges blend each shape's colour with the alert's background
// by how much of a pixel the shape covers: every icon has edge pixels that
// are such mixtures, where one drawn without it has only its pure colours.
int32 CountMixedPixels(const std::vector<display_pixel>& pixels, int32 side)
{
    auto channel = [](display_pixel pixel, int32 shift) { return int32((pixel >> shift) & 0xFF); };
    auto at = [&](int32 x, int32 y) { return pixels[static_cast<size_t>(y) * side + x]; };
    // The first pixel is the top left corner of the square, which has to be plain background for
    // the rest to work.
    display_pixel ground = pixels.front();
    // A shape's own colour runs over three pixels or more in a row or a column.
    std::set<display_pixel> fills;
    // Leaves out the outermost pixels, so that each pixel examined has neighbours on all four
    // sides and at() stays inside the vector.
    for (int32 y = 1; y + 1 < side; y++) {
        for (int32 x = 1; x + 1 < side; x++) {
            display_pixel pixel = at(x, y);
            bool row = at(x - 1, y) == pixel && at(x + 1, y) == pixel;
            bool column = at(x, y - 1) == pixel && at(x, y + 1) == pixel;
            if (pixel != ground && (row || column))
                fills.insert(pixel);
        }
    }
    int32 mixed = 0;
    for (display_pixel pixel : pixels) {
        if (pixel == ground || fills.count(pixel) != 0)
            continue;
        for (display_pixel fill : fills) {
            // The share of the fill that each channel shows must agree.
            std::vector<float> shares;
            for (int32 shift : { 16, 8, 0 }) {
                // The share is how far the pixel has moved from the background towards the fill.
                // With a background of 216 and a fill of 16 the span is -200, and a pixel of 116
                // gives -100 / -200 = 0.5. The signs cancel, so darker and lighter fills work
                // alike.
                int32 span = channel(fill, shift) - channel(ground, shift);
                // Where fill and background are closer than 40 levels, rounding to whole levels
                // would distort the share too much, so that channel is not asked.
                if (std::abs(span) >= 40)
                    shares.push_back(float(channel(pixel, shift) - channel(ground, shift)) / span);
            }
            auto [low, high] = std::minmax_element(shares.begin(), shares.end());
            // The list is empty if no channel differs enough, and then low and high point at its
            // end and must not be read; that is why empty() comes first. Shares near 0 or 1 count
            // as pure colours, and a spread of 0.08 allows for rounding.
            if (!shares.empty() && *low > 0.05f && *high < 0.95f && *high - *low < 0.08f) {
                mixed++;
                // A pixel that fits several fills is still counted once.
                break;
            }
        }
    }
    return mixed;
}

TEST_F(AlertTest, IconEdgesAreAntiAliased)
{
    for (alert_type type : { B_INFO_ALERT, B_WARNING_ALERT, B_STOP_ALERT, B_IDEA_ALERT }) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        std::future<int32> answer = GoAsync(1, type);
        AlertDriver::Seen seen;
        ASSERT_TRUE(fAlerts.WaitForAlert(&seen));
        std::vector<display_pixel> pixels;
        // The icon starts 12 pixels from the alert's left and top edges. The pixels are gathered
        // row by row, the order in which CountMixedPixels() indexes them.
        for (int32 y = 12; y < 12 + AlertIcon::kSize; y++) {
            for (int32 x = 12; x < 12 + AlertIcon::kSize; x++)
                pixels.push_back(fApplication.Display().Pixel(seen.id, x, y));
        }
        EXPECT_GE(CountMixedPixels(pixels, int32(AlertIcon::kSize)), 16);
        ASSERT_TRUE(fAlerts.Answer(0));
        EXPECT_EQ(answer.get(), 0);
    }
}

TEST(LineWrapperTest, APathBreaksAfterItsSlashesNotInsideAName)
{
    BFont font;
    const std::string path = "/home/user/patterns/spaceships/lightweight/glider-gun.qvf";
    std::vector<std::string> lines = LineWrapper::Wrap(font, path.c_str(), 120);
    // With three lines or more, the loop below sees several breaks and not just the last line.
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (size_t i = 0; i < lines.size(); i++) {
        EXPECT_LE(font.StringWidth(lines[i].c_str()), 120) << lines[i];
        // The last line ends in the file name, so the slash is required of the lines before it.
        if (i + 1 < lines.size()) {
            EXPECT_EQ(lines[i].back(), '/') << lines[i];
        }
        joined += lines[i];
    }
    EXPECT_EQ(joined, path);
    // The hyphen in the name is no place to break, so the name stays whole.
    EXPECT_EQ(lines.back(), "glider-gun.qvf");
}

TEST(LineWrapperTest, LinesFitTheWidthAndKeepEveryCharacterInOrder)
{
    BFont font;
    const char* texts[] = {
        ("Quelvo\nThe file cannot be opened.\n/home/user/a/very/long/path/without/any/spaces/"
         "in/it/at/all/pattern.qvf"),
        "ファイルを開けません。パターンファイルではありません。もう一度選んでください。",
        "word word word word word word word word word word word word word word word",
        "",
    };
    const float width = 150;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        std::vector<std::string> lines = LineWrapper::Wrap(font, text, width);
        // Empty text must still give a line, so callers can rely on there being at least one.
        ASSERT_FALSE(lines.empty());
        std::string joined;
        std::string expected;
        // Spaces and line ends may vanish where a line breaks, so both are left out of the
        // comparison. The remaining bytes must match in order, which shows that nothing was lost,
        // doubled or moved, even in text without spaces.
        for (const std::string& line : lines) {
            EXPECT_LE(font.StringWidth(line.c_str()), width) << line;
            for (char c : line)
                joined += c != ' ' ? std::string(1, c) : "";
        }
        for (const char* c = text; *c != '\0'; c++)
            expected += *c != ' ' && *c != '\n' ? std::string(1, *c) : "";
        EXPECT_EQ(joined, expected);
    }
    std::vector<std::string> lines = LineWrapper::Wrap(font, texts[0], width);
    EXPECT_EQ(lines[0], "Quelvo");
    // rfind() with position 0 looks at the start of the string alone, so 0 means that the line
    // begins with these words.
    EXPECT_EQ(lines[1].rfind("The file", 0), 0u);
    EXPECT_EQ(
        LineWrapper::Wrap(font, "a\n\nb", width), (std::vector<std::string> { "a", "", "b" }));
}

TEST_F(AlertTest, TheTextFitsAboveTheButtonsInsideTheScreen)
{
    // 300 words of 8 characters make 2400 characters after the first line, enough to test the
    // limit set by the screen's height.
    std::string longText = "Quelvo\n";
    for (int i = 0; i < 300; i++)
        longText += "pattern ";
    for (const std::string& text :
        { std::string("Quelvo\nThe file cannot be opened."), longText }) {
        auto* alert = new BAlert("Title", text.c_str(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL,
            B_OFFSET_SPACING, B_WARNING_ALERT);
        // Go() is never called here, so the test locks the alert itself and has to end it with
        // Quit().
        ASSERT_TRUE(alert->Lock());
        AlertView* view = alert->TextView();
        // The text stands right of the icon, with a margin of 12 pixels before and after the icon.
        float textLeft = 12 + AlertIcon::kSize + 12;
        float textBottom = 12 + alert->Lines().size() * view->LineHeight();
        EXPECT_GE(alert->Lines().size(), 2u);
        for (const std::string& line : alert->Lines())
            EXPECT_LE(textLeft + view->StringWidth(line.c_str()), alert->Bounds().right - 12);
        EXPECT_LT(textBottom, alert->ButtonAt(0)->Frame().top);
        EXPECT_LE(alert->Bounds().Height(), BScreen().Frame().Height());
        alert->Quit();
    }
}

TEST_F(AlertTest, ButtonsStandInOrderWithTheFirstApartForOffsetSpacing)
{
    for (button_spacing spacing : { B_EVEN_SPACING, B_OFFSET_SPACING }) {
        auto* alert = new BAlert("Title", "Text", "Cancel", "Don't save", "Save",
            B_WIDTH_FROM_WIDEST, spacing, B_INFO_ALERT);
        ASSERT_TRUE(alert->Lock());
        BRect first = alert->ButtonAt(0)->Frame();
        BRect second = alert->ButtonAt(1)->Frame();
        BRect last = alert->ButtonAt(2)->Frame();
        EXPECT_EQ(last.right, alert->Bounds().right - 12);
        EXPECT_EQ(first.Width(), last.Width());
        EXPECT_LT(second.right, last.left);
        if (spacing == B_OFFSET_SPACING) {
            EXPECT_EQ(first.left, 12 + AlertIcon::kSize + 12);
        }
        // Compares two truth values: the gap between the first two buttons must exceed 20 pixels
        // with offset spacing and must not with even spacing.
        EXPECT_EQ(second.left - first.right > 20, spacing == B_OFFSET_SPACING);
        alert->Quit();
    }
}

} // namespace
