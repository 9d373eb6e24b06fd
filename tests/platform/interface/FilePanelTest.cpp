/*
 * Drives open and save panels through the headless display with keys and clicks, then checks what
 * the panel shows and what it sends to its target. The fixture builds a small folder tree that
 * also serves as the home folder, and runs a looper as the target in its own thread. A typical
 * test calls ShowAt, acts through the driver and waits on the looper for the reply. Messages stay
 * in the looper until Clear, so a test with several rounds clears it before it waits for the same
 * code again.
 */
#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <ControlLook.h>
#include <FilePanel.h>
#include <FilePanelWindow.h>
#include <FolderListView.h>
#include <FolderListing.h>
#include <Framebuffer.h>
#include <PanelDriver.h>
#include <TestApplication.h>

#include <AppDefs.h>
#include <Entry.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <Window.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The panel's target: keeps every message it is sent.
class Inbox : public BLooper {
public:
    // Runs in the looper's thread while the test reads from its own, hence the lock. Nothing is
    // passed on to BLooper, so a message with an unexpected code is kept too and shows up in
    // Count.
    void MessageReceived(BMessage* message) override
    {
        std::lock_guard guard(fLock);
        fMessages.push_back(*message);
        fArrived.notify_all();
    }

    // Returns a copy of the oldest message with this code and leaves it in place, so a second call
    // without Clear finds the same one. The lock is held from the scan until wait_for releases it,
    // so no arrival slips in between unnoticed. The five seconds start again after each wake-up:
    // they limit the silence, not the whole wait. Clear must not run during a wait, because seen
    // is an index into the messages.
    std::optional<BMessage> WaitFor(uint32 what)
    {
        std::unique_lock lock(fLock);
        for (size_t seen = 0;;) {
            for (; seen < fMessages.size(); seen++) {
                if (fMessages[seen].what == what)
                    return fMessages[seen];
            }
            if (fArrived.wait_for(lock, std::chrono::seconds(5)) == std::cv_status::timeout)
                return std::nullopt;
        }
    }

    // Counts messages of any code, so a count of 1 after WaitFor says that nothing else has come
    // along with the expected message.
    size_t Count()
    {
        std::lock_guard guard(fLock);
        return fMessages.size();
    }

    void Clear()
    {
        std::lock_guard guard(fLock);
        fMessages.clear();
    }

private:
    std::mutex fLock;
    std::condition_variable fArrived;
    std::vector<BMessage> fMessages;
};

class FilePanelTest : public ::testing::Test {
protected:
    FilePanelTest()
    {
        // The folders must be made before the files: std::ofstream creates b_folder/inside.qvf but
        // not the folder it lies in.
        for (const char* folder : { "b_folder", "A_folder" })
            fs::create_directory(fRoot / folder);
        for (const char* file :
            { "zeta.qvf", "alpha.txt", "Beta.qvf", ".hidden", "b_folder/inside.qvf" })
            std::ofstream(fRoot / file) << "QVMD$1\n";
        // Allocated with new because a looper deletes itself when it quits; the destructor
        // therefore calls Quit and not delete.
        fInbox = new Inbox;
        fInbox->Run();
    }

    ~FilePanelTest() override
    {
        // The panel goes first, while the target it reports to still exists. Quit needs the looper
        // locked and deletes it, so neither an Unlock nor a delete may follow.
        fPanel.reset();
        fInbox->Lock();
        fInbox->Quit();
    }

    void MakePanel(file_panel_mode mode)
    {
        BMessenger target(fInbox);
        // No message is given, so the panel sends its standard codes, B_REFS_RECEIVED or
        // B_SAVE_REQUESTED, which the tests wait for. The last two arguments make it modal and let
        // it hide once it is done.
        fPanel = std::make_unique<BFilePanel>(
            mode, &target, nullptr, 0, false, nullptr, nullptr, true, true);
    }

    void ShowAt(const fs::path& folder, file_panel_mode mode)
    {
        // A panel that exists is used again, and its own mode stays as it was made: mode then only
        // tells the driver what to wait for. A test that changes from open to save must reset
        // fPanel first.
        if (fPanel == nullptr)
            MakePanel(mode);
        fPanel->SetPanelDirectory(folder.c_str());
        fPanel->Show();
        ASSERT_TRUE(fDriver.WaitForPanel(mode));
    }

