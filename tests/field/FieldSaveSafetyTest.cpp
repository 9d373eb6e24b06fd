/*
 * Checks that saving and exporting do not damage files, whether the name is a link or the write
 * fails halfway. The tests start a command, deal with the save panel where one is shown, and then
 * answer the alerts that follow. Afterwards they look at the disk itself: the contents of the
 * files, whether a link is still a link, and how many names a folder holds. The last count is what
 * reveals a file left over from a save.
 */
#include "FieldWindow.h"
#include "SharedFolderLink.h"

#include <MessageCodes.h>
#include <PanelDriver.h>

#include <Entry.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class FieldSaveSafetyTest : public FieldWindowTest {
protected:
    FieldSaveSafetyTest() { fs::create_directory(fFolder / "patterns"); }

    // Waits for the alert the field shows and answers it.
    AlertDriver::Seen Answer(int32 button)
    {
        AlertDriver::Seen seen;
        // EXPECT is needed here, since a fatal assertion can only stand in a function that returns
        // void.
        EXPECT_TRUE(fAlerts.Answer(button, &seen));
        EXPECT_TRUE(fDriver->WaitForIdle());
        return seen;
    }

    // Names the file in the folder through the panel the command shows.
    void SaveThroughPanel(uint32 command, const std::string& folder, const std::string& name)
    {
        // This returns without waiting for the field to go idle, because an alert may now be open.
        // The caller has to answer it next.
        BMessenger(fField).SendMessage(command);
        ASSERT_TRUE(fPanels.WaitForPanel(B_SAVE_PANEL));
        ASSERT_TRUE(fPanels.SaveAs(folder, name));
    }

    void SetDataEntry(const std::string& path)
    {
        Locked([&] {
            // With an entry set and Untitled cleared, the save command goes to this file without
            // showing a panel.
            gxAppPrivacy->DataEntry = BEntry(path.c_str());
            gxAppPrivacy->Untitled = false;
        });
    }

    static size_t CountEntries(const std::string& folder)
    {
        // Links and hidden files are counted as well, so a temporary file cannot escape the count.
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    // The path of the file concerned is appended to these, so a comparison also shows which name
    // the alert gives.
    const std::string kQuestion = AlertCaption() + std::string("text59\n");
    const std::string kWriteError = AlertCaption() + std::string("text57\n");
    PanelDriver fPanels { fApplication.Display() };
};

TEST_F(FieldSaveSafetyTest, SaveThroughALinkAsksAboutTheFileItReallyReplaces)
{
    const std::string folder = fFolder / "patterns";
    const std::string real = folder + "/real.qvf";
    ASSERT_TRUE(TempFolder::Write(real, "keep me\n"));
    // The target is relative and is therefore looked up in the folder of the link.
    fs::create_symlink("real.qvf", folder + "/link.qvf");
    Show();

    SaveThroughPanel('svas', folder, "link");
    // Button 0 declines and leaves the target alone; button 1 further down replaces it. Both times
    // the question names real.qvf, although the name entered was link.
    EXPECT_EQ(Answer(0).text, kQuestion + real);
    EXPECT_EQ(TempFolder::Read(real), "keep me\n");
    SaveThroughPanel('svas', folder, "link");
    EXPECT_EQ(Answer(1).text, kQuestion + real);
    EXPECT_EQ(TempFolder::Read(real).substr(0, 7), "QVMD$1\n");
    // The new contents went into the target, and the link was not replaced by a plain file.
    EXPECT_TRUE(fs::is_symlink(folder + "/link.qvf"));

    // Save asks about the file that the link it saved to names.
    Locked([&] { EXPECT_EQ(gxAppPrivacy->DataEntry, BEntry((folder + "/link.qvf").c_str())); });
    BMessenger(fField).SendMessage('save');
    EXPECT_EQ(Answer(0).text, kQuestion + real);
}

