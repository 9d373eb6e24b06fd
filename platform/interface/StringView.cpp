/*
 * Draws one line of text over the view colour taken from the parent on attachment. The setters
 * repaint only when the value differs and leave the frame alone, so a caller that wants a fitting
 * frame calls ResizeToPreferred() afterwards.
 */
#include "StringView.h"

#include "ControlLook.h"

#include <cmath>

BStringView::BStringView(
    BRect frame, const char* name, const char* text, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags)
    , fText(text != nullptr ? text : "")
{
}

BStringView::~BStringView() = default;

void BStringView::AttachedToWindow()
{
    if (Parent() != nullptr)
        SetViewColor(Parent()->ViewColor());
}

void BStringView::Draw(BRect)
{
    ControlLook::DrawLabel(this, fText.c_str(), Bounds(), ViewColor(), 0, fAlignment);
}

void BStringView::SetText(const char* text)
{
    // Copied before fText changes, so text may point into fText itself; null becomes empty text.
    std::string value = text != nullptr ? text : "";
    if (value == fText)
        return;
    fText = std::move(value);
    Invalidate();
}

void BStringView::SetAlignment(alignment align)
{
    if (align == fAlignment)
        return;
    fAlignment = align;
    Invalidate();
}

void BStringView::GetPreferredSize(float* width, float* height) const
{
    if (width != nullptr)
        *width = std::ceil(StringWidth(fText.c_str()));
    // Frames are inclusive, so a line of 15 pixels needs a height of 14.
    if (height != nullptr)
        *height = ControlLook::LineHeight(this) - 1;
}

void BStringView::ResizeToPreferred()
{
    float width, height;
    GetPreferredSize(&width, &height);
    ResizeTo(width, height);
}
