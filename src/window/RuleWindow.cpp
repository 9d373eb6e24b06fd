/*
 * Lets the user type or pick a life rule in a modal dialog and hands the choice to the thread that
 * waits in Go(). Buttons send messages to the window: a preset's message fills the text field, OK
 * parses the field, and Cancel, Escape, the close box and destruction end in Finish(). The answer
 * travels in a shared record of two atomics that outlives the window. Its rule is stored before
 * its code leaves kOpen, so a waiter that sees kConfirmed reads a complete rule.
 */
#include "RuleWindow.h"

#include "MessageCodes.h"

#include <Common.h>
#include <ExtraMsg.h>

#include <AppDefs.h>
#include <Button.h>
#include <ControlLook.h>
#include <Looper.h>
#include <Message.h>
#include <Messenger.h>
#include <OS.h>
#include <String.h>
#include <StringView.h>
#include <TextControl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr bigtime_t kPollPeriod = 100000;
constexpr int32 kOpen = 0;
constexpr int32 kConfirmed = 1;
constexpr int32 kCancelled = 2;

constexpr float kGap = 10;
constexpr float kButtonWidth = 70;
constexpr float kButtonHeight = 30;
constexpr float kPresetHeight = 26;
// Room for the longest rule, every count in both parts.
constexpr float kLeastFieldWidth = 220;
constexpr const char* kPresetIndex = "index";

const char* Extra(int32 entry)
{
    return TExtraMsg::Shown(entry);
}

const char* Catalogue(int32 entry)
{
    return TLLMsg::Shown(entry);
}

std::string PresetLabel(const LifeRule::Preset& preset)
{
    return std::string(preset.name) + "  " + preset.text;
}

// Puts both masks in one word, so that a single atomic store carries the whole rule: birth 0x0008
// and survival 0x000C become 0x0008000C. The cast precedes the shift to keep the shift unsigned.
uint32 Packed(const LifeRule& rule)
{
    return static_cast<uint32>(rule.Birth()) << 16 | rule.Survival();
}

LifeRule Unpacked(uint32 packed)
{
    return LifeRule(static_cast<uint16>(packed >> 16), static_cast<uint16>(packed & 0xFFFF));
}

} // namespace

// Closable, so that the desktop's close box gives an answer too; neither resizable,
// zoomable nor minimizable, so the desktop gives it a dialog's frame.
TRuleWindow::TRuleWindow(BRect frame, const LifeRule& rule)
    : BWindow(frame, Extra(XM::RuleTitle), B_TITLED_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
        B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE, B_CURRENT_WORKSPACE)
    , fAnswer(std::make_shared<Answer>())
{
    BRect owner = frame;
    auto* background = new BView(frame.OffsetToCopy(0, 0), "RuleView", B_FOLLOW_ALL, B_WILL_DRAW);
    background->SetViewColor(ControlLook::PanelColor());
    AddChild(background);

    font_height height;
    background->GetFontHeight(&height);
    const float line = std::ceil(height.ascent + height.descent) + 2;
    float width = kLeastFieldWidth;
    for (const char* text : { Extra(XM::RuleLabel), Extra(XM::RulePresets) })
        width = std::max(width, std::ceil(background->StringWidth(text)));
    for (const LifeRule::Preset& preset : LifeRule::kPreset)
        width
            = std::max(width, std::ceil(background->StringWidth(PresetLabel(preset).c_str())) + 24);
    width = std::max(width, 2 * kButtonWidth + kGap);

    float top = kGap;
    background->AddChild(new BStringView(
        BRect(kGap, top, kGap + width, top + line - 1), "RuleLabel", Extra(XM::RuleLabel)));
    top += line + 4;
    // A bottom of 0 lets the platform give the field the height its font needs.
    RuleField = new BTextControl(
        BRect(kGap, top, kGap + width, 0), "RuleText", nullptr, rule.Text().c_str(), nullptr);
    background->AddChild(RuleField);
    // Read back from the field, since its height was not known when its frame was given.
    top = RuleField->Frame().bottom + 2 * kGap;

    background->AddChild(new BStringView(
        BRect(kGap, top, kGap + width, top + line - 1), "RulePresets", Extra(XM::RulePresets)));
    top += line + 4;
    // One message code serves all the presets; the index in the message tells them apart.
    for (size_t i = 0; i < LifeRule::kPresets; i++) {
        auto* message = new BMessage(MessageCode::kRulePreset);
        message->AddInt32(kPresetIndex, static_cast<int32>(i));
        PresetButton[i] = new BButton(BRect(kGap, top, kGap + width, top + kPresetHeight - 1),
            nullptr, PresetLabel(LifeRule::kPreset[i]).c_str(), message);
        background->AddChild(PresetButton[i]);
        top = PresetButton[i]->Frame().bottom + 4;
    }

    top += kGap;
    // The buttons are laid out from the right edge: with a width of 220 it is 230, Cancel spans 80
    // to 150 and OK 160 to 230.
    float right = kGap + width;
    ButtonCancel = new BButton(BRect(right - 2 * kButtonWidth - kGap, top,
                                   right - kButtonWidth - kGap, top + kButtonHeight),
        "ButtonCancel", Catalogue(LL::Cancel), new BMessage(MessageCode::kRuleCancel));
    background->AddChild(ButtonCancel);
    ButtonOK = new BButton(BRect(right - kButtonWidth, top, right, top + kButtonHeight), "ButtonOK",
        Catalogue(LL::Ok), new BMessage(MessageCode::kRuleOk));
    ButtonOK->MakeDefault(true);
    background->AddChild(ButtonOK);

    // The size follows from the controls, so it is set after them, and before centring, which
    // depends on it.
    ResizeTo(right + kGap, ButtonOK->Frame().bottom + kGap);
    CenterIn(owner);
    RuleField->MakeFocus(true);
    RuleField->SelectAll();
}

