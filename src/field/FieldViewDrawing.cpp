#include "FieldView.h"

#include "Common.h"
#include "CtrlView.h"
#include "FieldGeometry.h"
#include "MessageCodes.h"

#include <AppDefs.h>
#include <Application.h>
#include <Bitmap.h>
#include <Message.h>
#include <ScrollBar.h>
#include <Window.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------
// View hooks and drawing

void TFieldView::AttachedToWindow()
{
    VScrlBar = ScrollBar(B_VERTICAL);
    HScrlBar = ScrollBar(B_HORIZONTAL);
    SetScrlBar();
    MakePanels();
}

void TFieldView::AllAttached()
{
    BView* parent = Parent();
    BView* background = parent != nullptr ? parent->Parent() : nullptr;
    if (background != nullptr)
        CtrlView = dynamic_cast<TCtrlView*>(background->FindView("CtrlView"));
    ReportStats();
}

void TFieldView::Draw(BRect)
{
    DrawMap();
}

void TFieldView::FrameResized(float, float)
{
    SetScrlBar();
}

void TFieldView::TargetedByScrollView(BScrollView*) { }

int32 TFieldView::XBlockSize() const
{
    return gxCustomSet != nullptr ? std::max<int32>(gxCustomSet->XBlockSize, 1) : 1;
}

int32 TFieldView::YBlockSize() const
{
    return gxCustomSet != nullptr ? std::max<int32>(gxCustomSet->YBlockSize, 1) : 1;
}

TFieldGeometry TFieldView::Geometry() const
{
    return TFieldGeometry(fColumns, fRows, XBlockSize(), YBlockSize(), CellsPerPixel());
}

int32 TFieldView::CellsPerPixel() const
{
    return XBlockSize() == 1 && YBlockSize() == 1 ? fCellsPerPixel : 1;
}

bool TFieldView::HasCell(int32 x, int32 y) const
{
    return MapArray != nullptr && x >= 0 && x < fColumns && y >= 0 && y < fRows;
}

void TFieldView::SetScrlBar()
{
    BRect frame = Frame();
    TFieldGeometry::ScrollRange range
        = Geometry().Scrolling(frame.right - frame.left, frame.bottom - frame.top);
    if (HScrlBar != nullptr) {
        HScrlBar->SetRange(0, range.maxX);
        HScrlBar->SetProportion(range.proportionX);
    }
    if (VScrlBar != nullptr) {
        VScrlBar->SetRange(0, range.maxY);
        VScrlBar->SetProportion(range.proportionY);
    }
}

namespace {

// Whether a square of side x side cells from cell (x, y) on holds a live cell; the
// square stops at the field's edges.
bool SquareLive(const uint8* const* map, int32 columns, int32 rows, int32 x, int32 y, int32 side)
{
    for (int32 i = x; i < std::min(x + side, columns); i++)
        for (int32 j = y; j < std::min(y + side, rows); j++)
            if (map[i][j] != 0)
                return true;
    return false;
}

// Halfway between two colours, channel by channel.
rgb_color Between(rgb_color a, rgb_color b)
{
    auto middle = [](uint8 p, uint8 q) { return static_cast<uint8>((p + q) / 2); };
    return { middle(a.red, b.red), middle(a.green, b.green), middle(a.blue, b.blue),
        middle(a.alpha, b.alpha) };
}

} // namespace

