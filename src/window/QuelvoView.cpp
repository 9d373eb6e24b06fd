/*
 * Splits the window's background into a control panel of fixed width and a scrolled field that
 * takes the rest.
 */
#include "QuelvoView.h"

#include "CtrlView.h"

#include <FieldView.h>
#include <ScrollBar.h>
#include <ScrollView.h>

namespace {
// The control panel's width; the field starts where it ends.
constexpr float kPanelWidth = 100;
}

TQuelvoView::TQuelvoView(BRect frame)
    : BView(frame, "QuelvoView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
{
    AddChild(new TCtrlView(BRect(0, 0, kPanelWidth, frame.bottom - frame.top)));

    BRect field = frame.OffsetToCopy(0, 0);
    field.left = kPanelWidth;
    // The scroll view is sized around its target, so the room for both bars is taken off the field
    // first.
    field.right -= B_V_SCROLL_BAR_WIDTH;
    field.bottom -= B_H_SCROLL_BAR_HEIGHT;
    auto* fieldView = new TFieldView(field);
    AddChild(new BScrollView(
        "ScrollView", fieldView, B_FOLLOW_ALL_SIDES, 0, true, true, B_FANCY_BORDER));
}

TQuelvoView::~TQuelvoView() = default;
