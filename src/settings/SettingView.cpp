/*
 * Builds the settings form when the view is attached to a window and carries the user's choices
 * into the CustomSet record. Each group is placed from the measured frames of those before it, so
 * the order of the Add calls matters. Control messages arrive in MessageReceived: a colour button
 * stores its colour at once, while numbers and language are read when OK is pressed. The outcome
 * is left in ResultCode, an atomic value that other code can read through Result.
 */
#include "SettingView.h"

#include <Common.h>
#include <MessageCodes.h>

#include <Box.h>
#include <Button.h>
#include <ColorControl.h>
#include <Message.h>
#include <RadioButton.h>
#include <StringView.h>
#include <TextControl.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

constexpr float kGap = 10;
constexpr float kBoxTop = 20; // where a box's first child stands, below its label
constexpr float kFieldWidth = 70;
constexpr float kButtonWidth = 70;
constexpr float kButtonHeight = 30;
// Below the colour buttons: the gap, the samples and the room under them.
constexpr float kSampleRoom = 30 + 20;

const char* Text(int32 entry)
{
    return TLLMsg::Shown(entry);
}

// OffsetTo moves the rectangle without resizing it, so one template can serve several controls.
BRect At(BRect rect, float x, float y)
{
    rect.OffsetTo(x, y);
    return rect;
}

BTextControl* NumberField(BRect frame, int32 value)
{
    // The longest int32 text, -2147483648, takes 11 characters and a terminator, so 16 bytes hold
    // any value.
    char text[16];
    snprintf(text, sizeof text, "%d", static_cast<int>(value));
    // The field has no message of its own: edits go unreported, and the text is read when OK is
    // pressed.
    auto* field = new BTextControl(frame, nullptr, nullptr, text, nullptr);
    field->SetAlignment(B_ALIGN_RIGHT, B_ALIGN_RIGHT);
    return field;
}

} // namespace

// The view keeps the record's pointer without owning it, so the record must outlive the view.
// ResultCode starts at 0, meaning no decision yet; being shared, it can outlive the view for
// anyone holding a copy.
TSettingView::TSettingView(BRect frame, TCustomSet* customSet)
    : BView(frame, "SettingView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
    , ResultCode(std::make_shared<std::atomic<int32>>(0))
    , CustomSet(customSet)
{
}

TSettingView::~TSettingView() = default;

void TSettingView::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case MessageCode::kSettingOk:
        ButtonOKClicked();
        break;
    case MessageCode::kSettingCancel:
        ButtonCancelClicked();
        break;
    case MessageCode::kColorChanged:
        ColCtrlChanged();
        break;
    case MessageCode::kPanelColor:
        ButtonPanelColClicked();
        break;
    case MessageCode::kLifeColor:
        ButtonLifeColClicked();
        break;
    case MessageCode::kEmptyColor:
        ButtonEmptyColClicked();
        break;
    case MessageCode::kHelp:
        ButtonHelpClicked();
        break;
    default:
        BView::MessageReceived(message);
    }
}

void TSettingView::AttachedToWindow()
{
    // The boxes are sized from font measurements and the texts of the current language. This one
    // must come first: the cell size box stands to its right, and the colour box below it takes
    // its cell size from TxtCtrlXBlocks.
    BBox* fieldSize = AddSizeBox(At(BRect(0, 0, 0, 0), kGap, kGap), Text(LL::SetFieldSizeBox),
        CustomSet->XBlocks, CustomSet->YBlocks, &TxtCtrlXBlocks, &TxtCtrlYBlocks);
    BRect fieldFrame = fieldSize->Frame();
    AddSizeBox(At(fieldFrame, fieldFrame.right + kGap, fieldFrame.top), Text(LL::SetCellSizeBox),
        CustomSet->XBlockSize, CustomSet->YBlockSize, &TxtCtrlXBlockSize, &TxtCtrlYBlockSize);
    AddColorBox(BPoint(kGap, fieldFrame.bottom + kGap));
    BRect intervalLabel = AddInterval(BPoint(kGap, BoxCol->Frame().bottom + kGap));
    BBox* language = AddLanguageBox(BPoint(intervalLabel.left, intervalLabel.bottom + kGap));
    // The buttons take their right edge from the colour box and their bottom from the language
    // box, so both must already have their final size.
    AddButtons(BoxCol->Frame().right, language->Frame().bottom);

    // Controls report to their window by default; this sends their messages to the view's
    // MessageReceived instead. A new control with a message has to be added to this list.
    for (BInvoker* invoker : std::initializer_list<BInvoker*> { ButtonPanelCol, ButtonLifeCol,
             ButtonEmptyCol, ButtonHelp, ButtonOK, ButtonCancel, ColCtrl })
        invoker->SetTarget(this);
    TxtCtrlXBlocks->MakeFocus();
}

