/*
 * Paints an alert's icon and then its text, using lines that were broken beforehand, so nothing
 * here wraps or measures width.
 */
#include "AlertView.h"

#include "ControlLook.h"

#include <cmath>

AlertView::AlertView(BRect frame, alert_type type)
    : BView(frame, "AlertView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
    , fType(type)
{
    SetViewColor(ControlLook::PanelColor());
}

void AlertView::Draw(BRect)
{
    AlertIcon::Draw(this, IconLeftTop(), fType);
    font_height height;
    GetFontHeight(&height);
    SetHighColor(ControlLook::TextColor(ViewColor()));
    SetLowColor(ViewColor());
    // DrawString places text by its baseline, so the first line is lowered by the rounded-up
    // ascent to put its top at fTextLeftTop.
    float baseline = fTextLeftTop.y + std::ceil(height.ascent);
    for (const std::string& line : fLines) {
        DrawString(line.c_str(), BPoint(fTextLeftTop.x, baseline));
        baseline += LineHeight();
    }
}

void AlertView::SetText(std::vector<std::string> lines, BPoint textLeftTop)
{
    fLines = std::move(lines);
    fTextLeftTop = textLeftTop;
    Invalidate();
}

float AlertView::LineHeight() const
{
    return ControlLook::LineHeight(this);
}

BPoint AlertView::IconLeftTop() const
{
    return BPoint(12, 12);
}
