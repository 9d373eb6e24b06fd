/*
 * Builds the settings dialog without calling Go() and compares its controls with places worked out
 * from the catalogue texts and the view's font. The fixture fills the catalogue and the record
 * first, because the dialog takes its labels and opening values from them. Many places are checked
 * against the actual frame of a neighbour, so a misplaced control tends to fail its own check
 * rather than those after it. A separate test builds two dialogs one after the other and compares
 * how a long label changes them.
 */
#include "SettingFixture.h"

#include <StringView.h>

#include <algorithm>
#include <cmath>

namespace {

Texts LongTexts()
{
    Texts texts = ShortTexts();
    texts[LL::SetFirstRow] = "Number of columns across the field";
    texts[LL::SetInterval] = "Shortest time between two generations (ms)";
    texts[LL::Japanese] = "Japanese, as the language file gives it";
    // Longer than the first row's label and than the box's fields: neither is cut.
    texts[LL::SetSecondRow] = "Number of rows down the field, longer still";
    // Wide enough that the label, not the fields, decides the box's width; the field size box
    // keeps its short label, so both sides of the maximum in BoxWidth() are used.
    texts[LL::SetCellSizeBox] = std::string(120, 'M');
    texts[LL::SetLanguageBox] = std::string(60, 'M');
    return texts;
}

struct LayoutCase {
    const char* name;
    Texts texts;
    int32 language;
};

// GoogleTest finds this by the parameter's namespace and prints the case's name in failures
// instead of the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingLayoutTest : public SettingFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() already works
    // in the initializer list.
    SettingLayoutTest()
        : SettingFixture(GetParam().texts)
    {
        fRecord.Language = GetParam().language;
        // Five different numbers, so that a field filled from the wrong setting cannot pass.
        fRecord.XBlocks = 321;
        fRecord.YBlocks = 45;
        fRecord.XBlockSize = 6;
        fRecord.YBlockSize = 7;
        fRecord.Interval = 1234;
    }
};

void ExpectAt(BView* view, float left, float top, const char* what)
{
    EXPECT_EQ(view->Frame().left, left) << what;
    EXPECT_EQ(view->Frame().top, top) << what;
}

void ExpectSize(BView* view, float width, float height, const char* what)
{
    EXPECT_EQ(view->Frame().Width(), width) << what;
    EXPECT_EQ(view->Frame().Height(), height) << what;
}

// The width a box has: 10 pixels past its widest child, or room for its label with 10
// pixels on either side, whichever is more.
float BoxWidth(BView* view, const std::string& label, float childrenRight)
{
    // With the widest child ending at 170, a label 100 wide gives max(180, 120) = 180 and one 300
    // wide gives 320.
    return std::max(childrenRight + 10, std::ceil(view->StringWidth(label.c_str())) + 20);
}

// A two-row box: labels at the left, fields beside them, the box ending 10 pixels past
// the second field unless its label needs more.
void ExpectSizeBox(BBox* box, BTextControl* first, BTextControl* second, float labelWidth,
    float lineHeight, const char* what)
{
    // Guards the ChildAt() calls below, which count on the order label, field, label, field. A
    // failure leaves only this helper; the calling test goes on.
    ASSERT_EQ(box->CountChildren(), 4) << what;
    BView* firstLabel = box->ChildAt(0);
    BView* secondLabel = box->ChildAt(2);
    // With labelWidth 60 the label spans 10 to 70, the field 80 to 150, and the box is 160 wide
    // unless its label needs more.
    EXPECT_EQ(firstLabel->Frame(), BRect(10, 20, 10 + labelWidth, 20 + lineHeight)) << what;
    ExpectAt(first, firstLabel->Frame().right + 10, 20, what);
    EXPECT_EQ(first->Frame().Width(), 70) << what;
    ExpectAt(secondLabel, 10, firstLabel->Frame().bottom + 10, what);
    ExpectSize(secondLabel, labelWidth, lineHeight, what);
    ExpectAt(second, secondLabel->Frame().right + 10, secondLabel->Frame().top, what);
    EXPECT_EQ(box->Frame().Width(), BoxWidth(box, box->Label(), second->Frame().right)) << what;
    EXPECT_EQ(box->Frame().Height(), second->Frame().bottom + 10) << what;
}

