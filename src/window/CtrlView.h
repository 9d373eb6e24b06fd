#pragma once

#include <View.h>

class BButton;
class BMessage;
class BTextControl;

// The control panel along the left edge of the main window: Go/Stop, Step and Enbloc,
// and the count of generations Enbloc advances. Its buttons send their commands to the
// field view.
class TCtrlView : public BView {
public:
    explicit TCtrlView(BRect frame);
    ~TCtrlView() override;

    void MessageReceived(BMessage* message) override;
    void AttachedToWindow() override;
    void AllAttached() override;
    void Draw(BRect update) override;

    int32 OptimumHeight() const;
    // The count typed into the panel: its first nine characters as a decimal number.
    int32 EnblocNum() const;
    void EnableCtrlRqtd();
    void EnableCtrl();
    void DisableCtrlRqtd();
    void DisableCtrl();
    void ChangeViewColRqtd();

private:
    int32 fOptimumHeight = 0;
    BButton* fGoStop = nullptr;
    BButton* fStep = nullptr;
    BButton* fEnbloc = nullptr;
    BTextControl* fEnblocCount = nullptr;
    BView* fFieldView = nullptr;
};
