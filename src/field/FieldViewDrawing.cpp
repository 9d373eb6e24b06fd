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
    return TFieldGeometry(fColumns, fRows, XBlockSize(), YBlockSize());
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

// Fills every visible cell: cell (x, y) covers the pixels from x * XBlockSize to
// (x + 1) * XBlockSize, edges included, and a cell paints over the edge it shares
// with the one before it. The pixels of all those fills are worked out into one
// bitmap and drawn in one copy, which costs what the pixels cost rather than what a
// call per cell would.
void TFieldView::DrawMap()
{
    ReportStats();
    if (gxCustomSet != nullptr) {
        SetHighColor(gxCustomSet->LifeColor);
        SetLowColor(gxCustomSet->EmptyColor);
    }
    SetDrawingMode(B_OP_COPY);
    if (MapArray == nullptr || Window() == nullptr)
        return;

    int32 blockWidth = XBlockSize();
    int32 blockHeight = YBlockSize();
    BRect frame = Frame();
    float scrollX = HScrlBar != nullptr ? HScrlBar->Value() : Bounds().left;
    float scrollY = VScrlBar != nullptr ? VScrlBar->Value() : Bounds().top;
    int32 x0 = std::max(TFieldGeometry::CellOf(scrollX, blockWidth), 0);
    int32 y0 = std::max(TFieldGeometry::CellOf(scrollY, blockHeight), 0);
    int64 x1 = std::min<int64>(
        static_cast<int64>(TFieldGeometry::CellOf(frame.right - frame.left, blockWidth)) + x0 + 2,
        fColumns);
    int64 y1 = std::min<int64>(
        static_cast<int64>(TFieldGeometry::CellOf(frame.bottom - frame.top, blockHeight)) + y0 + 2,
        fRows);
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

void TFieldView::FillCanvas(int32 x0, int32 y0, int32 x1, int32 y1, BRect pixels)
{
    const int64 left = static_cast<int64>(pixels.left);
    const int64 top = static_cast<int64>(pixels.top);
    const int64 right = static_cast<int64>(pixels.right);
    const int64 bottom = static_cast<int64>(pixels.bottom);
    const int64 blockWidth = XBlockSize();
    const int64 blockHeight = YBlockSize();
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
                FillRect(
                    Geometry().CellsFrame(x, y, x, y), map[x][y] != 0 ? B_SOLID_HIGH : B_SOLID_LOW);
            }
        }
        return;
    }

    const display_pixel colors[2]
        = { Framebuffer::PixelFor(LowColor()), Framebuffer::PixelFor(HighColor()) };
    const TCellPainter::Area area = { x1, y1, blockWidth, blockHeight, left, top, right, bottom };
    fPainter.Paint(map, area, colors, static_cast<display_pixel*>(fCanvas->Bits()),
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
    int32 newWidth = TFieldGeometry::ZoomedSize(XBlockSize(), step);
    int32 newHeight = TFieldGeometry::ZoomedSize(YBlockSize(), step);
    if (newWidth == XBlockSize() && newHeight == YBlockSize())
        return false;
    BPoint scroll(
        HScrlBar != nullptr ? HScrlBar->Value() : 0, VScrlBar != nullptr ? VScrlBar->Value() : 0);
    BPoint zoomed = Geometry().ZoomedScroll(anchor, scroll, newWidth, newHeight);
    gxCustomSet->XBlockSize = newWidth;
    gxCustomSet->YBlockSize = newHeight;
    SetScrlBar();
    if (HScrlBar != nullptr)
        HScrlBar->SetValue(zoomed.x);
    if (VScrlBar != nullptr)
        VScrlBar->SetValue(zoomed.y);
    return true;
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