TEST_P(SettingLayoutTest, ControlsStandWhereTheTextsAndFontsPutThem)
{
    const Texts& texts = GetParam().texts;
    auto* dialog = new TSettingWindow(BRect(200, 150, 599, 449), &fRecord);
    TSettingView* view = dialog->SettingView;
    font_height font;
    view->GetFontHeight(&font);
    float lineHeight = font.ascent + font.descent;
    // Both size boxes use the same two row labels, and the wider one sets the label column in
    // each, so the fields of a box line up.
    float rowLabelWidth = std::max(view->StringWidth(texts.at(LL::SetFirstRow).c_str()),
        view->StringWidth(texts.at(LL::SetSecondRow).c_str()));

    EXPECT_STREQ(dialog->Title(), "Setting");
    EXPECT_EQ(dialog->Feel(), B_MODAL_APP_WINDOW_FEEL);
    // Closable: the desktop's close box answers Cancel.
    EXPECT_EQ(dialog->Flags(), uint32(B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE));
    EXPECT_STREQ(view->Name(), "SettingView");

    // The size boxes are reached through the fields they hold. The cast is unchecked, so it relies
    // on the direct parent being a BBox.
    auto* fieldBox = static_cast<BBox*>(view->TxtCtrlXBlocks->Parent());
    auto* cellBox = static_cast<BBox*>(view->TxtCtrlXBlockSize->Parent());
    ExpectAt(fieldBox, 10, 10, "field size box");
    EXPECT_EQ(fieldBox->Label(), texts.at(LL::SetFieldSizeBox));
    ExpectSizeBox(fieldBox, view->TxtCtrlXBlocks, view->TxtCtrlYBlocks, rowLabelWidth, lineHeight,
        "field size box");
    ExpectAt(cellBox, fieldBox->Frame().right + 10, 10, "cell size box");
    EXPECT_EQ(cellBox->Label(), texts.at(LL::SetCellSizeBox));
    ExpectSizeBox(cellBox, view->TxtCtrlXBlockSize, view->TxtCtrlYBlockSize, rowLabelWidth,
        lineHeight, "cell size box");

    BBox* colours = view->BoxCol;
    EXPECT_EQ(view->FindView("BoxCol"), colours);
    ExpectAt(colours, 10, fieldBox->Frame().bottom + 10, "colour box");
    ExpectAt(view->ColCtrl, 10, 20, "colour control");
    EXPECT_EQ(view->ColCtrl->Layout(), B_CELLS_32x8);
    EXPECT_EQ(view->ColCtrl->CellSize(), view->TxtCtrlXBlocks->Frame().Height() / 2);
    float row = view->ColCtrl->Frame().bottom + 10;
    ExpectAt(view->ButtonPanelCol, 10, row, "panel colour button");
    ExpectAt(view->ButtonLifeCol, view->ButtonPanelCol->Frame().right + 10, row, "life button");
    ExpectAt(view->ButtonEmptyCol, view->ButtonLifeCol->Frame().right + 10, row, "empty button");
    // Only the colour control counts as the widest child here; the three buttons, 70 wide and 10
    // apart, end at 240.
    EXPECT_EQ(colours->Frame().Width(),
        BoxWidth(view, texts.at(LL::SetColorBox), view->ColCtrl->Frame().right));
    // The 50 pixels hold the colour samples: a gap of 10, a sample as high as the 30 pixel button,
    // and 10 more to the edge.
    EXPECT_EQ(colours->Frame().Height(), view->ButtonPanelCol->Frame().bottom + 50);

    // The label is found by its place among the view's children, so adding a child before it
    // shifts this index.
    auto* intervalLabel = view->ChildAt(3);
    ASSERT_NE(dynamic_cast<BStringView*>(intervalLabel), nullptr);
    EXPECT_EQ(intervalLabel->Frame(),
        BRect(10, colours->Frame().bottom + 10,
            10 + view->StringWidth(texts.at(LL::SetInterval).c_str()),
            colours->Frame().bottom + 10 + lineHeight));
    ExpectAt(view->TxtCtrlInterval, intervalLabel->Frame().right + 10, intervalLabel->Frame().top,
        "interval field");

    BView* language = view->RadioLang[0]->Parent();
    ExpectAt(language, 10, intervalLabel->Frame().bottom + 10, "language box");
    // The button is 30 pixels wider than its text and only as high as the ascent, without the
    // descent: an ascent of 10 gives 20 to 30, and the second button starts at 40.
    EXPECT_EQ(view->RadioLang[0]->Frame(),
        BRect(
            10, 20, 10 + view->StringWidth(texts.at(LL::Japanese).c_str()) + 30, 20 + font.ascent));
    ExpectAt(view->RadioLang[1], 10, view->RadioLang[0]->Frame().bottom + 10, "second radio");
    EXPECT_EQ(language->Frame().Width(),
        BoxWidth(view, texts.at(LL::SetLanguageBox),
            std::max(view->RadioLang[0]->Frame().right, view->RadioLang[1]->Frame().right)));
    EXPECT_EQ(language->Frame().Height(), view->RadioLang[1]->Frame().bottom + 10);

    BRect ok = view->ButtonOK->Frame();
    EXPECT_EQ(view->FindView("ButtonOK"), view->ButtonOK);
    EXPECT_TRUE(view->ButtonOK->IsDefault());
    for (BButton* button : { view->ButtonOK, view->ButtonCancel, view->ButtonHelp,
             view->ButtonPanelCol, view->ButtonLifeCol, view->ButtonEmptyCol })
        ExpectSize(button, 70, 30, button->Label());
    // OK is the anchor of the button group: it takes its right edge from the colour box and its
    // bottom from the language box, and Cancel to its left and Help above it are placed from OK.
    EXPECT_EQ(ok.right, colours->Frame().right);
    EXPECT_EQ(ok.bottom, language->Frame().bottom);
    EXPECT_EQ(view->ButtonCancel->Frame().right + 10, ok.left);
    EXPECT_EQ(view->ButtonCancel->Frame().bottom, ok.bottom);
    EXPECT_EQ(view->ButtonHelp->Frame().left, ok.left);
    EXPECT_EQ(view->ButtonHelp->Frame().bottom + 10, ok.top);
    // Its size from the controls, centred on the frame it was given.
    float width = ok.right + 10;
    float height = ok.bottom + 10;
    // The given frame is 399 by 299, so a dialog 300 by 200 starts at floor(249.5) = 249 and
    // floor(199.5) = 199. This holds only while the centred frame fits on the screen, since the
    // dialog is otherwise moved to stay on it.
    BPoint corner(std::floor(200 + (399 - width) / 2), std::floor(150 + (299 - height) / 2));
    EXPECT_EQ(dialog->Frame(), BRect(corner.x, corner.y, corner.x + width, corner.y + height));
    EXPECT_EQ(view->Frame(), dialog->Bounds());

    // What the dialog opens with.
    EXPECT_STREQ(view->TxtCtrlXBlocks->Text(), "321");
    EXPECT_STREQ(view->TxtCtrlYBlocks->Text(), "45");
    EXPECT_STREQ(view->TxtCtrlXBlockSize->Text(), "6");
    EXPECT_STREQ(view->TxtCtrlYBlockSize->Text(), "7");
    EXPECT_STREQ(view->TxtCtrlInterval->Text(), "1234");
    alignment label;
    alignment text;
    view->TxtCtrlInterval->GetAlignment(&label, &text);
    EXPECT_EQ(text, B_ALIGN_RIGHT);
    EXPECT_EQ(view->RadioLang[GetParam().language]->Value(), 1);
    // 1 - language names the other button, which works because the language is 0 or 1; the two
    // cases cover both.
    EXPECT_EQ(view->RadioLang[1 - GetParam().language]->Value(), 0);
    EXPECT_EQ(dialog->CurrentFocus(), view->TxtCtrlXBlocks);
    // Still unanswered; Go() gives 1 for OK and 2 for Cancel.
    EXPECT_EQ(view->Result(), 0);

    // The fixture's destructor ends only a dialog opened through fMain, which is null here, so the
    // test has to end its own.
    dialog->Quit();
}

