#include "FieldCells.h"
#include "FieldWindow.h"

#include <Alert.h>
#include <Clipboard.h>
#include <ExtraMsg.h>
#include <MessageCodes.h>
#include <PatternText.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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
        Locked([&] { gxAppPrivacy->SelRect = cells; });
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
    PutOnClipboard("other", "x");
    Send(B_CUT);
    EXPECT_EQ(ClipText(), "010\n001\n");
    EXPECT_EQ(Live(), (CellSet { { 9, 9 } }));

    Send(B_SELECT_ALL);
    Send(B_COPY);
    std::string all = ClipText();
    EXPECT_EQ(all.size(), 21u * 20u);
    EXPECT_EQ(all.substr(9 * 21, 21), "00000000010000000000\n");
}

TEST_F(FieldClipboardTest, PasteWrapsRoundTheEdgesFromTheSelectionsCorner)
{
    Show();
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

// A Copy or Cut that the clipboard cannot take says why in an alert, naming the
// clipboard's folder where the user can mend it; a Cut then keeps its cells, and the
// clipboard keeps what it held.
TEST_F(FieldClipboardTest, CutKeepsTheCellsWhenTheClipboardCannotTakeThem)
{
    Show();
    Locked([&] { SetCells(*fField, { { 1, 1 } }); });
    Select(BRect(0, 0, 2, 2));
    PutOnClipboard("QuelvoFieldData", "keep\n");
    const std::string store = ClipboardStore::FolderPath();
    const std::string missing = fFolder / "gone";
    // Beyond the file size limit a write fails instead of ending the process.
    struct sigaction ignore = {}, kept = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &kept);
    rlimit unlimited;
    getrlimit(RLIMIT_FSIZE, &unlimited);
    rlimit tiny = unlimited;
    tiny.rlim_cur = 8;
    BClipboard holder("system");
    struct Case {
        const char* what;
        uint32 command;
        std::function<bool()> breakIt;
        std::function<void()> mend;
        int32 text;
        std::string folder;
    } cases[] = {
        { "a folder others can read", B_CUT, [&] { return chmod(store.c_str(), 0755) == 0; },
            [&] { chmod(store.c_str(), 0700); }, XM::ErrClipNotPrivate, store },
        { "the same for a copy", B_COPY, [&] { return chmod(store.c_str(), 0755) == 0; },
            [&] { chmod(store.c_str(), 0700); }, XM::ErrClipNotPrivate, store },
        { "no runtime folder", B_CUT,
            [&] { return setenv("XDG_RUNTIME_DIR", missing.c_str(), 1) == 0; },
            [&] { setenv("XDG_RUNTIME_DIR", (fFolder / "").c_str(), 1); }, XM::ErrClipUnusable,
            missing + "/quelvo" },
        { "a write that fails", B_CUT, [&] { return setrlimit(RLIMIT_FSIZE, &tiny) == 0; },
            [&] { setrlimit(RLIMIT_FSIZE, &unlimited); }, XM::ErrClipUnusable, store },
        // A device that is always full stands where the store writes its new data.
        { "a full disk", B_CUT,
            [&] {
                return mknod((store + "/system.tmp").c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0;
            },
            [&] { unlink((store + "/system.tmp").c_str()); }, XM::ErrClipFull, store },
        { "a clipboard held elsewhere", B_CUT, [&] { return holder.Lock(); },
            [&] { holder.Unlock(); }, XM::ErrClipBusy, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.breakIt()) {
            // Making a device takes a right that only some users have; the other
            // cases still run.
            if (errno == EPERM) {
                std::printf("[   NOTE   ] %s: not tried, no right to set it up\n", c.what);
                continue;
            }
            ADD_FAILURE() << "could not set up: " << std::strerror(errno);
            continue;
        }
        ASSERT_EQ(BMessenger(fField).SendMessage(c.command), B_OK);
        AlertDriver::Seen seen;
        bool answered = fAlerts.Answer(0, &seen, 15000000);
        c.mend();
        ASSERT_TRUE(answered);
        ASSERT_TRUE(fDriver->WaitForIdle());
        std::string expected = TExtraMsg::Shown(c.text);
        if (!c.folder.empty())
            expected += "\n" + c.folder;
        ASSERT_GE(seen.text.size(), expected.size());
        EXPECT_EQ(seen.text.substr(seen.text.size() - expected.size()), expected);
        EXPECT_EQ(Live(), (CellSet { { 1, 1 } }));
        EXPECT_EQ(ClipText(), "keep\n");
    }
    sigaction(SIGXFSZ, &kept, nullptr);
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
    unsetenv("QUELVO_CLIP_PEER");
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(waitpid(peer, &status, 0), peer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ClipText(), "10\n01\n");
    Select(BRect(10, 11, 10, 11));
    Send(B_PASTE);
    EXPECT_EQ(Live(), (CellSet { { 10, 11 }, { 11, 12 } }));
}

// The desktop's clipboard carries RLE text to and from other programs.
TEST_F(FieldClipboardTest, CopyAndCutPutTheSelectionOnTheDesktopClipboardAsRle)
{
    Show();
    Locked([&] { SetCells(*fField, { { 2, 1 }, { 3, 2 }, { 1, 3 }, { 2, 3 }, { 3, 3 } }); });
    Select(BRect(1, 1, 3, 3));
    Send(B_COPY);
    EXPECT_EQ(ClipText(), "010\n001\n111\n");
    std::string rle = fApplication.Display().ClipboardText();
    EXPECT_EQ(rle.substr(0, 2), "#C");
    TPatternText pattern;
    ASSERT_EQ(pattern.Read(rle.data(), rle.size(), 20, 20, false), TPatternText::kOk);
    EXPECT_EQ(pattern.Width(), 3);
    EXPECT_EQ(pattern.Height(), 3);
    EXPECT_EQ(pattern.LiveCells(), 5);

    // Pasted back elsewhere, the same glider; then a cut sends the cells again.
    Select(BRect(10, 10, 10, 10));
    Send(MessageCode::kPastePatternText);
    Select(BRect(1, 1, 3, 3));
    fApplication.Display().SetClipboardText("");
    Send(B_CUT);
    EXPECT_EQ(fApplication.Display().ClipboardText(), rle);
    EXPECT_EQ(Live(), (CellSet { { 11, 10 }, { 12, 11 }, { 10, 12 }, { 11, 12 }, { 12, 12 } }));
}

TEST_F(FieldClipboardTest, PatternTextPastesItsWholeBlockAtTheSelectionWrapping)
{
    struct Case {
        const char* text;
        const char* form;
    };
    const Case cases[] = {
        { "#N Dots\nx = 3, y = 2\nobo$bo!\n", "RLE" },
        { "!Name: Dots\nO.O\n.O\n", "plaintext" },
        { "[M2] (golly 3.3)\n#R B3/S23\n*.*$.*$\n4 1 0 0 0\n", "Macrocell" },
        { "#Life 1.06\n5 7\n7 7\n6 8\n", "Life 1.06" },
        // Far from the origin the cells keep their places relative to each other.
        { "1000000005 -3000000000\n1000000007 -3000000000\n1000000006 -2999999999\n",
            "Life 1.06 far off" },
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // The block's dead cell at (19, 19) is cleared; the cell beside it is not.
        Locked([&] { SetCells(*fField, { { 19, 19 }, { 2, 19 }, { 1, 0 } }); });
        Select(BRect(18, 19, 18, 19));
        fApplication.Display().SetClipboardText(c.text);
        Send(MessageCode::kPastePatternText);
        EXPECT_EQ(Live(), (CellSet { { 18, 19 }, { 0, 19 }, { 19, 0 }, { 2, 19 }, { 1, 0 } }));
        Locked([&] { SetCells(*fField, LiveCells(*fField), 0); });
    }
}

// Pasted text brings its rule as a file does: a Life-like one becomes the field's, one
// the program cannot run is pasted with the warning and leaves the rule; Copy writes the
// rule in use.
TEST_F(FieldClipboardTest, PatternTextWithARuleSetsItAndCopyWritesIt)
{
    Show();
    Select(BRect(0, 0, 0, 0));
    fApplication.Display().SetClipboardText("x = 2, y = 1, rule = B36/S23\n2o!\n");
    Send(MessageCode::kPastePatternText);
    EXPECT_TRUE(BAlert::Alerts().empty());
    EXPECT_EQ(Live(), (CellSet { { 0, 0 }, { 1, 0 } }));
    Locked([&] { EXPECT_EQ(fField->Rule().Text(), "B36/S23"); });

    Select(BRect(0, 0, 1, 0));
    Send(B_COPY);
    EXPECT_EQ(fApplication.Display().ClipboardText(),
        "#C Written by Quelvo\nx = 2, y = 1, rule = B36/S23\n2o!\n");

    Select(BRect(5, 5, 5, 5));
    fApplication.Display().SetClipboardText("x = 1, y = 1, rule = B2/S/3\no!\n");
    BMessenger(fField).SendMessage(MessageCode::kPastePatternText);
    AlertDriver::Seen seen;
    ASSERT_TRUE(fAlerts.Answer(0, &seen));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(seen.text, std::string(AlertCaption()) + TExtraMsg::kEnglish[XM::WarnOtherRule]);
    EXPECT_EQ(Live(), (CellSet { { 0, 0 }, { 1, 0 }, { 5, 5 } }));
    Locked([&] { EXPECT_EQ(fField->Rule().Text(), "B36/S23"); });
}

TEST_F(FieldClipboardTest, PatternTextThatCannotBePastedIsReportedAndChangesNothing)
{
    struct Case {
        const char* text;
        int32 message;
    };
    const Case cases[] = {
        { "", XM::ErrNoPatternText },
        { "just a sentence", XM::ErrNoPatternText },
        // Beyond the largest field; a smaller pattern is offered a larger field.
        { "x = 10001, y = 1\n10001o!", XM::ErrTooLarge },
        { "x = 2, y = 1\n99999999999999o!", XM::ErrBadNumber },
        { "0 0\n10000000000000000000 0\n", XM::ErrBadPosition },
        { "[M2]\n*$\n4 0 0 0 7\n", XM::ErrBadMacrocell },
        { "[M2]\n1 0 2 0 0\n", XM::ErrMultiState },
    };
    Show();
    Locked([&] { SetCells(*fField, { { 4, 4 } }); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fApplication.Display().SetClipboardText(c.text);
        BMessenger(fField).SendMessage(MessageCode::kPastePatternText);
        AlertDriver::Seen seen;
        ASSERT_TRUE(fAlerts.Answer(0, &seen));
        ASSERT_TRUE(fDriver->WaitForIdle());
        EXPECT_EQ(seen.text, std::string(AlertCaption()) + TExtraMsg::kEnglish[c.message]);
        EXPECT_EQ(Live(), (CellSet { { 4, 4 } }));
    }
}

} // namespace
