#pragma once

// A colour picker. Its value is a 24-bit colour (with an alpha byte that is
// kept as set), packed into the int32 value as red, green, blue and alpha from
// the most significant byte down.
//
// The control is a grid of cells of the given side, laid out as the layout
// names (B_CELLS_32x8 is 32 cells across and 8 down), so its frame follows
// from the cell size. Along its longer side it shows a preview of the colour
// and four ramps: red, green and blue, each shown over the current colour so
// the ramp previews what it would pick, and a grey ramp. Pressing a ramp sets
// that component (the grey ramp sets all three) from where the pointer is
// along it, and dragging goes on setting it; a marker shows each component.
// With the focus, the arrow keys along the ramps change the component by 1
// and the others choose the ramp, so every value can be reached at any size.
//
// Every change the user makes invokes the control's message at once, also
// while dragging; SetValue() from the program sends nothing.

#include <Control.h>

enum color_control_layout {
    B_CELLS_4x64,
    B_CELLS_8x32,
    B_CELLS_16x16,
    B_CELLS_32x8,
    B_CELLS_64x4,
};

class BColorControl : public BControl {
public:
    // A cell side below 1 or not a number is taken as 1; bufferedDrawing is
    // accepted for compatibility and changes nothing.
    BColorControl(BPoint leftTop, color_control_layout layout, float cellSize, const char* name,
        BMessage* message = nullptr, bool bufferedDrawing = false);
    ~BColorControl() override;

    void SetValue(int32 value) override;
    void SetValue(rgb_color color);
    rgb_color ValueAsColor() const;

    color_control_layout Layout() const { return fLayout; }
    float CellSize() const { return fCellSize; }

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void SetEnabled(bool enabled) override;
    void DetachedFromWindow() override;

private:
    enum Ramp { kRed, kGreen, kBlue, kGrey, kRampCount };

    // Where the pieces are, in the control's own coordinates.
    struct Pieces {
        BRect preview;
        BRect ramps[kRampCount];
        int32 cells = 0; // along each ramp
    };

    static BRect FrameFor(BPoint leftTop, color_control_layout layout, float cellSize);
    static int32 ColumnsOf(color_control_layout layout);
    static int32 RowsOf(color_control_layout layout);
    static rgb_color WithLevel(rgb_color color, int32 ramp, int32 level);

    bool IsVertical() const;
    Pieces Geometry() const;
    BRect Span(float alongFrom, float alongTo, float acrossFrom, float acrossTo) const;
    float AlongOf(BPoint point) const;
    int32 RampAt(BPoint where) const;
    int32 LevelAt(BPoint where) const;
    int32 LevelOf(int32 ramp) const;
    void PickAt(BPoint where);
    void ChangeByUser(rgb_color color);
    void DrawRamp(const Pieces& pieces, int32 ramp, rgb_color background);
    void DrawMarker(BRect ramp, int32 level, rgb_color under);

    color_control_layout fLayout;
    float fCellSize;
    int32 fDragRamp = -1;
    int32 fKeyRamp = kRed;
};
