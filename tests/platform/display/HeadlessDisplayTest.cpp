/*
 * Checks the in-memory display that stands in for a desktop: the pixels windows present, their
 * stacking order, and the input that tests inject. A window is opened with a client, then shown,
 * and each Inject call hands that client a message before it returns, so results can be read
 * without waiting. The client owns the message it gets. The last tests cover closing a window
 * while its client is being called, from another thread and from inside the call.
 */
#include <HeadlessDisplay.h>

#include <AppDefs.h>
#include <EntryRef.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <vector>

namespace {

// Keeps every message it is handed, in order.
class RecordingClient : public DisplayClient {
public:
    // Takes ownership, so the messages live as long as the client and can be examined after the
    // window is gone.
    void DisplayInput(BMessage* message) override { messages.emplace_back(message); }

    std::vector<std::unique_ptr<BMessage>> messages;
};

// Lists the windows from front to back, which lets a test compare the whole stacking order at
// once.
std::vector<display_window_id> Order(const HeadlessDisplay& display)
{
    std::vector<display_window_id> ids;
    for (const HeadlessDisplay::WindowInfo& info : display.Windows())
        ids.push_back(info.id);
    return ids;
}

TEST(HeadlessDisplay, PresentCopiesOnlyTheDirtyPixels)
{
    HeadlessDisplay display;
    // BRect edges are inclusive, so 10 to 13 is 4 pixels across and 20 to 22 is 3 down.
    display_window_id id = display.OpenWindow(nullptr, BRect(10, 20, 13, 22), "w", 0);
    ASSERT_NE(id, 0);
    // A 4 x 3 window shows blank white until it presents.
    HeadlessDisplay::Image blank = display.WindowImage(id);
    EXPECT_EQ(blank.width, 4);
    EXPECT_EQ(blank.height, 3);
    EXPECT_EQ(display.Pixel(id, 3, 2), 0x00FFFFFFu);

    // Rows are 6 words apart in the source; pixel (x, y) holds 0x100 * y + x.
    std::vector<display_pixel> source(6 * 3);
    for (int32 y = 0; y < 3; y++)
        for (int32 x = 0; x < 6; x++)
            source[y * 6 + x] = 0x100 * y + x;
    // The dirty rectangle covers columns 1 to 2 and rows 1 to 2, four of the twelve pixels. Pixel
    // (2, 1) becomes 0x102, while (3, 1) stays white although the source holds 0x103 there.
    display.Present(id, source.data(), 4, 3, 6, BRect(1, 1, 2, 2));
    for (int32 y = 0; y < 3; y++) {
        for (int32 x = 0; x < 4; x++) {
            bool dirty = x >= 1 && x <= 2 && y >= 1;
            EXPECT_EQ(display.Pixel(id, x, y), dirty ? 0x100u * y + x : 0x00FFFFFFu)
                << x << "," << y;
        }
    }

    // A dirty rectangle reaching past the image is clipped to it, and reading
    // outside the image answers 0.
    display.Present(id, source.data(), 4, 3, 6, BRect(-100, -100, 1e9f, 1e9f));
    // Row 2, column 3 is word 2 * 6 + 3 = 15 of the source, which holds 0x203. Stepping by the
    // width of 4 instead of the row length of 6 would pick another word.
    EXPECT_EQ(display.Pixel(id, 3, 2), 0x203u);
    EXPECT_EQ(display.Pixel(id, 0, 0), 0x000u);
    EXPECT_EQ(display.Pixel(id, 4, 0), 0u);
    EXPECT_EQ(display.Pixel(id, 0, -1), 0u);
    // An id that names no window also reads as 0.
    EXPECT_EQ(display.Pixel(id + 1, 0, 0), 0u);
}

TEST(HeadlessDisplay, PresentFollowsTheWindowsNewSizeAndRefusesBadBuffers)
{
    HeadlessDisplay display;
    display_window_id id = display.OpenWindow(nullptr, BRect(0, 0, 3, 3), "w", 0);
    std::vector<display_pixel> big(8 * 2, 0x123456);
    // The buffer is 8 x 2 while the window was opened at 4 x 4. The image takes the buffer's size,
    // so (7, 1) becomes readable.
    display.Present(id, big.data(), 8, 2, 8, BRect(0, 0, 7, 1));
    HeadlessDisplay::Image image = display.WindowImage(id);
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.At(7, 1), 0x123456u);

