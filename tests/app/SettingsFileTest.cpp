#include "QuelvoAppTest.h"

#include <SettingLimits.h>

#include <Alert.h>

#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace {

bool SameColour(rgb_color a, rgb_color b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

using SettingsFileTest = QuelvoAppTest;

// The settings are read first, so the language they name is the one loaded, and the
// catalogue before the window, whose title it gives; the window opens at the stored frame.
TEST_F(SettingsFileTest, StartReadsTheSettingsThenTheCatalogueThenBuildsTheWindow)
{
    WriteSettings("[ ExitState ]\nLeft = 50\nTop = 60\nRight = 450\nBottom = 360\n"
                  "[ CustomSet ]\nLanguage = 0\n");
    Start();
    EXPECT_STREQ(gxLLMsg->Text(LL::Japanese), "日本語");
    EXPECT_STRNE(gxLLMsg->Text(LL::AppName), "");
    Locked([&] {
        EXPECT_STREQ(fWindow->Title(), gxLLMsg->Text(LL::AppName));
        EXPECT_EQ(fWindow->Frame(), BRect(50, 60, 450, 360));
    });
}

// A first start runs on the defaults; the exit creates the folder, private to the user,
// and writes the comment, both sections and every key in order, in the INI writer's form.
TEST_F(SettingsFileTest, FreshStartUsesTheDefaultsAndTheExitWritesThemAll)
{
    Start();
    TCustomSet defaults;
    EXPECT_EQ(gxCustomSet->XBlocks, defaults.XBlocks);
    EXPECT_EQ(gxCustomSet->YBlocks, defaults.YBlocks);
    EXPECT_EQ(gxCustomSet->XBlockSize, defaults.XBlockSize);
    EXPECT_EQ(gxCustomSet->YBlockSize, defaults.YBlockSize);
    EXPECT_EQ(gxCustomSet->Interval, defaults.Interval);
    EXPECT_EQ(gxCustomSet->Language, defaults.Language);
    EXPECT_TRUE(SameColour(gxCustomSet->CtrlViewColor, defaults.CtrlViewColor));
    Locked([&] { EXPECT_EQ(fWindow->Frame(), TExitState().WindowFrame); });
    std::string comment = gxLLMsg->Text(LL::IniComment);
    ASSERT_NE(comment, "");
    QuitWithShortcut();

    struct stat folder;
    ASSERT_EQ(stat(SettingsFolder().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    std::string expected = "; " + comment + "\n\n"
        + "[ ExitState ]\nLeft = 100\nTop = 100\nRight = 500\nBottom = 400\n"
        + "OPanelPath = " + gxExitState->OPanelPath + "\nSPanelPath = " + gxExitState->SPanelPath
        + "\n\n" + "[ CustomSet ]\nXBlocks = 20\nYBlocks = 20\nXBlockSize = 10\nYBlockSize = 10\n"
        + "CtrlViewColor = 255 255 204 0\nLifeColor = 255 153 153 0\n"
        + "EmptyColor = 204 204 255 0\nInterval = 500\nLanguage = 1\nRule = B3/S23\n\n";
    EXPECT_EQ(TempFolder::Read(SettingsFile()), expected);
}

// A file with one key changes that setting alone; anything else in it is gone after
// the next exit, which writes the whole document anew.
TEST_F(SettingsFileTest, OnlyTheKeysPresentChangeAndTheExitRewritesTheFile)
{
    WriteSettings("; old comment\n[ Other ]\nKey = 1\n[ CustomSet ]\nXBlocks = 35\nUnknown = 2\n");
    Start();
    EXPECT_EQ(gxCustomSet->XBlocks, 35);
    EXPECT_EQ(gxCustomSet->YBlocks, TCustomSet().YBlocks);
    EXPECT_EQ(gxCustomSet->Interval, TCustomSet().Interval);
    Locked([&] { EXPECT_EQ(fWindow->Frame(), TExitState().WindowFrame); });
    QuitWithShortcut();

    std::string written = TempFolder::Read(SettingsFile());
    EXPECT_NE(written.find("XBlocks = 35\n"), std::string::npos);
    EXPECT_EQ(written.find("Other"), std::string::npos);
    EXPECT_EQ(written.find("Unknown"), std::string::npos);
    EXPECT_EQ(written.find("old comment"), std::string::npos);
}

struct BoundCase {
    const char* line;
    int32 TCustomSet::*field;
    int32 expected;
};

// Every value from the file is brought within the program's bounds before use.
TEST_F(SettingsFileTest, OutOfRangeValuesAreCorrectedOnLoad)
{
    const BoundCase cases[] = {
        { "XBlocks = 0", &TCustomSet::XBlocks, 1 },
        { "XBlocks = 99999999", &TCustomSet::XBlocks, 10000 },
        { "YBlocks = -5", &TCustomSet::YBlocks, 1 },
        { "YBlocks = 10001", &TCustomSet::YBlocks, 10000 },
        { "XBlockSize = 0", &TCustomSet::XBlockSize, 1 },
        { "YBlockSize = 1000", &TCustomSet::YBlockSize, 999 },
        { "Interval = 1", &TCustomSet::Interval, 50 },
        { "Interval = 100000", &TCustomSet::Interval, 99999 },
        { "Language = 2", &TCustomSet::Language, 1 },
        { "Language = -1", &TCustomSet::Language, 1 },
        { "Language = 0", &TCustomSet::Language, 0 },
        { "XBlocks = 10000", &TCustomSet::XBlocks, 10000 },
    };
    for (const BoundCase& c : cases) {
        SCOPED_TRACE(c.line);
        TCustomSet settings;
        int32 value = 0;
        ASSERT_EQ(std::sscanf(std::strchr(c.line, '=') + 1, "%d", &value), 1);
        settings.*c.field = value;
        TSettingLimits::Apply(&settings);
        EXPECT_EQ(settings.*c.field, c.expected);
    }

    WriteSettings("[ CustomSet ]\nXBlocks = 0\nYBlocks = 20000\nXBlockSize = -3\n"
                  "YBlockSize = 5000\nInterval = 0\nLanguage = 7\n");
    Start();
    EXPECT_EQ(gxCustomSet->XBlocks, 1);
    EXPECT_EQ(gxCustomSet->YBlocks, 10000);
    EXPECT_EQ(gxCustomSet->XBlockSize, 1);
    EXPECT_EQ(gxCustomSet->YBlockSize, 999);
    EXPECT_EQ(gxCustomSet->Interval, 50);
    EXPECT_EQ(gxCustomSet->Language, 1);
}

// The rule comes back at the next start, in its canonical form; a value that names no
// rule the program runs gives Conway's.
TEST_F(SettingsFileTest, TheRuleIsRestoredAndABadOneIsConways)
{
    const struct {
        const char* stored;
        const char* rule;
    } cases[] = {
        { "B36/S23", "B36/S23" },
        { "34678/3678", "B3678/S34678" },
        { "b2s", "B2/S" },
        { "B2/S/3", "B3/S23" },
        { "B9/S23", "B3/S23" },
        { "", "B3/S23" },
        { "Highlife", "B3/S23" },
        { "B3/S2345678901234567890123456789012345678901234567890", "B3/S23" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        TCustomSet settings;
        std::snprintf(settings.Rule.Text, sizeof settings.Rule.Text, "%s", c.stored);
        TSettingLimits::Apply(&settings);
        EXPECT_STREQ(settings.Rule.Text, c.rule);
    }

    for (const auto& c : { cases[1], cases[3], cases[7] }) {
        SCOPED_TRACE(c.stored);
        ResetRecords();
        WriteSettings(std::string("[ CustomSet ]\nRule = ") + c.stored + "\n");
        Start();
        Locked([&] {
            EXPECT_EQ(Field()->Rule().Text(), c.rule);
            // A long rule stands on two lines of the panel, birth above survival.
            std::string survival = Panel()->StatsText(TCtrlView::kRuleMore);
            EXPECT_EQ(
                Panel()->StatsText(TCtrlView::kRule) + (survival.empty() ? "" : "/") + survival,
                c.rule);
        });
        QuitWithShortcut();
        EXPECT_NE(TempFolder::Read(SettingsFile()).find(std::string("\nRule = ") + c.rule + "\n"),
            std::string::npos);
    }
}

struct FrameCase {
    const char* name;
    BRect stored;
    bool kept;
};

// A stored frame that could not be a window on this screen gives the default frame.
TEST_F(SettingsFileTest, FramesWithoutAreaOrOffTheScreenBecomeTheDefault)
{
    const BRect screen(0, 0, 1023, 767);
    const FrameCase cases[] = {
        { "inside", BRect(10, 20, 300, 200), true },
        { "partly off the left", BRect(-200, 20, 100, 200), true },
        { "no width", BRect(10, 20, 10, 200), false },
        { "upside down", BRect(10, 200, 300, 20), false },
        { "right of the screen", BRect(1100, 20, 1400, 200), false },
        { "below the screen", BRect(10, 800, 300, 900), false },
        { "far too large", BRect(0, 0, 1e9, 1e9), false },
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        TExitState state;
        state.WindowFrame = c.stored;
        TSettingLimits::Apply(&state, screen);
        EXPECT_EQ(state.WindowFrame, c.kept ? c.stored : TExitState().WindowFrame);
    }

    WriteSettings("[ ExitState ]\nLeft = 2000\nTop = 20\nRight = 2300\nBottom = 200\n");
    Start(screen);
    Locked([&] { EXPECT_EQ(fWindow->Frame(), TExitState().WindowFrame); });
}

// A settings file beyond a megabyte is taken as unreadable, as a missing one is: the
// defaults stay and nothing is said. One of just a megabyte is read.
TEST_F(SettingsFileTest, AFileLargerThanAMegabyteIsIgnoredAsUnreadable)
{
    const std::string settings = "[ CustomSet ]\nXBlocks = 35\n";
    for (size_t beyond : { 0, 1 }) {
        SCOPED_TRACE(beyond);
        size_t padding = (size_t(1) << 20) + beyond - settings.size();
        std::string lines;
        lines.reserve(padding);
        while (lines.size() + 2 <= padding)
            lines += "a\n";
        lines.resize(padding, 'a');
        WriteSettings(settings + lines);
        ResetRecords();
        Start();
        EXPECT_EQ(gxCustomSet->XBlocks, beyond == 0 ? 35 : TCustomSet().XBlocks);
        EXPECT_TRUE(BAlert::Alerts().empty());
        Stop();
    }
}

// Stored folders go through a buffer of the document's line length: one that does not
// fit the record's field is dropped, never copied past its end.
TEST_F(SettingsFileTest, PanelPathsThatDoNotFitAreDropped)
{
    std::string fits(B_PATH_NAME_LENGTH - 1, 'a');
    std::string tooLong(B_PATH_NAME_LENGTH, 'b');
    std::string longest(2048, 'c');
    WriteSettings(
        "[ ExitState ]\nOPanelPath = /" + fits.substr(1) + "\nSPanelPath = " + tooLong + "\n");
    Start();
    EXPECT_EQ(std::string(gxExitState->OPanelPath), "/" + fits.substr(1));
    EXPECT_STREQ(gxExitState->SPanelPath, "");
    Stop();

    WriteSettings("[ ExitState ]\nOPanelPath = " + longest + "\n");
    ResetRecords();
    Start();
    EXPECT_STREQ(gxExitState->OPanelPath, "");
}

}
