#include "FieldGeometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int32 kZoomSteps[] = { 1, 2, 3, 4, 6, 8, 12, 16, 24, 32 };

} // namespace

TFieldGeometry::TFieldGeometry(int32 columns, int32 rows, int32 blockWidth, int32 blockHeight)
    : fColumns(columns)
    , fRows(rows)
    , fBlockWidth(std::max<int32>(blockWidth, 1))
    , fBlockHeight(std::max<int32>(blockHeight, 1))
{
}

int32 TFieldGeometry::CellOf(float pixel, int32 blockSize)
{
    double whole = std::trunc(static_cast<double>(pixel));
    if (!(whole >= -kFarPixel))
        whole = -kFarPixel;
    if (whole > kFarPixel)
        whole = kFarPixel;
    return static_cast<int32>(static_cast<int64>(whole) / blockSize);
}

BRect TFieldGeometry::CellsFrame(int32 left, int32 top, int32 right, int32 bottom) const
{
    float blockWidth = static_cast<float>(fBlockWidth);
    float blockHeight = static_cast<float>(fBlockHeight);
    return BRect(left * blockWidth, top * blockHeight, (right + 1.0f) * blockWidth,
        (bottom + 1.0f) * blockHeight);
}

int32 TFieldGeometry::ZoomedSize(int32 size, int32 step)
{
    int32 result = size;
    for (; step > 0; step--) {
        const int32* next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), result);
        if (next != std::end(kZoomSteps))
            result = *next;
    }
    for (; step < 0; step++) {
        const int32* next = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), result);
        if (next != std::begin(kZoomSteps))
            result = *(next - 1);
    }
    return result;
}

BPoint TFieldGeometry::ZoomedScroll(
    BPoint anchor, BPoint scroll, int32 newWidth, int32 newHeight) const
{
    // The pointer's place in the cell and on the screen stay as they were.
    double cellX = static_cast<double>(anchor.x) / fBlockWidth;
    double cellY = static_cast<double>(anchor.y) / fBlockHeight;
    double offsetX = anchor.x - scroll.x;
    double offsetY = anchor.y - scroll.y;
    return BPoint(static_cast<float>(std::max(0.0, cellX * newWidth - offsetX)),
        static_cast<float>(std::max(0.0, cellY * newHeight - offsetY)));
}

TFieldGeometry::ScrollRange TFieldGeometry::Scrolling(float width, float height) const
{
    float fieldWidth = static_cast<float>(static_cast<int64>(fColumns) * fBlockWidth);
    float fieldHeight = static_cast<float>(static_cast<int64>(fRows) * fBlockHeight);
    return { std::max(0.0f, fieldWidth - width), std::max(0.0f, fieldHeight - height),
        fieldWidth > 0 ? width / fieldWidth : 1, fieldHeight > 0 ? height / fieldHeight : 1 };
}

bool TFieldGeometry::SelectionInField(
    BRect selection, int32* left, int32* top, int32* right, int32* bottom) const
{
    auto whole = [](float value) {
        double floored = std::floor(static_cast<double>(value));
        return static_cast<int64>(
            floored == floored ? std::clamp(floored, -kFarPixel, kFarPixel) : 0);
    };
    int64 first = std::max<int64>(whole(selection.left), 0);
    int64 last = std::min<int64>(whole(selection.right), fColumns - 1);
    int64 high = std::max<int64>(whole(selection.top), 0);
    int64 low = std::min<int64>(whole(selection.bottom), fRows - 1);
    if (first > last || high > low)
        return false;
    *left = static_cast<int32>(first);
    *right = static_cast<int32>(last);
    *top = static_cast<int32>(high);
    *bottom = static_cast<int32>(low);
    return true;
}

bool TFieldGeometry::PasteOrigin(BRect selection, int32* left, int32* top) const
{
    if (fColumns < 1 || fRows < 1)
        return false;
    int32 right, bottom;
    if (!SelectionInField(selection, left, top, &right, &bottom)) {
        *left = std::clamp(CellOf(selection.left, 1), 0, fColumns - 1);
        *top = std::clamp(CellOf(selection.top, 1), 0, fRows - 1);
    }
    return true;
}

void TFieldGeometry::ExportRegion(
    const BRect* selection, int32* left, int32* top, int32* width, int32* height) const
{
    int32 right, bottom;
    if (selection == nullptr || !SelectionInField(*selection, left, top, &right, &bottom)
        || (right == *left && bottom == *top)) {
        *left = 0;
        *top = 0;
        right = fColumns - 1;
        bottom = fRows - 1;
    }
    *width = right - *left + 1;
    *height = bottom - *top + 1;
}
