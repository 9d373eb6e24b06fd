/*
 * Runs a field window against real files and checks what opening, saving, importing and exporting
 * leave behind. A test writes pattern files into a temporary folder, shows the window and sends
 * the field the messages a menu, panel or drop would send, then works the panels and alerts that
 * come up. Results are read from the live cells, from the shared settings in gxCustomSet and
 * gxAppPrivacy, and from the files on disk. Settings a test needs from the start are put in place
 * before Show(); after it, shared state is touched under Locked. FieldExportTest builds on the
 * same fixture for the export commands.
 */
#include "FieldCells.h"
#include "FieldWindow.h"
#include "Gzip.h"

#include <MessageCodes.h>
#include <PanelDriver.h>

#include <ExtraMsg.h>
#include <PatternText.h>
#include <SampleList.h>

#include <Alert.h>
#include <Entry.h>
#include <Path.h>

#include <ScrollBar.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;

// Some tests count the entries of the patterns folder to catch files left behind, so a helper that
// put extra files there would break them.
class FieldFileWindowTest : public FieldWindowTest {
protected:
    // The base fixture is built first, so fFolder is ready here; create_directory adds just the
    // last level of the path.
    FieldFileWindowTest() { fs::create_directory(fFolder / "patterns"); }

    // Returns the full path because the alerts are expected to end with it. The loop over Conway's
    // rule writes conway.lif four times, so it depends on a repeated name replacing the earlier
    // content.
    std::string Pattern(const std::string& name, const std::string& text)
    {
        std::string path = fFolder / ("patterns/" + name);
        // EXPECT rather than ASSERT, since a googletest ASSERT can't be used in a function that
        // returns a value.
        EXPECT_TRUE(TempFolder::Write(path, text));
        return path;
    }

    // The message code tells an open request (B_REFS_RECEIVED) from a drop (B_SIMPLE_DATA); both
    // carry the file under "refs". The file itself need not exist: the missing.qvf case relies on
    // a ref made from its folder and name.
    BMessage Refs(uint32 what, const std::string& path)
    {
        BMessage message(what);
        entry_ref ref;
        BEntry(path.c_str()).GetRef(&ref);
        message.AddRef("refs", &ref);
        return message;
    }

    // Waits for the alert the field shows and answers it.
    AlertDriver::Seen Answer(int32 button)
    {
        // Stays as constructed if no alert comes, so the caller's comparison of the text fails as
        // well. The wait for idle afterwards lets callers check files and cells at once.
        AlertDriver::Seen seen;
        EXPECT_TRUE(fAlerts.Answer(button, &seen));
        EXPECT_TRUE(fDriver->WaitForIdle());
        return seen;
    }

    // The expected alert texts are put together as this caption, the message, a line break and the
    // path.
    std::string Caption() const { return AlertCaption(); }

    PanelDriver fPanels { fApplication.Display() };
};

TEST_F(FieldFileWindowTest, OpenPanelLoadsTheChosenFile)
{
    // The header is followed by the width, the height and one line of digits per row. Row 0 is 010
    // and row 1 is 001, which gives the live cells (1, 0) and (2, 1).
    std::string path = Pattern("small.qvf", "QVMD$1\n3\n2\n010\n001\n");
    Show();
    BMessenger(fField).SendMessage('open');
    ASSERT_TRUE(fPanels.WaitForPanel(B_OPEN_PANEL));
    EXPECT_EQ(fPanels.Title(), "text58");
    EXPECT_EQ(fPanels.ActionLabel(), "text16");
    EXPECT_EQ(fPanels.CancelLabel(), "text8");
    ASSERT_TRUE(fPanels.ChooseFile(path));
    // The panel closes before the field has read the file, so the test polls until both cells are
    // there.
    ASSERT_TRUE(RetryUntil(5000000, [&] { return Live().size() == 2; }));
    Locked([&] {
        EXPECT_EQ(gxCustomSet->XBlocks, 3);
        EXPECT_EQ(LiveCells(*fField), (CellSet { { 1, 0 }, { 2, 1 } }));
        // A file in the program's own format gives the field its name; the imports further down
        // must leave it untitled instead.
        EXPECT_FALSE(gxAppPrivacy->Untitled);
    });
}