    // Each of these would read outside the buffer if it were taken.
    display.Present(id, big.data(), 8, 2, 4, BRect(0, 0, 7, 1));
    display.Present(id, nullptr, 8, 2, 8, BRect(0, 0, 7, 1));
    display.Present(id, big.data(), -8, 2, 8, BRect(0, 0, 7, 1));
    // Present() is not told how long the buffer is. Here width and row length agree, so it has to
    // refuse on the size alone: 1 << 20 is 1048576 pixels, and the buffer holds 16.
    display.Present(id, big.data(), 1 << 20, 1, 1 << 20, BRect(0, 0, 7, 1));
    // The last good image is still there: a refused call changes neither size nor contents of what
    // was presented before.
    image = display.WindowImage(id);
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.height, 2);
}

TEST(HeadlessDisplay, InjectedInputReachesTheShownWindowsClient)
{
    HeadlessDisplay display;
    RecordingClient client;
    display_window_id id
        = display.OpenWindow(&client, BRect(100, 100, 299, 199), "w", DISPLAY_CLOSABLE);
    // Nobody can click a window that is not on screen.
    EXPECT_FALSE(display.InjectMouseDown(id, BPoint(1, 1), B_PRIMARY_MOUSE_BUTTON));
    // The id after the only one handed out belongs to no window, so there is nobody to receive the
    // key.
    EXPECT_FALSE(display.InjectKey(id + 1, "a"));
    EXPECT_TRUE(client.messages.empty());

    display.ShowWindow(id, true);
    BPoint where;
    // The point comes back relative to the window's left-top corner: (150 - 100, 130 - 100) is
    // (50, 30).
    ASSERT_EQ(display.WindowAt(BPoint(150, 130), &where), id);
    EXPECT_EQ(where, BPoint(50, 30));
    EXPECT_TRUE(display.InjectMouseDown(id, where, B_SECONDARY_MOUSE_BUTTON, B_SHIFT_KEY));
    EXPECT_TRUE(display.InjectMouseMoved(id, BPoint(60, 35), B_SECONDARY_MOUSE_BUTTON));
    EXPECT_TRUE(display.InjectMouseUp(id, BPoint(60, 35)));
    // Three bytes in one key press; they must arrive together and unchanged.
    EXPECT_TRUE(display.InjectKey(id, "\xe6\x97\xa5", 0, 0));
    // Width and height are distances between edges, one less than the number of pixels, as in
    // BRect.
    EXPECT_TRUE(display.InjectResize(id, 299, 149));
    EXPECT_TRUE(display.InjectDrop(id, { "/tmp/x/a.qvf" }, BPoint(3, 4)));
    EXPECT_TRUE(display.InjectMove(id, BPoint(20, 30)));
    EXPECT_TRUE(display.InjectClose(id));

    ASSERT_EQ(client.messages.size(), 8u);
    const uint32 expected[] = { B_MOUSE_DOWN, B_MOUSE_MOVED, B_MOUSE_UP, B_KEY_DOWN,
        B_WINDOW_RESIZED, B_SIMPLE_DATA, DISPLAY_WINDOW_MOVED, B_QUIT_REQUESTED };
    for (size_t i = 0; i < client.messages.size(); i++)
        EXPECT_EQ(client.messages[i]->what, expected[i]) << i;

    BPoint point;
    // Seeded with -1, which none of the expected values equals, so a field that was never filled
    // in would show.
    int32 buttons = -1;
    int32 modifiers = -1;
    ASSERT_EQ(client.messages[0]->FindPoint("where", &point), B_OK);
    ASSERT_EQ(client.messages[0]->FindInt32("buttons", &buttons), B_OK);
    ASSERT_EQ(client.messages[0]->FindInt32("modifiers", &modifiers), B_OK);
    EXPECT_EQ(point, BPoint(50, 30));
    EXPECT_EQ(buttons, B_SECONDARY_MOUSE_BUTTON);
    EXPECT_EQ(modifiers, B_SHIFT_KEY);
    // The release was injected without naming buttons, which means that none is held any more.
    ASSERT_EQ(client.messages[2]->FindInt32("buttons", &buttons), B_OK);
    EXPECT_EQ(buttons, 0);

    const char* bytes = nullptr;
    ASSERT_EQ(client.messages[3]->FindString("bytes", &bytes), B_OK);
    EXPECT_STREQ(bytes, "\xe6\x97\xa5");

    float width = 0;
    float height = 0;
    ASSERT_EQ(client.messages[4]->FindFloat("width", &width), B_OK);
    ASSERT_EQ(client.messages[4]->FindFloat("height", &height), B_OK);
    EXPECT_EQ(width, 299.0f);
    EXPECT_EQ(height, 149.0f);

    entry_ref ref;
    // The dropped path arrives as a ref, split into its folder and its name.
    ASSERT_EQ(client.messages[5]->FindRef("refs", 0, &ref), B_OK);
    EXPECT_EQ(ref, entry_ref("/tmp/x", "a.qvf"));

    ASSERT_EQ(client.messages[6]->FindPoint("where", &point), B_OK);
    EXPECT_EQ(point, BPoint(20, 30));
    // The resize kept the left-top; the move kept the size.
    HeadlessDisplay::WindowInfo info;
    ASSERT_TRUE(display.GetWindow(id, &info));
    // From (100, 100, 299, 199) the resize gives (100, 100, 399, 249). Moving the corner to (20,
    // 30) then gives right 20 + 299 = 319 and bottom 30 + 149 = 179.
    EXPECT_EQ(info.frame, BRect(20, 30, 319, 179));
}

