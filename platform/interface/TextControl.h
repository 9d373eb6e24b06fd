#pragma once

// A label and a one-line field the user types into. The field takes UTF-8
// text from B_KEY_DOWN messages (Japanese as well as Latin), moves and deletes
// by whole characters (Left, Right, Home, End, Backspace, Delete), puts the
// caret where it is clicked, and scrolls sideways to keep the caret in view.
// Tab is the window's: it moves the focus on.
//
// Text is selected as in every desktop field: by dragging, by a double click
// (a word) or a triple click (everything), by Shift with a click, the arrows,
// Home or End, and by Ctrl+A; Tab and Shift+Tab into the field select all of
// it, so typing replaces what was there. Typing, Backspace and Delete replace
// the selection. Ctrl+C, Ctrl+X and Ctrl+V copy, cut and paste the desktop's
// clipboard text; pasted line breaks and tabs become spaces and other control
// characters are left out. While the field has the focus, those four keys are
// its own even where a menu item has the same shortcut; other command keys are
// the window's shortcuts.
//
// Enter invokes the control when it has a message. A control without one
// leaves Enter to the window's default button, so a dialog's fields can be
// confirmed with Enter wherever the focus is.
//
// A frame too low for the font (the usual way of asking for the natural
// height is to give the bottom equal to the top) is made as tall as a line of
// the view's font needs; a taller frame is kept.

#include <Control.h>

#include <algorithm>
#include <memory>
#include <string>

class BTextControl : public BControl {
public:
    // The most a paste takes from the clipboard, in bytes.
    static constexpr size_t kMaxPaste = 64 * 1024;

    // Whether the command key is one the focused field keeps from the menus:
    // Select All, Copy, Cut and Paste, without Shift or Option.
    static bool IsEditingShortcut(uint32 character, uint32 modifiers);

    BTextControl(BRect frame, const char* name, const char* label, const char* text,
        BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
        uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
    ~BTextControl() override;

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MakeFocus(bool focus = true) override;
    void SetLabel(const char* label) override;

    void SetText(const char* text);
    const char* Text() const { return fText.c_str(); }
    // The caret as a byte offset into Text(), always between two characters.
    int32 CaretOffset() const { return static_cast<int32>(fCaret); }
    // The selection as byte offsets, start <= end; start == end when nothing is
    // selected. Select() moves both ends to character boundaries inside the
    // text and puts the caret at the end.
    void Select(int32 start, int32 end);
    void SelectAll();
    void GetSelection(int32* start, int32* end) const;

    void SetAlignment(alignment label, alignment text);
    void GetAlignment(alignment* label, alignment* text) const;
    // Where the field starts, from the control's left edge; the label has the
    // room to the left of it.
    void SetDivider(float divider);
    float Divider() const { return fDivider; }

    // Sent after every change the user types; owned by the control.
    void SetModificationMessage(BMessage* message);
    BMessage* ModificationMessage() const { return fModification.get(); }

private:
    struct Layout {
        float x; // where the first visible character starts
        size_t first; // the visible bytes, [first, end)
        size_t end;
    };

    static float NeededHeight(const BView* view);
    BRect FieldFrame() const;
    BRect TextRect() const;
    float Room() const;
    float Width(size_t from, size_t to) const;
    Layout CurrentLayout() const;
    void KeepCaretVisible();
    size_t OffsetAt(float x) const;
    void SelectWordAt(size_t offset);
    size_t SelectionStart() const { return std::min(fAnchor, fCaret); }
    size_t SelectionEnd() const { return std::max(fAnchor, fCaret); }
    bool HasSelection() const { return fAnchor != fCaret; }
    void DrawSelection(const Layout& layout, BRect rect);
    void HandleCommandKey(char key);
    void HandleEditingKey(char key, bool shift);
    void Insert(const std::string& text);
    void EraseSelectionOr(size_t from, size_t to);
    void Erase(size_t from, size_t to);
    // Moves the caret; the anchor follows unless the selection is extended.
    void MoveCaret(size_t offset, bool extend = false);
    void Changed();
    void Copy();
    void Paste();
    int32 CurrentModifiers() const;

    std::string fText;
    size_t fCaret = 0;
    size_t fAnchor = 0; // the other end of the selection
    bool fSelecting = false; // a drag is extending the selection
    size_t fFirst = 0;
    float fDivider = 0;
    alignment fLabelAlign = B_ALIGN_LEFT;
    alignment fTextAlign = B_ALIGN_LEFT;
    std::unique_ptr<BMessage> fModification;
};
