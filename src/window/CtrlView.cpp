#include "CtrlView.h"

#include "Common.h"

#include <Button.h>
#include <Message.h>
#include <StringView.h>
#include <TextControl.h>

namespace {

constexpr uint32 kControlMode = B_FOLLOW_LEFT | B_FOLLOW_TOP;
constexpr uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;
// The count is read as at most this many characters, so it always fits in 32 bits.
constexpr int kCountLength = 9;

const char* Catalogue(int32 entry)
{
    return gxLLMsg != nullptr ? gxLLMsg->Text(entry) : "";
}

} // namespace

TCtrlView::TCtrlView(BRect frame)
    : BView(frame, "CtrlView", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, B_WILL_DRAW)
{
    // Each control is placed below the actual frame of the one above it, which the
    // platform may have made taller for its font.
    fGoStop = new BButton(BRect(10, 10, 90, 40), "ButtonGoStop", Catalogue(LL::GoButton),
        new BMessage('gost'), kControlMode, kControlFlags);
    AddChild(fGoStop);
    float bottom = fGoStop->Frame().bottom;

    fStep = new BButton(BRect(10, bottom + 10, 90, bottom + 40), "ButtonStep",
        Catalogue(LL::StepButton), new BMessage('step'), kControlMode, kControlFlags);
    AddChild(fStep);
    bottom = fStep->Frame().bottom;

    fEnbloc = new BButton(BRect(10, bottom + 10, 90, bottom + 40), "ButtonEnbloc",
        Catalogue(LL::EnblocButton), new BMessage('bloc'), kControlMode, kControlFlags);
    AddChild(fEnbloc);
    bottom = fEnbloc->Frame().bottom;

    // A bottom of 0 lets the platform give the field the height its font needs.
    fEnblocCount = new BTextControl(BRect(10, bottom + 10, 54, 0), "TxtCtrlEnbloc", nullptr,
        Catalogue(LL::EnblocInitial), nullptr, kControlMode, kControlFlags);
    fEnblocCount->SetAlignment(B_ALIGN_RIGHT, B_ALIGN_RIGHT);
    AddChild(fEnblocCount);
    BRect count = fEnblocCount->Frame();

    AddChild(new BStringView(BRect(54, count.top, 90, count.bottom), "StrViewEnbloc",
        Catalogue(LL::EnblocAfter), kControlMode, B_WILL_DRAW));

    fOptimumHeight = static_cast<int32>(count.bottom) + 10;
}

TCtrlView::~TCtrlView() = default;

void TCtrlView::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case 'cvcl':
        ChangeViewColRqtd();
        break;
    case 'dctl':
        DisableCtrlRqtd();
        break;
    case 'ectl':
        EnableCtrlRqtd();
        break;
    default:
        BView::MessageReceived(message);
        break;
    }
}

void TCtrlView::AttachedToWindow() { }

void TCtrlView::AllAttached()
{
    BView* background = Parent();
    fFieldView = background != nullptr ? background->FindView("FieldView") : nullptr;
    if (fFieldView != nullptr) {
        fGoStop->SetTarget(fFieldView);
        fStep->SetTarget(fFieldView);
        fEnbloc->SetTarget(fFieldView);
    }
    fGoStop->MakeFocus(true);
}

// The platform fills the panel with its view colour.
void TCtrlView::Draw(BRect) { }

int32 TCtrlView::OptimumHeight() const
{
    return fOptimumHeight;
}

int32 TCtrlView::EnblocNum() const
{
    return StrToInt(fEnblocCount->Text(), kCountLength);
}

void TCtrlView::EnableCtrlRqtd()
{
    EnableCtrl();
}

void TCtrlView::EnableCtrl()
{
    fGoStop->SetLabel(Catalogue(LL::GoButton));
    fStep->SetEnabled(true);
    fEnbloc->SetEnabled(true);
    fEnblocCount->SetEnabled(true);
}

void TCtrlView::DisableCtrlRqtd()
{
    DisableCtrl();
}

void TCtrlView::DisableCtrl()
{
    fGoStop->SetLabel(Catalogue(LL::StopButton));
    fStep->SetEnabled(false);
    fEnbloc->SetEnabled(false);
    fEnblocCount->SetEnabled(false);
}

void TCtrlView::ChangeViewColRqtd()
{
    if (gxCustomSet == nullptr)
        return;
    rgb_color color = gxCustomSet->CtrlViewColor;
    SetViewColor(color);
    Invalidate();
    for (int32 index = 0; BView* child = ChildAt(index); index++) {
        child->SetViewColor(color);
        child->Invalidate();
    }
}
