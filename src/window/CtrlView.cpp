#include "CtrlView.h"

#include "Common.h"
#include "ExtraMsg.h"
#include "MessageCodes.h"

#include <Button.h>
#include <ControlLook.h>
#include <Message.h>
#include <OS.h>
#include <StringView.h>
#include <TextControl.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace {

constexpr uint32 kControlMode = B_FOLLOW_LEFT | B_FOLLOW_TOP;
constexpr uint32 kControlFlags = B_WILL_DRAW | B_NAVIGABLE;
// The count is read as at most this many characters, so it always fits in 32 bits.
constexpr int kCountLength = 9;
// The text after the count stands this far from the count's field, not against its edge.
constexpr float kCountLabelGap = 4;

// The statistics stand within the controls' margins.
constexpr float kStatsLeft = 10;
constexpr float kStatsRight = 90;
// The least room between the zoom's label and its figure.
constexpr float kLabelGap = 4;

const char* Catalogue(int32 entry)
{
    return TLLMsg::Shown(entry);
}

const char* Extra(int32 entry)
{
    return TExtraMsg::Shown(entry);
}

std::string Number(int64 value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%" PRId64, value);
    return text;
}

} // namespace

TCtrlView::TCtrlView(BRect frame)
    : BView(frame, "CtrlView", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, B_WILL_DRAW)
{
    // Each control is placed below the actual frame of the one above it, which the
    // platform may have made taller for its font.
    fGoStop = new BButton(BRect(10, 10, 90, 40), "ButtonGoStop", Catalogue(LL::GoButton),
        new BMessage(MessageCode::kGoStop), kControlMode, kControlFlags);
    AddChild(fGoStop);
    float bottom = fGoStop->Frame().bottom;

    fStep = new BButton(BRect(10, bottom + 10, 90, bottom + 40), "ButtonStep",
        Catalogue(LL::StepButton), new BMessage(MessageCode::kStep), kControlMode, kControlFlags);
    AddChild(fStep);
    bottom = fStep->Frame().bottom;

    fEnbloc = new BButton(BRect(10, bottom + 10, 90, bottom + 40), "ButtonEnbloc",
        Catalogue(LL::EnblocButton), new BMessage(MessageCode::kEnbloc), kControlMode,
        kControlFlags);
    AddChild(fEnbloc);
    bottom = fEnbloc->Frame().bottom;

    // A bottom of 0 lets the platform give the field the height its font needs.
    fEnblocCount = new BTextControl(BRect(10, bottom + 10, 54, 0), "TxtCtrlEnbloc", nullptr,
        Catalogue(LL::EnblocInitial), nullptr, kControlMode, kControlFlags);
    fEnblocCount->SetAlignment(B_ALIGN_RIGHT, B_ALIGN_RIGHT);
    AddChild(fEnblocCount);
    BRect count = fEnblocCount->Frame();

    AddChild(new BStringView(BRect(count.right + kCountLabelGap, count.top, 90, count.bottom),
        "StrViewEnbloc", Catalogue(LL::EnblocAfter), kControlMode, B_WILL_DRAW));

    fOptimumHeight = static_cast<int32>(count.bottom) + 10;

    fStats[kGenerationLabel] = Extra(XM::StatGeneration);
    fStats[kGeneration] = Number(0);
    fStats[kPopulationLabel] = Extra(XM::StatPopulation);
    fStats[kPopulation] = Number(0);
}

TCtrlView::~TCtrlView() = default;

void TCtrlView::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case MessageCode::kControlColours:
        ChangeViewColRqtd();
        break;
    case MessageCode::kDisableControls:
        DisableCtrlRqtd();
        break;
    case MessageCode::kEnableControls:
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

// The platform fills the panel with its view colour; the panel adds its statistics.
void TCtrlView::Draw(BRect update)
{
    rgb_color background = ViewColor();
    SetHighColor(ControlLook::TextColor(background));
    SetLowColor(background);
    SetDrawingMode(B_OP_OVER);
    font_height height;
    GetFontHeight(&height);
    for (int32 line = 0; line < kStatsLines; line++) {
        BRect frame = StatsFrame(line);
        const std::string& text = fStats[line];
        if (text.empty() || !frame.Intersects(update))
            continue;
        // The file's name gives way to the pointer's cell on the line they share.
        if (line == kFileName && !fStats[kPointerCell].empty())
            continue;
        // Labels stand at the left, numbers at the right, where their last digits line up.
        float x = IsLabel(line) ? frame.left : frame.right + 1 - StringWidth(text.c_str());
        float baseline = frame.top + std::ceil(height.ascent) - 1;
        DrawString(text.c_str(), BPoint(x, baseline));
        // The label gives way to a figure too wide to stand beside it.
        const char* label = Extra(XM::StatZoom);
        if (line == kZoom && frame.left + StringWidth(label) + kLabelGap < x)
            DrawString(label, BPoint(frame.left, baseline));
    }
}

