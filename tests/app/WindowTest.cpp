#include "QuelvoAppTest.h"

#include <Alert.h>
#include <Entry.h>
#include <Menu.h>
#include <MenuItem.h>
#include <MessageCodes.h>
#include <ScrollBar.h>
#include <ScrollView.h>

#include <Roster.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// How high the fitted window's content is.
enum class FitHeight { Field, Panel, Screen };

struct FitCase {
    const char* name;
    const char* settings;
    BRect before;
    float left;
    float top; // negative: moved up so that the bottom meets the screen's
    float width;
    FitHeight height;
};

class WindowTest : public QuelvoAppTest {
protected:
    float BarBottom()
    {
        float bottom = 0;
        Locked([&] { bottom = Bar()->Frame().bottom; });
        return bottom;
    }
    float PanelHeight()
    {
        float height = 0;
        Locked([&] { height = static_cast<float>(Panel()->OptimumHeight()); });
        return height;
    }
};

// Resize to fit on a 1024 x 768 screen: the field, the panel and the scroll bars fit,
// within the screen, and only the right and bottom edges are brought back onto it.
TEST_F(WindowTest, ResizeToFitSizesAndMovesTheWindowWithinTheScreen)
{
    const FitCase cases[] = {
        { "20 x 20 cells of 10", "", BRect(100, 100, 500, 400), 100, 100, 314, FitHeight::Field },
        { "wider than the screen", "XBlocks = 200\n", BRect(100, 100, 500, 400), 0, 100, 1023,
            FitHeight::Field },
        { "off the bottom", "", BRect(50, 700, 450, 760), 50, -1, 314, FitHeight::Field },
        { "partly off the left", "", BRect(-40, 100, 360, 400), -40, 100, 314, FitHeight::Field },
        { "shorter than the panel", "YBlocks = 2\n", BRect(100, 100, 500, 400), 100, 100, 314,
            FitHeight::Panel },
        { "taller than the screen", "YBlocks = 200\n", BRect(100, 50, 500, 400), 100, 0, 314,
            FitHeight::Screen },
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        char frame[128];
        std::snprintf(frame, sizeof frame, "Left = %g\nTop = %g\nRight = %g\nBottom = %g\n",
            c.before.left, c.before.top, c.before.right, c.before.bottom);
        WriteSettings(std::string("[ ExitState ]\n") + frame + "[ CustomSet ]\n" + c.settings);
        ResetRecords();
        Start(BRect(0, 0, 1023, 767));
        ASSERT_EQ(fWindow->PostMessage('rsiz'), B_OK);
        ASSERT_TRUE(fDriver->WaitForIdle());

        float panel = PanelHeight();
        ASSERT_GT(panel, 34 + 14);
        float height = 767;
        if (c.height == FitHeight::Field)
            height = BarBottom() + 1 + 214;
        else if (c.height == FitHeight::Panel)
            height = BarBottom() + 1 + panel;
        float top = c.top >= 0 ? c.top : 767 - height;
        Locked([&] {
            EXPECT_EQ(fWindow->Frame(), BRect(c.left, top, c.left + c.width, top + height));
        });
        Stop();
    }
}

// However small the stored frame or the user's resizing, the menu bar shows every
// title (the Japanese ones are wider) and the panel every control: the window asks
// the display for a minimum size taken from the bar's titles and the panel's height.
TEST_F(WindowTest, TheMenuBarAndThePanelAlwaysFit)
{
    for (int32 language : { 1, 0 }) {
        SCOPED_TRACE(language == 1 ? "English" : "Japanese");
        WriteSettings("[ ExitState ]\nLeft = 100\nTop = 100\nRight = 320\nBottom = 260\n"
                      "[ CustomSet ]\nLanguage = "
            + std::to_string(language) + "\n");
        ResetRecords();
        Start();
        auto expectAllShown = [this](const char* when) {
            SCOPED_TRACE(when);
            Locked([&] {
                BRect bounds = fWindow->Bounds();
                BMenuBar* bar = Bar();
                BMenuItem* last = bar->ItemAt(bar->CountItems() - 1);
                EXPECT_LE(bar->ConvertToParent(last->Frame()).right, bounds.right);
                EXPECT_GE(bar->Bounds().right, last->Frame().right);
                BView* count = fWindow->FindView("TxtCtrlEnbloc");
                EXPECT_LE(count->ConvertToScreen(count->Bounds()).bottom - fWindow->Frame().top,
                    bounds.bottom);
                EXPECT_LE(Bar()->Frame().bottom + 1 + Panel()->OptimumHeight(), bounds.bottom);
            });
        };
        expectAllShown("at the stored frame");
        float minWidth = 0;
        float minHeight = 0;
        Locked([&] { fWindow->GetSizeLimits(&minWidth, nullptr, &minHeight, nullptr); });
        HeadlessDisplay::WindowInfo info;
        ASSERT_TRUE(fRunner->Display().GetWindow(fDriver->Id(), &info));
        EXPECT_EQ(info.minWidth, minWidth);
        EXPECT_EQ(info.minHeight, minHeight);
        EXPECT_GT(minWidth, 220);

        ASSERT_TRUE(fDriver->Resize(220, 160));
        ASSERT_TRUE(fDriver->WaitForIdle());
        expectAllShown("resized by the user");
        Locked([&] {
            EXPECT_EQ(fWindow->Frame().Width(), minWidth);
            EXPECT_EQ(fWindow->Frame().Height(), minHeight);
        });
        Stop();
    }
}