    static std::string PathOf(const entry_ref& ref) { return ref.FullPath(); }

    // Runs function on the panel's window, locked.
    template <class Function> void InPanel(Function function)
    {
        // Window() is null once the window has quit; the cast then gives null as well and the
        // assertion reports it. The function runs in the test's thread and must not quit the
        // window, since Unlock follows.
        auto* window = dynamic_cast<FilePanelWindow*>(fPanel->Window());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->Lock());
        function(window);
        window->Unlock();
    }

    // Pixels of the focus colour the display shows inside the list's frame.
    int32 FocusPixelsInList()
    {
        BRect frame;
        InPanel([&](FilePanelWindow* window) {
            FolderListView* list = window->List();
            // Turns the list's bounds into window coordinates, which the display's pixels are read
            // in: first to the screen, then back by the window's corner. With the window at 100
            // and the list's edge at 112 on the screen, the column is 12. Only this needs the
            // window's lock; the pixels are read after it is released.
            frame = list->ConvertToScreen(list->Bounds());
            frame.OffsetBy(-window->Frame().left, -window->Frame().top);
        });
        const display_pixel focus = Framebuffer::PixelFor(ControlLook::FocusColor());
        display_window_id id = fPanel->Window()->DisplayWindow();
        int32 count = 0;
        // The right and bottom edges of a BRect belong to it, so the loops include them: from 12
        // to 211 is 200 columns.
        for (int32 y = int32(frame.top); y <= int32(frame.bottom); y++) {
            for (int32 x = int32(frame.left); x <= int32(frame.right); x++)
                count += fApplication.Display().Pixel(id, x, y) == focus ? 1 : 0;
        }
        return count;
    }

    // Types the path into the save panel's name field and presses Return.
    void TypePath(const std::string& path)
    {
        ASSERT_TRUE(fDriver.TypeName(path));
        ASSERT_TRUE(fDriver.Key("\n"));
    }

    // Members are initialised in this order, and some need earlier ones: fRoot and fHome read
    // fFolder, and fDriver takes the display from fApplication. HOME is the same folder as fRoot,
    // so "~" and the home button lead to the top of the test's tree.
    TestApplication fApplication;
    TempFolder fFolder;
    fs::path fRoot = fFolder.Path();
    ScopedEnvironment fHome { "HOME", fFolder.Path().c_str() };
    Inbox* fInbox;
    std::unique_ptr<BFilePanel> fPanel;
    PanelDriver fDriver { fApplication.Display() };
};

TEST_F(FilePanelTest, ListsFoldersFirstEachSortedWithoutHiddenEntries)
{
    ShowAt(fRoot, B_OPEN_PANEL);
    EXPECT_EQ(fDriver.Folder(), fRoot.string());
    // Case does not count in the order: by byte values "Beta.qvf" would stand before "alpha.txt".
    // The row ".." comes before the folders, and ".hidden" is left out.
    EXPECT_EQ(fDriver.Rows(),
        (std::vector<std::string> {
            "..", "A_folder", "b_folder", "alpha.txt", "Beta.qvf", "zeta.qvf" }));
}

TEST_F(FilePanelTest, AFolderThatIsGoneOrNoFolderShowsEmpty)
{
    // A missing path and a path to a plain file both give an empty listing, so a caller cannot
    // tell them from an empty folder by the result.
    EXPECT_TRUE(FolderListing::Read((fRoot / "missing").string()).empty());
    EXPECT_TRUE(FolderListing::Read((fRoot / "zeta.qvf").string()).empty());

    ShowAt(fRoot / "A_folder", B_OPEN_PANEL);
    // fs::remove takes away a folder only if it is empty, which A_folder is. The panel still shows
    // it until Refresh reads it again; the row ".." must remain as the way out.
    fs::remove(fRoot / "A_folder");
    fPanel->Refresh();
    EXPECT_EQ(fDriver.Rows(), (std::vector<std::string> { ".." }));
    ASSERT_TRUE(fDriver.DoubleClickRow(".."));
    EXPECT_EQ(fDriver.Folder(), fRoot.string());
}

