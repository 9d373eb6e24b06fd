#pragma once

#include <View.h>

#include <atomic>
#include <memory>

class BBox;
class BButton;
class BColorControl;
class BMessage;
class BRadioButton;
class BTextControl;
struct TCustomSet;

// The contents of the settings dialog: the field size and cell size boxes, the colour
// box with its picker, three buttons that take the picked colour and their samples, the
// interval, the language, and Help, Cancel and OK. The controls are built when the view
// is attached, from the fonts and the catalogue's texts, so longer texts make wider
// boxes. The view edits the record it is given: the colour buttons write into it at
// once, OK writes the numbers (each kept to its minimum) and the language.
class TSettingView : public BView {
public:
    // The record must outlive the view; it stays the caller's.
    TSettingView(BRect frame, TCustomSet* customSet);
    ~TSettingView() override;

    void MessageReceived(BMessage* message) override;
    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;

    void ButtonOKClicked();
    void DrawCurrentCol();
    void DrawTriCol();
    int32 Result() const;
    void ColCtrlChanged();
    void ButtonPanelColClicked();
    void ButtonLifeColClicked();
    void ButtonEmptyColClicked();
    void ButtonHelpClicked();
    void ButtonCancelClicked();

    // 0 while the dialog is open, 1 after OK, 2 after Cancel. The dialog's thread
    // writes it and the thread waiting in the window's Go() reads it, also after the
    // view is gone, so it is atomic and shared.
    std::shared_ptr<std::atomic<int32>> ResultCode;
    BBox* BoxCol = nullptr;
    BButton* ButtonCancel = nullptr;
    BButton* ButtonEmptyCol = nullptr;
    BButton* ButtonHelp = nullptr;
    BButton* ButtonLifeCol = nullptr;
    BButton* ButtonOK = nullptr;
    BButton* ButtonPanelCol = nullptr;
    BColorControl* ColCtrl = nullptr;
    BRadioButton* RadioLang[2] = { nullptr, nullptr };
    BTextControl* TxtCtrlInterval = nullptr;
    BTextControl* TxtCtrlXBlocks = nullptr;
    BTextControl* TxtCtrlYBlocks = nullptr;
    BTextControl* TxtCtrlXBlockSize = nullptr;
    BTextControl* TxtCtrlYBlockSize = nullptr;
    TCustomSet* CustomSet;

private:
    // A box of two rows, each a label and a number field, with its frame's left-top
    // at the frame's; the box is sized to its fields and added to the view.
    BBox* AddSizeBox(BRect frame, const char* label, int32 first, int32 second,
        BTextControl** firstField, BTextControl** secondField);
    void AddColorBox(BPoint leftTop);
    // The interval's label and field; answers the label's frame.
    BRect AddInterval(BPoint leftTop);
    BBox* AddLanguageBox(BPoint leftTop);
    // The buttons' column ends at right, and OK and Cancel at bottom.
    void AddButtons(float right, float bottom);
    // The font's ascent, or ascent and descent.
    float LineHeight(bool withDescent) const;
    float RowLabelWidth() const;
    float LabelRoom(const char* label) const;
    // The sample under a colour button, in the colour box's coordinates.
    static BRect SampleOf(const BButton* button);
    void TakeColor(rgb_color* into);
};