// The About box: the name, four spaces and the version, a line feed and the
// catalogue's text, with one button of entry 15.
TEST_F(WindowTest, AboutShowsNameVersionAndText)
{
    Start();
    BString expected;
    expected.Append(gxLLMsg->Text(LL::AppName)).Append("    Ver 2.41\n");
    expected.Append(gxLLMsg->Text(LL::AboutText));
    EXPECT_EQ(TQuelvoApp::AboutText(), expected);

    OpenMenu(LL::HelpMenu);
    BMenuItem* about = nullptr;
    Locked([&] { about = Menu(LL::HelpMenu)->ItemAt(2); });
    ASSERT_TRUE(fDriver->Click(Centre(about)));
    AlertDriver alerts(fRunner->Display());
    AlertDriver::Seen seen;
    ASSERT_TRUE(alerts.Answer(0, &seen));
    EXPECT_EQ(seen.title, "Title");
    EXPECT_EQ(seen.text, expected.String());
    ASSERT_EQ(seen.buttons.size(), 1u);
    EXPECT_EQ(seen.buttons[0], gxLLMsg->Text(LL::Ok));
}

// A file handed to the program (from the command line or the desktop) is opened by
// the field view in the window's thread.
TEST_F(WindowTest, FileHandedToTheApplicationIsOpenedInTheField)
{
    std::string pattern = fConfig / "blinker.qvf";
    std::ofstream(pattern) << "QVMD$1\n5\n5\n00000\n00000\n01110\n00000\n00000\n";
    Start();
    BMessage refs(B_REFS_RECEIVED);
    entry_ref ref;
    ASSERT_EQ(BEntry(pattern.c_str()).GetRef(&ref), B_OK);
    refs.AddRef("refs", &ref);
    ASSERT_EQ(be_app->PostMessage(&refs), B_OK);
    ASSERT_TRUE(RetryUntil(kTimeout, [&] {
        bool opened = false;
        Locked([&] { opened = gxCustomSet->XBlocks == 5; });
        return opened;
    }));
    ASSERT_TRUE(fDriver->WaitForIdle());
    Locked([&] {
        EXPECT_EQ(gxCustomSet->YBlocks, 5);
        uint8** map = Field()->CurrentMap();
        ASSERT_NE(map, nullptr);
        EXPECT_NE(map[1][2], 0);
        EXPECT_NE(map[2][2], 0);
        EXPECT_NE(map[3][2], 0);
        EXPECT_EQ(map[2][1], 0);
    });
}

// Has a script stand in for the copies of the program that further files start; it
// notes "count|first argument" of each start in the file whose path it returns.
std::string StandInForCopies(const TempFolder& folder)
{
    std::string record = folder / "copies";
    std::string copy = folder / "copy";
    std::ofstream(copy) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >>'" << record << "'\n";
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    BRoster::SetCopyProgramForTesting(copy);
    return record;
}

// Several files handed over at once, as a file manager's Open or "quelvo a b c" does:
// the first opens in this window, each further one in a copy of the program of its
// own, started with that file as its one argument (here a script stands in for the
// program and notes what it was given).
TEST_F(WindowTest, EachFurtherFileHandedOverOpensInACopyOfItsOwn)
{
    std::string first = fConfig / "blinker.qvf";
    std::ofstream(first) << "QVMD$1\n5\n5\n00000\n00000\n01110\n00000\n00000\n";
    std::string second = fConfig / "glider one.rle";
    std::ofstream(second) << "x = 3, y = 3\nbo$2bo$3o!\n";
    std::string third = fConfig / "-not an option; $(echo no).qvf";
    std::ofstream(third) << "QVMD$1\n3\n3\n000\n111\n000\n";
    std::string record = StandInForCopies(fConfig);
    Start();

    BMessage refs(B_REFS_RECEIVED);
    for (const std::string& path : { first, second, third }) {
        entry_ref ref;
        ASSERT_EQ(BEntry(path.c_str()).GetRef(&ref), B_OK);
        refs.AddRef("refs", &ref);
    }
    ASSERT_EQ(be_app->PostMessage(&refs), B_OK);
    ASSERT_TRUE(RetryUntil(kTimeout, [&] {
        bool opened = false;
        Locked([&] { opened = gxCustomSet->XBlocks == 5; });
        return opened;
    }));
    std::vector<std::string> copies;
    ASSERT_TRUE(RetryUntil(kTimeout, [&] {
        copies.clear();
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);)
            copies.push_back(line);
        return copies.size() >= 2;
    }));
    BRoster::SetCopyProgramForTesting("");
    std::sort(copies.begin(), copies.end());
    std::vector<std::string> expected = { "1|" + second, "1|" + third };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(copies, expected);
    Locked([&] { EXPECT_EQ(gxCustomSet->YBlocks, 5); });
}

