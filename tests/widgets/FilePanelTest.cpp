/*
 * Runs BFilePanel on a headless display against a real temporary folder and checks what it lists,
 * what it sends and when it hides. A driver plays the user, while the panel's messages arrive in a
 * looper with its own thread, so tests wait for a message code instead of reading at once. The
 * fixture keeps one panel and shows it again for later steps, clearing the inbox in between so
 * that counts and waits see only new messages. A change from open to save panel needs the old
 * panel destroyed first.
 */
#include "ScopedEnvironment.h"
#include "TempFolder.h"

#include <FilePanel.h>
#include <FolderListing.h>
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
    // Runs in the inbox's own thread while the test reads from another, hence the lock around
    // every access to the list. A copy is kept because the looper deletes the message after
    // dispatch.
    void MessageReceived(BMessage* message) override
    {
        std::lock_guard guard(fLock);
        fMessages.push_back(*message);
        fArrived.notify_all();
    }

    // Returns a copy of the first message with this code, or nothing once five seconds pass
    // without an arrival. The message stays in the list, so a second wait for the same code finds
    // it again unless Clear() comes between.
    std::optional<BMessage> WaitFor(uint32 what)
    {
        std::unique_lock lock(fLock);
        // The index lives across wake-ups, so each message is looked at once and a spurious
        // wake-up does no harm. Clearing the list during a wait would leave the index too high.
        for (size_t seen = 0;;) {
            for (; seen < fMessages.size(); seen++) {
                if (fMessages[seen].what == what)
                    return fMessages[seen];
            }
            if (fArrived.wait_for(lock, std::chrono::seconds(5)) == std::cv_status::timeout)
                return std::nullopt;
        }
    }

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
        for (const char* folder : { "b_folder", "A_folder" })
            fs::create_directory(fRoot / folder);
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before a panel reads the folder.
        for (const char* file :
            { "zeta.qvf", "alpha.txt", "Beta.qvf", ".hidden", "b_folder/inside.qvf" })
            std::ofstream(fRoot / file) << "QVMD$1\n";
        fInbox = new Inbox;
        fInbox->Run();
    }

    ~FilePanelTest() override
    {
        // The panel goes first, as the inbox is its target. Quit() needs the looper locked and
        // deletes it, so fInbox is never deleted by hand.
        fPanel.reset();
        fInbox->Lock();
        fInbox->Quit();
    }

    void MakePanel(file_panel_mode mode)
    {
        // With no message given, the panel sends the standard codes the tests wait for. The last
        // two arguments make it modal and hide it when the user is done.
        BMessenger target(fInbox);
        fPanel = std::make_unique<BFilePanel>(
            mode, &target, nullptr, 0, false, nullptr, nullptr, true, true);
    }

    // Creates a panel only if there is none; otherwise the existing one is shown again with its
    // labels and text, and mode merely tells the driver what to wait for. Call fPanel.reset()
    // before asking for the other mode.
    void ShowAt(const fs::path& folder, file_panel_mode mode)
    {
        if (fPanel == nullptr)
            MakePanel(mode);
        fPanel->SetPanelDirectory(folder.c_str());
        fPanel->Show();
        ASSERT_TRUE(fDriver.WaitForPanel(mode));
    }

    static std::string PathOf(const entry_ref& ref) { return ref.FullPath(); }

    TestApplication fApplication;
    // Must stay ahead of fRoot and fHome, whose initialisers read its path.
    TempFolder fFolder;
    fs::path fRoot = fFolder.Path();
    // A panel that was given no folder starts in the home folder, which this makes the test's own.
    ScopedEnvironment fHome { "HOME", fFolder.Path().c_str() };
    Inbox* fInbox;
    std::unique_ptr<BFilePanel> fPanel;
    PanelDriver fDriver { fApplication.Display() };
};