TEST_F(FilePanelTest, OpenPanelSendsTheChosenFileAsRefsAndHides)
{
    ShowAt(fRoot, B_OPEN_PANEL);
    ASSERT_TRUE(fDriver.ChooseFile((fRoot / "b_folder" / "inside.qvf").string()));
    std::optional<BMessage> refs = fInbox->WaitFor(B_REFS_RECEIVED);
    ASSERT_TRUE(refs);
    entry_ref ref;
    ASSERT_EQ(refs->FindRef("refs", &ref), B_OK);
    EXPECT_EQ(PathOf(ref), (fRoot / "b_folder" / "inside.qvf").string());
    EXPECT_FALSE(fPanel->IsShowing());

    // A double click on a file opens it too, and Enter the selected one.
    fInbox->Clear();
    // The panel hid itself after sending, so it is shown again and its folder set afresh. Without
    // the Clear before, WaitFor would return the message of the first round at once.
    ShowAt(fRoot, B_OPEN_PANEL);
    ASSERT_TRUE(fDriver.DoubleClickRow("zeta.qvf"));
    refs = fInbox->WaitFor(B_REFS_RECEIVED);
    ASSERT_TRUE(refs);
    ASSERT_EQ(refs->FindRef("refs", &ref), B_OK);
    EXPECT_EQ(PathOf(ref), (fRoot / "zeta.qvf").string());

    fInbox->Clear();
    ShowAt(fRoot, B_OPEN_PANEL);
    ASSERT_TRUE(fDriver.ClickRow("Beta.qvf"));
    ASSERT_TRUE(fDriver.Key("\n"));
    refs = fInbox->WaitFor(B_REFS_RECEIVED);
    ASSERT_TRUE(refs);
    ASSERT_EQ(refs->FindRef("refs", &ref), B_OK);
    EXPECT_EQ(PathOf(ref), (fRoot / "Beta.qvf").string());
    // One message since the last Clear: Return on the selected row opened the file once, not a
    // second time through the default button.
    EXPECT_EQ(fInbox->Count(), 1u);
}

TEST_F(FilePanelTest, FoldersOpenOnDoubleClickAndEnterAndDotDotGoesUp)
{
    ShowAt(fRoot, B_OPEN_PANEL);
    ASSERT_TRUE(fDriver.DoubleClickRow("b_folder"));
    EXPECT_EQ(fDriver.Folder(), (fRoot / "b_folder").string());
    EXPECT_EQ(fDriver.Rows(), (std::vector<std::string> { "..", "inside.qvf" }));
    ASSERT_TRUE(fDriver.DoubleClickRow(".."));
    EXPECT_EQ(fDriver.Folder(), fRoot.string());
    // Going up selects the folder just left, so the Return that follows needs no click to go back
    // into it.
    EXPECT_EQ(fDriver.Selected(), "b_folder");
    ASSERT_TRUE(fDriver.Key("\n"));
    EXPECT_EQ(fDriver.Folder(), (fRoot / "b_folder").string());
    EXPECT_TRUE(fPanel->IsShowing());
    EXPECT_EQ(fInbox->Count(), 0u);
}

TEST_F(FilePanelTest, RowsBelowTheListsEdgeScrollIntoSight)
{
    // Starting at 100 gives the names three digits each, file100 to file159, so sorting as text is
    // sorting by number. The file chosen below is therefore the last row, after ".." and 59
    // others.
    for (int i = 0; i < 60; i++)
        std::ofstream(fRoot / "A_folder" / ("file" + std::to_string(100 + i) + ".qvf")) << "\n";
    ShowAt(fRoot, B_OPEN_PANEL);
    ASSERT_TRUE(fDriver.ChooseFile((fRoot / "A_folder" / "file159.qvf").string()));
    std::optional<BMessage> refs = fInbox->WaitFor(B_REFS_RECEIVED);
    ASSERT_TRUE(refs);
    entry_ref ref;
    ASSERT_EQ(refs->FindRef("refs", &ref), B_OK);
    EXPECT_EQ(ref.name, "file159.qvf");
}