BRect TCtrlView::StatsFrame(int32 line) const
{
    float lineHeight = ControlLook::LineHeight(this);
    float top = static_cast<float>(fOptimumHeight) + static_cast<float>(Row(line)) * lineHeight;
    return BRect(kStatsLeft, top, kStatsRight, top + lineHeight - 1);
}

const std::string& TCtrlView::StatsText(int32 line) const
{
    static const std::string none;
    return line >= 0 && line < kStatsLines ? fStats[line] : none;
}

void TCtrlView::ShowStats(int64 generation, int64 population, bool running, RunEnd end)
{
    ShowStats(generation, population, running, end, system_time());
}

void TCtrlView::ShowStats(
    int64 generation, int64 population, bool running, RunEnd end, bigtime_t when)
{
    if (running) {
        NoteSample(generation, when);
    } else {
        fSampleCount = 0;
        fNextSample = 0;
        fSpeedShownAt = 0;
    }
    SetStatsText(kGeneration, Number(generation));
    SetStatsText(kPopulation, Number(population));
    std::string last;
    if (running) {
        // A figure that changed with every generation could not be read; the speed is
        // shown again a few times a second.
        if (!fStats[kSpeed].empty() && when - fSpeedShownAt < kSpeedPeriod)
            return;
        last = SpeedText();
        if (!last.empty())
            fSpeedShownAt = when;
    } else if (end == RunEnd::kSettled)
        last = Extra(XM::StatSettled);
    else if (end == RunEnd::kDead)
        last = Extra(XM::StatDead);
    SetStatsText(kSpeed, std::move(last));
}

void TCtrlView::ShowZoom(int32 blockWidth, int32 blockHeight, int32 cellsPerPixel)
{
    SetStatsText(kZoom, ZoomText(blockWidth, blockHeight, cellsPerPixel));
}

std::string TCtrlView::ZoomText(int32 blockWidth, int32 blockHeight, int32 cellsPerPixel)
{
    if (cellsPerPixel > 1)
        return "1:" + Number(cellsPerPixel);
    if (blockWidth == blockHeight)
        return Number(blockWidth) + ":1";
    return Number(blockWidth) + "×" + Number(blockHeight) + ":1";
}

void TCtrlView::ShowStep(uint32 generations)
{
    if (generations == 1) {
        SetStatsText(kStep, std::string());
        return;
    }
    if (generations == 0) {
        SetStatsText(kStep, Extra(XM::StatFullSpeed));
        return;
    }
    SetStatsText(kStep, std::string(Extra(XM::StatStep)) + " " + Number(generations));
}

void TCtrlView::ShowJump(uint32 done, uint32 total)
{
    int64 percent = total > 0 ? static_cast<int64>(done) * 100 / total : 100;
    SetStatsText(kStep, std::string(Extra(XM::StatJump)) + " " + Number(percent) + " %");
}

// Asked with every drawing of the field, so a rule already shown costs no measuring.
void TCtrlView::ShowRule(const std::string& text)
{
    if (text == fRuleShown)
        return;
    fRuleShown = text;
    size_t slash = text.find('/');
    if (slash == std::string::npos || StringWidth(text.c_str()) <= StatsFrame(kRule).Width() + 1) {
        SetStatsText(kRule, text);
        SetStatsText(kRuleMore, std::string());
        return;
    }
    // The line break stands for the slash.
    SetStatsText(kRule, text.substr(0, slash));
    SetStatsText(kRuleMore, text.substr(slash + 1));
}

// Only the part of the line that the old text and the new one cover is drawn again.
void TCtrlView::SetStatsText(int32 line, std::string text)
{
    if (fStats[line] == text)
        return;
    float width = std::max(StringWidth(fStats[line].c_str()), StringWidth(text.c_str()));
    bool moves = Collapses(line) && fStats[line].empty() != text.empty();
    fStats[line] = std::move(text);
    BRect frame = StatsFrame(line);
    // A line that comes or goes moves every line below it.
    if (moves) {
        Invalidate(BRect(kStatsLeft, frame.top, kStatsRight, Bounds().bottom));
        return;
    }
    // Either text of the shared line may show or hide the other, so it is drawn whole.
    bool shared = line == kPointerCell || line == kFileName;
    if (IsLabel(line) && !shared)
        frame.right = std::min(frame.right, frame.left + std::ceil(width));
    else if (!shared)
        frame.left = std::max(frame.left, frame.right - std::ceil(width));
    Invalidate(frame);
}

