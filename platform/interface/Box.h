#pragma once

// A frame that groups other views, with an optional label set into its top
// edge. The border is etched (B_FANCY_BORDER), a plain line (B_PLAIN_BORDER)
// or left out (B_NO_BORDER).

#include <InterfaceDefs.h>
#include <View.h>

#include <string>

class BBox : public BView {
public:
    BBox(BRect frame, const char* name = nullptr,
        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS, border_style border = B_FANCY_BORDER);
    ~BBox() override;

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;
    void FrameResized(float width, float height) override;

    void SetLabel(const char* label);
    const char* Label() const { return fLabel.empty() ? nullptr : fLabel.c_str(); }
    void SetBorder(border_style border);
    border_style Border() const { return fBorder; }

private:
    std::string fLabel;
    border_style fBorder;
};
