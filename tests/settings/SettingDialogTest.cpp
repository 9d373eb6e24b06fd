#include "SettingFixture.h"

#include <AlertDriver.h>

#include <AppDefs.h>

namespace {

class SettingDialogTest : public SettingFixture {
protected:
    // Replaces a field's text as the user would: a click into it, the old text
    // deleted, the new one typed.
    void Type(BTextControl* TSettingView::*field, const std::string& text)
    {
        ASSERT_TRUE(Click(CentreOf([&](TSettingView* view) { return view->*field; })));
        size_t length = 0;
        ASSERT_TRUE(Locked([&](TSettingView* view) { length = strlen((view->*field)->Text()); }));
        const char end[] = { B_END, '\0' };
        ASSERT_TRUE(fDriver->Key(end));
        for (size_t i = 0; i < length; i++)
            ASSERT_TRUE(fDriver->Key("\b"));
        if (!text.empty()) {
            ASSERT_TRUE(fDriver->Key(text.c_str()));
        }
        ASSERT_TRUE(fDriver->WaitForIdle());
    }

    // Each ends the dialog, so nothing waits on the dialog afterwards; Answer() does.
    bool PressOk()
    {
        return fDriver->Click(CentreOf([](TSettingView* view) { return view->ButtonOK; }));
    }
    bool PressCancel()
    {
        return fDriver->Click(CentreOf([](TSettingView* view) { return view->ButtonCancel; }));
    }

    // What the display shows at the centre of a sample below a colour button.
    display_pixel SampleBelow(BButton* TSettingView::*button)
    {
        BPoint centre;
        Locked([&](TSettingView* view) {
            BRect frame = (view->*button)->Frame();
            frame.OffsetBy(0, frame.Height() + 10);
            centre = CentreInWindow(view->BoxCol, frame);
        });
        return fDriver->Pixel(static_cast<int32>(centre.x), static_cast<int32>(centre.y));
    }

    // The sample of the picked colour, right of the third colour button.
    display_pixel PickedSample()
    {
        BPoint centre;
        Locked([&](TSettingView* view) {
            BRect empty = view->ButtonEmptyCol->Frame();
            BRect sample(
                empty.right + 10, empty.top, view->ColCtrl->Frame().right, empty.bottom + 40);
            centre = CentreInWindow(view->BoxCol, sample);
        });
        return fDriver->Pixel(static_cast<int32>(centre.x), static_cast<int32>(centre.y));
    }

    // Clicks into the colour control until the picked colour changes; the new colour.
    rgb_color PickColour()
    {
        rgb_color before = Picked();
        BRect frame;
        Locked([&](TSettingView* view) {
            frame = view->ColCtrl->ConvertToScreen(view->ColCtrl->Bounds());
            frame.OffsetBy(-fDialog->Frame().left, -fDialog->Frame().top);
        });
        for (float y = frame.top + 2; y < frame.bottom; y += 5) {
            if (!Click(BPoint(std::floor(frame.left + frame.Width() * 0.7f), std::floor(y))))
                break;
            rgb_color now = Picked();
            if (!SameRgb(now, before))
                return now;
        }
        ADD_FAILURE() << "no click changed the picked colour";
        return before;
    }

    rgb_color Picked()
    {
        rgb_color color = {};
        Locked([&](TSettingView* view) { color = view->ColCtrl->ValueAsColor(); });
        return color;
    }

