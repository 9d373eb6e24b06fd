#include "QuelvoAppTest.h"

#include <Button.h>
#include <ColorControl.h>
#include <SettingView.h>
#include <SettingWindow.h>
#include <TextControl.h>

namespace {

class SettingsDialogTest : public QuelvoAppTest {
protected:
    void SetUp() override
    {
        Start();
        Post('rndm', Field());
        fLiveBefore = LiveCells();
        ASSERT_GT(fLiveBefore, 0);
    }

    int32 LiveCells()
    {
        int32 live = 0;
        Locked([&] {
            uint8** map = Field()->CurrentMap();
            for (int32 x = 0; x < gxCustomSet->XBlocks; x++) {
                for (int32 y = 0; y < gxCustomSet->YBlocks; y++)
                    live += map[x][y] != 0 ? 1 : 0;
            }
        });
        return live;
    }

    // Opens the dialog with Ctrl+P, as the user does; the main window's thread then
    // waits inside the dialog, so the main window is not locked until it has ended.
    void OpenDialog()
    {
        ASSERT_TRUE(fDriver->Key("p", B_COMMAND_KEY));
        WaitForDialog(&fDialog, &fDialogDriver);
    }

    void InDialog(const std::function<void(TSettingView*)>& call)
    {
        ASSERT_TRUE(fDialog->Lock());
        call(fDialog->SettingView);
        fDialog->Unlock();
    }

    void Click(BButton* TSettingView::*button)
    {
        BPoint centre;
        InDialog([&](TSettingView* view) {
            BView* target = view->*button;
            centre = CentreInWindow(target, target->Bounds());
        });
        ASSERT_TRUE(fDialogDriver->Click(centre));
    }

    // Clicks a button that ends the dialog.
    void Press(BButton* TSettingView::*button)
    {
        Click(button);
        fDialogDriver.reset();
        fDialog = nullptr;
        // The main window answers again once the dialog has ended.
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    void Type(BTextControl* TSettingView::*field, const char* text)
    {
        InDialog([&](TSettingView* view) { (view->*field)->SetText(text); });
    }

    int32 fLiveBefore = 0;
    TSettingWindow* fDialog = nullptr;
    std::unique_ptr<WindowDriver> fDialogDriver;
};

// A new block size redraws the same cells larger.
TEST_F(SettingsDialogTest, NewBlockSizeKeepsThePattern)
{
    OpenDialog();
    Type(&TSettingView::TxtCtrlXBlockSize, "5");
    Type(&TSettingView::TxtCtrlYBlockSize, "7");
    Press(&TSettingView::ButtonOK);
    EXPECT_EQ(gxCustomSet->XBlockSize, 5);
    EXPECT_EQ(gxCustomSet->YBlockSize, 7);
    EXPECT_EQ(LiveCells(), fLiveBefore);
}

// A new field size frees the map under the old size and makes an empty one of the new.
TEST_F(SettingsDialogTest, NewFieldSizeLeavesAnEmptyField)
{
    OpenDialog();
    Type(&TSettingView::TxtCtrlXBlocks, "33");
    Type(&TSettingView::TxtCtrlYBlocks, "12");
    Press(&TSettingView::ButtonOK);
    EXPECT_EQ(gxCustomSet->XBlocks, 33);
    EXPECT_EQ(gxCustomSet->YBlocks, 12);
    EXPECT_EQ(LiveCells(), 0);
}

// Cancel keeps everything, even a colour already taken into the edited copy.
TEST_F(SettingsDialogTest, CancelChangesNothingNotEvenTheColours)
{
    rgb_color life = gxCustomSet->LifeColor;
    OpenDialog();
    InDialog([](TSettingView* view) { view->ColCtrl->SetValue(make_color(1, 2, 3)); });
    Click(&TSettingView::ButtonLifeCol);
    ASSERT_TRUE(fDialogDriver->WaitForIdle());
    Type(&TSettingView::TxtCtrlXBlocks, "50");
    Press(&TSettingView::ButtonCancel);
    EXPECT_EQ(gxCustomSet->XBlocks, 20);
    EXPECT_EQ(gxCustomSet->LifeColor.red, life.red);
    EXPECT_EQ(gxCustomSet->LifeColor.green, life.green);
    EXPECT_EQ(gxCustomSet->LifeColor.blue, life.blue);
    EXPECT_EQ(LiveCells(), fLiveBefore);
}

}
