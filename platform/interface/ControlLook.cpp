/*
 * Paints the shared parts of controls into a caller's view: frames, marks, arrows, menus and
 * labels. Frame and mark colours are mixed from the background the caller passes, so the parts
 * suit the panel they stand on, while menus use a fixed colour. The state flags pick the variant,
 * and a SavedState puts back the view's colours and mode at the end. The button, text field and
 * box functions return the rectangle left for content, which the caller can hand on to
 * DrawLabel().
 */
#include "ControlLook.h"

#include "View.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr rgb_color kBlack = make_color(0, 0, 0);
constexpr rgb_color kWhite = make_color(255, 255, 255);

// Keeps the caller's colours and mode across a drawing function, which paints
// with B_OP_COPY whatever mode the view was left in.
class SavedState {
public:
    // The old colours and mode are read in the initialiser list, before the body changes the mode.
    // Objects may nest, as when DrawButtonFrame() calls DrawFocusRing(): the inner one puts back
    // what the outer one had set.
    explicit SavedState(BView* view)
        : fView(view)
        , fHigh(view->HighColor())
        , fLow(view->LowColor())
        , fMode(view->DrawingMode())
    {
        view->SetDrawingMode(B_OP_COPY);
    }
    ~SavedState()
    {
        fView->SetHighColor(fHigh);
        fView->SetLowColor(fLow);
        fView->SetDrawingMode(fMode);
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    BView* fView;
    rgb_color fHigh;
    rgb_color fLow;
    drawing_mode fMode;
};

// Leaves the high colour changed, as do Stroke() and Line(), so callers hold a SavedState.
void Fill(BView* view, BRect rect, rgb_color color)
{
    view->SetHighColor(color);
    view->FillRect(rect);
}

void Stroke(BView* view, BRect rect, rgb_color color)
{
    view->SetHighColor(color);
    view->StrokeRect(rect);
}

void Line(BView* view, BPoint from, BPoint to, rgb_color color)
{
    view->SetHighColor(color);
    view->StrokeLine(from, to);
}

// A vertical blend from top to bottom, one row at a time.
void FillGradient(BView* view, BRect rect, rgb_color top, rgb_color bottom)
{
    // The distance between the first and last row, one less than their number. From 2 to 21 it is
    // 19, so row 19 gets share 1, the full bottom colour. A single row takes the top colour,
    // without a division by zero.
    float rows = std::floor(rect.bottom) - std::floor(rect.top);
    for (float row = 0; row <= rows; row++) {
        float y = std::floor(rect.top) + row;
        Fill(view, BRect(rect.left, y, rect.right, y),
            ControlLook::Mix(top, bottom, rows > 0 ? row / rows : 0));
    }
}

// The share of the pixel at (x, y) inside the circle, from a 4 x 4 grid of samples.
float CircleCoverage(float x, float y, float centerX, float centerY, float radius)
{
    // The test below compares squares, which would make a negative radius act as a positive one.
    if (radius <= 0)
        return 0;
    int inside = 0;
    for (int sy = 0; sy < 4; sy++) {
        for (int sx = 0; sx < 4; sx++) {
            // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel, so a pixel with 8 of its 16
            // samples inside counts as half covered.
            float dx = x + (sx + 0.5f) / 4 - centerX;
            float dy = y + (sy + 0.5f) / 4 - centerY;
            if (dx * dx + dy * dy <= radius * radius)
                inside++;
        }
    }
    return inside / 16.0f;
}

// The largest number of bytes of label, cut between whole UTF-8 characters,
// whose width is at most width.
int32 FittingLength(const BView* view, const char* label, float width)
{
    int32 length = static_cast<int32>(std::strlen(label));
    while (length > 0 && view->StringWidth(label, length) > width) {
        length--;
        // label[length] is the first byte cut off. If it is a continuation byte, 10xxxxxx in
        // binary, the cut lies inside a character and moves back: a letter followed by a two-byte
        // character goes from 3 bytes to 2 and then to 1.
        while (length > 0 && (static_cast<uint8>(label[length]) & 0xC0) == 0x80)
            length--;
    }
    return length;
}

rgb_color LabelColor(rgb_color background, uint32 flags)
{
    // Highlighting wins over disabled, so a label on the highlight keeps the colour meant for it.
    if ((flags & ControlLook::kHighlighted) != 0)
        return ControlLook::HighlightTextColor();
    if ((flags & ControlLook::kDisabled) != 0)
        return ControlLook::DisabledTextColor(background);
    return ControlLook::TextColor(background);
}

} // namespace

