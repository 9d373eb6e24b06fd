/*
 * Turns pointer positions and key presses into a packed colour and paints the ramps that show it.
 * Geometry() works out the pieces afresh from the layout and the cell size, and both hit testing
 * and drawing use it, so the two agree. User input passes through WithLevel() and ChangeByUser(),
 * which sets the value and invokes. A drag lives in fDragRamp from press to release, with -1 for
 * none, while fKeyRamp keeps the ramp the keys act on.
 */
#include "ColorControl.h"

#include "ControlLook.h"
#include "Window.h"

#include <AppDefs.h>
#include <Looper.h>
#include <Message.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int32 kTop = 255;

int32 Pack(rgb_color color)
{
    // The casts come before the shifts because a uint8 would widen to int, where red shifted by 24
    // can run into the sign bit. Opaque red packs as 0xFF0000FF.
    uint32 packed = (uint32(color.red) << 24) | (uint32(color.green) << 16)
        | (uint32(color.blue) << 8) | color.alpha;
    return static_cast<int32>(packed);
}

rgb_color Unpack(int32 value)
{
    uint32 packed = static_cast<uint32>(value);
    return make_color(static_cast<uint8>(packed >> 24), static_cast<uint8>(packed >> 16),
        static_cast<uint8>(packed >> 8), static_cast<uint8>(packed));
}

float UsableCellSize(float cellSize)
{
    return std::isfinite(cellSize) && cellSize >= 1 ? cellSize : 1;
}

} // namespace

// The frame is worked out before the members exist, which is why FrameFor() is static and corrects
// the cell size itself.
BColorControl::BColorControl(BPoint leftTop, color_control_layout layout, float cellSize,
    const char* name, BMessage* message, bool)
    : BControl(FrameFor(leftTop, layout, cellSize), name, nullptr, message,
        B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE)
    , fLayout(layout)
    , fCellSize(UsableCellSize(cellSize))
{
}

BColorControl::~BColorControl() = default;

int32 BColorControl::ColumnsOf(color_control_layout layout)
{
    switch (layout) {
    case B_CELLS_4x64:
        return 4;
    case B_CELLS_8x32:
        return 8;
    case B_CELLS_16x16:
        return 16;
    case B_CELLS_64x4:
        return 64;
    default:
        return 32;
    }
}

int32 BColorControl::RowsOf(color_control_layout layout)
{
    return 256 / ColumnsOf(layout);
}

BRect BColorControl::FrameFor(BPoint leftTop, color_control_layout layout, float cellSize)
{
    float side = UsableCellSize(cellSize);
    float width = std::floor(ColumnsOf(layout) * side);
    float height = std::floor(RowsOf(layout) * side);
    // A BRect includes its right and bottom edges, hence the 1 taken off: 32 x 8 cells of side 8
    // make 256 x 64 pixels, from 0 to 255 and 0 to 63.
    return BRect(leftTop.x, leftTop.y, leftTop.x + width - 1, leftTop.y + height - 1);
}

// The value.

void BColorControl::SetValue(int32 value)
{
    BControl::SetValue(value);
}

void BColorControl::SetValue(rgb_color color)
{
    SetValue(Pack(color));
}

rgb_color BColorControl::ValueAsColor() const
{
    return Unpack(Value());
}

rgb_color BColorControl::WithLevel(rgb_color color, int32 ramp, int32 level)
{
    // Clamping here lets KeyDown() step past the ends: a level of 256 becomes 255 and -1 becomes
    // 0. Alpha is left as it came.
    uint8 component = static_cast<uint8>(std::clamp(level, int32(0), kTop));
    switch (ramp) {
    case kRed:
        color.red = component;
        break;
    case kGreen:
        color.green = component;
        break;
    case kBlue:
        color.blue = component;
        break;
    default:
        color.red = color.green = color.blue = component;
        break;
    }
    return color;
}

// The grey ramp stands for the colour's brightness when it is not a grey.
int32 BColorControl::LevelOf(int32 ramp) const
{
    rgb_color color = ValueAsColor();
    switch (ramp) {
    case kRed:
        return color.red;
    case kGreen:
        return color.green;
    case kBlue:
        return color.blue;
    default:
        // Pure red, 255, 0, 0, gives 85, so a step forward on the grey ramp turns it into the grey
        // 86.
        return static_cast<int32>(std::lround((color.red + color.green + color.blue) / 3.0));
    }
}

// Geometry. The pieces are worked out along the longer side of the grid and
// across it, then turned into the control's x and y.

