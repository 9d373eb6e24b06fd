#include "FieldCells.h"
#include "FieldWindow.h"
#include "Gzip.h"

#include <ExtraMsg.h>
#include <ReadProgressWindow.h>

#include <Alert.h>
#include <Application.h>
#include <Entry.h>
#include <File.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A pattern file as slow as the test wants it: each read hands out at most a few
// kilobytes, and only as many reads go through as the test has let through.
class GatedFile : public BFile {
public:
    static constexpr size_t kPiece = 4096;

    GatedFile(const std::string& path, int32 allowed)
        : BFile(path.c_str(), B_READ_ONLY)
        , fAllowed(allowed)
    {
    }

    ssize_t Read(void* buffer, size_t size) override
    {
        {
            std::unique_lock lock(fLock);
            fGate.wait(lock, [&] { return fReads < fAllowed; });
            fReads++;
        }
        return BFile::Read(buffer, std::min(size, kPiece));
    }

    void OpenWide()
    {
        std::lock_guard lock(fLock);
        fAllowed = INT32_MAX;
        fGate.notify_all();
    }

    int32 Reads()
    {
        std::lock_guard lock(fLock);
        return fReads;
    }

private:
    std::mutex fLock;
    std::condition_variable fGate;
    int32 fReads = 0;
    int32 fAllowed;
};

class FieldReadProgressTest : public FieldWindowTest {
protected:
    std::string Pattern(const std::string& name, const std::string& text)
    {
        std::string path = fFolder / name;
        EXPECT_TRUE(TempFolder::Write(path, text));
        return path;
    }

    // Reads the file into the field from a thread of its own, holding the window as a
    // file handed over by the application is read, until the read ends.
    class Reading {
    public:
        Reading(FieldReadProgressTest& test, GatedFile& file, const std::string& path)
            : fFile(file)
            , fEntry(path.c_str())
            , fThread([this, &test] {
                if (!test.fWindow->Lock())
                    return;
                test.fField->ReadData(fFile, &fEntry);
                test.fWindow->Unlock();
            })
        {
        }
        ~Reading() { Finish(); }
        void Finish()
        {
            fFile.OpenWide();
            if (fThread.joinable())
                fThread.join();
        }

    private:
        GatedFile& fFile;
        BEntry fEntry;
        std::thread fThread;
    };

    // The progress window while it is shown; null when none is. It is looked for on the
    // display first: a window found there has been built and shown; it is read only
    // while locked.
    TReadProgressWindow* ProgressWindow()
    {
        display_window_id shown = 0;
        for (const HeadlessDisplay::WindowInfo& info : fApplication.Display().Windows()) {
            if (info.shown && info.modal)
                shown = info.id;
        }
        if (shown == 0 || be_app == nullptr)
            return nullptr;
        // The field's window is held by the read and is not the one looked for.
        std::vector<BMessenger> windows;
        for (int32 i = 0; i < be_app->CountWindows(); i++) {
            BWindow* window = be_app->WindowAt(i);
            if (window != fWindow)
                windows.emplace_back(window);
        }
        TReadProgressWindow* found = nullptr;
        FindLocked<TReadProgressWindow>(windows, [&](TReadProgressWindow* window) {
            if (window->DisplayWindow() == shown)
                found = window;
            return found != nullptr;
        });
        return found;
    }

    TReadProgressWindow* WaitForProgressWindow()
    {
        TReadProgressWindow* window = nullptr;
        RetryUntil(10000000, [&] { return (window = ProgressWindow()) != nullptr; });
        return window;
    }

    // Makes the progress window show from the first piece on.
    void Prepare()
    {
        Show();
        Locked([&] {
            SetCells(*fField, { { 4, 4 } });
            fField->SetReadProgressDelayForTesting(0);
        });
    }
};