TEST_F(FieldFileWindowTest, SaveAsNamesTheFileAndAsksBeforeReplacingOne)
{
    std::string folder = fFolder / "patterns";
    // The content is no pattern, so an untouched file can be told from one the field has written.
    std::string existing = Pattern("glider.qvf", "keep me\n");
    Show();
    Locked([&] { SetCells(*fField, { { 1, 2 } }); });

    BMessenger(fField).SendMessage('svas');
    ASSERT_TRUE(fPanels.WaitForPanel(B_SAVE_PANEL));
    EXPECT_EQ(fPanels.Title(), "text64");
    EXPECT_EQ(fPanels.ActionLabel(), "text18");
    ASSERT_TRUE(fPanels.SaveAs(folder, "fresh"));
    // The name was given without an extension, so the field must have added .qvf. The file may
    // exist before its content is complete, hence the wait for idle before it is read.
    ASSERT_TRUE(RetryUntil(5000000, [&] { return fs::exists(folder + "/fresh.qvf"); }));
    ASSERT_TRUE(fDriver->WaitForIdle());
    // Thirteen characters cover the header and the size of the default field: 7 for the first line
    // and 3 for each 20 with its line break.
    EXPECT_EQ(TempFolder::Read(folder + "/fresh.qvf").substr(0, 13), "QVMD$1\n20\n20\n");

    // The panel sees "glider", which does not exist; the field sees glider.qvf, which does.
    for (int32 button : { 0, 1 }) {
        BMessenger(fField).SendMessage('svas');
        ASSERT_TRUE(fPanels.WaitForPanel(B_SAVE_PANEL));
        ASSERT_TRUE(fPanels.SaveAs(folder, "glider"));
        AlertDriver::Seen seen = Answer(button);
        EXPECT_EQ(seen.text, Caption() + "text59\n" + existing);
        EXPECT_EQ(seen.buttons, (std::vector<std::string> { "text14", "text21" }));
        // Compares two truths: the old content must still be there after button 0 and gone after
        // button 1. Button 0 has to come first, because button 1 destroys the content being
        // checked.
        EXPECT_EQ(TempFolder::Read(existing) == "keep me\n", button == 0);
    }
    Locked([&] { EXPECT_EQ(gxAppPrivacy->DataEntry, BEntry(existing.c_str())); });
}

TEST_F(FieldFileWindowTest, SaveOfAnUntitledFieldShowsThePanelAndOfAFileAsks)
{
    std::string path = Pattern("old.qvf", "QVMD$1\n2\n2\n11\n11\n");
    Show();
    // With no file behind the field, Save has to fall back on the panel. Cancelling keeps the
    // field untitled until the open below gives it a file, after which the same command asks about
    // overwriting.
    BMessenger(fField).SendMessage('save');
    ASSERT_TRUE(fPanels.WaitForPanel(B_SAVE_PANEL));
    ASSERT_TRUE(fPanels.PressCancel());

    BMessage open = Refs(B_REFS_RECEIVED, path);
    Send(&open);
    // Clears one cell so that the saved text must differ from the file in its first digit alone:
    // row 11 becomes 01.
    Locked([&] { fField->CurrentMap()[0][0] = 0; });
    BMessenger(fField).SendMessage('save');
    EXPECT_EQ(Answer(0).text, Caption() + "text59\n" + path);
    EXPECT_EQ(TempFolder::Read(path), "QVMD$1\n2\n2\n11\n11\n");
    BMessenger(fField).SendMessage('save');
    Answer(1);
    EXPECT_EQ(TempFolder::Read(path), "QVMD$1\n2\n2\n01\n11\n");
}