TEST_F(FilePanelTest, SavePanelSendsTheFolderAndTheTypedName)
{
    ShowAt(fRoot, B_SAVE_PANEL);
    ASSERT_TRUE(fDriver.SaveAs((fRoot / "A_folder").string(), "glider"));
    std::optional<BMessage> save = fInbox->WaitFor(B_SAVE_REQUESTED);
    ASSERT_TRUE(save);
    entry_ref directory;
    ASSERT_EQ(save->FindRef("directory", &directory), B_OK);
    EXPECT_EQ(PathOf(directory), (fRoot / "A_folder").string());
    EXPECT_STREQ(save->GetString("name", ""), "glider");
    EXPECT_FALSE(fPanel->IsShowing());

    // Enter in the name field saves as well; any UTF-8 name goes through.
    fInbox->Clear();
    ShowAt(fRoot, B_SAVE_PANEL);
    EXPECT_EQ(fDriver.Folder(), fRoot.string());
    ASSERT_TRUE(fDriver.TypeName("グライダー"));
    ASSERT_TRUE(fDriver.Key("\n"));
    save = fInbox->WaitFor(B_SAVE_REQUESTED);
    ASSERT_TRUE(save);
    ASSERT_EQ(save->FindRef("directory", &directory), B_OK);
    EXPECT_EQ(PathOf(directory), fRoot.string());
    EXPECT_STREQ(save->GetString("name", ""), "グライダー");
}

TEST_F(FilePanelTest, SavePanelRefusesNamesItCannotSaveUnder)
{
    ShowAt(fRoot, B_SAVE_PANEL);
    // A folder part must be a folder that exists; a path that ends in "/" names
    // a folder.
    for (const std::string& name : { std::string(), std::string("a/b"), std::string("zeta.qvf/x"),
             std::string("zeta.qvf/"), std::string("zeta.qvf/."), std::string("missing/"),
             std::string(300, 'x'), "b_folder/" + std::string(300, 'x') }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fDriver.TypeName(name));
        ASSERT_TRUE(fDriver.PressAction());
        // A refusal has three signs: a notice, a panel that stays up and an unchanged folder. The
        // cases reach it through an empty name, a folder part that is missing or is a file, and a
        // name of 300 bytes, which is over the 255 that Linux file systems commonly allow, with
        // and without a good folder before it.
        EXPECT_NE(fDriver.Notice(), "");
        EXPECT_TRUE(fPanel->IsShowing());
        EXPECT_EQ(fDriver.Folder(), fRoot.string());
    }
    // Typing again takes the explanation away.
    ASSERT_TRUE(fDriver.TypeName("zeta.qvf"));
    EXPECT_EQ(fDriver.Notice(), "");
    ASSERT_TRUE(fDriver.PressAction());
    ASSERT_TRUE(fInbox->WaitFor(B_SAVE_REQUESTED));
    // The inbox has not been cleared since the panel was shown, so a count of 1 also proves that
    // the refused names sent nothing. The name of an existing file is no reason to refuse.
    EXPECT_EQ(fInbox->Count(), 1u);

    // A folder that has gone cannot be saved into.
    fInbox->Clear();
    fs::create_directory(fRoot / "gone");
    ShowAt(fRoot / "gone", B_SAVE_PANEL);
    // Removed only after the panel shows it, so the check has to happen when the button is
    // pressed.
    fs::remove(fRoot / "gone");
    ASSERT_TRUE(fDriver.TypeName("glider"));
    ASSERT_TRUE(fDriver.PressAction());
    EXPECT_NE(fDriver.Notice(), "");
    EXPECT_EQ(fInbox->Count(), 0u);
}