TEST_F(FieldReadProgressTest, CancellingALongReadLeavesTheFieldAsItWas)
{
    std::string lifeLines = "#Life 1.06\n";
    for (int32 i = 0; i < 20000; i++)
        lifeLines += std::to_string(i % 7) + " " + std::to_string(i % 5) + "\n";
    std::string nativeRows = "QVMD$1\n300\n300\n";
    for (int32 y = 0; y < 300; y++)
        nativeRows += std::string(300, '1') + "\n";
    std::string rle = "x = 3, y = 1\n";
    while (rle.size() < 100000)
        rle += "#C a long comment line of the kind some files carry at their start\n";
    rle += "3o!\n";
    enum How { kEscape, kButton, kCloseBox };
    struct Case {
        const char* name;
        std::string text;
        How how;
    };
    const Case cases[] = {
        { "slow.lif", lifeLines, kEscape },
        { "slow.qvf", nativeRows, kButton },
        { "slow.rle", rle, kCloseBox },
        // Stored without compression, so that its pieces are as many as the text's.
        { "slow.rle.gz", Gzipped(rle, Z_NO_COMPRESSION), kButton },
    };
    Prepare();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Pattern(c.name, c.text);
        GatedFile file(path, 1);
        Reading reading(*this, file, path);
        TReadProgressWindow* window = WaitForProgressWindow();
        ASSERT_NE(window, nullptr);
        BMessenger messenger(window);
        // One piece has been read, and the window comes to say how much of the file
        // that is (the reader tells it by a message, which may still be on its way).
        WindowDriver progress(fApplication.Display(), window);
        const std::string expected = std::string(TExtraMsg::kEnglish[XM::ReadingFile]) + " "
            + std::to_string(GatedFile::kPiece * 100 / c.text.size()) + "%";
        std::string shown;
        BPoint button;
        RetryUntil(10000000, [&] {
            RunLocked<TReadProgressWindow>(messenger, [&](TReadProgressWindow* shownWindow) {
                shown = shownWindow->Text();
                BView* cancel = shownWindow->FindView("ReadCancel");
                button = CentreInWindow(cancel, cancel->Bounds());
            });
            return shown == expected;
        });
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(file.Reads(), 1);

        if (c.how == kEscape)
            ASSERT_TRUE(progress.Key("\x1b"));
        else if (c.how == kButton)
            ASSERT_TRUE(progress.Click(button));
        else
            ASSERT_TRUE(progress.Close());
        // The window has taken the cancel in once it says so, or once it has gone (it
        // may go at any moment then, so it is asked only through its messenger); the
        // read stops at its next piece and takes the window away.
        EXPECT_TRUE(RetryUntil(5000000, [&] {
            bool cancelled = true;
            RunLocked<TReadProgressWindow>(messenger,
                [&](TReadProgressWindow* shownWindow) { cancelled = shownWindow->Cancelled(); });
            return cancelled;
        }));
        reading.Finish();

        EXPECT_EQ(file.Reads(), 2);
        EXPECT_TRUE(RetryUntil(5000000, [&] { return !messenger.IsValid(); }));
        EXPECT_TRUE(BAlert::Alerts().empty());
        EXPECT_EQ(Live(), (CellSet { { 4, 4 } }));
        Locked([&] {
            EXPECT_EQ(gxCustomSet->XBlocks, 20);
            EXPECT_EQ(gxCustomSet->YBlocks, 20);
            EXPECT_TRUE(gxAppPrivacy->Untitled);
            EXPECT_FALSE(fField->CanUndo());
        });
    }
}

TEST_F(FieldReadProgressTest, ALongReadThatGoesOnLoadsTheFileAndTakesItsWindowAway)
{
    std::string text = "#Life 1.06\n";
    while (text.size() < 1 << 20)
        text += "0 0\n1 0\n2 0\n";
    std::string path = Pattern("long.lif", text);
    Prepare();
    GatedFile file(path, 1);
    Reading reading(*this, file, path);
    BMessenger messenger(WaitForProgressWindow());
    ASSERT_TRUE(messenger.IsValid());
    reading.Finish();
    EXPECT_TRUE(RetryUntil(5000000, [&] { return !messenger.IsValid(); }));
    EXPECT_EQ(Live(), (CellSet { { 10, 10 }, { 11, 10 }, { 12, 10 } }));
    // Read in pieces, not a byte at a time.
    EXPECT_LE(file.Reads(), static_cast<int32>(text.size() / GatedFile::kPiece) + 2);
    Locked([&] { EXPECT_FALSE(gxAppPrivacy->Untitled); });
}

// The other programs' text forms and Life files alike are refused unread above the
// largest size a pattern file can have, with a message that says so; a sparse file
// takes no room on the disk.
TEST_F(FieldReadProgressTest, PatternFilesBeyondTheSizeBoundAreRefusedUnread)
{
    Show();
    Locked([&] { SetCells(*fField, { { 4, 4 } }); });
    for (const char* start :
        { "#Life 1.06\n0 0\n", "#Life 1.05\n#P 0 0\n*\n", "x = 1, y = 1\no!\n" }) {
        SCOPED_TRACE(start);
        std::string path = Pattern("huge.txt", start);
        fs::resize_file(path, (uintmax_t(128) << 20) + 1);
        GatedFile file(path, INT32_MAX);
        Reading reading(*this, file, path);
        AlertDriver::Seen seen;
        ASSERT_TRUE(fAlerts.Answer(0, &seen));
        reading.Finish();
        EXPECT_EQ(seen.text,
            std::string(AlertCaption()) + TExtraMsg::kEnglish[XM::ErrFileTooLarge] + "\n" + path);
        EXPECT_EQ(file.Reads(), 1);
        EXPECT_EQ(Live(), (CellSet { { 4, 4 } }));
    }
}

} // namespace
