/*
 * Exercises how a TFieldView loads and saves pattern files, both the native format that begins
 * with QVMD$1 and the #Life formats. The helpers put a text into a file and take it to OpenData or
 * LoadQVMD1, or save the field directly or by message; the tests then compare cells, map bytes or
 * the saved text. The field's size is in the global gxCustomSet and the current file in
 * gxAppPrivacy, so loading changes these as well as the view.
 */
#include "FieldCells.h"
#include "FieldRecords.h"
#include "TempFolder.h"

#include <FieldView.h>
#include <PatternFileReader.h>

#include <AppDefs.h>
#include <Common.h>
#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class PatternFileTest : public ::testing::Test {
protected:
    // The size is set before the view is made, since the map is laid out by it. At 20 by 20 the
    // centre is (10, 10), from which the expected cells of the Life tests are counted.
    PatternFileTest()
    {
        gxCustomSet->XBlocks = 20;
        gxCustomSet->YBlocks = 20;
        fView = std::make_unique<TFieldView>(BRect(0, 0, 199, 199));
    }

    // Opens a file holding the text the way a user's file reaches the view.
    void Open(const std::string& text, const std::string& name = "pattern")
    {
        std::string path = fFolder / name;
        ASSERT_TRUE(TempFolder::Write(path, text));
        BEntry entry(path.c_str());
        fView->OpenData(&entry);
    }

    // Calls the native loader on the text after its first line.
    bool LoadNative(const std::string& text)
    {
        std::string path = fFolder / "native";
        EXPECT_TRUE(TempFolder::Write(path, text));
        BFile source;
        EXPECT_EQ(source.SetTo(path.c_str(), B_READ_ONLY), B_OK);
        TPatternFileReader file(source);
        char line[26];
        // The loader goes on from where the reader stands, which must be the width line, so the
        // format line is read off first.
        file.ReadLine(line, sizeof line);
        return fView->LoadQVMD1(file);
    }

    std::string Save(const std::string& name = "saved.qvf")
    {
        std::string path = fFolder / name;
        BEntry entry(path.c_str());
        fView->SaveData(&entry);
        return path;
    }

    void RequestSave(const char* name)
    {
        // The same message a file panel sends, with the folder as a ref and the typed name as a
        // string. It is handed to the view directly, so no message loop is needed.
        BMessage message(B_SAVE_REQUESTED);
        entry_ref folder;
        BEntry(fFolder.Path().c_str()).GetRef(&folder);
        message.AddRef("directory", &folder);
        message.AddString("name", name);
        fView->MessageReceived(&message);
    }

    FieldRecords fRecords;
    TempFolder fFolder;
    std::unique_ptr<TFieldView> fView;
};

TEST_F(PatternFileTest, NativeFileSetsTheSizeAndTheCellsAndMarksTheField)
{
    Open("QVMD$1\n3\n2\n010\n001\n");
    EXPECT_EQ(gxCustomSet->XBlocks, 3);
    EXPECT_EQ(gxCustomSet->YBlocks, 2);
    EXPECT_EQ(LiveCells(*fView), (CellSet { { 1, 0 }, { 2, 1 } }));
    EXPECT_FALSE(gxAppPrivacy->Untitled);
    EXPECT_EQ(gxAppPrivacy->DataEntry, BEntry((fFolder / "pattern").c_str()));
}

// The literal is split after the NUL because \011 would be read as one octal escape, a tab. The
// length of 24 is passed along since a string built from the pointer alone would end at the NUL:
// 11 bytes of header, then rows of 5, 5 and 3.
TEST_F(PatternFileTest, NativeRowsKeepTheirBytesAndShortOrMissingRowsAreDead)
{
    // "2" is a live cell of byte 2; a NUL in a row is no cell; a short row and a
    // missing one leave their cells dead.
    ASSERT_TRUE(LoadNative(std::string("QVMD$1\n4\n4\n1234\n1\0"
                                       "11\n11\n",
        24)));
    uint8** map = fView->CurrentMap();
    EXPECT_EQ(map[0][0], 1);
    EXPECT_EQ(map[1][0], 2);
    EXPECT_EQ(map[3][0], 4);
    EXPECT_EQ(map[1][1], 0);
    EXPECT_EQ(map[2][1], 1);
    EXPECT_EQ(Rows(*fView), (std::vector<std::string> { "1111", "1011", "1100", "0000" }));
}