TEST_F(FieldFileWindowTest, FilesThatCannotBeReadAreReportedAndChangeNothing)
{
    std::string text = Pattern("notes.txt", "just some notes\n");
    std::string tooWide = Pattern("wide.qvf", "QVMD$1\n10001\n2\n0\n0\n");
    // The same pattern as small.qvf, which opens, but with a blank after the header; the header
    // line has to match exactly.
    std::string blank = Pattern("blank.qvf", "QVMD$1 \n3\n2\n010\n001\n");
    Show();
    // A single live cell serves as the witness: a failed open that cleared, resized or partly
    // filled the field would show in the checks below.
    Locked([&] { SetCells(*fField, { { 4, 4 } }); });
    struct Case {
        std::string path;
        const char* entry;
    };
    // The file that does not exist gets one message, and the three that exist but do not read as a
    // pattern share another.
    const Case cases[] = { { fFolder / "patterns/missing.qvf", "text56" }, { text, "text22" },
        { tooWide, "text22" }, { blank, "text22" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        BMessage open = Refs(B_REFS_RECEIVED, c.path);
        // Posted through a messenger, because the alert has to be answered before the field can
        // settle. Opens that should pass quietly use Send and are checked straight after it.
        BMessenger(fField).SendMessage(&open);
        AlertDriver::Seen seen = Answer(0);
        EXPECT_EQ(seen.text, Caption() + c.entry + "\n" + c.path);
        EXPECT_EQ(seen.buttons, (std::vector<std::string> { "text15" }));
        Locked([&] {
            EXPECT_EQ(LiveCells(*fField), (CellSet { { 4, 4 } }));
            EXPECT_EQ(gxCustomSet->XBlocks, 20);
            EXPECT_TRUE(gxAppPrivacy->Untitled);
            EXPECT_NE(gxAppPrivacy->DataEntry.InitCheck(), B_OK);
        });
    }
}

TEST_F(FieldFileWindowTest, FileDroppedDuringARunStopsItAndOpens)
{
    // Life 1.06 lists cells by coordinates with the origin at the field's centre, so 0 0 becomes
    // (10, 10) in a field of 20 x 20.
    std::string path = Pattern("drop.lif", "#Life 1.06\n0 0\n1 0\n2 0\n");
    Show();
    Send('gost');
    ASSERT_TRUE(Running());
    // A drop that carries no file is left alone and the run goes on.
    Send(B_SIMPLE_DATA);
    EXPECT_TRUE(Running());
    BMessage drop = Refs(B_SIMPLE_DATA, path);
    Send(&drop);
    EXPECT_FALSE(Running());
    // The exact match also shows that no generation ran after the load: one more step would turn
    // this row of three upright.
    EXPECT_EQ(Live(), (CellSet { { 10, 10 }, { 11, 10 }, { 12, 10 } }));
    EXPECT_GE(fWindow->fMenuRefreshes.load(), 1);
}

TEST_F(FieldFileWindowTest, SaveFailingUnderAFileSizeLimitLeavesTheOldFileWhole)
{
    std::string old(3000, '7');
    std::string path = Pattern("big.qvf", old);
    // Set before Show() so that the window starts with a large field. Saved, it takes 15 bytes of
    // header and 100 rows of 101 bytes, 10115 in all, so the write must hit the limit of 4096
    // partway.
    gxCustomSet->XBlocks = 100;
    gxCustomSet->YBlocks = 100;
    Show();
    Locked([&] {
        // The field is tied to the file by hand, as 3000 sevens have no header by which it could
        // be opened.
        BEntry entry(path.c_str());
        gxAppPrivacy->DataEntry = entry;
        gxAppPrivacy->Untitled = false;
    });
    // Beyond the limit a write fails instead of ending the process.
    struct sigaction ignore = {}, kept = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &kept);
    rlimit limit, before;
    getrlimit(RLIMIT_FSIZE, &before);
    // Only the soft limit is lowered. An unprivileged process may raise that again up to the hard
    // limit, but could not undo a lowered hard limit.
    limit = before;
    limit.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    BMessenger(fField).SendMessage('save');
    // Two alerts follow each other: this one agrees to replace the file, the next reports the
    // failed write. Answer is not used for the first because it would wait for idle while the
    // second is up.
    ASSERT_TRUE(fAlerts.Answer(1));
    AlertDriver::Seen seen = Answer(0);
    // The limit and the signal setting hold for the whole process, so both are put back before
    // anything else is checked.
    setrlimit(RLIMIT_FSIZE, &before);
    sigaction(SIGXFSZ, &kept, nullptr);

    EXPECT_EQ(seen.text, Caption() + "text57\n" + path);
    EXPECT_EQ(TempFolder::Read(path), old);
    // One entry means that no partly written file was left beside the old one.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(fFolder / "patterns"), fs::directory_iterator()), 1);
    Locked([&] { EXPECT_EQ(gxAppPrivacy->DataEntry, BEntry(path.c_str())); });
}

} // namespace

// Patterns of other Life programs are imported around the centre of a dead field and
// leave the field untitled, so that Save asks for a name rather than write our format
// over them.
TEST_F(FieldFileWindowTest, RleAndPlaintextFilesAreImportedAroundTheCentre)
{
    // A pattern starts at half the field less half its own extent, both in whole numbers: 20 / 2 -
    // 3 / 2 = 9. The glider's box therefore covers cells 9 to 11 on both axes.
    const CellSet glider { { 10, 9 }, { 11, 10 }, { 9, 11 }, { 10, 11 }, { 11, 11 } };
    struct Case {
        const char* name;
        const char* text;
        CellSet live;
    };
    const Case cases[] = {
        { "glider.rle", "#N Glider\n#C a comment\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n",
            glider },
        { "glider.cells", "!Name: Glider\n.O.\n..O\nOOO\n", glider },
        // A pattern as wide as the field starts at its first column.
        { "row.rle", "x = 20, y = 1\n20o!",
            [] {
                CellSet row;
                for (int32 x = 0; x < 20; x++)
                    row.insert({ x, 10 });
                return row;
            }() },
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Pattern(c.name, c.text);
        Locked([&] {
            // Cells in two opposite corners lie outside the imported glider and row, so they show
            // whether the import clears the field first.
            SetCells(*fField, { { 0, 0 }, { 19, 19 } });
            // Makes the field look as if it had a file, so that the checks below prove the import
            // resets this. The folder merely supplies an entry that exists.
            gxAppPrivacy->Untitled = false;
            gxAppPrivacy->DataEntry = BEntry((fFolder / "patterns").c_str());
        });
        BMessage open = Refs(B_REFS_RECEIVED, path);
        Send(&open);
        Locked([&] {
            EXPECT_EQ(LiveCells(*fField), c.live);
            EXPECT_EQ(gxCustomSet->XBlocks, 20);
            EXPECT_TRUE(gxAppPrivacy->Untitled);
            EXPECT_NE(gxAppPrivacy->DataEntry.InitCheck(), B_OK);
        });
    }
    // Save of the imported field asks for a name.
    BMessenger(fField).SendMessage('save');
    ASSERT_TRUE(fPanels.WaitForPanel(B_SAVE_PANEL));
    ASSERT_TRUE(fPanels.PressCancel());
}