// A typed path saves in its folder, which the panel then shows: relative to the
// folder shown, from the home folder with "~", or absolute.
TEST_F(FilePanelTest, SavePanelSavesATypedPathInItsFolder)
{
    // start and folder are relative to fRoot, and an empty one means fRoot itself. From b_folder,
    // "../up" leads to fRoot, so folder is empty and name is "up". The "~" cases start in a
    // subfolder to show that the home folder counts there and not the folder shown.
    const struct {
        const char* start;
        std::string typed;
        const char* folder;
        const char* name;
    } cases[] = {
        { "", "b_folder/new.qvf", "b_folder", "new.qvf" },
        { "b_folder", "../up", "", "up" },
        { "A_folder", "~/b_folder/home.qvf", "b_folder", "home.qvf" },
        { "A_folder", (fRoot / "b_folder" / "abs").string(), "b_folder", "abs" },
        { "b_folder", "~/グライダー", "", "グライダー" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.typed);
        fInbox->Clear();
        ShowAt(fRoot / test.start, B_SAVE_PANEL);
        TypePath(test.typed);
        std::optional<BMessage> save = fInbox->WaitFor(B_SAVE_REQUESTED);
        ASSERT_TRUE(save);
        entry_ref directory;
        ASSERT_EQ(save->FindRef("directory", &directory), B_OK);
        // Joining an empty path to fRoot would add a slash at its end, and the comparison with the
        // ref's path would fail; so an empty folder takes fRoot as it is.
        fs::path folder = std::string(test.folder).empty() ? fRoot : fRoot / test.folder;
        EXPECT_EQ(PathOf(directory), folder.string());
        EXPECT_STREQ(save->GetString("name", ""), test.name);
        EXPECT_FALSE(fPanel->IsShowing());
        // The hidden panel still answers for its folder, which must now be the one saved into and
        // not the one it started in.
        entry_ref shown;
        ASSERT_EQ(fPanel->GetPanelDirectory(&shown), B_OK);
        EXPECT_EQ(PathOf(shown), folder.string());
    }
}

// A typed path to a folder goes there and sends nothing; the field is left
// empty for the name, which then saves in that folder.
TEST_F(FilePanelTest, SavePanelGoesIntoATypedFolder)
{
    const struct {
        const char* start;
        std::string typed;
        const char* folder;
    } cases[] = {
        { "", "b_folder", "b_folder" },
        { "", "A_folder/", "A_folder" },
        { "b_folder", "..", "" },
        { "b_folder", "~", "" },
        { "", (fRoot / "b_folder").string(), "b_folder" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.typed);
        // The panel never hides in this loop, so from the second case on this only moves it to the
        // next starting folder.
        ShowAt(fRoot / test.start, B_SAVE_PANEL);
        TypePath(test.typed);
        fs::path folder = std::string(test.folder).empty() ? fRoot : fRoot / test.folder;
        EXPECT_EQ(fDriver.Folder(), folder.string());
        EXPECT_EQ(fDriver.Name(), "");
        EXPECT_EQ(fDriver.Notice(), "");
        EXPECT_TRUE(fPanel->IsShowing());
    }
    EXPECT_EQ(fInbox->Count(), 0u);
    // Saves in the folder where the last case left the panel, so the check below expects b_folder.
    // A case added at the end with another folder would change that.
    TypePath("glider");
    std::optional<BMessage> save = fInbox->WaitFor(B_SAVE_REQUESTED);
    ASSERT_TRUE(save);
    entry_ref directory;
    ASSERT_EQ(save->FindRef("directory", &directory), B_OK);
    EXPECT_EQ(PathOf(directory), (fRoot / "b_folder").string());
}

// Return in the list goes into a selected folder, or up from "..", even in a
// save panel, whose default button saves; on a file it saves under its name.
TEST_F(FilePanelTest, ReturnOnAFolderInTheListGoesIntoIt)
{
    ShowAt(fRoot, B_SAVE_PANEL);
    // With a name in the field, a Return that reached the default button would save under "typed";
    // the folder would stay and the inbox would not be empty below.
    ASSERT_TRUE(fDriver.TypeName("typed"));
    ASSERT_TRUE(fDriver.ClickRow("b_folder"));
    ASSERT_TRUE(fDriver.Key("\n"));
    EXPECT_EQ(fDriver.Folder(), (fRoot / "b_folder").string());
    ASSERT_TRUE(fDriver.ClickRow(".."));
    ASSERT_TRUE(fDriver.Key("\n"));
    EXPECT_EQ(fDriver.Folder(), fRoot.string());
    EXPECT_TRUE(fPanel->IsShowing());
    EXPECT_EQ(fInbox->Count(), 0u);

    ASSERT_TRUE(fDriver.ClickRow("zeta.qvf"));
    ASSERT_TRUE(fDriver.Key("\n"));
    std::optional<BMessage> save = fInbox->WaitFor(B_SAVE_REQUESTED);
    ASSERT_TRUE(save);
    // The clicked file's name has taken the place of "typed".
    EXPECT_STREQ(save->GetString("name", ""), "zeta.qvf");
}