TEST_F(FilePanelTest, ListsFoldersFirstEachSortedWithoutHiddenEntries)
{
    ShowAt(fRoot, B_OPEN_PANEL);
    EXPECT_EQ(fDriver.Folder(), fRoot.string());
    // Case is ignored in sorting: by byte value "Beta.qvf" would come before "alpha.txt". The file
    // inside b_folder is absent because only one level is listed.
    EXPECT_EQ(fDriver.Rows(),
        (std::vector<std::string> {
            "..", "A_folder", "b_folder", "alpha.txt", "Beta.qvf", "zeta.qvf" }));
}

TEST_F(FilePanelTest, AFolderThatIsGoneOrNoFolderShowsEmpty)
{
    EXPECT_TRUE(FolderListing::Read((fRoot / "missing").string()).empty());
    EXPECT_TRUE(FolderListing::Read((fRoot / "zeta.qvf").string()).empty());

    ShowAt(fRoot / "A_folder", B_OPEN_PANEL);
    fs::remove(fRoot / "A_folder");
    // The folder vanished after the panel had read it, so the list is read again. The ".." row
    // remains as the way out.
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
    // Only Enter sent something; the click before it just selected the row.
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
    // Going up selects the folder just left, which is why Enter on the next line opens b_folder
    // again.
    EXPECT_EQ(fDriver.Selected(), "b_folder");
    ASSERT_TRUE(fDriver.Key("\n"));
    EXPECT_EQ(fDriver.Folder(), (fRoot / "b_folder").string());
    EXPECT_TRUE(fPanel->IsShowing());
    EXPECT_EQ(fInbox->Count(), 0u);
}

TEST_F(FilePanelTest, RowsBelowTheListsEdgeScrollIntoSight)
{
    // Counting from 100 keeps every number at three digits, so name order equals number order and
    // file159.qvf is the very last row, the furthest to scroll.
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
    // In turn: no name, a path separator, the name of an existing folder, the parent folder, and
    // 300 characters, beyond the 255 bytes that common file systems allow for a name.
    for (const std::string& name : { std::string(), std::string("a/b"), std::string("b_folder"),
             std::string(".."), std::string(300, 'x') }) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fDriver.TypeName(name));
        ASSERT_TRUE(fDriver.PressAction());
        EXPECT_NE(fDriver.Notice(), "");
        EXPECT_TRUE(fPanel->IsShowing());
    }
    // Typing again takes the explanation away.
    ASSERT_TRUE(fDriver.TypeName("zeta.qvf"));
    EXPECT_EQ(fDriver.Notice(), "");
    ASSERT_TRUE(fDriver.PressAction());
    ASSERT_TRUE(fInbox->WaitFor(B_SAVE_REQUESTED));
    // One message in all: the five refused names sent nothing, while the name of an existing file
    // was accepted.
    EXPECT_EQ(fInbox->Count(), 1u);

    // A folder that has gone cannot be saved into.
    fInbox->Clear();
    fs::create_directory(fRoot / "gone");
    ShowAt(fRoot / "gone", B_SAVE_PANEL);
    // Removed only after the panel is showing it, so the panel has to notice when the button is
    // pressed.
    fs::remove(fRoot / "gone");
    ASSERT_TRUE(fDriver.TypeName("glider"));
    ASSERT_TRUE(fDriver.PressAction());
    EXPECT_NE(fDriver.Notice(), "");
    EXPECT_EQ(fInbox->Count(), 0u);
}