// A file dropped on the field opens as one handed over from outside does.
TEST_F(WindowTest, FileDroppedOnTheFieldIsOpened)
{
    std::string pattern = fConfig / "block.qvf";
    std::ofstream(pattern) << "QVMD$1\n6\n4\n000000\n011000\n011000\n000000\n";
    Start();
    BPoint onField;
    Locked([&] { onField = CentreInWindow(Field(), BRect(0, 0, 20, 20)); });
    ASSERT_TRUE(fRunner->Display().InjectDrop(fDriver->Id(), { pattern }, onField));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(gxCustomSet->XBlocks, 6);
    EXPECT_EQ(gxCustomSet->YBlocks, 4);
    Locked([&] {
        uint8** map = Field()->CurrentMap();
        EXPECT_NE(map[1][1], 0);
        EXPECT_NE(map[2][2], 0);
        EXPECT_EQ(map[0][0], 0);
    });
}

// Several files dropped on the field at once: the first opens here, the other in a
// copy of the program of its own, as when they are handed over from outside.
TEST_F(WindowTest, SeveralFilesDroppedOnTheFieldOpenEachOne)
{
    std::string first = fConfig / "block.qvf";
    std::ofstream(first) << "QVMD$1\n6\n4\n000000\n011000\n011000\n000000\n";
    std::string second = fConfig / "glider.rle";
    std::ofstream(second) << "x = 3, y = 3\nbo$2bo$3o!\n";
    std::string record = StandInForCopies(fConfig);
    Start();
    BPoint onField;
    Locked([&] { onField = CentreInWindow(Field(), BRect(0, 0, 20, 20)); });
    ASSERT_TRUE(fRunner->Display().InjectDrop(fDriver->Id(), { first, second }, onField));
    ASSERT_TRUE(RetryUntil(kTimeout, [&] {
        bool opened = false;
        Locked([&] { opened = gxCustomSet->XBlocks == 6 && gxCustomSet->YBlocks == 4; });
        return opened;
    }));
    std::string copies;
    ASSERT_TRUE(RetryUntil(kTimeout, [&] {
        std::ifstream in(record);
        std::getline(in, copies);
        return !copies.empty();
    }));
    BRoster::SetCopyProgramForTesting("");
    EXPECT_EQ(copies, "1|" + second);
}

// A file that is not a pattern shows its error in the window's thread; the window
// goes on answering behind the alert.
TEST_F(WindowTest, BadFileAlertsWhileTheWindowGoesOn)
{
    std::string junk = fConfig / "junk.qvf";
    std::ofstream(junk) << "not a pattern\n";
    Start();
    BMessage refs(B_REFS_RECEIVED);
    entry_ref ref;
    ASSERT_EQ(BEntry(junk.c_str()).GetRef(&ref), B_OK);
    refs.AddRef("refs", &ref);
    ASSERT_EQ(be_app->PostMessage(&refs), B_OK);
    AlertDriver alerts(fRunner->Display());
    AlertDriver::Seen seen;
    ASSERT_TRUE(alerts.WaitForAlert(&seen));
    EXPECT_NE(seen.text.find(junk), std::string::npos);
    // The alert waits in the window's thread: the application's own loop is free.
    ASSERT_EQ(be_app->LockWithTimeout(2000000), B_OK);
    be_app->Unlock();
    EXPECT_TRUE(alerts.Answer(0));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_EQ(gxCustomSet->XBlocks, 20);
}

// Both languages give every menu title and the window title from their file.
TEST_F(WindowTest, BothLanguagesNameTheMenus)
{
    for (int32 language : { 0, 1 }) {
        SCOPED_TRACE(language);
        WriteSettings("[ CustomSet ]\nLanguage = " + std::to_string(language) + "\n");
        Start();
        Locked([&] {
            EXPECT_STREQ(fWindow->Title(), gxLLMsg->Text(LL::AppName));
            for (int32 title :
                { LL::FileMenu, LL::EditMenu, LL::GeneMenu, LL::ToolMenu, LL::HelpMenu }) {
                ASSERT_NE(Menu(title), nullptr);
                EXPECT_STRNE(gxLLMsg->Text(title), "");
            }
            // The added menu's texts come in the same language.
            ASSERT_NE(PatternMenu(), nullptr);
            EXPECT_STREQ(PatternMenu()->Superitem()->Label(), gxExtraMsg->Text(XM::PatternMenu));
            EXPECT_EQ(std::string(gxExtraMsg->Text(XM::Undo)) == TExtraMsg::kEnglish[XM::Undo],
                language == 1);
        });
        EXPECT_STREQ(gxLLMsg->Text(language == 0 ? LL::Japanese : LL::English),
            language == 0 ? "日本語" : "English");
        Stop();
        ResetRecords();
    }
}