// The palette.

rgb_color ControlLook::PanelColor()
{
    return make_color(232, 232, 232);
}

rgb_color ControlLook::MenuColor()
{
    return make_color(248, 248, 248);
}

rgb_color ControlLook::FieldColor()
{
    return kWhite;
}

rgb_color ControlLook::TextColor(rgb_color background)
{
    return IsDark(background) ? make_color(240, 240, 240) : make_color(28, 28, 28);
}

rgb_color ControlLook::DisabledTextColor(rgb_color background)
{
    return Mix(TextColor(background), background, 0.55f);
}

rgb_color ControlLook::OutlineColor(rgb_color background)
{
    return Mix(background, kBlack, 0.42f);
}

// Buttons stay light on any background, so their dark labels always read.
rgb_color ControlLook::BaseColor(rgb_color background)
{
    // Even black comes out near 178, above the limit of 128 in IsDark(), so TextColor() picks the
    // dark text.
    return Mix(background, kWhite, 0.7f);
}

rgb_color ControlLook::HighlightColor()
{
    return make_color(46, 98, 178);
}

rgb_color ControlLook::HighlightTextColor()
{
    return kWhite;
}

rgb_color ControlLook::FocusColor()
{
    return make_color(58, 130, 230);
}

rgb_color ControlLook::Mix(rgb_color from, rgb_color to, float amount)
{
    amount = std::clamp(amount, 0.0f, 1.0f);
    auto blend = [amount](uint8 a, uint8 b) {
        // The difference is worked out as int, so blending downwards works too: from 200 to 100
        // with 0.25 gives 175.
        return static_cast<uint8>(std::lround(a + (b - a) * amount));
    };
    // The result keeps the alpha of from; that of to is ignored.
    return make_color(blend(from.red, to.red), blend(from.green, to.green),
        blend(from.blue, to.blue), from.alpha);
}

bool ControlLook::IsDark(rgb_color color)
{
    // The weights add up to 1000, so this compares brightness with 128 without dividing. Grey 127
    // is dark and 128 is not; full blue, at about 29, is dark and full green, at about 150, is
    // not.
    return color.red * 299 + color.green * 587 + color.blue * 114 < 128 * 1000;
}

// Frames.

// From the outside in: the default mark (or nothing), the outline, the body
// with a soft top-to-bottom blend, and the focus ring inside the body.
BRect ControlLook::DrawButtonFrame(BView* view, BRect frame, rgb_color background, uint32 flags)
{
    SavedState saved(view);
    bool disabled = (flags & kDisabled) != 0;
    bool pressed = (flags & kPressed) != 0 && !disabled;
    rgb_color outline = OutlineColor(background);
    rgb_color base = BaseColor(background);
    if (disabled) {
        outline = Mix(outline, background, 0.5f);
        base = Mix(base, background, 0.5f);
    }
    BRect rect = frame;
    if ((flags & kDefault) != 0)
        Stroke(view, rect, disabled ? outline : Mix(outline, kBlack, 0.55f));
    // The outermost pixel is set aside for the default mark whether or not one is drawn, so the
    // body keeps its size when a button becomes the default.
    rect.InsetBy(1, 1);
    Stroke(view, rect, outline);
    rect.InsetBy(1, 1);
    if (disabled) {
        Fill(view, rect, base);
    } else if (pressed) {
        // Darkest at the top, the reverse of the resting blend, so the face looks pushed in.
        FillGradient(view, rect, Mix(base, kBlack, 0.16f), Mix(base, kBlack, 0.08f));
    } else if ((flags & kHovered) != 0) {
        FillGradient(view, rect, Mix(base, kWhite, 0.8f), Mix(base, kWhite, 0.2f));
        Line(view, rect.LeftBottom(), rect.RightBottom(), Mix(base, kBlack, 0.1f));
    } else {
        FillGradient(view, rect, Mix(base, kWhite, 0.6f), Mix(base, kBlack, 0.07f));
        Line(view, rect.LeftBottom(), rect.RightBottom(), Mix(base, kBlack, 0.14f));
    }
    if ((flags & kFocused) != 0 && !disabled)
        DrawFocusRing(view, rect.InsetByCopy(1, 1));
    // In all, 4 pixels go at the left and right and 3 at the top and bottom: a frame of 0 to 99 by
    // 0 to 29 returns 4 to 95 by 3 to 26.
    return rect.InsetByCopy(2, 1);
}

