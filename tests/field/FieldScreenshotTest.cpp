#include "FieldCells.h"
#include "FieldWindow.h"

#include <LLMsgFile.h>

#include <Button.h>
#include <Directory.h>

#include <filesystem>

#include <cstdlib>

namespace {

// The window as a user first sees it with a pattern: the field holding a glider gun
// read from a Life file, a selection outline drawn with the right button, and the
// control panel, in each language. The pictures go to QUELVO_SCREENSHOTS when it
// names a folder (docs/screenshots), otherwise into the test's scratch folder.
class FieldScreenshotTest : public FieldWindowTest, public ::testing::WithParamInterface<int32> { };

const char kGun[] = "#Life 1.05\n#D Gosper glider gun\n#P -18 -4\n"
                    "........................*\n"
                    "......................*.*\n"
                    "............**......**............**\n"
                    "...........*...*....**............**\n"
                    "**........*.....*...**\n"
                    "**........*...*.**....*.*\n"
                    "..........*.....*.......*\n"
                    "...........*...*\n"
                    "............**\n";

TEST_P(FieldScreenshotTest, FieldWithAPatternASelectionAndThePanel)
{
    int32 language = GetParam();
    gxCustomSet->Language = language;
    // The language files stand beside the test, as beside the program.
    std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    TLLMsgFile::Load(*gxLLMsg, language, BDirectory(folder.c_str()));
    ASSERT_STRNE(gxLLMsg->Text(LL::GoButton), "");
    gxCustomSet->XBlocks = 44;
    gxCustomSet->YBlocks = 30;
    gxCustomSet->XBlockSize = 8;
    gxCustomSet->YBlockSize = 8;
    Show(BRect(100, 100, 100 + 100 + 352 + 14, 100 + 240 + 14));
    // The panel takes its colour as the window tells it to.
    Locked([&] {
        BMessage colour('cvcl');
        be_app->DispatchMessage(&colour, fCtrl);
    });

    std::string gun = fFolder / "gun.lif";
    ASSERT_TRUE(TempFolder::Write(gun, kGun));
    BMessage open(B_REFS_RECEIVED);
    entry_ref ref;
    BEntry(gun.c_str()).GetRef(&ref);
    open.AddRef("refs", &ref);
    Send(&open);
    Locked([&] { EXPECT_EQ(LiveCells(*fField).size(), 36u); });
    for (int i = 0; i < 30; i++)
        Send('step');

    // The selection is dragged around the first glider the gun has sent off.
    BPoint from = InWindow(BPoint(21 * 8 + 2, 14 * 8 + 2));
    BPoint to = InWindow(BPoint(29 * 8 + 4, 23 * 8 + 4));
    ASSERT_TRUE(fDriver->MouseDown(from, B_SECONDARY_MOUSE_BUTTON));
    ASSERT_TRUE(fDriver->MouseMoved(to, B_SECONDARY_MOUSE_BUTTON));
    ASSERT_TRUE(fDriver->MouseUp(to));
    ASSERT_TRUE(fDriver->WaitForIdle());
    Locked([&] {
        EXPECT_EQ(gxAppPrivacy->SelRect, BRect(21, 14, 29, 23));
        auto* go = dynamic_cast<BButton*>(fWindow->FindView("ButtonGoStop"));
        ASSERT_NE(go, nullptr);
        EXPECT_STREQ(go->Label(), gxLLMsg->Text(LL::GoButton));
    });

    const char* shots = std::getenv("QUELVO_SCREENSHOTS");
    std::string name = language == 0 ? "field-ja.png" : "field-en.png";
    std::string path = (shots != nullptr ? std::string(shots) : fFolder.Path()) + "/" + name;
    ASSERT_EQ(fDriver->SavePng(path.c_str()), B_OK);
    EXPECT_GT(TempFolder::Read(path).size(), 1000u);
}

INSTANTIATE_TEST_SUITE_P(Languages, FieldScreenshotTest, ::testing::Values(0, 1),
    [](const auto& info) { return info.param == 0 ? "Japanese" : "English"; });

} // namespace