// Closing the window during a run quits at once and the frame of that moment is kept.
TEST_F(WindowTest, CloseDuringARunQuitsAndKeepsTheFrame)
{
    WriteSettings("[ CustomSet ]\nInterval = 50\n");
    Start();
    Post('gost', Field());
    Locked([&] { fWindow->MoveTo(150, 120); });
    ASSERT_TRUE(fDriver->WaitForIdle());
    BRect frame;
    Locked([&] { frame = fWindow->Frame(); });
    ASSERT_TRUE(fDriver->Close());
    EXPECT_TRUE(RetryUntil(kTimeout, [] { return LooperRegistry::Count() == 0; }));
    fDriver.reset();
    fRunner.reset();
    EXPECT_EQ(gxExitState->WindowFrame, frame);
    std::string written = TempFolder::Read(SettingsFile());
    EXPECT_NE(written.find("Left = 150\nTop = 120\n"), std::string::npos) << written;
}

}

namespace {

// Zoom steps the block size through the settings, keeping the cell in the middle of the
// view where it was, stops at the ends, and the settings file keeps the last size.
TEST_F(WindowTest, ZoomStepsTheBlockSizeAroundTheMiddleCellAndTheSettingsKeepIt)
{
    WriteSettings("[ CustomSet ]\nXBlocks = 400\nYBlocks = 300\nXBlockSize = 10\nYBlockSize = 5\n");
    Start();
    BScrollBar* horizontal = nullptr;
    BScrollBar* vertical = nullptr;
    Locked([&] {
        auto* scroll = dynamic_cast<BScrollView*>(Field()->Parent());
        ASSERT_NE(scroll, nullptr);
        horizontal = scroll->ScrollBar(B_HORIZONTAL);
        vertical = scroll->ScrollBar(B_VERTICAL);
        horizontal->SetValue(1234);
        vertical->SetValue(321);
    });
    auto middleCell = [&] {
        BPoint cell;
        Locked([&] {
            BPoint centre = Field()->VisibleCentre();
            cell = BPoint(std::floor(centre.x / gxCustomSet->XBlockSize),
                std::floor(centre.y / gxCustomSet->YBlockSize));
        });
        return cell;
    };
    const BPoint before = middleCell();
    struct Step {
        uint32 command;
        int32 width;
        int32 height;
    };
    const Step steps[] = { { MessageCode::kZoomIn, 12, 6 }, { MessageCode::kZoomIn, 16, 8 },
        { MessageCode::kZoomOut, 12, 6 }, { MessageCode::kZoomOut, 8, 4 } };
    for (const Step& step : steps) {
        Post(step.command, fWindow);
        Locked([&] {
            EXPECT_EQ(gxCustomSet->XBlockSize, step.width);
            EXPECT_EQ(gxCustomSet->YBlockSize, step.height);
        });
        EXPECT_EQ(middleCell(), before);
    }
    // Past block size 1 on both axes come 2 to 16 cells a pixel, and there it stops.
    for (int i = 0; i < 12; i++)
        Post(MessageCode::kZoomOut, fWindow);
    Locked([&] {
        EXPECT_EQ(gxCustomSet->XBlockSize, 1);
        EXPECT_EQ(gxCustomSet->YBlockSize, 1);
        EXPECT_EQ(Field()->CellsPerPixel(), 16);
    });
    Locked([&] {
        BMenu* view = ViewMenu();
        ASSERT_NE(view, nullptr);
        EXPECT_STREQ(view->Superitem()->Label(), gxExtraMsg->Text(XM::ViewMenu));
        EXPECT_EQ(view->ItemAt(0)->Command(), MessageCode::kZoomIn);
        EXPECT_EQ(view->ItemAt(1)->Command(), MessageCode::kZoomOut);
    });
    // 1:8, 1:4, 1:2, 1:1, then block size 2.
    for (int i = 0; i < 5; i++)
        Post(MessageCode::kZoomIn, fWindow);
    QuitWithShortcut();
    std::string settings = TempFolder::Read(SettingsFile());
    EXPECT_NE(settings.find("XBlockSize = 2\nYBlockSize = 2\n"), std::string::npos) << settings;
}

}