TEST_F(FieldFileWindowTest, PatternsThatCannotBeImportedAreReportedAndChangeNothing)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // Beyond the largest field; a smaller pattern is offered a larger field.
    std::string high;
    // The bound is inclusive, which makes 10001 rows, one more than 10000.
    for (int32 row = 0; row <= 10000; row++)
        high += "O\n";
    // The run count in huge.rle does not fit in 64 bits, so it must be reported as a bad number
    // rather than wrap to a small one. Text of no known form gets the same message as a damaged
    // file of the program's own format.
    const Case cases[] = {
        { "wide.rle", "x = 10001, y = 1\n10001o!", TExtraMsg::kEnglish[XM::ErrTooLarge] },
        { "high.cells", high, TExtraMsg::kEnglish[XM::ErrTooLarge] },
        { "huge.rle", "x = 3, y = 1\n99999999999999999999o!",
            TExtraMsg::kEnglish[XM::ErrBadNumber] },
        { "prose.txt", "Once upon a time\n", "text22" },
    };
    Show();
    Locked([&] { SetCells(*fField, { { 4, 4 } }); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Pattern(c.name, c.text);
        BMessage open = Refs(B_REFS_RECEIVED, path);
        BMessenger(fField).SendMessage(&open);
        AlertDriver::Seen seen = Answer(0);
        EXPECT_EQ(seen.text, Caption() + c.message + "\n" + path);
        Locked([&] {
            EXPECT_EQ(LiveCells(*fField), (CellSet { { 4, 4 } }));
            EXPECT_TRUE(gxAppPrivacy->Untitled);
        });
    }
}

