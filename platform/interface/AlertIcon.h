#pragma once

// The pictures beside an alert's text, drawn from a few shapes so that they
// need no image files: a blue disc with an "i" for information, an amber
// triangle with "!" for a warning, a red octagon with a bar for a stop, a lit
// bulb for an idea, and nothing for the empty alert. Edges are anti-aliased
// against the view's colour, which is what stands behind the icon.

#include <Point.h>
#include <SupportDefs.h>

class BView;

enum alert_type {
    B_EMPTY_ALERT = 0,
    B_INFO_ALERT,
    B_IDEA_ALERT,
    B_WARNING_ALERT,
    B_STOP_ALERT,
};

class AlertIcon {
public:
    static constexpr float kSize = 32;

    // Draws the icon of the type in the kSize square whose top left is leftTop.
    static void Draw(BView* view, BPoint leftTop, alert_type type);
};