// Fills every visible cell: cell (x, y) covers the pixels from x * XBlockSize to
// (x + 1) * XBlockSize, edges included, and a cell paints over the edge it shares
// with the one before it. The pixels of all those fills are worked out into one
// bitmap and drawn in one copy, which costs what the pixels cost rather than what a
// call per cell would. Zoomed out, the squares of cells that the pixels stand for
// take the place of the cells, at block size 1.
void TFieldView::DrawMap()
{
    // A block size set to anything but 1 x 1 ends the zoom below one pixel a cell.
    if (XBlockSize() != 1 || YBlockSize() != 1)
        fCellsPerPixel = 1;
    ReportStats();
    ReportZoom();
    if (gxCustomSet != nullptr) {
        SetHighColor(gxCustomSet->LifeColor);
        SetLowColor(gxCustomSet->EmptyColor);
    }
    SetDrawingMode(B_OP_COPY);
    if (MapArray == nullptr || Window() == nullptr)
        return;

    int32 blockWidth = XBlockSize();
    int32 blockHeight = YBlockSize();
    TFieldGeometry geometry = Geometry();
    BRect frame = Frame();
    float scrollX = HScrlBar != nullptr ? HScrlBar->Value() : Bounds().left;
    float scrollY = VScrlBar != nullptr ? VScrlBar->Value() : Bounds().top;
    int32 x0 = std::max(TFieldGeometry::CellOf(scrollX, blockWidth), 0);
    int32 y0 = std::max(TFieldGeometry::CellOf(scrollY, blockHeight), 0);
    int64 x1 = std::min<int64>(
        static_cast<int64>(TFieldGeometry::CellOf(frame.right - frame.left, blockWidth)) + x0 + 2,
        geometry.Units(fColumns));
    int64 y1 = std::min<int64>(
        static_cast<int64>(TFieldGeometry::CellOf(frame.bottom - frame.top, blockHeight)) + y0 + 2,
        geometry.Units(fRows));
    if (x1 <= x0 || y1 <= y0)
        return;

    // The pixels those fills cover, cut to what the window can show of the view (out
    // to whole pixels: a view scrolled by a fraction shows part of one more).
    BRect shown = Bounds() & ConvertFromScreen(Window()->Frame());
    double left = std::max<double>(static_cast<double>(x0) * blockWidth, std::floor(shown.left));
    double top = std::max<double>(static_cast<double>(y0) * blockHeight, std::floor(shown.top));
    double right = std::min<double>(static_cast<double>(x1) * blockWidth, std::ceil(shown.right));
    double bottom
        = std::min<double>(static_cast<double>(y1) * blockHeight, std::ceil(shown.bottom));
    if (left > right || top > bottom)
        return;
    FillCanvas(
        x0, y0, static_cast<int32>(x1), static_cast<int32>(y1), BRect(left, top, right, bottom));
}

// x0 .. x1 and y0 .. y1 count what the pixels show: cells, or zoomed out squares of
// cells.
void TFieldView::FillCanvas(int32 x0, int32 y0, int32 x1, int32 y1, BRect pixels)
{
    const int64 left = static_cast<int64>(pixels.left);
    const int64 top = static_cast<int64>(pixels.top);
    const int64 right = static_cast<int64>(pixels.right);
    const int64 bottom = static_cast<int64>(pixels.bottom);
    const int64 blockWidth = XBlockSize();
    const int64 blockHeight = YBlockSize();
    const int32 side = CellsPerPixel();
    const uint8* const* map = CurrentMap();

    BRect size(0, 0, static_cast<float>(right - left), static_cast<float>(bottom - top));
    if (fCanvas == nullptr || fCanvas->Bounds() != size) {
        fCanvas.reset();
        fCanvas = std::make_unique<BBitmap>(size, B_RGB32);
    }
    if (fCanvas->InitCheck() != B_OK) {
        // No memory for the pixels: the fills themselves, one by one.
        fCanvas.reset();
        for (int32 x = x0; x < x1; x++) {
            for (int32 y = y0; y < y1; y++) {
                bool live = side > 1 ? SquareLive(map, fColumns, fRows, x * side, y * side, side)
                                     : map[x][y] != 0;
                FillRect(
                    BRect(static_cast<float>(x * blockWidth), static_cast<float>(y * blockHeight),
                        static_cast<float>((x + 1) * blockWidth),
                        static_cast<float>((y + 1) * blockHeight)),
                    live ? B_SOLID_HIGH : B_SOLID_LOW);
            }
        }
        return;
    }

    const display_pixel colors[2]
        = { Framebuffer::PixelFor(LowColor()), Framebuffer::PixelFor(HighColor()) };
    fPainter.ShowGrid(gxCustomSet != nullptr && gxCustomSet->ShowGrid != 0,
        Framebuffer::PixelFor(Between(LowColor(), HighColor())));
    // The squares the pixels show end with the last of them; the painter counts cells.
    const int32 endColumn = side > 1 ? std::min<int32>(x1 * side, fColumns) : x1;
    const int32 endRow = side > 1 ? std::min<int32>(y1 * side, fRows) : y1;
    const TCellPainter::Area area
        = { endColumn, endRow, blockWidth, blockHeight, left, top, right, bottom };
    fPainter.Paint(map, area, side, colors, static_cast<display_pixel*>(fCanvas->Bits()),
        fCanvas->BytesPerRow() / static_cast<int64>(sizeof(display_pixel)));
    DrawBitmap(fCanvas.get(), BPoint(static_cast<float>(left), static_cast<float>(top)));
}