float TSettingView::LineHeight(bool withDescent) const
{
    font_height height;
    GetFontHeight(&height);
    return withDescent ? height.ascent + height.descent : height.ascent;
}

BBox* TSettingView::AddSizeBox(BRect frame, const char* label, int32 first, int32 second,
    BTextControl** firstField, BTextControl** secondField)
{
    BRect rowLabel(0, 0, RowLabelWidth(), LineHeight(true));
    // The height is given as 0 because the text control settles its own from the font, which is
    // why the box is later sized from the field's actual frame.
    BRect field(0, 0, kFieldWidth, 0);

    auto* box = new BBox(frame);
    box->SetLabel(label);
    BRect firstRow = At(rowLabel, kGap, kBoxTop);
    box->AddChild(new BStringView(firstRow, nullptr, Text(LL::SetFirstRow)));
    *firstField = NumberField(At(field, firstRow.right + kGap, firstRow.top), first);
    box->AddChild(*firstField);
    BRect secondRow = At(rowLabel, kGap, firstRow.bottom + kGap);
    box->AddChild(new BStringView(secondRow, nullptr, Text(LL::SetSecondRow)));
    *secondField = NumberField(At(field, secondRow.right + kGap, secondRow.top), second);
    box->AddChild(*secondField);

    BRect last = (*secondField)->Frame();
    // The box is resized last, to whichever is wider, its rows or its label. AttachedToWindow then
    // reads the final frame to place the neighbours.
    box->ResizeTo(Max(last.right + kGap, LabelRoom(label)), last.bottom + kGap);
    AddChild(box);
    return box;
}

// Both rows share one label width; the wider of their texts sets it, so that neither
// is cut.
float TSettingView::RowLabelWidth() const
{
    return Max(StringWidth(Text(LL::SetFirstRow)), StringWidth(Text(LL::SetSecondRow)));
}

// The width a box needs to show its label whole: the border's inset on either side of
// the text.
float TSettingView::LabelRoom(const char* label) const
{
    // A label 83.4 wide needs 84 + 20 = 104; rounding up keeps its last fraction from being cut.
    return std::ceil(StringWidth(label)) + 2 * kGap;
}

void TSettingView::AddColorBox(BPoint leftTop)
{
    BoxCol = new BBox(At(BRect(0, 0, 0, 0), leftTop.x, leftTop.y), "BoxCol");
    BoxCol->SetLabel(Text(LL::SetColorBox));
    // Colour cells are half as high as a text field, so the control grows with the font. Its
    // resulting frame places the button row and sets the width of the box.
    ColCtrl = new BColorControl(BPoint(kGap, kBoxTop), B_CELLS_32x8,
        TxtCtrlXBlocks->Frame().Height() / 2, nullptr, new BMessage(MessageCode::kColorChanged),
        false);
    BoxCol->AddChild(ColCtrl);

    BRect button(0, 0, kButtonWidth, kButtonHeight);
    float row = ColCtrl->Frame().bottom + kGap;
    ButtonPanelCol = new BButton(At(button, kGap, row), nullptr, Text(LL::SetCtrlColor),
        new BMessage(MessageCode::kPanelColor));
    BoxCol->AddChild(ButtonPanelCol);
    ButtonLifeCol = new BButton(At(button, ButtonPanelCol->Frame().right + kGap, row), nullptr,
        Text(LL::SetLifeColor), new BMessage(MessageCode::kLifeColor));
    BoxCol->AddChild(ButtonLifeCol);
    ButtonEmptyCol = new BButton(At(button, ButtonLifeCol->Frame().right + kGap, row), nullptr,
        Text(LL::SetEmptyColor), new BMessage(MessageCode::kEmptyColor));
    BoxCol->AddChild(ButtonEmptyCol);

    // A sample starts 10 below its button and is 30 high, so it ends 40 below; the room of 50
    // leaves a margin of 10 under it.
    BoxCol->ResizeTo(Max(ColCtrl->Frame().right + kGap, LabelRoom(Text(LL::SetColorBox))),
        ButtonPanelCol->Frame().bottom + kSampleRoom);
    AddChild(BoxCol);
}

