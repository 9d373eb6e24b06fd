/*
 * Keeps its own copy of the text, so the caller's string may go once the constructor or SetText()
 * returns.
 */
#pragma once

// A line of text that the user cannot change, in its parent's view colour.

#include <InterfaceDefs.h>
#include <View.h>

#include <string>

class BStringView : public BView {
public:
    BStringView(BRect frame, const char* name, const char* text,
        uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
    ~BStringView() override;

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;

    void SetText(const char* text);
    // Points into fText, so it holds only until SetText() changes the text or the view is
    // destroyed.
    const char* Text() const { return fText.c_str(); }
    void SetAlignment(alignment align);
    alignment Alignment() const { return fAlignment; }
    void GetPreferredSize(float* width, float* height) const;
    void ResizeToPreferred();

private:
    std::string fText;
    alignment fAlignment = B_ALIGN_LEFT;
};
