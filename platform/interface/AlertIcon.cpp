#include "AlertIcon.h"

#include "View.h"

#include <cmath>

namespace {

constexpr rgb_color kInfoBlue = make_color(52, 110, 196);
constexpr rgb_color kWarningAmber = make_color(240, 180, 30);
constexpr rgb_color kStopRed = make_color(200, 40, 40);
constexpr rgb_color kBulbYellow = make_color(255, 220, 70);
constexpr rgb_color kBaseGrey = make_color(130, 130, 130);
constexpr rgb_color kDark = make_color(40, 40, 40);
constexpr rgb_color kWhite = make_color(255, 255, 255);

void Fill(BView* view, BRect rect, rgb_color color)
{
    view->SetHighColor(color);
    view->FillRect(rect);
}

} // namespace

void AlertIcon::Draw(BView* view, BPoint leftTop, alert_type type)
{
    rgb_color high = view->HighColor();
    drawing_mode mode = view->DrawingMode();
    view->SetDrawingMode(B_OP_COPY);
    switch (type) {
    case B_INFO_ALERT:
        DrawInfo(view, leftTop);
        break;
    case B_WARNING_ALERT:
        DrawWarning(view, leftTop);
        break;
    case B_STOP_ALERT:
        DrawStop(view, leftTop);
        break;
    case B_IDEA_ALERT:
        DrawIdea(view, leftTop);
        break;
    case B_EMPTY_ALERT:
        break;
    }
    view->SetHighColor(high);
    view->SetDrawingMode(mode);
}

void AlertIcon::FillDisc(BView* view, BPoint centre, float radius)
{
    for (float dy = -radius; dy <= radius; dy++) {
        float half = std::floor(std::sqrt(radius * radius - dy * dy) + 0.5f);
        view->FillRect(BRect(centre.x - half, centre.y + dy, centre.x + half, centre.y + dy));
    }
}

void AlertIcon::DrawInfo(BView* view, BPoint at)
{
    view->SetHighColor(kInfoBlue);
    FillDisc(view, BPoint(at.x + 15, at.y + 15), 15);
    Fill(view, BRect(at.x + 14, at.y + 6, at.x + 17, at.y + 9), kWhite);
    Fill(view, BRect(at.x + 14, at.y + 12, at.x + 17, at.y + 24), kWhite);
    Fill(view, BRect(at.x + 12, at.y + 12, at.x + 13, at.y + 13), kWhite);
    Fill(view, BRect(at.x + 12, at.y + 23, at.x + 19, at.y + 24), kWhite);
}

// The triangle widens by one pixel on each side per row, from its apex down.
void AlertIcon::DrawWarning(BView* view, BPoint at)
{
    view->SetHighColor(kDark);
    for (float row = 0; row < 30; row++) {
        float half = std::floor(row / 2) + 1;
        view->FillRect(
            BRect(at.x + 15.5f - half, at.y + 1 + row, at.x + 15.5f + half - 1, at.y + 1 + row));
    }
    view->SetHighColor(kWarningAmber);
    for (float row = 3; row < 28; row++) {
        float half = std::floor(row / 2) - 1;
        view->FillRect(
            BRect(at.x + 15.5f - half, at.y + 1 + row, at.x + 15.5f + half - 1, at.y + 1 + row));
    }
    Fill(view, BRect(at.x + 14, at.y + 10, at.x + 17, at.y + 20), kDark);
    Fill(view, BRect(at.x + 14, at.y + 23, at.x + 17, at.y + 26), kDark);
}

void AlertIcon::DrawStop(BView* view, BPoint at)
{
    view->SetHighColor(kStopRed);
    for (float row = 0; row < 32; row++) {
        float cut = row < 9 ? 9 - row : (row > 22 ? row - 22 : 0);
        view->FillRect(BRect(at.x + cut, at.y + row, at.x + 31 - cut, at.y + row));
    }
    Fill(view, BRect(at.x + 7, at.y + 13, at.x + 24, at.y + 18), kWhite);
}

void AlertIcon::DrawIdea(BView* view, BPoint at)
{
    view->SetHighColor(kDark);
    FillDisc(view, BPoint(at.x + 15, at.y + 12), 12);
    view->SetHighColor(kBulbYellow);
    FillDisc(view, BPoint(at.x + 15, at.y + 12), 11);
    Fill(view, BRect(at.x + 10, at.y + 22, at.x + 21, at.y + 25), kBulbYellow);
    Fill(view, BRect(at.x + 10, at.y + 25, at.x + 21, at.y + 31), kBaseGrey);
    Fill(view, BRect(at.x + 10, at.y + 27, at.x + 21, at.y + 27), kDark);
    Fill(view, BRect(at.x + 10, at.y + 29, at.x + 21, at.y + 29), kDark);
    Fill(view, BRect(at.x + 13, at.y + 6, at.x + 14, at.y + 11), kWhite);
}