BBox* TSettingView::AddLanguageBox(BPoint leftTop)
{
    float height = LineHeight(false);
    auto* box = new BBox(At(BRect(0, 0, 0, 0), leftTop.x, leftTop.y));
    box->SetLabel(Text(LL::SetLanguageBox));
    const char* japanese = Text(LL::Japanese);
    // The index is the value stored in CustomSet->Language, 0 for Japanese and 1 for English, so
    // the order of the buttons must not change. The extra 30 leaves room for the radio mark beside
    // the text.
    RadioLang[0]
        = new BRadioButton(At(BRect(0, 0, StringWidth(japanese) + 30, height), kGap, kBoxTop),
            nullptr, japanese, nullptr);
    box->AddChild(RadioLang[0]);
    const char* english = Text(LL::English);
    RadioLang[1] = new BRadioButton(At(BRect(0, 0, StringWidth(english) + 30, height), kGap,
                                        RadioLang[0]->Frame().bottom + kGap),
        nullptr, english, nullptr);
    box->AddChild(RadioLang[1]);
    // A language outside the two leaves both off, as the record cannot name a button.
    if (CustomSet->Language == 0 || CustomSet->Language == 1)
        RadioLang[CustomSet->Language]->SetValue(1);

    box->ResizeTo(Max(Max(RadioLang[0]->Frame().right, RadioLang[1]->Frame().right) + kGap,
                      LabelRoom(Text(LL::SetLanguageBox))),
        RadioLang[1]->Frame().bottom + kGap);
    AddChild(box);
    return box;
}

BRect TSettingView::AddInterval(BPoint leftTop)
{
    const char* text = Text(LL::SetInterval);
    BRect label = At(BRect(0, 0, StringWidth(text), LineHeight(true)), leftTop.x, leftTop.y);
    AddChild(new BStringView(label, nullptr, text));
    TxtCtrlInterval = NumberField(
        At(BRect(0, 0, kFieldWidth, 0), label.right + kGap, label.top), CustomSet->Interval);
    AddChild(TxtCtrlInterval);
    // The label's frame is returned, not the field's, so that the language box lines up with the
    // label's left edge.
    return label;
}

// Help stands above OK, Cancel left of it, and OK ends where the colour box does, on the
// language box's bottom line.
void TSettingView::AddButtons(float right, float bottom)
{
    // With right at 400 and bottom at 300, OK covers 330 to 400 across and 270 to 300 down, Cancel
    // starts at 250, and Help spans 230 to 260 down, 10 above OK.
    BRect button(0, 0, kButtonWidth, kButtonHeight);
    ButtonHelp = new BButton(At(button, right - kButtonWidth, bottom - 2 * kButtonHeight - kGap),
        nullptr, Text(LL::SetHelpButton), new BMessage(MessageCode::kHelp));
    AddChild(ButtonHelp);
    ButtonCancel = new BButton(At(button, right - 2 * kButtonWidth - kGap, bottom - kButtonHeight),
        nullptr, Text(LL::Cancel), new BMessage(MessageCode::kSettingCancel));
    AddChild(ButtonCancel);
    ButtonOK = new BButton(At(button, right - kButtonWidth, bottom - kButtonHeight), "ButtonOK",
        Text(LL::Ok), new BMessage(MessageCode::kSettingOk));
    ButtonOK->MakeDefault(true);
    AddChild(ButtonOK);
}

void TSettingView::Draw(BRect)
{
    // The samples are not views of their own but are painted straight into BoxCol, so they have to
    // be painted again on each redraw.
    DrawTriCol();
    DrawCurrentCol();
}