// Typing in the list selects the first name that begins with what was typed,
// whatever the case; a pause starts a new name. Pauses of an hour and of none
// keep the test free of timing.
TEST_F(FilePanelTest, TypingInTheListJumpsToTheFirstNameThatBeginsWithIt)
{
    std::ofstream(fRoot / "日記.txt") << "\n";
    const struct {
        std::vector<const char*> keys;
        // In microseconds: 3600000000 is one hour, so the keys of a case join into one name, and 0
        // makes each key start a new one. With 0, "a" selects A_folder and "z" then zeta.qvf; with
        // an hour the second search would be for "az" and find nothing.
        bigtime_t pause;
        // The first match in row order wins: "b" finds b_folder because folders stand before
        // files, and only "be" reaches Beta.qvf. A "." selects nothing, not even the row "..".
        const char* selected;
    } cases[] = {
        { { "b" }, 3600000000, "b_folder" },
        { { "b", "e" }, 3600000000, "Beta.qvf" },
        { { "B", "E", "T" }, 3600000000, "Beta.qvf" },
        { { "a", "l" }, 3600000000, "alpha.txt" },
        { { "日" }, 3600000000, "日記.txt" },
        // Nothing begins with "zq": the selection stays.
        { { "z", "q" }, 3600000000, "zeta.qvf" },
        { { "a", "z" }, 0, "zeta.qvf" },
        { { "." }, 3600000000, "" },
    };
    ShowAt(fRoot, B_OPEN_PANEL);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.selected);
        // A case must start with no row selected and no letters pending. Otherwise, with a pause
        // of an hour, the "b" of the first case would run on into the next as "bbe".
        fPanel->Refresh();
        InPanel([&](FilePanelWindow* window) { window->List()->SetTypeAheadPause(test.pause); });
        for (const char* key : test.keys)
            ASSERT_TRUE(fDriver.Key(key));
        EXPECT_EQ(fDriver.Selected(), test.selected);
    }
    // A key held with Ctrl is no name.
    fPanel->Refresh();
    // A plain "z" would select zeta.qvf, so an empty selection shows that the key was not taken as
    // a letter.
    ASSERT_TRUE(fDriver.Key("z", B_COMMAND_KEY | B_CONTROL_KEY));
    EXPECT_EQ(fDriver.Selected(), "");
}

TEST_F(FilePanelTest, TheListShowsAFocusRingWhileItTakesTheKeyboard)
{
    ShowAt(fRoot, B_OPEN_PANEL);
    EXPECT_GT(FocusPixelsInList(), 0);
    // ShowAt would go on using the open panel; only without one does it make a save panel.
    fPanel.reset();
    // A save panel starts in its name field; a click in the list moves the focus.
    ShowAt(fRoot, B_SAVE_PANEL);
    EXPECT_EQ(FocusPixelsInList(), 0);
    ASSERT_TRUE(fDriver.ClickRow("alpha.txt"));
    EXPECT_GT(FocusPixelsInList(), 0);
    // Typing a name takes the focus back to the name field, so the ring must leave the list.
    ASSERT_TRUE(fDriver.TypeName("x"));
    EXPECT_EQ(FocusPixelsInList(), 0);
}