// A dialog that ends before the user has answered counts as cancelled, so that Go()
// never waits for a window that is gone.
TRuleWindow::~TRuleWindow()
{
    Finish(kCancelled);
}

void TRuleWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case MessageCode::kRulePreset: {
        int32 index = -1;
        // The sign is tested before the cast, which would turn a negative index into a huge
        // size_t.
        if (message->FindInt32(kPresetIndex, &index) == B_OK && index >= 0
            && static_cast<size_t>(index) < LifeRule::kPresets) {
            RuleField->SetText(LifeRule::kPreset[index].text);
            RuleField->MakeFocus(true);
        }
        break;
    }
    case MessageCode::kRuleOk:
        OkClicked();
        break;
    case MessageCode::kRuleCancel:
        Finish(kCancelled);
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

// Messages pass here before they reach the focused control, so Escape is caught even while the
// text field has the focus. The whole string is compared, so a longer sequence that begins with
// the escape byte goes on to the base class.
void TRuleWindow::DispatchMessage(BMessage* message, BHandler* target)
{
    const char* bytes = nullptr;
    if (message->what == B_KEY_DOWN && message->FindString("bytes", &bytes) == B_OK
        && bytes != nullptr && std::strcmp(bytes, "\x1b") == 0) {
        Finish(kCancelled);
        return;
    }
    BWindow::DispatchMessage(message, target);
}

bool TRuleWindow::QuitRequested()
{
    Finish(kCancelled);
    return true;
}

// The alert runs in the dialog's thread, which the window waiting in Go() does not need.
void TRuleWindow::OkClicked()
{
    std::optional<LifeRule> rule = LifeRule::FromText(RuleField->Text());
    if (!rule.has_value()) {
        BString text(Extra(XM::ErrBadRule));
        text.Append("\n").Append(RuleField->Text());
        AlertErr(text);
        RuleField->MakeFocus(true);
        RuleField->SelectAll();
        return;
    }
    // The rule goes in before the code: in the other order Go() could see kConfirmed and still
    // read 0.
    fAnswer->rule.store(Packed(*rule));
    Finish(kConfirmed);
}

// The first answer wins, because the exchange succeeds only while the code is kOpen. After OK has
// stored 1, the cancel from QuitRequested() or the destructor finds 1 instead of 0 and changes
// nothing.
void TRuleWindow::Finish(int32 code)
{
    int32 open = kOpen;
    fAnswer->code.compare_exchange_strong(open, code);
}

std::optional<LifeRule> TRuleWindow::Go()
{
    // Kept apart from the window, which may quit on its own once it is shown.
    std::shared_ptr<Answer> answer = fAnswer;
    // The predicate holds while no answer is stored. It uses the local pointer, not the member, so
    // it stays valid when the window is destroyed. A RunModal() that fails counts as cancelled.
    if (!RunModal(
            this, [&] { return answer->code.load() == kOpen; }, kPollPeriod)
        || answer->code.load() != kConfirmed)
        return std::nullopt;
    return Unpacked(answer->rule.load());
}