// The lambda turns the case name into the end of the test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, SettingLayoutTest,
    ::testing::Values(
        LayoutCase { "Short", ShortTexts(), 1 }, LayoutCase { "Long", LongTexts(), 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// A longer row label widens both size boxes; the buttons stay with the colour box,
// whose width the font gives.
TEST(SettingLayout, LongerTextsWidenTheDialog)
{
    // The dialog places itself on the screen, so there must be one.
    TestApplication application;
    auto widthWith = [](const Texts& texts) {
        TLLMsg catalogue;
        for (const auto& [entry, text] : texts)
            catalogue.Entry[entry] = text.c_str();
        gxLLMsg = &catalogue;
        TCustomSet record;
        // The small frame only gives the dialog something to centre on; the values compared lie
        // inside the dialog and do not depend on where it stands.
        auto* dialog = new TSettingWindow(BRect(0, 0, 10, 10), &record);
        // Both frames are copied before Quit(), because the controls go with their window.
        BRect fieldBox = dialog->SettingView->TxtCtrlXBlocks->Parent()->Frame();
        BRect ok = dialog->SettingView->ButtonOK->Frame();
        dialog->Quit();
        // Cleared before the local catalogue goes out of scope, so the global pointer does not
        // outlive it.
        gxLLMsg = nullptr;
        return std::make_pair(fieldBox.Width(), ok.left);
    };
    Texts wide = ShortTexts();
    wide[LL::SetFirstRow] = std::string(400, 'W');
    auto [shortBox, shortOk] = widthWith(ShortTexts());
    auto [wideBox, wideOk] = widthWith(wide);
    // The box grows as much as its label column: labels 30 and 4000 wide would give boxes of 130
    // and 4100. The margin of 100 keeps the check independent of the exact font.
    EXPECT_GT(wideBox, shortBox + 100);
    EXPECT_EQ(wideOk, shortOk);
}

} // namespace