TEST(HeadlessDisplay, OnlyClosableWindowsCanBeClosedByTheUser)
{
    HeadlessDisplay display;
    RecordingClient client;
    // Opened without DISPLAY_CLOSABLE. It is shown all the same, so the refusal below is due to
    // the missing flag and not to a hidden window.
    display_window_id id = display.OpenWindow(&client, BRect(0, 0, 9, 9), "alert", 0);
    display.ShowWindow(id, true);
    EXPECT_FALSE(display.InjectClose(id));
    EXPECT_TRUE(client.messages.empty());
}

TEST(HeadlessDisplay, ModalWindowsAndPopupsStayInFront)
{
    HeadlessDisplay display;
    display_window_id first = display.OpenWindow(nullptr, BRect(0, 0, 99, 99), "first", 0);
    display_window_id second = display.OpenWindow(nullptr, BRect(50, 50, 149, 149), "second", 0);
    display_window_id dialog
        = display.OpenWindow(nullptr, BRect(200, 200, 299, 299), "dialog", DISPLAY_MODAL);
    display_window_id menu
        = display.OpenWindow(nullptr, BRect(60, 60, 69, 69), "menu", DISPLAY_POPUP);
    for (display_window_id id : { first, second, dialog, menu })
        display.ShowWindow(id, true);
    // Front to back: the popup, the modal window, then the ordinary ones with the newest first.
    EXPECT_EQ(Order(display), (std::vector { menu, dialog, second, first }));

    // Raising puts a window in front of its ordinary neighbours but still behind the modal window
    // and the popup.
    display.RaiseWindow(first);
    EXPECT_EQ(Order(display), (std::vector { menu, dialog, first, second }));
    // A new window takes the front place among the ordinary ones even before it is shown.
    display_window_id later = display.OpenWindow(nullptr, BRect(0, 0, 9, 9), "later", 0);
    EXPECT_EQ(Order(display), (std::vector { menu, dialog, later, first, second }));

    // The frontmost shown window under the point gets it; hidden ones do not count.
    EXPECT_EQ(display.WindowAt(BPoint(65, 65)), menu);
    // The point (75, 75) lies in both "first" and "second" but outside the menu, which ends at 69.
    // "first" wins because it was raised, and once it is hidden "second" gets the point.
    EXPECT_EQ(display.WindowAt(BPoint(75, 75)), first);
    display.ShowWindow(first, false);
    EXPECT_EQ(display.WindowAt(BPoint(75, 75)), second);
    EXPECT_EQ(display.WindowAt(BPoint(500, 500)), 0);
    EXPECT_EQ(display.FrontWindow(), menu);

    HeadlessDisplay::WindowInfo info;
    ASSERT_TRUE(display.GetWindow(dialog, &info));
    EXPECT_TRUE(info.modal);
    EXPECT_TRUE(info.shown);
    EXPECT_EQ(info.title, "dialog");
    ASSERT_TRUE(display.GetWindow(first, &info));
    EXPECT_FALSE(info.modal);
    EXPECT_FALSE(info.shown);

    display.CloseWindow(menu);
    display.CloseWindow(dialog);
    EXPECT_EQ(Order(display), (std::vector { later, first, second }));
    EXPECT_FALSE(display.GetWindow(menu, &info));
    // "later" was never shown and "first" is hidden.
    EXPECT_EQ(display.FrontWindow(), second);
}