void ControlLook::DrawFocusRing(BView* view, BRect rect)
{
    if (!rect.IsValid())
        return;
    SavedState saved(view);
    Stroke(view, rect, FocusColor());
}

BRect ControlLook::DrawTextFieldFrame(BView* view, BRect frame, rgb_color background, uint32 flags)
{
    SavedState saved(view);
    bool disabled = (flags & kDisabled) != 0;
    bool focused = (flags & kFocused) != 0 && !disabled;
    rgb_color field = disabled ? Mix(FieldColor(), background, 0.6f) : FieldColor();
    rgb_color outline = focused ? FocusColor() : OutlineColor(background);
    if (disabled)
        outline = Mix(outline, background, 0.5f);
    Stroke(view, frame, outline);
    BRect inner = frame.InsetByCopy(1, 1);
    Fill(view, inner, field);
    if (focused) {
        // Drawn after the fill, which would cover it; with the outline it makes a focus ring two
        // pixels wide.
        Stroke(view, inner, Mix(FocusColor(), field, 0.55f));
    } else if (!disabled) {
        Line(view, inner.LeftTop(), inner.RightTop(), Mix(field, kBlack, 0.1f));
    }
    return inner.InsetByCopy(3, 1);
}

// The border runs through the middle of the label's line, and the label is
// set into a gap cut in it.
BRect ControlLook::DrawBoxBorder(BView* view, BRect frame, rgb_color background,
    border_style border, const char* label, uint32 flags)
{
    SavedState saved(view);
    bool labelled = label != nullptr && label[0] != '\0';
    float lineHeight = LineHeight(view);
    float top = labelled ? frame.top + std::floor(lineHeight / 2) : frame.top;
    BRect edge(frame.left, top, frame.right, frame.bottom);
    BRect inside = frame;
    if (border == B_FANCY_BORDER) {
        Stroke(view, edge.OffsetByCopy(1, 1), Mix(background, kWhite, 0.75f));
        Stroke(view, BRect(edge.left, edge.top, edge.right - 1, edge.bottom - 1),
            Mix(background, kBlack, 0.3f));
        inside = edge.InsetByCopy(2, 2);
    } else if (border == B_PLAIN_BORDER) {
        Stroke(view, edge, OutlineColor(background));
        inside = edge.InsetByCopy(1, 1);
    }
    if (labelled) {
        float x = frame.left + 8;
        float width = std::min(view->StringWidth(label), frame.right - 8 - x);
        BRect place(x, frame.top, x + width, frame.top + lineHeight - 1);
        // Clears the border behind the label with 3 pixels to spare on either side. It must come
        // after the border is stroked and before the label is drawn.
        if (border != B_NO_BORDER)
            Fill(view, BRect(x - 3, top - 1, x + width + 3, top + 2), background);
        DrawLabel(view, label, place, background, flags);
        // The content starts below the label even with no border. With a line height of 14 and a
        // plain border, the border alone would put it at 8, and the label moves it to 14.
        inside.top = std::max(inside.top, place.bottom + 1);
    }
    return inside;
}

// The mark is painted pixel by pixel from the coverage of three circles (the
// outline, the face and the dot), blended over the background, so it stays
// round at the small sizes controls use.
void ControlLook::DrawRadioMark(BView* view, BRect rect, rgb_color background, uint32 flags)
{
    SavedState saved(view);
    // Width() is the distance between the edges, so the number of pixels is one more: 0 to 12
    // gives a side of 13, a radius of 6.5, a face of 5.3 and a dot of about 2.9.
    float side = std::floor(std::min(rect.Width(), rect.Height())) + 1;
    if (side < 3)
        return;
    float left = std::floor(rect.left + (rect.Width() + 1 - side) / 2);
    float top = std::floor(rect.top + (rect.Height() + 1 - side) / 2);
    bool disabled = (flags & kDisabled) != 0;
    rgb_color outline
        = (flags & kFocused) != 0 && !disabled ? FocusColor() : OutlineColor(background);
    rgb_color face = FieldColor();
    if ((flags & kPressed) != 0 && !disabled)
        face = Mix(face, kBlack, 0.15f);
    rgb_color dot = disabled ? DisabledTextColor(face) : HighlightColor();
    if (disabled) {
        outline = Mix(outline, background, 0.5f);
        face = Mix(face, background, 0.6f);
    }
    float radius = side / 2;
    float centerX = left + radius;
    float centerY = top + radius;
    bool marked = (flags & kMarked) != 0;
    for (float y = top; y < top + side; y++) {
        for (float x = left; x < left + side; x++) {
            float edge = CircleCoverage(x, y, centerX, centerY, radius);
            if (edge <= 0)
                continue;
            // Each layer goes over the one before, so the order of outline, face and dot matters.
            // The background passed must be the colour really behind the mark, because edge pixels
            // are mixed from it and not from the view.
            rgb_color color = Mix(background, outline, edge);
            color = Mix(color, face, CircleCoverage(x, y, centerX, centerY, radius - 1.2f));
            if (marked)
                color = Mix(color, dot, CircleCoverage(x, y, centerX, centerY, radius * 0.45f));
            Fill(view, BRect(x, y, x, y), color);
        }
    }
}