TEST_F(FilePanelTest, TheHomeButtonAndAltHomeGoHome)
{
    // Starts below the home folder, as from fRoot itself the button would change nothing that
    // could be seen.
    ShowAt(fRoot / "b_folder", B_SAVE_PANEL);
    ASSERT_TRUE(fDriver.PressHome());
    EXPECT_EQ(fDriver.Folder(), fRoot.string());
    ASSERT_TRUE(fDriver.DoubleClickRow("A_folder"));
    // The byte 0x01 is the Home key, B_HOME; the option key stands for Alt.
    ASSERT_TRUE(fDriver.Key("\x01", B_OPTION_KEY));
    EXPECT_EQ(fDriver.Folder(), fRoot.string());
    EXPECT_TRUE(fPanel->IsShowing());
    EXPECT_EQ(fInbox->Count(), 0u);
    // Home alone stays the name field's and the list's own key.
    ASSERT_TRUE(fDriver.DoubleClickRow("A_folder"));
    ASSERT_TRUE(fDriver.Key("\x01"));
    EXPECT_EQ(fDriver.Folder(), (fRoot / "A_folder").string());
}

// Escape goes to the focus view (the name field of a save panel, the list of
// an open one) and still cancels the panel.
TEST_F(FilePanelTest, CancelTheCloseBoxAndEscapeSendCancelAndHide)
{
    // The values index names below, so both must keep the same order.
    enum Way { kCancelButton, kCloseBox, kEscape };
    for (file_panel_mode mode : { B_SAVE_PANEL, B_OPEN_PANEL }) {
        // The mode is fixed when a panel is made, so each mode gets a new one. The three ways then
        // share it, which also shows that a cancelled panel can be shown again.
        fPanel.reset();
        for (Way way : { kCancelButton, kCloseBox, kEscape }) {
            const char* names[] = { "Cancel", "close box", "Escape" };
            SCOPED_TRACE(testing::Message()
                << (mode == B_SAVE_PANEL ? "save panel, " : "open panel, ") << names[way]);
            fInbox->Clear();
            ShowAt(fRoot, mode);
            if (mode == B_SAVE_PANEL) {
                // With a name in place a save could go through, so a cancel that saved by mistake
                // would be noticed.
                ASSERT_TRUE(fDriver.TypeName("typed"));
            }
            bool done = way == kCancelButton ? fDriver.PressCancel()
                : way == kCloseBox           ? fDriver.Close()
                                             : fDriver.Key("\x1b");
            ASSERT_TRUE(done);
            std::optional<BMessage> cancel = fInbox->WaitFor(B_CANCEL);
            ASSERT_TRUE(cancel);
            uint32 code = mode == B_SAVE_PANEL ? B_SAVE_REQUESTED : B_REFS_RECEIVED;
            // The cancel message carries the code the panel would have sent on success, so a
            // target can tell which request was dropped.
            EXPECT_EQ(cancel->GetInt32("old_what", 0), static_cast<int32>(code));
            EXPECT_FALSE(fPanel->IsShowing());
            EXPECT_EQ(fInbox->Count(), 1u);
        }
    }
    // The panel's window goes with the panel.
    display_window_id id = fPanel->Window()->DisplayWindow();
    // The id was read beforehand, since after the reset there is no panel left to ask for its
    // window.
    fPanel.reset();
    HeadlessDisplay::WindowInfo info;
    EXPECT_FALSE(fApplication.Display().GetWindow(id, &info));
}