bool BColorControl::IsVertical() const
{
    return ColumnsOf(fLayout) < RowsOf(fLayout);
}

BRect BColorControl::Span(float alongFrom, float alongTo, float acrossFrom, float acrossTo) const
{
    if (IsVertical())
        return BRect(acrossFrom, alongFrom, acrossTo, alongTo);
    return BRect(alongFrom, acrossFrom, alongTo, acrossTo);
}

float BColorControl::AlongOf(BPoint point) const
{
    return IsVertical() ? point.y : point.x;
}

// With 32 x 8 cells of side 8 the ramps run from 16 to 255 along and the preview from 0 to 13,
// with a gap of 2 pixels between. Each ramp is 2 cells, 16 pixels, across. Edges are floored from
// cell multiples, so neighbouring ramps meet without overlap even when the cell size is
// fractional.
BColorControl::Pieces BColorControl::Geometry() const
{
    int32 along = std::max(ColumnsOf(fLayout), RowsOf(fLayout));
    int32 across = std::min(ColumnsOf(fLayout), RowsOf(fLayout));
    int32 previewCells = along >= 16 ? 2 : 1;
    auto edge = [this](float cells) { return std::floor(cells * fCellSize); };
    float gap = fCellSize >= 4 ? 2 : 0;
    float rampStart = edge(previewCells);
    float rampEnd = edge(along) - 1;
    float acrossEnd = edge(across) - 1;

    Pieces pieces;
    pieces.cells = along - previewCells;
    pieces.preview = Span(0, rampStart - 1 - gap, 0, acrossEnd);
    float band = across / float(kRampCount);
    for (int32 ramp = 0; ramp < kRampCount; ramp++) {
        pieces.ramps[ramp]
            = Span(rampStart, rampEnd, edge(ramp * band), edge((ramp + 1) * band) - 1);
    }
    return pieces;
}

int32 BColorControl::RampAt(BPoint where) const
{
    Pieces pieces = Geometry();
    for (int32 ramp = 0; ramp < kRampCount; ramp++) {
        if (pieces.ramps[ramp].Contains(where))
            return ramp;
    }
    return -1;
}

// The first pixel of a ramp is 0 and the last 255; a ramp of 256 pixels or
// more has a pixel for every level.
int32 BColorControl::LevelAt(BPoint where) const
{
    // The ramps share the same extent along the control, so red serves for any of them.
    BRect ramp = Geometry().ramps[kRed];
    float start = AlongOf(ramp.LeftTop());
    float length = AlongOf(ramp.RightBottom()) - start;
    if (length <= 0)
        return 0;
    // The clamp holds a drag that goes past either end at 0 or 255. On a ramp from 16 to 255 a
    // pointer at 116 is 100 of 239 pixels in and gives 107.
    float offset = std::clamp(AlongOf(where) - start, 0.0f, length);
    return static_cast<int32>(std::lround(offset * kTop / length));
}

// The mouse and the keys.

void BColorControl::ChangeByUser(rgb_color color)
{
    if (Pack(color) == Value())
        return;
    SetValue(color);
    Invoke();
}

void BColorControl::PickAt(BPoint where)
{
    // The ramp is the one pressed, not the one under the pointer, so a drag that strays sideways
    // keeps to its component.
    ChangeByUser(WithLevel(ValueAsColor(), fDragRamp, LevelAt(where)));
}

void BColorControl::MouseDown(BPoint where)
{
    if (!IsEnabled() || !IsPrimaryPress())
        return;
    int32 ramp = RampAt(where);
    if (ramp < 0)
        return;
    if ((Flags() & B_NAVIGABLE) != 0)
        MakeFocus(true);
    fDragRamp = ramp;
    if (fKeyRamp != ramp) {
        fKeyRamp = ramp;
        Invalidate();
    }
    // Asks for pointer events outside the view until the button is released, so the drag goes on
    // there and its MouseUp() arrives.
    SetMouseEventMask(B_POINTER_EVENTS);
    PickAt(where);
}

void BColorControl::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (fDragRamp >= 0)
        PickAt(where);
}

void BColorControl::MouseUp(BPoint)
{
    fDragRamp = -1;
}