TEST(HeadlessDisplay, MoveResizeAndTitleChangeTheWindow)
{
    HeadlessDisplay display;
    display_window_id id = display.OpenWindow(nullptr, BRect(10, 10, 109, 59), "old", 0);
    display.MoveWindow(id, BPoint(300, 200));
    display.ResizeWindow(id, 49, 19);
    display.SetTitle(id, "new");
    HeadlessDisplay::WindowInfo info;
    ASSERT_TRUE(display.GetWindow(id, &info));
    // The corner moves to (300, 200), and the new size puts right at 300 + 49 and bottom at 200 +
    // 19.
    EXPECT_EQ(info.frame, BRect(300, 200, 349, 219));
    EXPECT_EQ(info.title, "new");

    EXPECT_EQ(display.ScreenFrame(), BRect(0, 0, 1279, 1023));
    display.SetScreenFrame(BRect(0, 0, 639, 479));
    EXPECT_EQ(display.ScreenFrame(), BRect(0, 0, 639, 479));
    display.SetClipboardText("0110\n");
    EXPECT_EQ(display.ClipboardText(), "0110\n");
}

// Blocks inside DisplayInput until told to go on.
class SlowClient : public DisplayClient {
public:
    void DisplayInput(BMessage* message) override
    {
        delete message;
        // A promise can be set once, so this client can take just one message.
        entered.set_value();
        release.get_future().wait();
        finished = true;
    }

    std::promise<void> entered;
    std::promise<void> release;
    // Written on the thread that injects and read on the test's thread, hence atomic.
    std::atomic<bool> finished = false;
};

TEST(HeadlessDisplay, CloseWaitsUntilTheClientIsNoLongerBeingCalled)
{
    HeadlessDisplay display;
    SlowClient client;
    display_window_id id = display.OpenWindow(&client, BRect(0, 0, 9, 9), "w", 0);
    display.ShowWindow(id, true);
    // The call stays inside the client until it is released, so it needs a thread of its own.
    std::thread input([&] { display.InjectKey(id, "a"); });
    // Makes sure the client has been entered before the close begins. Otherwise the window could
    // be gone before the key arrived, and the test would wait for a call that never comes.
    client.entered.get_future().wait();

    // The explicit policy matters: a deferred task would not start until get(), and wait_for()
    // would answer deferred instead of timeout.
    std::future<void> closed = std::async(std::launch::async, [&] { display.CloseWindow(id); });
    EXPECT_EQ(closed.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    client.release.set_value();
    closed.get();
    // CloseWindow() has returned, so the client's call must be over. This is what lets an owner
    // destroy its client right after closing the window.
    EXPECT_TRUE(client.finished);
    input.join();
    EXPECT_FALSE(display.InjectKey(id, "a"));
}

// Closes its own window from inside DisplayInput, as a window does when a
// click on it ends it.
class SelfClosingClient : public DisplayClient {
public:
    void DisplayInput(BMessage* message) override
    {
        delete message;
        // Runs on the thread that is delivering the input. Waiting here for that delivery to end,
        // as a close from another thread does, would never finish.
        display->CloseWindow(id);
    }

    HeadlessDisplay* display = nullptr;
    display_window_id id = 0;
};

TEST(HeadlessDisplay, AClientMayCloseItsWindowFromItsInput)
{
    HeadlessDisplay display;
    SelfClosingClient client;
    client.display = &display;
    // The id exists only once the window is open, so the client is completed afterwards, before
    // any input is injected.
    client.id = display.OpenWindow(&client, BRect(0, 0, 9, 9), "w", 0);
    display.ShowWindow(client.id, true);
    // The input still counts as delivered although the window is gone by the time the call
    // returns.
    EXPECT_TRUE(display.InjectMouseDown(client.id, BPoint(1, 1), B_PRIMARY_MOUSE_BUTTON));
    EXPECT_TRUE(display.Windows().empty());
}

} // namespace
