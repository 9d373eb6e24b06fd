/*
 * Drives a field window's copy, cut, paste and select-all commands and checks both sides of each:
 * the digit text on the clipboard and the live cells in the field. The text has one line per row
 * and one digit per column, with 1 for a live cell. Tests set cells and the selection under the
 * window's lock, send a command, then read the outcome. The last two tests form a pair in which a
 * second process copies and the first one pastes.
 */
#include "FieldCells.h"
#include "FieldWindow.h"

#include <Clipboard.h>

#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

class FieldClipboardTest : public FieldWindowTest {
protected:
    // The field data on the clipboard, or "(none)".
    static std::string ClipText()
    {
        std::string text = "(none)";
        if (be_clipboard->Lock()) {
            const char* data = nullptr;
            // The string belongs to the clipboard's message, so it is copied before the lock is
            // given up. A failed lock gives "(none)" just as a missing field does.
            if (be_clipboard->Data()->FindString("QuelvoFieldData", &data) == B_OK)
                text = data;
            be_clipboard->Unlock();
        }
        return text;
    }

    static void PutOnClipboard(const char* name, const char* text)
    {
        ASSERT_TRUE(be_clipboard->Lock());
        be_clipboard->Clear();
        be_clipboard->Data()->AddString(name, text);
        be_clipboard->Commit();
        be_clipboard->Unlock();
    }

    void Select(BRect cells)
    {
        // The rectangle counts cells and includes its right and bottom edges: BRect(4, 3, 6, 4) is
        // three columns by two rows.
        Locked([&] { gxAppPrivacy->SelRect = cells; });
    }

    CellSet Live()
    {
        CellSet live;
        Locked([&] { live = LiveCells(*fField); });
        return live;
    }
};

TEST_F(FieldClipboardTest, CopyBeforeAnySelectionCopiesCellZeroZero)
{
    Show();
    Send(B_COPY);
    EXPECT_EQ(ClipText(), "0\n");
}

TEST_F(FieldClipboardTest, CopyAndCutTakeTheSelectedRowsAsDigits)
{
    Show();
    Locked([&] { SetCells(*fField, { { 5, 3 }, { 6, 4 }, { 9, 9 } }); });
    Select(BRect(4, 3, 6, 4));
    Send(B_COPY);
    EXPECT_EQ(ClipText(), "010\n001\n");
    EXPECT_EQ(Live().size(), 3u);
    // Replaces the copied text, so the next check passes only if the cut itself writes to the
    // clipboard.
    PutOnClipboard("other", "x");
    Send(B_CUT);
    EXPECT_EQ(ClipText(), "010\n001\n");
    EXPECT_EQ(Live(), (CellSet { { 9, 9 } }));

    Send(B_SELECT_ALL);
    Send(B_COPY);
    std::string all = ClipText();
    EXPECT_EQ(all.size(), 21u * 20u);
    // A row takes 20 digits and a newline, so row 9 starts at 9 * 21 = 189.
    EXPECT_EQ(all.substr(9 * 21, 21), "00000000010000000000\n");
}

TEST_F(FieldClipboardTest, PasteWrapsRoundTheEdgesFromTheSelectionsCorner)
{
    Show();
    // The three-by-two pattern covers columns 19, 0, 1 and rows 19, 0. All three cells lie under
    // zeros of the pattern, so this also shows that a paste clears cells.
    Locked([&] { SetCells(*fField, { { 19, 19 }, { 19, 0 }, { 0, 0 } }); });
    PutOnClipboard("QuelvoFieldData", "010\n001\n");
    Select(BRect(19, 19, 19, 19));
    Send(B_PASTE);
    EXPECT_EQ(Live(), (CellSet { { 0, 19 }, { 1, 0 } }));
}

