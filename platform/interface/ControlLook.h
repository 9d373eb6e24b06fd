#pragma once

// The one painter of the controls' look: every button, field, box, radio
// button, arrow and menu asks it to draw its frames and marks, so the whole
// program shares one style and changes to it are made here alone.
//
// Colours are derived from the background the control stands on (its parent's
// view colour), so a control on a coloured panel keeps its contrast. Every
// function draws in the view's own coordinates and leaves the view's high and
// low colours and drawing mode as it found them.

#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Rect.h>

class BView;

class ControlLook {
public:
    // The state a control is drawn in; 0 is an enabled control at rest.
    static constexpr uint32 kDisabled = 1u << 0;
    static constexpr uint32 kPressed = 1u << 1;
    static constexpr uint32 kDefault = 1u << 2; // the button that Enter presses
    static constexpr uint32 kFocused = 1u << 3; // takes the keyboard
    static constexpr uint32 kMarked = 1u << 4; // a radio button or menu item that is on
    static constexpr uint32 kHighlighted = 1u << 5; // under the pointer in an open menu
    static constexpr uint32 kHovered = 1u << 6; // a button under the pointer

    enum arrow_direction {
        kArrowLeft,
        kArrowRight,
        kArrowUp,
        kArrowDown,
    };

    // The palette.
    static rgb_color PanelColor();
    static rgb_color MenuColor();
    static rgb_color FieldColor();
    static rgb_color TextColor(rgb_color background);
    static rgb_color DisabledTextColor(rgb_color background);
    static rgb_color OutlineColor(rgb_color background);
    static rgb_color BaseColor(rgb_color background);
    static rgb_color HighlightColor();
    static rgb_color HighlightTextColor();
    static rgb_color FocusColor();
    // from moved towards to by amount, 0 (from) to 1 (to).
    static rgb_color Mix(rgb_color from, rgb_color to, float amount);
    static bool IsDark(rgb_color color);

    // Draws a push button filling frame and returns the area left for its
    // label. The default button gets a second, darker outline; the focused one
    // a ring inside its bevel; the one under the pointer a lighter face.
    static BRect DrawButtonFrame(BView* view, BRect frame, rgb_color background, uint32 flags);
    static void DrawFocusRing(BView* view, BRect rect);
    // A sunken field with the field colour inside; returns the area for text.
    static BRect DrawTextFieldFrame(BView* view, BRect frame, rgb_color background, uint32 flags);
    // The border of a box with its label set into the top edge; returns the
    // area inside the border. A null or empty label leaves the edge whole.
    static BRect DrawBoxBorder(BView* view, BRect frame, rgb_color background, border_style border,
        const char* label, uint32 flags = 0);
    // A round radio mark in the square centred in rect, dotted when kMarked.
    static void DrawRadioMark(BView* view, BRect rect, rgb_color background, uint32 flags);
    // A tick centred in rect, as menus show for marked items.
    static void DrawCheckMark(BView* view, BRect rect, rgb_color background, uint32 flags);
    // A solid triangle pointing the given way, centred in rect.
    static void DrawArrow(
        BView* view, BRect rect, rgb_color background, arrow_direction direction, uint32 flags);
    // The sunken groove a scroll bar's thumb slides in.
    static void DrawScrollBarTrough(BView* view, BRect rect, rgb_color background, uint32 flags);
    // The border of a scroll view along the inside of frame: sunken and two
    // pixels deep for B_FANCY_BORDER, one outline pixel for B_PLAIN_BORDER,
    // nothing for B_NO_BORDER.
    static void DrawScrollViewBorder(
        BView* view, BRect frame, rgb_color background, border_style border);
    static void DrawMenuBarBackground(BView* view, BRect frame);
    static void DrawMenuBackground(BView* view, BRect frame);
    // An open menu's thin shadow: kMenuShadow pixels beside the panel's right
    // edge and below its bottom, darkest next to the panel.
    static constexpr float kMenuShadow = 2;
    static void DrawMenuShadow(BView* view, BRect panel);
    static void DrawMenuItemHighlight(BView* view, BRect rect);
    // The line across rect, at its middle, that parts groups of menu items.
    static void DrawMenuSeparator(BView* view, BRect rect);
    // Draws label inside rect, centred vertically and aligned horizontally, in
    // the text colour for the state (disabled, highlighted or plain). A label
    // too wide for rect loses its last characters, so it never spills out.
    static void DrawLabel(BView* view, const char* label, BRect rect, rgb_color background,
        uint32 flags, alignment align = B_ALIGN_LEFT);
    // The baseline that centres a line of the view's font in rect.
    static float LabelBaseline(const BView* view, BRect rect);
    // The height a line of the view's font needs, rounded up to whole pixels.
    static float LineHeight(const BView* view);
};