TEST_F(FilePanelTest, PanelDirectoryRoundTripsAndFollowsTheUser)
{
    MakePanel(B_OPEN_PANEL);
    entry_ref ref;
    // With no folder set, the panel starts in the home folder, which is fRoot here.
    ASSERT_EQ(fPanel->GetPanelDirectory(&ref), B_OK);
    EXPECT_EQ(PathOf(ref), fRoot.string());

    for (const fs::path& folder : { fRoot / "A_folder", fRoot / "never-made", fs::path("/") }) {
        // The path comes back as it was given, even for a folder that does not exist.
        fPanel->SetPanelDirectory(folder.c_str());
        ASSERT_EQ(fPanel->GetPanelDirectory(&ref), B_OK);
        EXPECT_EQ(PathOf(ref), folder.string());
        // Moves the panel elsewhere first, so that the call with the ref has to bring the folder
        // back and cannot pass by doing nothing.
        fPanel->SetPanelDirectory(fRoot.c_str());
        fPanel->SetPanelDirectory(&ref);
        ASSERT_EQ(fPanel->GetPanelDirectory(&ref), B_OK);
        EXPECT_EQ(PathOf(ref), folder.string());
    }
    // An empty or null path is ignored: the folder stays "/", where the last round of the loop
    // left it.
    fPanel->SetPanelDirectory("");
    fPanel->SetPanelDirectory(static_cast<const char*>(nullptr));
    ASSERT_EQ(fPanel->GetPanelDirectory(&ref), B_OK);
    EXPECT_EQ(PathOf(ref), "/");

    ShowAt(fRoot, B_OPEN_PANEL);
    ASSERT_TRUE(fDriver.DoubleClickRow("b_folder"));
    ASSERT_EQ(fPanel->GetPanelDirectory(&ref), B_OK);
    EXPECT_EQ(PathOf(ref), (fRoot / "b_folder").string());

    // The application may close the window before the panel goes: the panel
    // still knows its folder and its other calls do nothing.
    BWindow* window = fPanel->Window();
    ASSERT_TRUE(window->Lock());
    // Quit deletes the locked window, so no Unlock follows and the pointer must not be used again.
    window->Quit();
    EXPECT_EQ(fPanel->Window(), nullptr);
    fPanel->Show();
    EXPECT_FALSE(fPanel->IsShowing());
    ASSERT_EQ(fPanel->GetPanelDirectory(&ref), B_OK);
    EXPECT_EQ(PathOf(ref), (fRoot / "b_folder").string());
}

TEST_F(FilePanelTest, APanelModalOrNotIsADialogOfTheFirstWindow)
{
    // Must stand before the panels are made: with no target given, a panel belongs to the
    // program's first window.
    auto* main = new BWindow(
        BRect(100, 100, 299, 199), "Quelvo", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0);
    main->Show();
    for (bool modal : { false, true }) {
        SCOPED_TRACE(modal ? "modal" : "not modal");
        // A local panel instead of fPanel, because MakePanel fixes modal to true and sets a
        // target. It goes at the end of each round, before the next is shown.
        BFilePanel panel(B_OPEN_PANEL, nullptr, nullptr, 0, false, nullptr, nullptr, modal);
        panel.Show();
        ASSERT_TRUE(fDriver.WaitForPanel(B_OPEN_PANEL));
        HeadlessDisplay::WindowInfo info;
        ASSERT_TRUE(fApplication.Display().GetWindow(panel.Window()->DisplayWindow(), &info));
        EXPECT_NE(info.flags & DISPLAY_DIALOG, 0u);
        EXPECT_EQ(info.parent, main->DisplayWindow());
        EXPECT_EQ(info.title, "Open");
    }
    ASSERT_TRUE(main->Lock());
    main->Quit();
}

TEST_F(FilePanelTest, LabelsAndTitleAreTheProgramsToChoose)
{
    MakePanel(B_SAVE_PANEL);
    fPanel->SetButtonLabel(B_DEFAULT_BUTTON, "Keep");
    fPanel->SetButtonLabel(B_CANCEL_BUTTON, "Back");
    fPanel->SetSaveText("untitled");
    // The title is set on the window itself from the test's thread, which needs its lock. ShowAt
    // then shows this same panel, so what was set before must survive the first showing.
    ASSERT_TRUE(fPanel->Window()->Lock());
    fPanel->Window()->SetTitle("Keep the pattern");
    fPanel->Window()->Unlock();
    ShowAt(fRoot, B_SAVE_PANEL);
    EXPECT_EQ(fDriver.ActionLabel(), "Keep");
    EXPECT_EQ(fDriver.CancelLabel(), "Back");
    EXPECT_EQ(fDriver.Title(), "Keep the pattern");
    EXPECT_EQ(fDriver.Name(), "untitled");
    HeadlessDisplay::WindowInfo info;
    ASSERT_TRUE(fApplication.Display().GetWindow(fPanel->Window()->DisplayWindow(), &info));
    EXPECT_TRUE(info.modal);
    // Clicking a file offers its name.
    ASSERT_TRUE(fDriver.ClickRow("zeta.qvf"));
    EXPECT_EQ(fDriver.Name(), "zeta.qvf");
}

} // namespace