// The row of five ones after the header takes part too: with an empty header it is read as a width
// of 11111, and after a lone 5 as a height of 11111, both above 10000. The cell at (4, 4) shows
// that a refused file leaves the cells alone.
TEST_F(PatternFileTest, NativeHeaderOutsideOneToTenThousandChangesNothing)
{
    SetCells(*fView, { { 4, 4 } });
    const char* headers[] = { "0\n5\n", "5\n0\n", "-3\n5\n", "10001\n5\n", "5\n99999999999\n",
        "abc\n5\n", "", "5\n" };
    for (const char* header : headers) {
        SCOPED_TRACE(header);
        EXPECT_FALSE(LoadNative(std::string("QVMD$1\n") + header + "11111\n"));
        EXPECT_EQ(gxCustomSet->XBlocks, 20);
        EXPECT_EQ(gxCustomSet->YBlocks, 20);
        EXPECT_EQ(LiveCells(*fView), (CellSet { { 4, 4 } }));
    }
    EXPECT_TRUE(LoadNative("QVMD$1\n10000\n1\n1\n"));
    EXPECT_EQ(gxCustomSet->XBlocks, 10000);
}

// A position p lands on p + 10, wrapped into 0 to 19. Modulo 20, 2147483647 leaves 7 and gives 17,
// while -2147483648 leaves -8 and gives 2. In the block at 9 9 the first row starts at 19, and its
// other live cells, at 20 and 22, fall on 0 and 2.
TEST_F(PatternFileTest, LifeFilesPlaceTheirCellsAroundTheCentre)
{
    struct Case {
        const char* text;
        CellSet live;
    };
    const Case cases[] = {
        // The examples of a 1.05 block and of 1.06 coordinates.
        { "#Life 1.05\n#D a glider\n#P -1 -1\n.*.\n..*\n***\n",
            { { 10, 9 }, { 11, 10 }, { 9, 11 }, { 10, 11 }, { 11, 11 } } },
        { "#Life 1.06\n0 0\n-1 0\n", { { 10, 10 }, { 9, 10 } } },
        // A block left of the field's left edge wraps; long rows wrap to the row's
        // start and rows below the last come back at the top.
        { "#Life 1.05\n#P -15 0\n*\n", { { 15, 10 } } },
        { "#Life 1.05\n#P 9 9\n**.*\n*\n", { { 19, 19 }, { 0, 19 }, { 2, 19 }, { 19, 0 } } },
        // A bare "#P" starts its block at the centre; a "#P" with one number too.
        { "#Life 1.05\n#P\n*\n#P 4\n.**\n", { { 11, 10 }, { 12, 10 } } },
        // Coordinate lines without two numbers are ignored; far positions wrap.
        { "#Life 1.06\nx y\n3\n\n2147483647 -2147483648\n", { { 17, 2 } } },
        // After any other "#" line, lines are coordinates again.
        { "#Life 1.05\n#P 0 0\n*\n#N\n1 1\n", { { 10, 10 }, { 11, 11 } } },
        // "#Life" anywhere within the first 25 characters.
        { "x #Life\n0 0\n", { { 10, 10 } } },
        // Positions beyond 32 bits, or of any length, keep their exact places.
        { "#Life 1.06\n5000000005 0\n5000000006 0\n5000000007 0\n",
            { { 15, 10 }, { 16, 10 }, { 17, 10 } } },
        { "#Life 1.05\n#P 5000000000 -5000000001\n**\n", { { 10, 9 }, { 11, 9 } } },
        { "#Life 1.06\n1000000000000000000000000000000000000000000000000000000000001 "
          "-100000000000000000000000000000000000000000000000000000000000\n",
            { { 11, 10 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects a cell at (0, 5), so it must be gone after loading: a file replaces the
        // field instead of adding to it.
        SetCells(*fView, { { 0, 5 } });
        Open(c.text);
        EXPECT_EQ(LiveCells(*fView), c.live);
        EXPECT_EQ(gxCustomSet->XBlocks, 20);
        EXPECT_FALSE(gxAppPrivacy->Untitled);
    }
}

TEST_F(PatternFileTest, LifeBlockRowEndedByCarriageReturnClearsTheCellAfterIt)
{
    SetCells(*fView, { { 12, 10 } });
    Open("#Life 1.05\n#P 0 0\n**\r\n");
    EXPECT_EQ(LiveCells(*fView), (CellSet { { 10, 10 }, { 11, 10 } }));
}

TEST_F(PatternFileTest, LifeCentreConversionWrapsEveryPositionIntoTheField)
{
    const int32 cases[][4] = { { 0, 0, 10, 10 }, { -1, -1, 9, 9 }, { -15, 0, 15, 10 },
        { -30, 30, 0, 0 }, { 10, -11, 0, 19 }, { INT32_MIN, INT32_MAX, 2, 17 } };
    for (const auto& c : cases) {
        // The conversion changes its arguments in place, hence the copies. For INT32_MAX, adding
        // the centre's 10 in 32 bits would overflow, yet 17 is expected.
        int32 x = c[0];
        int32 y = c[1];
        fView->LoadLifeCvtCdn(x, y);
        EXPECT_EQ(x, c[2]) << c[0];
        EXPECT_EQ(y, c[3]) << c[1];
    }
}

TEST_F(PatternFileTest, SavedFieldOpensAgainAsItWas)
{
    SetCells(*fView, { { 0, 0 }, { 19, 0 }, { 5, 7 }, { 19, 19 } });
    fView->CurrentMap()[6][7] = 2;
    std::string path = Save();
    std::string text = TempFolder::Read(path);
    // Three header lines and 20 rows make 23 line feeds.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 23);
    EXPECT_EQ(text.substr(0, 13), "QVMD$1\n20\n20\n");
    EXPECT_FALSE(gxAppPrivacy->Untitled);
    EXPECT_EQ(gxAppPrivacy->DataEntry, BEntry(path.c_str()));

    CellSet before = LiveCells(*fView);
    // A new map has no live cells, so those found after OpenData must come from the file.
    fView->DestroyMapArray();
    fView->CreateMapArray();
    BEntry entry(path.c_str());
    fView->OpenData(&entry);
    EXPECT_EQ(LiveCells(*fView), before);
    EXPECT_EQ(fView->CurrentMap()[6][7], 2);
}

TEST_F(PatternFileTest, BytesWithoutALineCharacterAreSavedAsOne)
{
    // 208 would be written as NUL and 218 as a line feed.
    gxCustomSet->XBlocks = 3;
    gxCustomSet->YBlocks = 1;
    fView->DestroyMapArray();
    fView->CreateMapArray();
    // A cell is written as its byte plus 48, the code of "0": 208 + 48 is 256 and wraps to 0, and
    // 218 + 48 is 266 and wraps to 10. Both cells are saved as 1 instead, so they are still alive
    // when loaded.
    fView->CurrentMap()[0][0] = 208;
    fView->CurrentMap()[1][0] = 218;
    fView->CurrentMap()[2][0] = 3;
    EXPECT_EQ(TempFolder::Read(Save()), "QVMD$1\n3\n1\n113\n");
}

TEST_F(PatternFileTest, SmallFieldSavedOverALargerFileLeavesOnlyItsLines)
{
    std::string path = fFolder / "saved.qvf";
    ASSERT_TRUE(TempFolder::Write(path, std::string(5000, '1')));
    gxCustomSet->XBlocks = 2;
    gxCustomSet->YBlocks = 2;
    fView->DestroyMapArray();
    fView->CreateMapArray();
    Save();
    // These are 17 bytes, so a save that wrote over the old 5000 without dropping the rest would
    // leave ones behind.
    EXPECT_EQ(TempFolder::Read(path), "QVMD$1\n2\n2\n00\n00\n");
}

TEST_F(PatternFileTest, SaveKeepsTheFilesPermissionsAndWritesThroughALink)
{
    std::string real = fFolder / "real.qvf";
    std::string link = fFolder / "link.qvf";
    ASSERT_TRUE(TempFolder::Write(real, "old"));
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    fs::create_symlink(real, link);
    Save("link.qvf");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TempFolder::Read(real).substr(0, 7), "QVMD$1\n");
    struct stat st;
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Nothing is left behind beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(fFolder.Path()), fs::directory_iterator()), 2);
    // The field remembers the link it was asked to save to, not the file behind it.
    EXPECT_EQ(gxAppPrivacy->DataEntry, BEntry(link.c_str()));
}

TEST_F(PatternFileTest, SavePanelNameGetsTheExtensionWhenItLacksItExactly)
{
    // The extension is compared with its case, so "x.QVF" gets another one. "abc" is shorter than
    // the extension itself.
    const std::pair<const char*, const char*> names[]
        = { { "glider", "glider.qvf" }, { "glider.qvf", "glider.qvf" }, { "abc", "abc.qvf" },
              { "x.QVF", "x.QVF.qvf" }, { ".qvf", ".qvf" } };
    for (auto [typed, saved] : names) {
        RequestSave(typed);
        EXPECT_TRUE(fs::exists(fFolder / saved)) << typed;
        // glider.qvf is expected twice, so the first one must be gone before the next name is
        // tried.
        fs::remove(fFolder / saved);
    }
}

TEST_F(PatternFileTest, SavePanelNamesThatNameNoFileAreIgnored)
{
    for (const char* name : { "", ".", "..", "a/b", "/abs" })
        RequestSave(name);
    EXPECT_TRUE(fs::is_empty(fFolder.Path()));
    EXPECT_TRUE(gxAppPrivacy->Untitled);
}

} // namespace