void TFieldView::RedrawMap()
{
    Invalidate();
    DrawMap();
    SetScrlBar();
}

void TFieldView::RedrawMapRqtd()
{
    RedrawMap();
}

// ---------------------------------------------------------------------------
// Zoom and scroll keys

BPoint TFieldView::VisibleCentre() const
{
    BRect frame = Frame();
    float scrollX = HScrlBar != nullptr ? HScrlBar->Value() : 0;
    float scrollY = VScrlBar != nullptr ? VScrlBar->Value() : 0;
    return BPoint(
        scrollX + (frame.right - frame.left) / 2, scrollY + (frame.bottom - frame.top) / 2);
}

bool TFieldView::Zoom(int32 step, BPoint anchor)
{
    if (gxCustomSet == nullptr)
        return false;
    TFieldGeometry geometry = Geometry();
    TFieldGeometry::Zoom zoomed = TFieldGeometry::ZoomedBy(geometry.Zoomed(), step);
    if (zoomed == geometry.Zoomed())
        return false;
    BPoint scroll(
        HScrlBar != nullptr ? HScrlBar->Value() : 0, VScrlBar != nullptr ? VScrlBar->Value() : 0);
    BPoint moved = geometry.ZoomedScroll(anchor, scroll, zoomed);
    gxCustomSet->XBlockSize = zoomed.blockWidth;
    gxCustomSet->YBlockSize = zoomed.blockHeight;
    fCellsPerPixel = zoomed.cellsPerPixel;
    SetScrlBar();
    if (HScrlBar != nullptr)
        HScrlBar->SetValue(moved.x);
    if (VScrlBar != nullptr)
        VScrlBar->SetValue(moved.y);
    return true;
}

void TFieldView::ReportZoom()
{
    if (CtrlView != nullptr)
        CtrlView->ShowZoom(XBlockSize(), YBlockSize(), CellsPerPixel());
}

// ---------------------------------------------------------------------------
// Fit

namespace {

// The first and the last live cell of a column, false for a column without one. Eight
// cells are looked at together, which a field mostly dead makes worth it.
bool LiveEnds(const uint8* column, int32 rows, int32* first, int32* last)
{
    auto live = [column](int32 from, int32 count) {
        uint64 any = 0;
        std::memcpy(&any, column + from, static_cast<size_t>(count));
        return any != 0;
    };
    int32 y = 0;
    while (y + 8 <= rows && !live(y, 8))
        y += 8;
    while (y < rows && column[y] == 0)
        y++;
    if (y == rows)
        return false;
    *first = y;
    int32 end = rows;
    while (end - 8 >= y && !live(end - 8, 8))
        end -= 8;
    while (column[end - 1] == 0)
        end--;
    *last = end - 1;
    return true;
}

} // namespace

bool TFieldView::FitRect(int32 left, int32 top, int32 width, int32 height)
{
    return ShowRect(left, top, width, height, true);
}

bool TFieldView::CentreRect(int32 left, int32 top, int32 width, int32 height)
{
    return ShowRect(left, top, width, height, false);
}

bool TFieldView::ShowRect(int32 left, int32 top, int32 width, int32 height, bool fit)
{
    if (MapArray == nullptr || gxCustomSet == nullptr || width < 1 || height < 1)
        return false;
    int32 first, high, last, low;
    BRect cells(static_cast<float>(left), static_cast<float>(top),
        static_cast<float>(static_cast<int64>(left) + width - 1),
        static_cast<float>(static_cast<int64>(top) + height - 1));
    TFieldGeometry geometry = Geometry();
    if (!geometry.SelectionInField(cells, &first, &high, &last, &low))
        return false;
    BRect frame = Frame();
    float viewWidth = frame.right - frame.left;
    float viewHeight = frame.bottom - frame.top;
    if (fit)
        geometry = geometry.Fitting(first, high, last, low, viewWidth, viewHeight);
    ApplyFit(geometry, geometry.CentredScroll(first, high, last, low, viewWidth, viewHeight));
    return true;
}