    static bool SameRgb(rgb_color a, rgb_color b)
    {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
    static display_pixel PixelOf(rgb_color c)
    {
        return (display_pixel(c.red) << 16) | (display_pixel(c.green) << 8) | c.blue;
    }
};

// A dialog for the desktop: modal, with a close box but nothing to resize, zoom or
// minimize it with, centred on the main window (100, 80, 499, 379).
TEST_F(SettingDialogTest, OpensModalCentredOnTheMainWindow)
{
    ASSERT_TRUE(Open());
    HeadlessDisplay::WindowInfo info;
    ASSERT_TRUE(fApplication.Display().GetWindow(fDriver->Id(), &info));
    EXPECT_EQ(info.title, "Setting");
    EXPECT_TRUE(info.modal);
    EXPECT_EQ(info.flags & (DISPLAY_DIALOG | DISPLAY_CLOSABLE | DISPLAY_MODAL),
        uint32(DISPLAY_DIALOG | DISPLAY_CLOSABLE | DISPLAY_MODAL));
    EXPECT_EQ(info.flags & (DISPLAY_RESIZABLE | DISPLAY_ZOOMABLE), 0u);
    EXPECT_EQ(info.parent, fMain->DisplayWindow());
    EXPECT_NEAR((info.frame.left + info.frame.right) / 2, (100 + 499) / 2.0, 1);
    EXPECT_NEAR((info.frame.top + info.frame.bottom) / 2, (80 + 379) / 2.0, 1);
    EXPECT_EQ(fApplication.Display().FrontWindow(), fDriver->Id());
    ASSERT_TRUE(PressCancel());
    EXPECT_EQ(Answer(), 2);
}

// Near a corner of the screen (1280 x 1024) the dialog stays whole on the screen.
TEST_F(SettingDialogTest, StaysOnTheScreenBesideAMainWindowInItsCorner)
{
    fMain = new CallerWindow(&fRecord);
    fMain->Show();
    ASSERT_TRUE(fMain->Lock());
    fMain->MoveTo(1100, 900);
    fMain->Unlock();
    ASSERT_TRUE(Open());
    HeadlessDisplay::WindowInfo info;
    ASSERT_TRUE(fApplication.Display().GetWindow(fDriver->Id(), &info));
    EXPECT_EQ(info.frame.right, 1279);
    EXPECT_EQ(info.frame.bottom, 1023);
    ASSERT_TRUE(PressCancel());
    EXPECT_EQ(Answer(), 2);
}

// Escape, with the focus in a field, and the close box each answer as Cancel does:
// what was typed is not taken.
TEST_F(SettingDialogTest, EscapeAndTheCloseBoxAnswerCancel)
{
    const char* const ways[] = { "Escape", "close box" };
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(Open());
        ASSERT_TRUE(fDriver->Key("5"));
        ASSERT_TRUE(fDriver->WaitForIdle());
        if (std::string(way) == "Escape")
            ASSERT_TRUE(fDriver->Key("\x1b"));
        else
            ASSERT_TRUE(fDriver->Close());
        EXPECT_EQ(Answer(), 2);
        EXPECT_EQ(fRecord.XBlocks, 20);
    }
}

// Typed into the fields and confirmed with Enter, where the focus starts in the
// XBlocks field and the default button is OK.
TEST_F(SettingDialogTest, EnterConfirmsWhatWasTyped)
{
    ASSERT_TRUE(Open());
    for (int i = 0; i < 2; i++)
        ASSERT_TRUE(fDriver->Key("\b"));
    ASSERT_TRUE(fDriver->Key("37"));
    Type(&TSettingView::TxtCtrlYBlockSize, "4");
    Type(&TSettingView::TxtCtrlInterval, "75");
    ASSERT_TRUE(Click(CentreOf([](TSettingView* view) { return view->RadioLang[0]; })));
    ASSERT_TRUE(fDriver->Key("\n"));
    EXPECT_EQ(Answer(), 1);
    EXPECT_EQ(fRecord.XBlocks, 37);
    EXPECT_EQ(fRecord.YBlocks, 20);
    EXPECT_EQ(fRecord.XBlockSize, 10);
    EXPECT_EQ(fRecord.YBlockSize, 4);
    EXPECT_EQ(fRecord.Interval, 75);
    EXPECT_EQ(fRecord.Language, 0);
}

struct ClampCase {
    const char* xBlocks;
    const char* yBlocks;
    const char* xBlockSize;
    const char* yBlockSize;
    const char* interval;
    int32 expected[5];
};

// Only the first 4, 4, 3, 3 and 5 characters count, and every number is kept to its
// least sound value.
TEST_F(SettingDialogTest, OkKeepsEveryNumberToItsMinimum)
{
    const ClampCase cases[] = {
        { "1", "0", "0", "-3", "10", { 2, 2, 1, 1, 50 } },
        { "-5", "abc", "", "x1", "49", { 2, 2, 1, 1, 50 } },
        { "12345", "99999", "1000", "9999", "123456", { 1234, 9999, 100, 999, 12345 } },
        { "2", "3", "1", "1", "50", { 2, 3, 1, 1, 50 } },
        { " 42", "7x", "12.5", "007", "00100", { 42, 7, 12, 7, 100 } },
    };
    for (const ClampCase& c : cases) {
        fRecord = TCustomSet();
        ASSERT_TRUE(Open()) << c.xBlocks;
        ASSERT_TRUE(Locked([&](TSettingView* view) {
            view->TxtCtrlXBlocks->SetText(c.xBlocks);
            view->TxtCtrlYBlocks->SetText(c.yBlocks);
            view->TxtCtrlXBlockSize->SetText(c.xBlockSize);
            view->TxtCtrlYBlockSize->SetText(c.yBlockSize);
            view->TxtCtrlInterval->SetText(c.interval);
        }));
        ASSERT_TRUE(PressOk());
        ASSERT_EQ(Answer(), 1) << c.xBlocks;
        int32 got[5] = { fRecord.XBlocks, fRecord.YBlocks, fRecord.XBlockSize, fRecord.YBlockSize,
            fRecord.Interval };
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(got[i], c.expected[i]) << c.xBlocks << ", field " << i;
        EXPECT_EQ(fRecord.Language, 1);
    }
}

// A field of 10000 cells, which a file or an enlarged field may give, keeps its size
// through OK when its text is left as shown; typed anew, only four digits count.
TEST_F(SettingDialogTest, AnUntouchedSizeOfTenThousandStays)
{
    fRecord = TCustomSet();
    fRecord.XBlocks = 10000;
    fRecord.YBlocks = 10000;
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Locked([](TSettingView* view) {
        EXPECT_STREQ(view->TxtCtrlXBlocks->Text(), "10000");
        view->TxtCtrlYBlocks->SetText("10001");
    }));
    ASSERT_TRUE(PressOk());
    ASSERT_EQ(Answer(), 1);
    EXPECT_EQ(fRecord.XBlocks, 10000);
    EXPECT_EQ(fRecord.YBlocks, 1000);
}