TEST_F(FieldFileWindowTest, PatternOfAnotherRuleIsImportedWithAWarning)
{
    struct Case {
        const char* name;
        const char* text;
        CellSet live;
    };
    // A rule of three parts draws the warning even when the third is 2. The RLE row of two is
    // centred and starts at 10 - 2 / 2 = 9, while #P 0 0 puts the first cell of a Life 1.05 block
    // at (10, 10) itself.
    const Case cases[] = {
        { "hexagonal.rle", "x = 2, y = 1, rule = B2/S34H\n2o!\n", { { 9, 10 }, { 10, 10 } } },
        { "generations.lif", "#Life 1.05\n#R B2/S/3\n#P 0 0\n**\n", { { 10, 10 }, { 11, 10 } } },
        { "survival-birth-states.lif", "#Life 1.05\n#R 34/3/2\n#P 0 0\n*\n", { { 10, 10 } } },
    };
    Show();
    // A rule other than the default, so that keeping the rule can be told from falling back to
    // Conway's.
    Locked([&] { fField->SetRule(*LifeRule::FromText("B36/S23")); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Pattern(c.name, c.text);
        BMessage open = Refs(B_REFS_RECEIVED, path);
        BMessenger(fField).SendMessage(&open);
        AlertDriver::Seen seen = Answer(0);
        EXPECT_EQ(seen.text, Caption() + TExtraMsg::kEnglish[XM::WarnOtherRule] + "\n" + path);
        // The warning does not stop the import: the cells are in place once it is answered.
        EXPECT_EQ(Live(), c.live);
        // The field keeps the rule it had.
        Locked([&] { EXPECT_EQ(fField->Rule().Text(), "B36/S23"); });
    }
    Locked([&] { fField->SetRule(LifeRule()); });
    // Conway's rule, in either order, or no rule at all, opens without a word.
    for (const char* rule : { "#R 23/3", "#R B3/S23", "#R", "#N" }) {
        SCOPED_TRACE(rule);
        std::string path
            = Pattern("conway.lif", std::string("#Life 1.05\n") + rule + "\n#P 0 0\n*\n");
        BMessage open = Refs(B_REFS_RECEIVED, path);
        Send(&open);
        EXPECT_TRUE(BAlert::Alerts().empty());
        EXPECT_EQ(Live(), (CellSet { { 10, 10 } }));
    }
}

// A Life-like rule named by a file becomes the field's without a word, and is kept in
// the settings; a file that names no rule leaves the rule as it was.
TEST_F(FieldFileWindowTest, PatternOfALifeLikeRuleSetsTheRule)
{
    struct Case {
        const char* name;
        const char* text;
        const char* rule;
    };
    // The order matters, as each case starts with the rule the one before it left: plain.rle
    // expects B36/S23 only because highlife.rle set it. The native file also shrinks the field to
    // 2 x 1, which the last pattern just fits; a larger one after it would not.
    const Case cases[] = {
        { "highlife.rle", "x = 2, y = 1, rule = B36/S23\n2o!\n", "B36/S23" },
        { "plain.rle", "x = 2, y = 1\n2o!\n", "B36/S23" },
        { "plaintext.cells", "!Name: two\nOO\n", "B36/S23" },
        { "survival-birth.lif", "#Life 1.05\n#R 34/34\n#P 0 0\n**\n", "B34/S34" },
        { "no-rule.lif", "#Life 1.05\n#P 0 0\n**\n", "B34/S34" },
        { "seeds.lif", "#Life 1.05\n#R B2/S\n#P 0 0\n**\n", "B2/S" },
        { "native.qvf", "QVMD$1\n2\n1\n11\n", "B2/S" },
        { "conway.rle", "x = 2, y = 1, rule = b3s23\n2o!\n", "B3/S23" },
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Pattern(c.name, c.text);
        BMessage open = Refs(B_REFS_RECEIVED, path);
        Send(&open);
        EXPECT_TRUE(BAlert::Alerts().empty());
        EXPECT_EQ(Live().size(), 2u);
        Locked([&] {
            // The rule is compared in its normal form, so b3s23 in a file has to come back as
            // B3/S23.
            EXPECT_EQ(fField->Rule().Text(), c.rule);
            EXPECT_STREQ(gxCustomSet->Rule.Text, c.rule);
        });
    }
}

TEST_F(FieldFileWindowTest, SamplesBesideTheProgramAreImportedByPath)
{
    Show();
    std::vector<TSampleList::Sample> samples = TSampleList::Installed();
    // Adding or removing an installed sample means changing this number.
    ASSERT_EQ(samples.size(), 12u);
    auto glider = std::find_if(samples.begin(), samples.end(),
        [](const TSampleList::Sample& sample) { return sample.label == "Glider"; });
    ASSERT_NE(glider, samples.end());
    Locked([&] { SetCells(*fField, { { 0, 0 } }); });
    // Samples arrive as a plain path string under "path", not as a ref like opened or dropped
    // files.
    BMessage open(MessageCode::kOpenSample);
    open.AddString("path", glider->path.c_str());
    Send(&open);
    EXPECT_EQ(Live(), (CellSet { { 10, 9 }, { 11, 10 }, { 9, 11 }, { 10, 11 }, { 11, 11 } }));
    Locked([&] { EXPECT_TRUE(gxAppPrivacy->Untitled); });

    // A sample that has gone is reported as a file that cannot be opened.
    std::string gone = fFolder / "patterns/gone.rle";
    BMessage missing(MessageCode::kOpenSample);
    missing.AddString("path", gone.c_str());
    BMessenger(fField).SendMessage(&missing);
    EXPECT_EQ(Answer(0).text, Caption() + "text56\n" + gone);
    // The five cells are those of the glider opened before; the failed open must not clear them.
    EXPECT_EQ(Live().size(), 5u);
}

// Tests belong to the fixture they name, so deriving from FieldFileWindowTest reuses its folder
// and drivers without running its tests again.
class FieldExportTest : public FieldFileWindowTest {
protected:
    // Exports through the panel the command shows, as the user would; waits for the
    // window to finish unless an alert is to come.
    void Export(uint32 command, const std::string& name, BRect selection, bool alert = false)
    {
        // Must be in place before the command is sent. A selection of a single cell counts as none
        // and exports the whole field, which is what callers passing BRect(0, 0, 0, 0) ask for.
        Locked([&] { gxAppPrivacy->SelRect = selection; });
        BMessenger(fField).SendMessage(command);
        // A failing ASSERT leaves just this helper; the calling test carries on with its next
        // statement.
        ASSERT_TRUE(fPanels.WaitForPanel(B_SAVE_PANEL));
        EXPECT_EQ(fPanels.ActionLabel(), TExtraMsg::kEnglish[XM::ExportButton]);
        ASSERT_TRUE(fPanels.SaveAs(fFolder / "patterns", name));
        // With an alert up the window does not come to rest here; the caller answers it through
        // Answer, which does the waiting.
        if (!alert) {
            ASSERT_TRUE(fDriver->WaitForIdle());
        }
    }

    // The width and height a PNG file's header gives, or 0 × 0.
    static std::pair<uint32, uint32> PngSize(const std::string& path)
    {
        std::string bytes = TempFolder::Read(path);
        // A PNG file has 8 bytes of signature, then the length and type of its first chunk, then
        // the width at 16 and the height at 20, so 24 bytes are needed. The 7 bytes of "keep me"
        // give 0 x 0.
        if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
            return { 0, 0 };
        // PNG numbers are stored with the high byte first: 0, 0, 0, 12 gives 12. The cast to
        // unsigned char keeps bytes from 128 up from being sign-extended into the higher bits.
        auto word = [&](size_t at) {
            uint32 value = 0;
            for (size_t i = 0; i < 4; i++)
                value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
            return value;
        };
        return { word(16), word(20) };
    }
};

// The panels' Home button speaks the program's language, as their other buttons do.
TEST_F(FieldExportTest, PanelsLabelTheirHomeButtonInTheProgramsLanguage)
{
    TExtraMsg texts;
    texts.Entry[XM::PanelHome] = "ホーム";
    // Puts the texts back even when an ASSERT leaves the test early. Declared after texts, it is
    // destroyed first, so gxExtraMsg never points to a destroyed object.
    struct Restore {
        TExtraMsg* saved = gxExtraMsg;
        ~Restore() { gxExtraMsg = saved; }
    } restore;
    gxExtraMsg = &texts;
    Show();
    Locked([&] { gxAppPrivacy->SelRect = BRect(1, 1, 3, 3); });
    BMessenger(fField).SendMessage(MessageCode::kExportRle);
    ASSERT_TRUE(fPanels.WaitForPanel(B_SAVE_PANEL));
    EXPECT_EQ(fPanels.HomeLabel(), "ホーム");
    EXPECT_TRUE(fPanels.PressCancel());
    ASSERT_TRUE(fDriver->WaitForIdle());
}

TEST_F(FieldExportTest, RleOfTheSelectionOrOfTheWholeFieldReadsBackAsTheCells)
{
    Show();
    Locked([&] { SetCells(*fField, { { 2, 1 }, { 3, 2 }, { 1, 3 }, { 2, 3 }, { 3, 3 } }); });
    // One name comes without an extension and one with it; both must end up with a single .rle.
    Export(MessageCode::kExportRle, "glider", BRect(1, 1, 3, 3));
    EXPECT_EQ(fPanels.Title(), TExtraMsg::kEnglish[XM::ExportRleTitle]);
    Export(MessageCode::kExportRle, "field.rle", BRect(5, 5, 5, 5));

    struct Case {
        const char* name;
        int32 width;
    };
    for (const Case& c : { Case { "glider.rle", 3 }, Case { "field.rle", 20 } }) {
        SCOPED_TRACE(c.name);
        std::string text = TempFolder::Read(fFolder / ("patterns/" + std::string(c.name)));
        TPatternText pattern;
        ASSERT_EQ(pattern.Read(text.data(), text.size(), 20, 20, false), TPatternText::kOk);
        // The selection gives 3 columns and the single cell gives all 20, yet both hold the same
        // five live cells, since the glider lies wholly inside the selection.
        EXPECT_EQ(pattern.Width(), c.width);
        EXPECT_EQ(pattern.LiveCells(), 5);
    }
    // The field itself is still untitled and unsaved.
    Locked([&] { EXPECT_TRUE(gxAppPrivacy->Untitled); });

    // The file names the rule in use.
    Locked([&] { fField->SetRule(*LifeRule::FromText("B3678/S34678")); });
    Export(MessageCode::kExportRle, "daynight.rle", BRect(1, 1, 3, 3));
    std::string text = TempFolder::Read(fFolder / "patterns/daynight.rle");
    EXPECT_NE(text.find("x = 3, y = 3, rule = B3678/S34678\n"), std::string::npos) << text;
}

TEST_F(FieldExportTest, PngHasTheCellsAtTheBlockSizeAndReplacesAFileOnlyWhenAllowed)
{
    std::string existing = Pattern("shot.png", "keep me");
    gxCustomSet->XBlockSize = 3;
    gxCustomSet->YBlockSize = 5;
    Show();
    // Both ends of the selection count: columns 2 to 5 and rows 2 to 3 are 4 x 2 cells, which at 3
    // x 5 pixels each make 12 x 10.
    Export(MessageCode::kExportPng, "part", BRect(2, 2, 5, 3));
    EXPECT_EQ(PngSize(fFolder / "patterns/part.png"), (std::pair<uint32, uint32>(12, 10)));
    EXPECT_EQ(fPanels.Title(), TExtraMsg::kEnglish[XM::ExportPngTitle]);

    for (int32 button : { 0, 1 }) {
        Export(MessageCode::kExportPng, "shot", BRect(0, 0, 0, 0), true);
        EXPECT_EQ(Answer(button).text, Caption() + "text59\n" + existing);
        using Size = std::pair<uint32, uint32>;
        // The whole field is 20 x 3 = 60 pixels wide and 20 x 5 = 100 high. After button 0 the old
        // text is still there, which reads as 0 x 0.
        Size expected = button == 1 ? Size { 60, 100 } : Size { 0, 0 };
        EXPECT_EQ(PngSize(existing), expected);
    }
    // Just part.png and shot.png: neither the refused nor the accepted replacement leaves another
    // file.
    EXPECT_EQ(
        std::distance(fs::directory_iterator(fFolder / "patterns"), fs::directory_iterator()), 2);
}

TEST_F(FieldExportTest, ImageBeyondTheLimitIsRefusedAndNoFileIsLeft)
{
    // 300 cells of 32 pixels make 9600 pixels a side, about 92 million in all.
    gxCustomSet->XBlocks = 300;
    gxCustomSet->YBlocks = 300;
    gxCustomSet->XBlockSize = 32;
    gxCustomSet->YBlockSize = 32;
    Show();
    Export(MessageCode::kExportPng, "huge", BRect(0, 0, 0, 0), true);
    std::string path = fFolder / "patterns/huge.png";
    EXPECT_EQ(Answer(0).text, Caption() + TExtraMsg::kEnglish[XM::ErrImageTooLarge] + "\n" + path);
    EXPECT_FALSE(fs::exists(path));
}

// A Macrocell file is imported as RLE is, and a gzip-compressed file of any form reads as
// the text it holds; a compressed file is never written over in plain text, so Save asks
// for a name.
TEST_F(FieldFileWindowTest, MacrocellAndCompressedFilesAreReadAsTheTextTheyHold)
{
    const CellSet glider { { 10, 9 }, { 11, 10 }, { 9, 11 }, { 10, 11 }, { 11, 11 } };
    // The two leaves are squares of 8 x 8 cells with rows ended by $, and the last line joins them
    // into a square of 16 as its upper right and lower right quarters. The glider crosses the
    // border between them, and is centred by its live cells, not by the square.
    const std::string macrocell = "[M2] (golly 3.3)\n#R B3/S23\n$$$$$$$.*$\n..*$***$\n4 0 1 0 2\n";
    const std::string rle = "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";
    struct Case {
        const char* name;
        std::string bytes;
        CellSet live;
        int32 columns;
    };
    // The native file has to stay last: it resizes the field to 3 x 2, and the loop sets cell (19,
    // 19) before each open. It also ends up untitled here, unlike small.qvf opened uncompressed.
    const Case cases[] = {
        { "glider.mc", macrocell, glider, 20 },
        { "glider.mc.gz", Gzipped(macrocell), glider, 20 },
        { "glider.rle.gz", Gzipped(rle), glider, 20 },
        { "glider.lif.gz", Gzipped("#Life 1.05\n#P -1 -1\n.*.\n..*\n***\n"), glider, 20 },
        { "small.qvf.gz", Gzipped("QVMD$1\n3\n2\n010\n001\n"), { { 1, 0 }, { 2, 1 } }, 3 },
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Pattern(c.name, c.bytes);
        Locked([&] {
            SetCells(*fField, { { 0, 0 }, { 19, 19 } });
            gxAppPrivacy->Untitled = false;
            gxAppPrivacy->DataEntry = BEntry((fFolder / "patterns").c_str());
        });
        BMessage open = Refs(B_REFS_RECEIVED, path);
        Send(&open);
        EXPECT_TRUE(BAlert::Alerts().empty());
        Locked([&] {
            EXPECT_EQ(LiveCells(*fField), c.live);
            EXPECT_EQ(gxCustomSet->XBlocks, c.columns);
            EXPECT_TRUE(gxAppPrivacy->Untitled);
            EXPECT_NE(gxAppPrivacy->DataEntry.InitCheck(), B_OK);
        });
    }
}

TEST_F(FieldFileWindowTest, DamagedCompressedFilesAndMalformedTreesChangeNothing)
{
    std::string rows;
    // Each row has 15 + 1 + 14 = 30 digits, with column 15 alive in the odd rows.
    for (int32 y = 0; y < 30; y++)
        rows += std::string(15, '0') + std::to_string(y % 2) + std::string(14, '0') + "\n";
    // Stored without compression, so that half the bytes hold about half the text. Rows this
    // regular would otherwise pack so tightly that a cut file might yield few of them.
    const std::string native = Gzipped("QVMD$1\n30\n30\n" + rows, Z_NO_COMPRESSION);
    const std::string life = Gzipped("#Life 1.06\n" + rows, Z_NO_COMPRESSION);
    std::string damaged = Gzipped("x = 3, y = 3\nbo$2bo$3o!\n");
    // XOR with a nonzero mask is sure to change the byte, and the middle of the file is clear of
    // the gzip mark at its start.
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x33);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // bad.mc fails because its last line refers to node 7 when only node 1 has been defined.
    const Case cases[] = {
        { "cut.rle.gz", Gzipped("x = 3, y = 3\nbo$2bo$3o!\n").substr(0, 20),
            TExtraMsg::kEnglish[XM::ErrGzipTruncated] },
        { "damaged.rle.gz", damaged, TExtraMsg::kEnglish[XM::ErrGzipCorrupt] },
        // Half a field read, then put back.
        { "cut.qvf.gz", native.substr(0, native.size() / 2),
            TExtraMsg::kEnglish[XM::ErrGzipTruncated] },
        { "cut.lif.gz", life.substr(0, life.size() / 2),
            TExtraMsg::kEnglish[XM::ErrGzipTruncated] },
        // Inflates past the bound of every pattern text by one byte.
        { "bomb.rle.gz", GzippedZeros((size_t(128) << 20) + 1),
            TExtraMsg::kEnglish[XM::ErrFileTooLarge] },
        { "bad.mc", "[M2]\n*$\n4 0 0 0 7\n", TExtraMsg::kEnglish[XM::ErrBadMacrocell] },
        { "wireworld.mc", "[M2] (golly 2.0)\n#R WireWorld\n1 0 3 3 0\n",
            TExtraMsg::kEnglish[XM::ErrMultiState] },
        // Cells at two corners of a level-14 tree: 16377 cells across, beyond the largest
        // field, which no enlarging can take.
        { "wide.mc",
            "[M2]\n*$\n4 1 0 0 1\n5 2 0 0 2\n6 3 0 0 3\n7 4 0 0 4\n8 5 0 0 5\n9 6 0 0 6\n"
            "10 7 0 0 7\n11 8 0 0 8\n12 9 0 0 9\n13 10 0 0 10\n14 11 0 0 11\n",
            TExtraMsg::kEnglish[XM::ErrTooLarge] },
    };
    Show();
    Locked([&] { SetCells(*fField, { { 4, 4 } }); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Pattern(c.name, c.bytes);
        BMessage open = Refs(B_REFS_RECEIVED, path);
        BMessenger(fField).SendMessage(&open);
        AlertDriver::Seen seen = Answer(0);
        EXPECT_EQ(seen.text, Caption() + c.message + "\n" + path);
        Locked([&] {
            EXPECT_EQ(LiveCells(*fField), (CellSet { { 4, 4 } }));
            // The cut native file announces 30 columns before it breaks off, so the size has to be
            // put back along with the cells.
            EXPECT_EQ(gxCustomSet->XBlocks, 20);
            EXPECT_TRUE(gxAppPrivacy->Untitled);
        });
    }
}

// An imported pattern lies round the field's middle, and the view is scrolled to show it
// there, however far that is from where the view stood.
TEST_F(FieldFileWindowTest, AnImportedPatternIsCentredInTheView)
{
    std::string path = Pattern("glider.rle", "x = 3, y = 3\nbo$2bo$3o!");
    Show();
    Locked([&] {
        // The map's size comes from the settings, so it is taken down before they change and made
        // anew after. The scroll bars follow, as they need the new extent before being set to the
        // far corner.
        fField->DestroyMapArray();
        gxCustomSet->XBlocks = 1000;
        gxCustomSet->YBlocks = 800;
        gxCustomSet->XBlockSize = 4;
        gxCustomSet->YBlockSize = 4;
        fField->CreateMapArray();
        fField->SetScrlBar();
        fField->ScrollBar(B_HORIZONTAL)->SetValue(0);
        fField->ScrollBar(B_VERTICAL)->SetValue(0);
    });
    BMessage open = Refs(B_REFS_RECEIVED, path);
    BMessenger(fField).SendMessage(&open);
    ASSERT_TRUE(RetryUntil(5000000, [&] { return Live().size() == 5; }));
    Locked([&] {
        // The glider's box starts at (499, 399); its middle cell (500, 400) is drawn at
        // pixels 2000 .. 2003 across and 1600 .. 1603 down.
        EXPECT_EQ(LiveCells(*fField).count({ 500, 399 }), 1u);
        BRect frame = fField->Frame();
        // The bar's value is the pixel at the view's left edge, so half the frame's width more
        // gives the pixel in its middle.
        float middleX = fField->ScrollBar(B_HORIZONTAL)->Value() + (frame.right - frame.left) / 2;
        float middleY = fField->ScrollBar(B_VERTICAL)->Value() + (frame.bottom - frame.top) / 2;
        // The tolerance of 4 pixels is one cell at this block size, which leaves room for rounding
        // of the scroll position.
        EXPECT_NEAR(middleX, 2002, 4);
        EXPECT_NEAR(middleY, 1602, 4);
    });
}
