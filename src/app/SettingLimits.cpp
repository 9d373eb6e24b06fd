/*
 * Brings loaded settings into range by changing the records in place. Numbers out of range move to
 * the nearest bound, while an unusable language, rule or frame is replaced by the value of a
 * freshly constructed record. Nothing is reported to the caller.
 */
#include "SettingLimits.h"

#include <LifeRule.h>

#include <cmath>
#include <cstdio>

void TSettingLimits::Apply(TCustomSet* settings)
{
    settings->XBlocks = Clamp(settings->XBlocks, kMinBlocks, kMaxBlocks);
    settings->YBlocks = Clamp(settings->YBlocks, kMinBlocks, kMaxBlocks);
    settings->XBlockSize = Clamp(settings->XBlockSize, kMinBlockSize, kMaxBlockSize);
    settings->YBlockSize = Clamp(settings->YBlockSize, kMinBlockSize, kMaxBlockSize);
    settings->Interval = Clamp(settings->Interval, kMinInterval, kMaxInterval);
    if (settings->Language != 0 && settings->Language != 1)
        settings->Language = TCustomSet().Language;
    settings->ShowGrid = settings->ShowGrid != 0 ? 1 : 0;
    // Writing back the parsed rule's own text, not the input, makes different spellings of one
    // rule end up the same.
    std::optional<LifeRule> rule = LifeRule::FromText(settings->Rule.Text);
    std::snprintf(settings->Rule.Text, TRuleText::kSize, "%s",
        rule.has_value() ? rule->Text().c_str() : TRuleText().Text);
}

void TSettingLimits::Apply(TExitState* state, BRect screen)
{
    BRect frame = state->WindowFrame;
    bool finite = std::isfinite(frame.left) && std::isfinite(frame.top)
        && std::isfinite(frame.right) && std::isfinite(frame.bottom);
    bool sane = finite && frame.Width() > 0 && frame.Height() > 0 && frame.Width() <= kMaxFrameSide
        && frame.Height() <= kMaxFrameSide;
    if (sane && screen.IsValid())
        sane = frame.Intersects(screen);
    // The frame is replaced whole, never shifted or shrunk: left 100 and right 100 give width 0,
    // so all four sides revert.
    if (!sane)
        state->WindowFrame = TExitState().WindowFrame;
}

int32 TSettingLimits::Clamp(int32 value, int32 low, int32 high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}
