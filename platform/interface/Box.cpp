/*
 * Draws a labelled border through ControlLook in the current view colour. The setters ask for a
 * redraw only when the value really changes.
 */
#include "Box.h"

#include "ControlLook.h"

BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags, border_style border)
    : BView(frame, name, resizingMode, flags)
    , fBorder(border)
{
}

BBox::~BBox() = default;

void BBox::AttachedToWindow()
{
    // Takes on the parent's colour when attached, so the box blends into what it stands on.
    if (Parent() != nullptr)
        SetViewColor(Parent()->ViewColor());
}

void BBox::Draw(BRect)
{
    ControlLook::DrawBoxBorder(this, Bounds(), ViewColor(), fBorder, Label());
}

// The border follows the edges, so all of it is drawn again.
void BBox::FrameResized(float, float)
{
    Invalidate();
}

void BBox::SetLabel(const char* label)
{
    // A null label is stored as an empty one, which Label() hands back as null, so both mean no
    // label.
    std::string value = label != nullptr ? label : "";
    if (value == fLabel)
        return;
    fLabel = std::move(value);
    Invalidate();
}

void BBox::SetBorder(border_style border)
{
    if (border == fBorder)
        return;
    fBorder = border;
    Invalidate();
}