bool TCtrlView::Collapses(int32 line)
{
    return line == kStep || line == kRuleMore;
}

// A window of the usual height has room for eight lines: the ones that can go without
// give way while they are empty, and the pointer's cell and the file's name share the
// last line, which the pointer takes while it is over the field.
int32 TCtrlView::Row(int32 line) const
{
    if (line == kFileName)
        line = kPointerCell;
    int32 row = 0;
    for (int32 above = 0; above < line && above < kStatsLines; above++) {
        if (!Collapses(above) || !fStats[above].empty())
            row++;
    }
    return row;
}

bool TCtrlView::IsLabel(int32 line)
{
    return line == kGenerationLabel || line == kPopulationLabel || line == kRule
        || line == kRuleMore || line == kPointerCell || line == kFileName;
}

void TCtrlView::ShowPointerCell(std::string cell)
{
    SetStatsText(kPointerCell, std::move(cell));
}

void TCtrlView::ShowFileName(const std::string& name)
{
    const float room = kStatsRight - kStatsLeft;
    std::string shown = name;
    if (StringWidth(shown.c_str()) > room) {
        static const char kEllipsis[] = "\u2026";
        // Whole characters are taken off the end until the rest and the ellipsis fit.
        while (!shown.empty() && StringWidth((shown + kEllipsis).c_str()) > room) {
            auto continuation
                = [&] { return (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80; };
            while (shown.size() > 1 && continuation())
                shown.pop_back();
            shown.pop_back();
        }
        shown += kEllipsis;
    }
    SetStatsText(kFileName, std::move(shown));
}

// A generation drawn twice (a redraw between two pulses) is noted once.
void TCtrlView::NoteSample(int64 generation, bigtime_t when)
{
    if (fSampleCount > 0) {
        const Sample& newest = fSamples[(fNextSample + kSamples - 1) % kSamples];
        if (newest.generation == generation)
            return;
    }
    fSamples[fNextSample] = Sample { generation, when };
    fNextSample = (fNextSample + 1) % kSamples;
    if (fSampleCount < kSamples)
        fSampleCount++;
}

// Three quarters of the interval: the first generation of a run may take longer to
// compute than the next, which shortens the time between them a little. No more than a
// fifth of a second, though: at full speed the field is drawn up to 60 times a second,
// and the samples kept then span less than a long interval.
bigtime_t TCtrlView::ShortestMeasure()
{
    constexpr bigtime_t kLongest = 200000;
    int32 interval = gxCustomSet != nullptr ? gxCustomSet->Interval : 0;
    return std::clamp<bigtime_t>(static_cast<bigtime_t>(interval) * 750, 1, kLongest);
}

// Empty until two generations lie far enough apart, the time between them being the
// measure.
std::string TCtrlView::SpeedText() const
{
    if (fSampleCount < 2)
        return std::string();
    const Sample& oldest = fSamples[(fNextSample + kSamples - fSampleCount) % kSamples];
    const Sample& newest = fSamples[(fNextSample + kSamples - 1) % kSamples];
    bigtime_t elapsed = newest.when - oldest.when;
    if (elapsed < ShortestMeasure())
        return std::string();
    double rate = static_cast<double>(newest.generation - oldest.generation) * 1e6
        / static_cast<double>(elapsed);
    char text[64];
    // Tenths matter only at the slow speeds a run is usually given; the speeds of full
    // speed on a small field are given in thousands or millions, to fit the line.
    const char* unit = Extra(XM::StatSpeed);
    if (rate < 100)
        std::snprintf(text, sizeof text, "%.1f %s", rate, unit);
    else if (rate < 9999.5)
        std::snprintf(text, sizeof text, "%.0f %s", rate, unit);
    else if (rate < 999500)
        std::snprintf(text, sizeof text, "%.0fk %s", rate / 1e3, unit);
    else if (rate < 9.95e6)
        std::snprintf(text, sizeof text, "%.1fM %s", rate / 1e6, unit);
    else
        std::snprintf(text, sizeof text, "%.0fM %s", rate / 1e6, unit);
    return text;
}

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