void ControlLook::DrawCheckMark(BView* view, BRect rect, rgb_color background, uint32 flags)
{
    SavedState saved(view);
    // No 1 is added here, as the points are offsets from the left and top edges. A side of 10 puts
    // them at (1, 5), (4, 8) and (9, 2).
    float side = std::floor(std::min(rect.Width(), rect.Height()));
    if (side < 4)
        return;
    float left = std::floor(rect.left + (rect.Width() - side) / 2);
    float top = std::floor(rect.top + (rect.Height() - side) / 2);
    rgb_color color = LabelColor(background, flags);
    BPoint start(left + std::round(side * 0.1f), top + std::round(side * 0.5f));
    BPoint bend(left + std::round(side * 0.4f), top + std::round(side * 0.8f));
    BPoint end(left + std::round(side * 0.9f), top + std::round(side * 0.15f));
    for (float thick = 0; thick < 2; thick++) {
        Line(view, start + BPoint(0, thick), bend + BPoint(0, thick), color);
        Line(view, bend + BPoint(0, thick), end + BPoint(0, thick), color);
    }
}

// The triangle is built of lines across its pointing direction, each one
// pixel shorter at both ends than the one before it.
void ControlLook::DrawArrow(
    BView* view, BRect rect, rgb_color background, arrow_direction direction, uint32 flags)
{
    SavedState saved(view);
    float side = std::floor(std::min(rect.Width(), rect.Height())) + 1;
    // A side of 13 gives 4: five lines, from 9 pixels long down to 1.
    float half = std::floor((side - 1) / 3);
    if (half < 1)
        return;
    float centerX = std::floor(rect.left + rect.Width() / 2);
    float centerY = std::floor(rect.top + rect.Height() / 2);
    rgb_color color
        = (flags & kDisabled) != 0 ? DisabledTextColor(background) : TextColor(background);
    bool vertical = direction == kArrowUp || direction == kArrowDown;
    bool forward = direction == kArrowDown || direction == kArrowRight;
    // Moves the triangle back by half its depth to centre it: with half at 4, along runs from -2
    // to 2, or from 2 to -2 for up and left.
    float base = std::floor(half / 2);
    for (float step = 0; step <= half; step++) {
        float along = (forward ? step : -step) + (forward ? -base : base);
        float across = half - step;
        if (vertical) {
            Line(view, BPoint(centerX - across, centerY + along),
                BPoint(centerX + across, centerY + along), color);
        } else {
            Line(view, BPoint(centerX + along, centerY - across),
                BPoint(centerX + along, centerY + across), color);
        }
    }
}

// Darker than the background, with the shadow along the top and left edges
// so the groove reads as set into the bar.
void ControlLook::DrawScrollBarTrough(BView* view, BRect rect, rgb_color background, uint32 flags)
{
    if (!rect.IsValid())
        return;
    SavedState saved(view);
    float depth = (flags & kPressed) != 0 ? 0.2f : 0.1f;
    // Checked last, so disabled overrides pressed.
    if ((flags & kDisabled) != 0)
        depth = 0.04f;
    rgb_color groove = Mix(background, kBlack, depth);
    Fill(view, rect, groove);
    Line(view, rect.LeftTop(), rect.RightTop(), Mix(groove, kBlack, 0.08f));
    Line(view, rect.LeftTop(), rect.LeftBottom(), Mix(groove, kBlack, 0.08f));
}