// Another user's link in a shared folder such as /tmp, to one of the user's files or
// to a name beside them, is reported as a file that cannot be written, with no
// question, and nothing is written anywhere.
TEST_F(FieldSaveSafetyTest, ALinkPlantedInASharedFolderIsRefusedBySaveAndTheExports)
{
    const std::string home = fFolder / "home";
    const std::string notes = home + "/notes.txt";
    fs::create_directory(home);
    ASSERT_TRUE(TempFolder::Write(notes, "secret\n"));
    ASSERT_EQ(chmod(notes.c_str(), 0600), 0);
    SharedFolderLink field(notes, "planted.qvf");
    SharedFolderLink rle(notes, "planted.rle");
    SharedFolderLink png(notes, "planted.png");
    SharedFolderLink fresh(home + "/new.txt", "fresh.qvf");
    // All four links must belong to another user and be refused; otherwise the cases below would
    // prove nothing, and the test is skipped.
    if (!field.RefusesMe() || !rle.RefusesMe() || !png.RefusesMe() || !fresh.RefusesMe())
        GTEST_SKIP() << "only root can plant a link of another user's";
    Show();

    struct Case {
        uint32 command;
        const SharedFolderLink* link;
        const char* name;
    };
    const Case cases[] = {
        { 'svas', &field, "planted" },
        { 'svas', &fresh, "fresh" },
        { MessageCode::kExportRle, &rle, "planted" },
        { MessageCode::kExportPng, &png, "planted" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link->Path());
        SaveThroughPanel(c.command, c.link->Folder(), c.name);
        AlertDriver::Seen seen = Answer(0);
        EXPECT_EQ(seen.text, kWriteError + c.link->Path());
        // A single button means that this is a report and not a question.
        EXPECT_EQ(seen.buttons.size(), 1u);
        EXPECT_TRUE(fs::is_symlink(c.link->Path()));
        // One entry is the link itself, so no new file was left beside it.
        EXPECT_EQ(CountEntries(c.link->Folder()), 1u);
    }
    // The refused saves must not give the field a file name.
    Locked([&] { EXPECT_TRUE(gxAppPrivacy->Untitled); });

    // Save of a field opened through such a link refuses it too.
    SetDataEntry(field.Path());
    BMessenger(fField).SendMessage('save');
    EXPECT_EQ(Answer(0).text, kWriteError + field.Path());

    EXPECT_EQ(TempFolder::Read(notes), "secret\n");
    struct stat st;
    ASSERT_EQ(stat(notes.c_str(), &st), 0);
    // The mask drops the file type and leaves the permission bits, which must still be those set
    // above.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // Only notes.txt is there: the link to new.txt did not cause that file to be created.
    EXPECT_EQ(CountEntries(home), 1u);
}

// The alert may wait long for its answer, and the program may be ended meanwhile.
TEST_F(FieldSaveSafetyTest, AFailedSaveRemovesItsNewFileBeforeTheAlert)
{
    const std::string folder = fFolder / "patterns";
    const std::string path = folder + "/big.qvf";
    ASSERT_TRUE(TempFolder::Write(path, std::string(3000, '7')));
    // The size is set before the window is shown. A field of 10000 cells takes more than 4096
    // bytes in the native form, which has one character for each cell.
    gxCustomSet->XBlocks = 100;
    gxCustomSet->YBlocks = 100;
    Show();
    SetDataEntry(path);
    struct sigaction ignore = {}, kept = {};
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write beyond the
    // limit fails with an error that the save can report.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &kept);
    rlimit limit, before;
    getrlimit(RLIMIT_FSIZE, &before);
    limit = before;
    // Only the soft limit is lowered, so it can be raised again without special rights.
    limit.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    BMessenger(fField).SendMessage('save');
    // The first alert asks whether to replace the file; the second, awaited below, reports the
    // failed write.
    ASSERT_TRUE(fAlerts.Answer(1));
    AlertDriver::Seen seen;
    const bool shown = fAlerts.WaitForAlert(&seen);
    // The limit and the signal action hold for the whole process, so they are put back before the
    // result of the wait is checked.
    setrlimit(RLIMIT_FSIZE, &before);
    sigaction(SIGXFSZ, &kept, nullptr);
    ASSERT_TRUE(shown);

    EXPECT_EQ(seen.text, kWriteError + path);
    // The alert is still open at this point, so the unfinished file must already be gone.
    EXPECT_EQ(CountEntries(folder), 1u);
    Answer(0);
    // The old file keeps its 3000 bytes, since the failed save did not write over it.
    EXPECT_EQ(TempFolder::Read(path), std::string(3000, '7'));
}

} // namespace