// Escape goes to the focus view (the name field of a save panel, the list of
// an open one) and still cancels the panel.
TEST_F(FilePanelTest, CancelTheCloseBoxAndEscapeSendCancelAndHide)
{
    enum Way { kCancelButton, kCloseBox, kEscape };
    for (file_panel_mode mode : { B_SAVE_PANEL, B_OPEN_PANEL }) {
        // ShowAt() would otherwise keep the panel of the previous mode. Within a mode the same
        // panel serves all three ways, so even the close box must only hide it.
        fPanel.reset();
        for (Way way : { kCancelButton, kCloseBox, kEscape }) {
            // Indexed by Way, so the order must match the enum.
            const char* names[] = { "Cancel", "close box", "Escape" };
            SCOPED_TRACE(testing::Message()
                << (mode == B_SAVE_PANEL ? "save panel, " : "open panel, ") << names[way]);
            fInbox->Clear();
            ShowAt(fRoot, mode);
            if (mode == B_SAVE_PANEL) {
                ASSERT_TRUE(fDriver.TypeName("typed"));
            }
            bool done = way == kCancelButton ? fDriver.PressCancel()
                : way == kCloseBox           ? fDriver.Close()
                                             : fDriver.Key("\x1b");
            ASSERT_TRUE(done);
            std::optional<BMessage> cancel = fInbox->WaitFor(B_CANCEL);
            ASSERT_TRUE(cancel);
            // A cancel message carries in "old_what" the code the panel would have sent on
            // success.
            uint32 code = mode == B_SAVE_PANEL ? B_SAVE_REQUESTED : B_REFS_RECEIVED;
            EXPECT_EQ(cancel->GetInt32("old_what", 0), static_cast<int32>(code));
            EXPECT_FALSE(fPanel->IsShowing());
            EXPECT_EQ(fInbox->Count(), 1u);
        }
    }
    // The panel's window goes with the panel.
    display_window_id id = fPanel->Window()->DisplayWindow();
    fPanel.reset();
    HeadlessDisplay::WindowInfo info;
    EXPECT_FALSE(fApplication.Display().GetWindow(id, &info));
}

TEST_F(FilePanelTest, PanelDirectoryRoundTripsAndFollowsTheUser)
{
    MakePanel(B_OPEN_PANEL);
    entry_ref ref;
    ASSERT_EQ(fPanel->GetPanelDirectory(&ref), B_OK);
    EXPECT_EQ(PathOf(ref), fRoot.string());

    for (const fs::path& folder : { fRoot / "A_folder", fRoot / "never-made", fs::path("/") }) {
        fPanel->SetPanelDirectory(folder.c_str());
        ASSERT_EQ(fPanel->GetPanelDirectory(&ref), B_OK);
        EXPECT_EQ(PathOf(ref), folder.string());
        // Moving to the root in between makes sure the second check sees the folder set through
        // the ref, not the one left from the path. A folder that does not exist is kept as given.
        fPanel->SetPanelDirectory(fRoot.c_str());
        fPanel->SetPanelDirectory(&ref);
        ASSERT_EQ(fPanel->GetPanelDirectory(&ref), B_OK);
        EXPECT_EQ(PathOf(ref), folder.string());
    }
    fPanel->SetPanelDirectory("");
    // A null path is ignored, so "/" from the loop's last round stays. The cast picks the
    // overload, as a plain nullptr would fit both pointer types.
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
    // Quit() deletes the window, so the local pointer is dead from here on.
    window->Quit();
    EXPECT_EQ(fPanel->Window(), nullptr);
    fPanel->Show();
    EXPECT_FALSE(fPanel->IsShowing());
    ASSERT_EQ(fPanel->GetPanelDirectory(&ref), B_OK);
    EXPECT_EQ(PathOf(ref), (fRoot / "b_folder").string());
}

TEST_F(FilePanelTest, APanelModalOrNotIsADialogOfTheFirstWindow)
{
    auto* main = new BWindow(
        BRect(100, 100, 299, 199), "Quelvo", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0);
    main->Show();
    for (bool modal : { false, true }) {
        SCOPED_TRACE(modal ? "modal" : "not modal");
        // Lives for one round only, so each panel is gone before the next one opens and before the
        // main window quits.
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
    ASSERT_TRUE(fPanel->Window()->Lock());
    fPanel->Window()->SetTitle("Keep the pattern");
    fPanel->Window()->Unlock();
    // The panel already exists, so this shows the one whose labels, title and name were set above.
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