TEST_F(FieldClipboardTest, PasteOfTextWithoutALineOrOfOtherDataChangesNothing)
{
    Show();
    Locked([&] { SetCells(*fField, { { 0, 0 }, { 3, 0 } }); });
    PutOnClipboard("QuelvoFieldData", "0101");
    Send(B_PASTE);
    EXPECT_EQ(Live(), (CellSet { { 0, 0 }, { 3, 0 } }));
    PutOnClipboard("text/plain", "1111\n");
    Send(B_PASTE);
    EXPECT_EQ(Live(), (CellSet { { 0, 0 }, { 3, 0 } }));
    // The clipboard was let go on the way out.
    EXPECT_FALSE(ClipHasData());
    Send(B_COPY);
    EXPECT_TRUE(ClipHasData());
}

TEST_F(FieldClipboardTest, SelectionBeyondTheFieldIsClampedOrDoesNothing)
{
    Show();
    Locked([&] { SetCells(*fField, { { 19, 19 }, { 18, 19 } }); });
    // A selection from before the field was made smaller.
    Select(BRect(18, 18, 40, 40));
    Send(B_COPY);
    // The selection shrinks to columns and rows 18 to 19, hence two digits on each of two lines.
    EXPECT_EQ(ClipText(), "00\n11\n");
    PutOnClipboard("QuelvoFieldData", "keep\n");
    Select(BRect(25, 2, 30, 3));
    Send(B_COPY);
    Send(B_CUT);
    EXPECT_EQ(ClipText(), "keep\n");
    EXPECT_EQ(Live().size(), 2u);
    // Paste takes the last column for a corner beyond it.
    PutOnClipboard("QuelvoFieldData", "1\n");
    Send(B_PASTE);
    EXPECT_TRUE(Live().count({ 19, 2 }));
}

TEST_F(FieldClipboardTest, CutKeepsTheCellsWhenTheClipboardCannotTakeThem)
{
    Show();
    Locked([&] { SetCells(*fField, { { 1, 1 } }); });
    Select(BRect(0, 0, 2, 2));
    // A clipboard folder that others could read is refused.
    std::string store = fFolder / "quelvo";
    ASSERT_EQ(mkdir(store.c_str(), 0700), 0);
    ASSERT_EQ(chmod(store.c_str(), 0755), 0);
    Send(B_CUT);
    // The folder is made private again before the clipboard is read, so "(none)" means that
    // nothing was stored and not that reading was refused.
    ASSERT_EQ(chmod(store.c_str(), 0700), 0);
    EXPECT_EQ(Live(), (CellSet { { 1, 1 } }));
    EXPECT_EQ(ClipText(), "(none)");
}

// Run only when started by the test below, in a process of its own: copies a
// pattern from a field there.
TEST_F(FieldClipboardTest, PeerProcessCopies)
{
    const char* shared = std::getenv("QUELVO_CLIP_PEER");
    if (shared == nullptr)
        GTEST_SKIP() << "started by PastesWhatAnotherProcessCopied";
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", shared);
    Show();
    Locked([&] { SetCells(*fField, { { 2, 2 }, { 3, 3 } }); });
    Select(BRect(2, 2, 3, 3));
    Send(B_COPY);
}

TEST_F(FieldClipboardTest, PastesWhatAnotherProcessCopied)
{
    Show();
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::string filter = "--gtest_filter=FieldClipboardTest.PeerProcessCopies";
    char* argv[] = { self.data(), filter.data(), nullptr };
    setenv("QUELVO_CLIP_PEER", std::getenv("XDG_RUNTIME_DIR"), 1);
    pid_t peer = 0;
    int spawned = posix_spawn(&peer, self.c_str(), nullptr, nullptr, argv, environ);
    // The child has its copy of the environment by now. Removing the variable before the assertion
    // keeps it from leaking into later tests if the spawn failed.
    unsetenv("QUELVO_CLIP_PEER");
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(waitpid(peer, &status, 0), peer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A skipped peer would also exit with 0, so this text is the proof that it copied.
    EXPECT_EQ(ClipText(), "10\n01\n");
    Select(BRect(10, 11, 10, 11));
    Send(B_PASTE);
    EXPECT_EQ(Live(), (CellSet { { 10, 11 }, { 11, 12 } }));
}

} // namespace