void ControlLook::DrawScrollViewBorder(
    BView* view, BRect frame, rgb_color background, border_style border)
{
    if (border == B_NO_BORDER || !frame.IsValid())
        return;
    SavedState saved(view);
    if (border == B_PLAIN_BORDER) {
        Stroke(view, frame, OutlineColor(background));
        return;
    }
    rgb_color shadow = Mix(background, kBlack, 0.3f);
    rgb_color light = Mix(background, kWhite, 0.75f);
    Line(view, frame.LeftBottom(), frame.LeftTop(), shadow);
    Line(view, frame.LeftTop(), frame.RightTop(), shadow);
    // Starts a pixel down, and the bottom line ends a pixel short of the left, so the two corners
    // where light and shadow meet keep the shadow colour.
    Line(view, frame.RightTop() + BPoint(0, 1), frame.RightBottom(), light);
    Line(view, frame.RightBottom(), frame.LeftBottom() + BPoint(1, 0), light);
    Stroke(view, frame.InsetByCopy(1, 1), OutlineColor(background));
}

void ControlLook::DrawMenuBarBackground(BView* view, BRect frame)
{
    SavedState saved(view);
    rgb_color color = MenuColor();
    Fill(view, frame, color);
    Line(view, frame.LeftBottom(), frame.RightBottom(), OutlineColor(color));
}

void ControlLook::DrawMenuBackground(BView* view, BRect frame)
{
    SavedState saved(view);
    rgb_color color = MenuColor();
    Fill(view, frame, color);
    Stroke(view, frame, OutlineColor(color));
}

void ControlLook::DrawMenuShadow(BView* view, BRect panel)
{
    SavedState saved(view);
    const rgb_color shades[] = { make_color(120, 120, 120), make_color(175, 175, 175) };
    for (int32 i = 0; i < static_cast<int32>(kMenuShadow); i++) {
        // Each step paints an L one pixel further out, beyond the panel's right and bottom edges,
        // so the view needs kMenuShadow pixels of room there. shades must have a colour for each
        // step.
        float right = panel.right + 1 + i;
        float bottom = panel.bottom + 1 + i;
        Fill(view, BRect(right, panel.top, right, bottom), shades[i]);
        Fill(view, BRect(panel.left, bottom, right, bottom), shades[i]);
    }
}

void ControlLook::DrawMenuItemHighlight(BView* view, BRect rect)
{
    SavedState saved(view);
    Fill(view, rect, HighlightColor());
}

void ControlLook::DrawMenuSeparator(BView* view, BRect rect)
{
    SavedState saved(view);
    rgb_color color = MenuColor();
    float y = std::floor(rect.top + rect.Height() / 2);
    Line(view, BPoint(rect.left, y), BPoint(rect.right, y), Mix(color, OutlineColor(color), 0.5f));
}

void ControlLook::DrawLabel(
    BView* view, const char* label, BRect rect, rgb_color background, uint32 flags, alignment align)
{
    if (label == nullptr || label[0] == '\0' || !rect.IsValid())
        return;
    SavedState saved(view);
    float room = std::floor(rect.Width()) + 1;
    // A label that is too long is cut off with no sign of it, and if not even its first character
    // fits, nothing is drawn.
    int32 length = FittingLength(view, label, room);
    if (length == 0)
        return;
    float width = view->StringWidth(label, length);
    // With room for 100 pixels, a label 41 wide is centred 29 pixels in, as the half pixel is
    // floored away.
    float x = rect.left;
    if (align == B_ALIGN_RIGHT)
        x = rect.left + room - width;
    else if (align == B_ALIGN_CENTER)
        x = rect.left + std::floor((room - width) / 2);
    view->SetHighColor(LabelColor(background, flags));
    view->SetLowColor(background);
    // Has to follow the SavedState, which sets B_OP_COPY. Drawing over leaves the pixels between
    // the glyphs alone, so a button's blend shows through.
    view->SetDrawingMode(B_OP_OVER);
    view->DrawString(label, length, BPoint(x, LabelBaseline(view, rect)));
}

// Centres the line in the rectangle and counts down its ascent. In rows 0 to 19 with an ascent of
// 10 and a descent of 3, 7 rows are spare, the line starts at row 3 and the baseline is row 12.
// Flooring puts an odd spare row below.
float ControlLook::LabelBaseline(const BView* view, BRect rect)
{
    font_height height;
    view->GetFontHeight(&height);
    float line = std::ceil(height.ascent) + std::ceil(height.descent);
    float top = rect.top + std::floor((std::floor(rect.Height()) + 1 - line) / 2);
    return top + std::ceil(height.ascent) - 1;
}

float ControlLook::LineHeight(const BView* view)
{
    font_height height;
    view->GetFontHeight(&height);
    // Each part is rounded up by itself, as in LabelBaseline(), so the two agree: 9.3 and 2.4 give
    // 13 and not 12. Leading is left out.
    return std::ceil(height.ascent) + std::ceil(height.descent);
}