BRect TSettingView::SampleOf(const BButton* button)
{
    // The buttons are children of BoxCol, so this frame is in BoxCol's coordinates and is valid
    // only for drawing there.
    BRect frame = button->Frame();
    return At(frame, frame.left, frame.bottom + kGap);
}

void TSettingView::DrawTriCol()
{
    const std::pair<BButton*, rgb_color> samples[] = {
        { ButtonPanelCol, CustomSet->CtrlViewColor },
        { ButtonLifeCol, CustomSet->LifeColor },
        { ButtonEmptyCol, CustomSet->EmptyColor },
    };
    for (const auto& [button, color] : samples) {
        BoxCol->SetHighColor(color);
        BoxCol->FillRect(SampleOf(button), B_SOLID_HIGH);
    }
    // Back to black, so that the last sample's colour does not stay behind as the box's drawing
    // colour.
    BoxCol->SetHighColor(0, 0, 0, 255);
}

void TSettingView::DrawCurrentCol()
{
    BRect empty = ButtonEmptyCol->Frame();
    BoxCol->SetHighColor(ColCtrl->ValueAsColor());
    // The patch for the colour being mixed fills the space right of the third button. The buttons
    // span 10 to 80, 90 to 160 and 170 to 240, so it starts at 250, and it reaches down to the
    // lower edge of the samples.
    BoxCol->FillRect(BRect(empty.right + kGap, empty.top, ColCtrl->Frame().right,
                         empty.bottom + kButtonHeight + kGap),
        B_SOLID_HIGH);
    BoxCol->SetHighColor(0, 0, 0, 255);
}

void TSettingView::ColCtrlChanged()
{
    // Moving the control changes only this patch; the three samples follow once a colour button
    // takes the colour over.
    DrawCurrentCol();
}

// Only the first characters of each field count; a number below the least sound value
// (no digits give 0) becomes that value.
void TSettingView::ButtonOKClicked()
{
    auto atLeast = [](int32 value, int32 least) { return value < least ? least : value; };
    // A field of 10000 (from a file, or enlarged for a pattern) is shown whole; read as
    // four digits its untouched text would shrink the field to 1000 and lose its cells.
    auto blocks = [&](BTextControl* control, int32 shown) {
        if (std::to_string(shown) == control->Text())
            return shown;
        // Four characters are read, so a typed 12000 counts as 1200, and an emptied field becomes
        // 2.
        return atLeast(StrToInt(control->Text(), 4), 2);
    };
    CustomSet->XBlocks = blocks(TxtCtrlXBlocks, CustomSet->XBlocks);
    CustomSet->YBlocks = blocks(TxtCtrlYBlocks, CustomSet->YBlocks);
    CustomSet->XBlockSize = atLeast(StrToInt(TxtCtrlXBlockSize->Text(), 3), 1);
    CustomSet->YBlockSize = atLeast(StrToInt(TxtCtrlYBlockSize->Text(), 3), 1);
    // An interval typed as 30 is raised to 50.
    CustomSet->Interval = atLeast(StrToInt(TxtCtrlInterval->Text(), 5), 50);
    // Zero is stored whenever the English button is off, even if neither button was on.
    CustomSet->Language = RadioLang[1]->Value() != 0 ? 1 : 0;
    // Stored last, so a thread that sees 1 here also finds the record completely filled in.
    ResultCode->store(1);
}

void TSettingView::ButtonCancelClicked()
{
    ResultCode->store(2);
}

int32 TSettingView::Result() const
{
    // Gives 0 while the form is open, 1 after OK and 2 after Cancel; nothing in the view sets it
    // back to 0.
    return ResultCode->load();
}

void TSettingView::TakeColor(rgb_color* into)
{
    *into = ColCtrl->ValueAsColor();
    // The samples are painted from the record, so the colour must be stored before this call.
    DrawTriCol();
}

void TSettingView::ButtonPanelColClicked()
{
    TakeColor(&CustomSet->CtrlViewColor);
}

void TSettingView::ButtonLifeColClicked()
{
    TakeColor(&CustomSet->LifeColor);
}

void TSettingView::ButtonEmptyColClicked()
{
    TakeColor(&CustomSet->EmptyColor);
}

void TSettingView::ButtonHelpClicked()
{
    ShowHelp();
}
