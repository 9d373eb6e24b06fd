/*
 * Picks a list of coloured shapes for the alert type and paints it pixel by pixel. Each shape is a
 * function telling whether a point lies inside it, in coordinates of the 32 by 32 icon square, and
 * Paint() alone adds the icon's place in the view. The order of a list matters: later layers cover
 * earlier ones.
 */
#include "AlertIcon.h"

#include "View.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr rgb_color kInfoBlue = make_color(52, 110, 196);
constexpr rgb_color kWarningAmber = make_color(240, 180, 30);
constexpr rgb_color kStopRed = make_color(200, 40, 40);
constexpr rgb_color kBulbYellow = make_color(255, 220, 70);
constexpr rgb_color kBaseGrey = make_color(130, 130, 130);
constexpr rgb_color kDark = make_color(40, 40, 40);
constexpr rgb_color kWhite = make_color(255, 255, 255);

// Samples per pixel along each axis: a pixel's coverage is the share of its
// sixteen samples that fall inside a shape.
constexpr int32 kSamples = 4;
constexpr int32 kSide = static_cast<int32>(AlertIcon::kSize);

using Inside = std::function<bool(float x, float y)>;

struct Layer {
    Inside inside;
    rgb_color color;
};

Inside Disc(float cx, float cy, float radius)
{
    return [=](float x, float y) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

// The edges count as inside, but samples lie at odd eighths of a pixel, so an edge at a whole
// number hits none: 14 to 18 fills exactly pixels 14 to 17.
Inside Box(float left, float top, float right, float bottom)
{
    return [=](float x, float y) { return x >= left && x <= right && y >= top && y <= bottom; };
}

// A convex polygon, its corners in clockwise order on the screen.
Inside Polygon(std::vector<BPoint> corners)
{
    return [corners = std::move(corners)](float x, float y) {
        for (size_t i = 0; i < corners.size(); i++) {
            BPoint a = corners[i];
            BPoint b = corners[(i + 1) % corners.size()];
            // With y growing downwards, the cross product is negative when the point lies left of
            // the edge from a to b, which is outside for clockwise corners. Listed the other way
            // round, the corners would reject the whole interior.
            if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < 0)
                return false;
        }
        return true;
    };
}

float Mix(float under, float over, float share)
{
    return under + (over - under) * share;
}

// Paints the layers, the later over the earlier, each pixel blended with the
// view's colour by how much of it the shapes cover, so no edge is jagged.
void Paint(BView* view, BPoint at, const std::vector<Layer>& layers)
{
    rgb_color ground = view->ViewColor();
    for (int32 py = 0; py < kSide; py++) {
        for (int32 px = 0; px < kSide; px++) {
            std::array<float, 3> colour
                = { float(ground.red), float(ground.green), float(ground.blue) };
            for (const Layer& layer : layers) {
                int32 hits = 0;
                for (int32 sy = 0; sy < kSamples; sy++) {
                    for (int32 sx = 0; sx < kSamples; sx++) {
                        float x = px + (sx + 0.5f) / kSamples;
                        float y = py + (sy + 0.5f) / kSamples;
                        hits += layer.inside(x, y) ? 1 : 0;
                    }
                }
                // With 8 of 16 samples inside, the share is 0.5 and white over a ground level of
                // 100 gives 177.5, stored as 178.
                float share = float(hits) / (kSamples * kSamples);
                colour[0] = Mix(colour[0], layer.color.red, share);
                colour[1] = Mix(colour[1], layer.color.green, share);
                colour[2] = Mix(colour[2], layer.color.blue, share);
            }
            rgb_color pixel = make_color(uint8(std::lround(colour[0])),
                uint8(std::lround(colour[1])), uint8(std::lround(colour[2])));
            // Pixels that end up in the ground colour are not drawn, which spares a call for each
            // and leaves what the view already shows there.
            if (pixel == ground)
                continue;
            view->SetHighColor(pixel);
            // Rectangles include their right and bottom edges, so equal corners fill one pixel.
            view->FillRect(BRect(at.x + px, at.y + py, at.x + px, at.y + py));
        }
    }
}

std::vector<Layer> InfoLayers()
{
    return {
        { Disc(16, 16, 15.5f), kInfoBlue },
        { Disc(16, 8.5f, 2.3f), kWhite },
        { Box(14, 12, 18, 25), kWhite },
        { Box(12, 12, 14, 14), kWhite },
        { Box(12, 23, 20, 25), kWhite },
    };
}

std::vector<Layer> WarningLayers()
{
    return {
        { Polygon({ BPoint(16, 0.5f), BPoint(31.5f, 30.5f), BPoint(0.5f, 30.5f) }), kDark },
        { Polygon({ BPoint(16, 4), BPoint(28.5f, 28.5f), BPoint(3.5f, 28.5f) }), kWarningAmber },
        { Box(14.5f, 10, 17.5f, 20.5f), kDark },
        { Disc(16, 24.5f, 1.9f), kDark },
    };
}

std::vector<Layer> StopLayers()
{
    return {
        { Polygon({ BPoint(9.5f, 0), BPoint(22.5f, 0), BPoint(32, 9.5f), BPoint(32, 22.5f),
              BPoint(22.5f, 32), BPoint(9.5f, 32), BPoint(0, 22.5f), BPoint(0, 9.5f) }),
            kStopRed },
        { Box(7, 13, 25, 19), kWhite },
    };
}

std::vector<Layer> IdeaLayers()
{
    // The yellow box opens the bulb's dark outline at the neck, and the grey base then covers the
    // box's last row, 25.
    return {
        { Disc(16, 12.5f, 12.5f), kDark },
        { Disc(16, 12.5f, 11.3f), kBulbYellow },
        { Box(10, 21, 22, 26), kBulbYellow },
        { Box(10, 25, 22, 32), kBaseGrey },
        { Box(10, 27, 22, 28), kDark },
        { Box(10, 29, 22, 30), kDark },
        { Disc(12.5f, 9, 2), kWhite },
    };
}

} // namespace

void AlertIcon::Draw(BView* view, BPoint leftTop, alert_type type)
{
    std::vector<Layer> layers;
    switch (type) {
    case B_INFO_ALERT:
        layers = InfoLayers();
        break;
    case B_WARNING_ALERT:
        layers = WarningLayers();
        break;
    case B_STOP_ALERT:
        layers = StopLayers();
        break;
    case B_IDEA_ALERT:
        layers = IdeaLayers();
        break;
    case B_EMPTY_ALERT:
        // Leaves before the view's state is touched, so there is nothing to restore.
        return;
    }
    rgb_color high = view->HighColor();
    drawing_mode mode = view->DrawingMode();
    // The colours are already blended with the ground, so they must replace the pixels as they
    // are. The caller's mode and high colour come back afterwards.
    view->SetDrawingMode(B_OP_COPY);
    Paint(view, leftTop, layers);
    view->SetHighColor(high);
    view->SetDrawingMode(mode);
}
