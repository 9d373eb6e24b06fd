/*
 * Measures the texts of each language file in real controls, once per language. SetUp loads the
 * catalogue chosen by the test parameter and points the globals at it before a panel is built. One
 * test tries the panel's texts, the other the settings dialog's button labels on a lone button of
 * the same size. Both measure under the window's lock, release it so the window can draw, and then
 * save a picture named after the language.
 */
#include "Common.h"
#include "CtrlView.h"
#include "LLMsgFile.h"
#include "WindowTest.h"

#include <Button.h>
#include <Directory.h>
#include <StringView.h>
#include <TextControl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The texts of each real language file, which stand beside this test as beside the
// program, in the controls that show them: every label must fit.
class LanguageTextsFitTest : public WindowTest, public ::testing::WithParamInterface<int32> {
protected:
    void SetUp() override
    {
        // The link leads to the running test program, so the files are found whatever the working
        // directory is.
        std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
        BDirectory directory(folder.c_str());
        TLLMsgFile::Load(fCatalogue, GetParam(), directory);
        // The Go text stands for the whole file: if it is empty, nothing was loaded, and the test
        // body is skipped instead of measuring empty labels that would fit.
        ASSERT_STRNE(fCatalogue.Text(LL::GoButton), "") << "no language file in " << folder;
        gxLLMsg = &fCatalogue;
        gxCustomSet = &fSettings;
    }

    void TearDown() override
    {
        gxLLMsg = nullptr;
        gxCustomSet = nullptr;
    }

    TLLMsg fCatalogue;
    TCustomSet fSettings;
};

TEST_P(LanguageTextsFitTest, EveryTextFitsItsControl)
{
    BWindow* window = NewWindow(199, 299);
    auto* panel = new TCtrlView(BRect(0, 0, 100, 299));
    window->AddChild(panel);
    WindowDriver& driver = Show(window);
    ASSERT_TRUE(driver.WaitForIdle());
    ASSERT_TRUE(window->Lock());
    for (const char* name : { "ButtonGoStop", "ButtonStep", "ButtonEnbloc" }) {
        auto* button = dynamic_cast<BButton*>(panel->FindView(name));
        ASSERT_NE(button, nullptr);
        // A copy, because SetLabel replaces the string that Label() points to.
        std::string own = button->Label();
        // Every button tries all four texts, though only the first one switches between two of
        // them.
        for (int32 entry : { LL::GoButton, LL::StopButton, LL::StepButton, LL::EnblocButton }) {
            button->SetLabel(fCatalogue.Text(entry));
            float width = 0, height = 0;
            button->GetPreferredSize(&width, &height);
            // Width() is right minus left, one less than the pixels covered: a button from 10 to
            // 90 has a Width() of 80 but 81 pixels.
            EXPECT_LE(width, button->Frame().Width() + 1) << fCatalogue.Text(entry);
            EXPECT_LE(height, button->Frame().Height() + 1) << fCatalogue.Text(entry);
        }
        button->SetLabel(own.c_str());
    }
    auto* after = dynamic_cast<BStringView*>(panel->FindView("StrViewEnbloc"));
    ASSERT_NE(after, nullptr);
    float width = 0, height = 0;
    after->GetPreferredSize(&width, &height);
    EXPECT_LE(width, after->Frame().Width() + 1) << after->Text();
    auto* count = dynamic_cast<BTextControl*>(panel->FindView("TxtCtrlEnbloc"));
    ASSERT_NE(count, nullptr);
    // The 8 pixels keep the number clear of the field's borders.
    EXPECT_LT(count->StringWidth(count->Text()), count->Frame().Width() - 8);
    window->Unlock();
    fSettings.CtrlViewColor = TCustomSet().CtrlViewColor;
    // Makes the panel take up the default colour, so the picture shows it as a user first sees it.
    InWindow(window, driver, [&] {
        BMessage colour('cvcl');
        panel->MessageReceived(&colour);
    });
    std::string png
        = std::string(QUELVO_BINARY_DIR) + "/ctrlview-" + LLMsgFName[GetParam()] + ".png";
    EXPECT_EQ(driver.SavePng(png.c_str()), B_OK);
}

TEST_P(LanguageTextsFitTest, SettingsDialogButtonLabelsFitItsButtons)
{
    BWindow* window = NewWindow(89, 49);
    // The dialog's buttons are 70 by 30 pixels, narrower than a button's usual margins
    // allow for five Japanese characters: a label must keep clear of the frame.
    auto* button = new BButton(BRect(10, 10, 80, 40), "button", "", nullptr);
    window->AddChild(button);
    WindowDriver& driver = Show(window);
    ASSERT_TRUE(window->Lock());
    for (int32 entry : { LL::SetCtrlColor, LL::SetLifeColor, LL::SetEmptyColor, LL::SetHelpButton,
             LL::Cancel, LL::Ok }) {
        button->SetLabel(fCatalogue.Text(entry));
        // Compares the bare text width, since the preferred size would add the usual margins. A
        // button 70 wide leaves 62 for its label.
        EXPECT_LE(button->StringWidth(fCatalogue.Text(entry)), button->Frame().Width() - 8)
            << fCatalogue.Text(entry);
    }
    button->SetLabel(fCatalogue.Text(LL::Cancel));
    window->Unlock();
    // The last label must be drawn before the picture is taken.
    ASSERT_TRUE(driver.WaitForIdle());
    std::string png = std::string(QUELVO_BINARY_DIR) + "/button-" + LLMsgFName[GetParam()] + ".png";
    EXPECT_EQ(driver.SavePng(png.c_str()), B_OK);
}

// The parameter serves both as the language code for Load and as the index into LLMsgFName, so its
// values must suit both. The function below turns it into a readable test name.
INSTANTIATE_TEST_SUITE_P(BothLanguages, LanguageTextsFitTest, ::testing::Values(0, 1),
    [](const ::testing::TestParamInfo<int32>& info) {
        return std::string(info.param == 0 ? "Japanese" : "English");
    });

} // namespace
