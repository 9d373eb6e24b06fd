/*
 * Builds and runs a modal dialog that reads a percentage, with one shared atomic carrying both its
 * state and its answer. The window's handlers move that value away from kOpen, while Go() polls it
 * from the calling thread through RunModal. Go() holds its own reference to the atomic, so the
 * answer can be read after the window has been deleted. A field that does not parse leaves the
 * value at kOpen, and the dialog stays up.
 */
#include "DensityWindow.h"

#include "Common.h"
#include "ExtraMsg.h"
#include "MessageCodes.h"

#include <AppDefs.h>
#include <Button.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <StringView.h>
#include <TextControl.h>
#include <View.h>

#include <cstdio>
#include <cstring>

namespace {

// In microseconds, the unit of bigtime_t: a tenth of a second.
constexpr bigtime_t kPollPeriod = 100000;
// Both markers lie outside 1 to 100, so neither can be mistaken for a density.
constexpr int32 kOpen = 0;
constexpr int32 kCancelled = -1;
constexpr float kGap = 10;
constexpr float kWidth = 300;
constexpr float kButtonWidth = 70;
constexpr float kButtonHeight = 30;
constexpr float kFieldWidth = 50;

} // namespace

TDensityWindow::TDensityWindow(BRect owner, int32 density)
    : BWindow(BRect(0, 0, kWidth, 100), TExtraMsg::Shown(XM::DensityTitle), B_TITLED_WINDOW_LOOK,
        B_MODAL_APP_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE,
        B_CURRENT_WORKSPACE)
    , fResult(std::make_shared<std::atomic<int32>>(kOpen))
{
    auto* background = new BView(Bounds(), "DensityView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    AddChild(background);

    const char* labelText = TExtraMsg::Shown(XM::DensityLabel);
    float labelWidth = background->StringWidth(labelText) + 2;
    char value[16];
    std::snprintf(value, sizeof value, "%d", static_cast<int>(density));
    // A bottom of 0 lets the platform give the field the height its font needs.
    fDensity = new BTextControl(
        BRect(kGap + labelWidth + 4, kGap, kGap + labelWidth + 4 + kFieldWidth, 0),
        "TxtCtrlDensity", nullptr, value, nullptr);
    fDensity->SetAlignment(B_ALIGN_RIGHT, B_ALIGN_RIGHT);
    // The field's real height is known only once it is built; the label beside it and the error
    // line below are placed from this frame.
    BRect field = fDensity->Frame();
    background->AddChild(new BStringView(
        BRect(kGap, field.top, kGap + labelWidth, field.bottom), "StrViewDensity", labelText));
    background->AddChild(fDensity);

    fError = new BStringView(
        BRect(kGap, field.bottom + kGap, kWidth - kGap, field.bottom + kGap + field.Height()),
        "StrViewDensityError", "");
    background->AddChild(fError);

    float top = fError->Frame().bottom + kGap;
    auto* cancel = new BButton(BRect(kWidth - 2 * kButtonWidth - 2 * kGap, top,
                                   kWidth - kButtonWidth - 2 * kGap, top + kButtonHeight),
        "ButtonCancel", TLLMsg::Shown(LL::Cancel), new BMessage(MessageCode::kDensityCancel));
    auto* ok
        = new BButton(BRect(kWidth - kButtonWidth - kGap, top, kWidth - kGap, top + kButtonHeight),
            "ButtonOK", TLLMsg::Shown(LL::Ok), new BMessage(MessageCode::kDensityOk));
    ok->MakeDefault(true);
    background->AddChild(cancel);
    background->AddChild(ok);
    cancel->SetTarget(this);
    ok->SetTarget(this);

    // The height of 100 given to BWindow is provisional. The final height follows from the
    // buttons, and centring has to come after it because it depends on the window's size.
    ResizeTo(kWidth, ok->Frame().bottom + kGap);
    CenterIn(owner);
    fDensity->MakeFocus(true);
    fDensity->SelectAll();
}

// A dialog that ends before the user has answered counts as cancelled, so that Go()
// never waits for a window that is gone.
TDensityWindow::~TDensityWindow()
{
    int32 open = kOpen;
    // Writes only while the value is still kOpen, so a density already taken by OK survives the
    // window's end.
    fResult->compare_exchange_strong(open, kCancelled);
}

void TDensityWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case MessageCode::kDensityOk:
        OkClicked();
        break;
    case MessageCode::kDensityCancel:
        fResult->store(kCancelled);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

// Looks at key presses before they reach the focused text field, so Escape cancels wherever the
// focus is. The key is consumed here; everything else goes on to BWindow.
void TDensityWindow::DispatchMessage(BMessage* message, BHandler* target)
{
    const char* bytes = nullptr;
    if (message->what == B_KEY_DOWN && message->FindString("bytes", &bytes) == B_OK
        && bytes != nullptr && std::strcmp(bytes, "\x1b") == 0) {
        fResult->store(kCancelled);
        return;
    }
    BWindow::DispatchMessage(message, target);
}

bool TDensityWindow::QuitRequested()
{
    int32 open = kOpen;
    // The same exchange as in the destructor: closing the window cancels an open dialog but does
    // not overwrite an answer.
    fResult->compare_exchange_strong(open, kCancelled);
    return true;
}

void TDensityWindow::OkClicked()
{
    int32 density = ParseDensity(fDensity->Text());
    if (density == 0) {
        fError->SetText(TExtraMsg::Shown(XM::DensityBad));
        fDensity->MakeFocus(true);
        fDensity->SelectAll();
        // The result is still kOpen here, so Go() keeps waiting and the user can correct the
        // selected text.
        return;
    }
    fResult->store(density);
}

// Reads blanks, digits, blanks, an optional percent sign and blanks, then insists on the end of
// the text. " 50 %" and "0050" both give 50, while "50%%", "5 0" and "%" give 0. As 0 is not a
// valid density, it can stand for failure.
int32 TDensityWindow::ParseDensity(const char* text)
{
    if (text == nullptr)
        return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        p++;
    int32 value = 0;
    int32 digits = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        // More than three digits is more than a hundred, leading zeros aside.
        if (++digits > 6)
            return 0;
        // At most six digits get here, so value stays below 1000000 and cannot overflow.
        value = value * 10 + (*p - '0');
    }
    while (*p == ' ' || *p == '\t')
        p++;
    if (*p == '%')
        p++;
    while (*p == ' ' || *p == '\t')
        p++;
    if (digits == 0 || *p != '\0' || value < 1 || value > 100)
        return 0;
    return value;
}

int32 TDensityWindow::Go()
{
    // Kept apart from the window, which may quit on its own once it is shown.
    std::shared_ptr<std::atomic<int32>> result = fResult;
    if (!RunModal(
            this, [&] { return result->load() == kOpen; }, kPollPeriod))
        return 0;
    // Only the local reference is used from here on, since the window may no longer exist. The
    // negative cancel marker becomes 0 for the caller.
    int32 answer = result->load();
    return answer > 0 ? answer : 0;
}