void BColorControl::KeyDown(const char* bytes, int32 numBytes)
{
    if (!IsEnabled() || numBytes != 1) {
        BControl::KeyDown(bytes, numBytes);
        return;
    }
    bool vertical = IsVertical();
    char back = vertical ? B_UP_ARROW : B_LEFT_ARROW;
    char forward = vertical ? B_DOWN_ARROW : B_RIGHT_ARROW;
    char previous = vertical ? B_LEFT_ARROW : B_UP_ARROW;
    char next = vertical ? B_RIGHT_ARROW : B_DOWN_ARROW;
    char key = bytes[0];
    int32 level = LevelOf(fKeyRamp);
    if (key == back || key == forward || key == B_HOME || key == B_END) {
        if (key == back)
            level--;
        else if (key == forward)
            level++;
        else
            level = key == B_HOME ? 0 : kTop;
        ChangeByUser(WithLevel(ValueAsColor(), fKeyRamp, level));
    } else if (key == previous || key == next) {
        fKeyRamp = std::clamp(fKeyRamp + (key == next ? 1 : -1), int32(0), int32(kRampCount - 1));
        Invalidate();
    } else {
        BControl::KeyDown(bytes, numBytes);
    }
}

void BColorControl::SetEnabled(bool enabled)
{
    // A drag under way has to end here, as MouseMoved() looks at fDragRamp alone and not at the
    // enabled state.
    if (!enabled)
        fDragRamp = -1;
    BControl::SetEnabled(enabled);
}

void BColorControl::DetachedFromWindow()
{
    // Without this a control removed in mid-drag would go on picking when it is put back in a
    // window.
    fDragRamp = -1;
    BControl::DetachedFromWindow();
}

// Drawing.

void BColorControl::DrawMarker(BRect ramp, int32 level, rgb_color under)
{
    float start = AlongOf(ramp.LeftTop());
    float length = AlongOf(ramp.RightBottom()) - start;
    // The inverse of LevelAt(): level 107 on a ramp from 16 to 255 lands on pixel 116, and the
    // mark covers 115 to 117.
    float at = start + std::round(level * length / kTop);
    BRect mark = IsVertical() ? BRect(ramp.left, at - 1, ramp.right, at + 1)
                              : BRect(at - 1, ramp.top, at + 1, ramp.bottom);
    SetHighColor(ControlLook::TextColor(under));
    // At the ends the mark is cut to the ramp, so level 0 shows two pixels of it and not three.
    StrokeRect(mark & ramp);
}

void BColorControl::DrawRamp(const Pieces& pieces, int32 ramp, rgb_color background)
{
    BRect rect = pieces.ramps[ramp];
    if (!rect.IsValid())
        return;
    rgb_color current = ValueAsColor();
    float start = AlongOf(rect.LeftTop());
    float length = AlongOf(rect.RightBottom()) - start + 1;
    float acrossFrom = IsVertical() ? rect.left : rect.top;
    float acrossTo = IsVertical() ? rect.right : rect.bottom;
    for (int32 cell = 0; cell < pieces.cells; cell++) {
        // Spreads 0 to 255 over the cells so that the last one shows the full level: with 30 cells
        // the second is 8 and the last 255.
        int32 level = pieces.cells > 1 ? cell * kTop / (pieces.cells - 1) : 0;
        rgb_color color = WithLevel(current, ramp, level);
        if (!IsEnabled())
            color = ControlLook::Mix(color, background, 0.6f);
        float from = start + std::floor(cell * length / pieces.cells);
        float to = start + std::floor((cell + 1) * length / pieces.cells) - 1;
        SetHighColor(color);
        FillRect(Span(from, to, acrossFrom, acrossTo));
    }
    // A colour that is not a grey has no place on the grey ramp, so it gets no marker there,
    // though the keys still start from its average.
    bool grey = current.red == current.green && current.green == current.blue;
    if (IsEnabled() && (ramp != kGrey || grey)) {
        int32 level = LevelOf(ramp);
        DrawMarker(rect, level, WithLevel(current, ramp, level));
    }
}

void BColorControl::Draw(BRect)
{
    rgb_color background = ViewColor();
    rgb_color outline = ControlLook::OutlineColor(background);
    Pieces pieces = Geometry();
    for (int32 ramp = 0; ramp < kRampCount; ramp++)
        DrawRamp(pieces, ramp, background);
    if (pieces.preview.IsValid()) {
        rgb_color color = ValueAsColor();
        color.alpha = 255;
        SetHighColor(IsEnabled() ? color : ControlLook::Mix(color, background, 0.6f));
        FillRect(pieces.preview);
        SetHighColor(outline);
        StrokeRect(pieces.preview);
    }
    if (IsFocus() && IsEnabled())
        ControlLook::DrawFocusRing(this, pieces.ramps[fKeyRamp]);
}