// The caller edits a copy: a colour taken and then cancelled stays in the copy only,
// which the caller drops on the answer 2.
TEST_F(SettingDialogTest, ColoursGoIntoTheCopyAtOnceAndCancelKeepsThemOut)
{
    const TCustomSet settings = fRecord;
    ASSERT_TRUE(Open());
    EXPECT_EQ(SampleBelow(&TSettingView::ButtonPanelCol), PixelOf(settings.CtrlViewColor));
    EXPECT_EQ(SampleBelow(&TSettingView::ButtonLifeCol), PixelOf(settings.LifeColor));
    EXPECT_EQ(SampleBelow(&TSettingView::ButtonEmptyCol), PixelOf(settings.EmptyColor));

    rgb_color picked = PickColour();
    EXPECT_EQ(PickedSample(), PixelOf(picked));
    ASSERT_TRUE(Click(CentreOf([](TSettingView* view) { return view->ButtonLifeCol; })));
    EXPECT_TRUE(SameRgb(fRecord.LifeColor, picked));
    EXPECT_EQ(SampleBelow(&TSettingView::ButtonLifeCol), PixelOf(picked));
    EXPECT_EQ(SampleBelow(&TSettingView::ButtonEmptyCol), PixelOf(settings.EmptyColor));

    ASSERT_TRUE(PressCancel());
    EXPECT_EQ(Answer(), 2);
    EXPECT_TRUE(SameRgb(fRecord.LifeColor, picked));
    // Nothing but the colour changed in the copy: Cancel takes none of the fields.
    EXPECT_EQ(fRecord.XBlocks, settings.XBlocks);
    EXPECT_TRUE(SameRgb(fRecord.EmptyColor, settings.EmptyColor));
}

TEST_F(SettingDialogTest, EachColourButtonTakesThePickedColourForItsSetting)
{
    struct Case {
        BButton* TSettingView::*button;
        rgb_color TCustomSet::*setting;
    };
    const Case cases[] = {
        { &TSettingView::ButtonPanelCol, &TCustomSet::CtrlViewColor },
        { &TSettingView::ButtonLifeCol, &TCustomSet::LifeColor },
        { &TSettingView::ButtonEmptyCol, &TCustomSet::EmptyColor },
    };
    ASSERT_TRUE(Open());
    for (const Case& c : cases) {
        TCustomSet before = fRecord;
        rgb_color picked = PickColour();
        ASSERT_TRUE(Click(CentreOf([&](TSettingView* view) { return view->*c.button; })));
        EXPECT_TRUE(SameRgb(fRecord.*c.setting, picked));
        EXPECT_EQ(SampleBelow(c.button), PixelOf(picked));
        for (const Case& other : cases) {
            if (other.setting != c.setting) {
                EXPECT_TRUE(SameRgb(fRecord.*other.setting, before.*other.setting));
            }
        }
    }
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(Answer(), 1);
}

// The dialog may be made to quit for reasons of its own (the application quitting, a
// program closing it): Go() then answers as for Cancel instead of waiting for ever.
TEST_F(SettingDialogTest, EndingWithoutOkOrCancelCountsAsCancel)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Locked([](TSettingView* view) { view->TxtCtrlXBlocks->SetText("99"); }));
    BMessenger dialog(fDialog);
    ASSERT_EQ(dialog.SendMessage(B_QUIT_REQUESTED), B_OK);
    EXPECT_EQ(Answer(), 2);
    EXPECT_EQ(fRecord.XBlocks, 20);

    ASSERT_TRUE(Open());
    TSettingWindow* open = fMain->LockDialog();
    ASSERT_NE(open, nullptr);
    open->Quit();
    EXPECT_EQ(Answer(), 2);
}

// Help runs in the dialog's thread; its error alert, when the help document cannot be
// opened, blocks only the dialog, which goes on afterwards.
TEST_F(SettingDialogTest, HelpShowsItsAlertOverTheDialog)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(fDriver->Click(CentreOf([](TSettingView* view) { return view->ButtonHelp; })));
    AlertDriver alerts(fApplication.Display());
    AlertDriver::Seen seen;
    ASSERT_TRUE(alerts.Answer(0, &seen));
    EXPECT_EQ(seen.text, "Quelvo: Cannot show Quelvo.htm.");
    EXPECT_EQ(seen.buttons, std::vector<std::string> { "OK" });
    // While the alert is on the screen it takes the dialog's input.
    ASSERT_TRUE(RetryUntil(5000000, [&] { return !alerts.AnyShown(); }));
    ASSERT_TRUE(fDriver->WaitForIdle());
    EXPECT_TRUE(Locked([](TSettingView* view) { EXPECT_EQ(view->Result(), 0); }));
    ASSERT_TRUE(PressCancel());
    EXPECT_EQ(Answer(), 2);
}

} // namespace