void TFieldView::ApplyFit(const TFieldGeometry& fitted, BPoint scroll)
{
    TFieldGeometry::Zoom zoom = fitted.Zoomed();
    gxCustomSet->XBlockSize = zoom.blockWidth;
    gxCustomSet->YBlockSize = zoom.blockHeight;
    fCellsPerPixel = zoom.cellsPerPixel;
    SetScrlBar();
    if (HScrlBar != nullptr)
        HScrlBar->SetValue(scroll.x);
    if (VScrlBar != nullptr)
        VScrlBar->SetValue(scroll.y);
    RedrawMap();
}

bool TFieldView::FitPattern()
{
    if (MapArray == nullptr)
        return false;
    const uint8* const* map = CurrentMap();
    int32 left = -1, right = -1, top = fRows, bottom = -1;
    for (int32 x = 0; x < fColumns; x++) {
        int32 first, last;
        if (!LiveEnds(map[x], fRows, &first, &last))
            continue;
        if (left < 0)
            left = x;
        right = x;
        top = std::min(top, first);
        bottom = std::max(bottom, last);
    }
    if (left < 0)
        return false;
    return FitRect(left, top, right - left + 1, bottom - top + 1);
}

bool TFieldView::HasSelectionToFit() const
{
    int32 left, top, right, bottom;
    return SelectionInField(&left, &top, &right, &bottom) && (left != right || top != bottom);
}

bool TFieldView::FitSelection()
{
    int32 left, top, right, bottom;
    if (!HasSelectionToFit() || !SelectionInField(&left, &top, &right, &bottom))
        return false;
    return FitRect(left, top, right - left + 1, bottom - top + 1);
}

bool TFieldView::ZoomByWheel(BMessage* message)
{
    int32 modifiers = 0;
    message->FindInt32("modifiers", &modifiers);
    if ((modifiers & B_CONTROL_KEY) == 0)
        return false;
    float delta = 0;
    message->FindFloat("be:wheel_delta_y", &delta);
    // A turn away from the user (towards the top of the field) zooms in.
    if (!std::isfinite(delta) || delta == 0 || Window() == nullptr || be_app == nullptr)
        return true;
    BPoint pointer;
    uint32 buttons = 0;
    GetMouse(&pointer, &buttons, false);
    BMessage zoom(delta < 0 ? MessageCode::kZoomIn : MessageCode::kZoomOut);
    zoom.AddPoint(MessageCode::kZoomAnchor, pointer);
    be_app->DispatchMessage(&zoom, Window());
    return true;
}

void TFieldView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes == 1 && EditingKey(bytes[0]))
        return;
    if (numBytes == 1 && IsStepKey(bytes[0])) {
        if (bytes[0] == '-')
            MenuSlowerClicked();
        else
            MenuFasterClicked();
        return;
    }
    if (numBytes == 1 && bytes[0] == B_ESCAPE && fJumping) {
        StopGeneShift();
        return;
    }
    if (numBytes != 1 || !ScrollByKey(bytes[0]))
        BView::KeyDown(bytes, numBytes);
}

namespace {

// The keys that scroll the field, and how.
struct ScrollKey {
    char key;
    bool horizontal;
    float direction;
    bool page;
};

constexpr ScrollKey kScrollKeys[] = {
    { B_LEFT_ARROW, true, -1, false },
    { B_RIGHT_ARROW, true, 1, false },
    { B_UP_ARROW, false, -1, false },
    { B_DOWN_ARROW, false, 1, false },
    { B_PAGE_UP, false, -1, true },
    { B_PAGE_DOWN, false, 1, true },
};

const ScrollKey* FindScrollKey(char key)
{
    for (const ScrollKey& scroll : kScrollKeys) {
        if (scroll.key == key)
            return &scroll;
    }
    return nullptr;
}

} // namespace

bool TFieldView::IsScrollKey(char key)
{
    return FindScrollKey(key) != nullptr;
}

bool TFieldView::ScrollByKey(char key)
{
    const ScrollKey* scroll = FindScrollKey(key);
    if (scroll == nullptr)
        return false;
    Nudge(scroll->horizontal ? HScrlBar : VScrlBar, scroll->direction, scroll->page);
    return true;
}

// Through the bar, which keeps its value in its range and scrolls the view.
void TFieldView::Nudge(BScrollBar* bar, float direction, bool page)
{
    if (bar == nullptr)
        return;
    float smallStep = 0;
    float largeStep = 0;
    bar->GetSteps(&smallStep, &largeStep);
    bar->SetValue(bar->Value() + direction * (page ? largeStep : smallStep));
}
