/*
 * Lays out a modal dialog in its constructor and turns what the user does into one number in a
 * shared atomic. Jump, Cancel, Escape, the close box and the destructor end in Answer(), while
 * text that Parse() refuses only changes the error line. Go() has RunModal() wait while the atomic
 * holds kOpen, then reads the count through its own reference to it.
 */
#include "JumpWindow.h"

#include "JumpTarget.h"

#include <Common.h>
#include <ExtraMsg.h>
#include <MessageCodes.h>

#include <AppDefs.h>
#include <Button.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <StringView.h>
#include <TextControl.h>
#include <View.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr bigtime_t kPollPeriod = 20000;
// Lies outside the answers, which are 0 for cancel and 1 to 2147483647 for a jump.
constexpr int64 kOpen = -1;
constexpr float kMargin = 10;
constexpr float kButtonWidth = 80;
constexpr float kButtonHeight = 28;
constexpr float kLeastWidth = 300;

const char* Extra(int32 entry)
{
    return TExtraMsg::Shown(entry);
}

} // namespace

TJumpWindow::TJumpWindow(BRect frame, int64 generation)
    : BWindow(frame, Extra(XM::JumpTitle), B_TITLED_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
        B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE, B_CURRENT_WORKSPACE)
    , fGeneration(generation)
    , fResult(std::make_shared<std::atomic<int64>>(kOpen))
{
    BRect owner = frame;
    auto* background
        = new BView(frame.OffsetToCopy(0, 0), "JumpView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    AddChild(background);
    // As wide as the longest message needs.
    float width = kLeastWidth;
    // The errors are measured now because the window is not resized when one is shown; a text
    // 320.4 wide gives 321 + 20 = 341.
    for (int32 entry :
        { XM::JumpPrompt, XM::ErrJumpNotNumber, XM::ErrJumpPassed, XM::ErrJumpTooFar })
        width = std::max(width, std::ceil(background->StringWidth(Extra(entry))) + 2 * kMargin);
    float lineHeight = 18;

    auto* prompt = new BStringView(BRect(kMargin, kMargin, width - kMargin, kMargin + lineHeight),
        "JumpPrompt", Extra(XM::JumpPrompt));
    background->AddChild(prompt);
    float top = prompt->Frame().bottom + 6;
    // A bottom of 0 lets the platform give the field the height its font needs.
    fText = new BTextControl(
        BRect(kMargin, top, width - kMargin, 0), "JumpText", nullptr, "", nullptr);
    background->AddChild(fText);
    top = fText->Frame().bottom + 6;
    fError
        = new BStringView(BRect(kMargin, top, width - kMargin, top + lineHeight), "JumpError", "");
    background->AddChild(fError);
    top = fError->Frame().bottom + 10;

    // At width 300 Cancel spans 120 to 200 and Jump 210 to 290, one margin apart.
    auto* cancel = new BButton(BRect(width - kMargin - 2 * kButtonWidth - kMargin, top,
                                   width - 2 * kMargin - kButtonWidth, top + kButtonHeight),
        "JumpCancel", TLLMsg::Shown(LL::Cancel), new BMessage(MessageCode::kJumpCancel));
    background->AddChild(cancel);
    auto* jump = new BButton(
        BRect(width - kMargin - kButtonWidth, top, width - kMargin, top + kButtonHeight),
        "JumpButton", Extra(XM::JumpButton), new BMessage(MessageCode::kJumpGo));
    jump->MakeDefault(true);
    background->AddChild(jump);
    ResizeTo(width, jump->Frame().bottom + kMargin);
    // Centring needs the final size, so it follows ResizeTo().
    CenterIn(owner);
    fText->MakeFocus(true);
}

TJumpWindow::~TJumpWindow()
{
    // Frees a Go() that is still waiting; after an earlier answer this changes nothing.
    Answer(0);
}

void TJumpWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case MessageCode::kJumpGo:
        JumpClicked();
        break;
    case MessageCode::kJumpCancel:
        Answer(0);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

void TJumpWindow::DispatchMessage(BMessage* message, BHandler* target)
{
    const char* bytes = nullptr;
    // Caught before dispatch, since the focused text control would otherwise get the key first.
    if (message->what == B_KEY_DOWN && message->FindString("bytes", &bytes) == B_OK
        && bytes != nullptr && std::strcmp(bytes, "\x1b") == 0) {
        Answer(0);
        return;
    }
    BWindow::DispatchMessage(message, target);
}

bool TJumpWindow::QuitRequested()
{
    Answer(0);
    return true;
}

void TJumpWindow::JumpClicked()
{
    uint32 count = 0;
    switch (TJumpTarget::Parse(fText->Text(), fGeneration, &count)) {
    case TJumpTarget::Result::kOk:
        // Parse() gives at least 1 here, so a jump can't be mistaken for the 0 of a cancel.
        Answer(count);
        return;
    case TJumpTarget::Result::kNotNumber:
        fError->SetText(Extra(XM::ErrJumpNotNumber));
        break;
    case TJumpTarget::Result::kPassed:
        fError->SetText(Extra(XM::ErrJumpPassed));
        break;
    case TJumpTarget::Result::kTooFar:
        fError->SetText(Extra(XM::ErrJumpTooFar));
        break;
    }
    // fResult is still kOpen, so the dialog stays and the user can correct the text.
    fText->MakeFocus(true);
}

// Only the first answer counts.
void TJumpWindow::Answer(int64 result)
{
    int64 open = kOpen;
    // On failure the exchange writes the value it found into open, hence the local copy of kOpen.
    fResult->compare_exchange_strong(open, result);
}

uint32 TJumpWindow::Go()
{
    // Kept apart from the window, which may quit on its own once it is shown.
    std::shared_ptr<std::atomic<int64>> result = fResult;
    if (!RunModal(
            this, [&] { return result->load() == kOpen; }, kPollPeriod))
        return 0;
    // Without the lower bound, a leftover -1 would become 4294967295 generations.
    return static_cast<uint32>(std::max<int64>(result->load(), 0));
}
