#include "TextControl.h"

#include "Button.h"
#include "ControlLook.h"
#include "DesktopClipboard.h"
#include "Window.h"

#include <AppDefs.h>
#include <Looper.h>
#include <Message.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

constexpr float kLabelGap = 6;

bool IsContinuation(char byte)
{
    return (static_cast<uint8>(byte) & 0xC0) == 0x80;
}

// Offsets of the character boundaries around offset. Invalid sequences count
// as one character per byte that is not a continuation byte, which keeps
// every offset inside the text whatever it holds.
size_t NextCharacter(const std::string& text, size_t offset)
{
    if (offset >= text.size())
        return text.size();
    offset++;
    for (int i = 0; i < 3 && offset < text.size() && IsContinuation(text[offset]); i++)
        offset++;
    return offset;
}

size_t PreviousCharacter(const std::string& text, size_t offset)
{
    if (offset == 0)
        return 0;
    offset--;
    for (int i = 0; i < 3 && offset > 0 && IsContinuation(text[offset]); i++)
        offset--;
    return offset;
}

// The length of the well-formed UTF-8 character at bytes, or 0 when it is not
// one (overlong forms, surrogates and code points past U+10FFFF included).
int32 CharacterLength(const uint8* bytes, int32 available)
{
    uint8 lead = bytes[0];
    int32 length;
    uint8 low = 0x80, high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (available < length || bytes[1] < low || bytes[1] > high)
        return 0;
    for (int32 i = 2; i < length; i++) {
        if (!IsContinuation(static_cast<char>(bytes[i])))
            return 0;
    }
    return length;
}

// What typing may add: the well-formed characters of bytes that are not
// control characters.
std::string TypedText(const char* bytes, int32 numBytes)
{
    std::string text;
    const auto* data = reinterpret_cast<const uint8*>(bytes);
    for (int32 i = 0; i < numBytes;) {
        int32 length = CharacterLength(data + i, numBytes - i);
        if (length == 0) {
            i++;
            continue;
        }
        if (length > 1 || (data[i] >= 0x20 && data[i] != 0x7F))
            text.append(bytes + i, static_cast<size_t>(length));
        i += length;
    }
    return text;
}

// Clipboard text made fit for one line: line breaks and tabs become spaces,
// a CR LF pair one space; what typing would refuse is left out later.
std::string OneLine(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        line += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    }
    return line;
}

// Letters, digits and every character beyond ASCII (Japanese words have no
// spaces) make words; a double click selects a run of them, or of the others.
bool IsWordByte(char byte)
{
    auto value = static_cast<uint8>(byte);
    return value >= 0x80 || std::isalnum(value) || byte == '_';
}

} // namespace

BTextControl::BTextControl(BRect frame, const char* name, const char* label, const char* text,
    BMessage* message, uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
    , fText(text != nullptr ? text : "")
{
    if (Label()[0] != '\0')
        fDivider = std::ceil(StringWidth(Label())) + kLabelGap;
    fCaret = fText.size();
    fAnchor = fCaret;
    float needed = NeededHeight(this);
    if (Frame().Height() + 1 < needed)
        ResizeTo(Frame().Width(), needed - 1);
    KeepCaretVisible();
}

BTextControl::~BTextControl() = default;

// The field's outline, a ring for the focus, a pixel of room and a line of text.
float BTextControl::NeededHeight(const BView* view)
{
    return ControlLook::LineHeight(view) + 6;
}

BRect BTextControl::FieldFrame() const
{
    BRect bounds = Bounds();
    return BRect(bounds.left + fDivider, bounds.top, bounds.right, bounds.bottom);
}

// Where DrawTextFieldFrame leaves room for the text.
BRect BTextControl::TextRect() const
{
    return FieldFrame().InsetByCopy(4, 2);
}

// One pixel is kept for the caret after the last character.
float BTextControl::Room() const
{
    return std::max(0.0f, std::floor(TextRect().Width()));
}

float BTextControl::Width(size_t from, size_t to) const
{
    if (to <= from)
        return 0;
    return StringWidth(fText.c_str() + from, static_cast<int32>(to - from));
}

BTextControl::Layout BTextControl::CurrentLayout() const
{
    BRect rect = TextRect();
    float room = Room();
    float total = Width(0, fText.size());
    if (total <= room) {
        float x = rect.left;
        if (fTextAlign == B_ALIGN_RIGHT)
            x = rect.left + room - total;
        else if (fTextAlign == B_ALIGN_CENTER)
            x = rect.left + std::floor((room - total) / 2);
        return Layout { x, 0, fText.size() };
    }
    size_t end = fFirst;
    while (end < fText.size() && Width(fFirst, NextCharacter(fText, end)) <= room)
        end = NextCharacter(fText, end);
    return Layout { rect.left, fFirst, end };
}

void BTextControl::KeepCaretVisible()
{
    float room = Room();
    if (Width(0, fText.size()) <= room) {
        fFirst = 0;
        return;
    }
    // A caret past the right edge becomes the last thing in view; the text
    // before it is measured from the caret back, so a long text costs the
    // characters in view, not all of them.
    if (fCaret < fFirst) {
        fFirst = fCaret;
    } else if (Width(fFirst, fCaret) > room) {
        size_t first = fCaret;
        while (first > 0 && Width(PreviousCharacter(fText, first), fCaret) <= room)
            first = PreviousCharacter(fText, first);
        fFirst = first;
    }
    // Deleting at the end pulls the text back into the room it left.
    while (fFirst > 0 && Width(PreviousCharacter(fText, fFirst), fText.size()) <= room)
        fFirst = PreviousCharacter(fText, fFirst);
}

void BTextControl::Draw(BRect)
{
    uint32 flags = LookFlags();
    rgb_color background = ViewColor();
    if (fDivider > 0) {
        BRect labelRect(
            Bounds().left, Bounds().top, Bounds().left + fDivider - kLabelGap, Bounds().bottom);
        ControlLook::DrawLabel(
            this, Label(), labelRect, background, flags & ControlLook::kDisabled, fLabelAlign);
    }
    ControlLook::DrawTextFieldFrame(this, FieldFrame(), background, flags);
    BRect rect = TextRect();
    Layout layout = CurrentLayout();
    rgb_color field = ControlLook::FieldColor();
    if (layout.end > layout.first) {
        std::string visible = fText.substr(layout.first, layout.end - layout.first);
        BRect place(layout.x, rect.top, rect.right, rect.bottom);
        ControlLook::DrawLabel(
            this, visible.c_str(), place, field, flags & ControlLook::kDisabled, B_ALIGN_LEFT);
    }
    if (HasSelection()) {
        DrawSelection(layout, rect);
        return;
    }
    if (IsFocus() && IsEnabled() && fCaret >= layout.first && fCaret <= layout.end) {
        float x = std::floor(layout.x + Width(layout.first, fCaret));
        x = std::min(x, rect.right);
        rgb_color high = HighColor();
        SetHighColor(ControlLook::TextColor(field));
        StrokeLine(BPoint(x, rect.top + 1), BPoint(x, rect.bottom - 1));
        SetHighColor(high);
    }
}

// The selected part of the visible text, highlighted, while the field has the
// focus; a field without the focus keeps its selection but does not show it.
void BTextControl::DrawSelection(const Layout& layout, BRect rect)
{
    if (!IsFocus() || !IsEnabled())
        return;
    size_t from = std::clamp(SelectionStart(), layout.first, layout.end);
    size_t to = std::clamp(SelectionEnd(), layout.first, layout.end);
    if (to <= from)
        return;
    float left = std::floor(layout.x + Width(layout.first, from));
    float right = std::min(std::floor(layout.x + Width(layout.first, to)), rect.right);
    BRect band(left, rect.top, right, rect.bottom);
    rgb_color high = HighColor();
    SetHighColor(ControlLook::HighlightColor());
    FillRect(band);
    SetHighColor(high);
    std::string selected = fText.substr(from, to - from);
    ControlLook::DrawLabel(this, selected.c_str(), BRect(left, rect.top, rect.right, rect.bottom),
        ControlLook::HighlightColor(), ControlLook::kHighlighted, B_ALIGN_LEFT);
}

// The character boundary nearest to x. Beyond either end of the field it is
// the boundary one character past what is in view, so dragging out of the
// field scrolls the text a character a move.
size_t BTextControl::OffsetAt(float x) const
{
    Layout layout = CurrentLayout();
    BRect rect = TextRect();
    if (x < rect.left && layout.first > 0)
        return PreviousCharacter(fText, layout.first);
    if (x > rect.right && layout.end < fText.size())
        return NextCharacter(fText, layout.end);
    size_t best = layout.first;
    float bestDistance = std::fabs(x - layout.x);
    for (size_t offset = layout.first; offset < layout.end;) {
        offset = NextCharacter(fText, offset);
        float distance = std::fabs(x - (layout.x + Width(layout.first, offset)));
        if (distance < bestDistance) {
            best = offset;
            bestDistance = distance;
        }
    }
    return best;
}

void BTextControl::MouseDown(BPoint where)
{
    if (!IsEnabled())
        return;
    MakeFocus(true);
    int32 clicks = 1;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("clicks", &clicks);
    size_t offset = OffsetAt(where.x);
    if (clicks >= 3) {
        SelectAll();
        return;
    }
    if (clicks == 2) {
        SelectWordAt(offset);
        return;
    }
    MoveCaret(offset, (CurrentModifiers() & B_SHIFT_KEY) != 0);
    fSelecting = true;
    SetMouseEventMask(B_POINTER_EVENTS);
}

void BTextControl::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (fSelecting)
        MoveCaret(OffsetAt(where.x), true);
}

void BTextControl::MouseUp(BPoint)
{
    fSelecting = false;
}

void BTextControl::SelectWordAt(size_t offset)
{
    if (fText.empty())
        return;
    // A click after the last character picks the word before it.
    size_t probe = offset < fText.size() ? offset : PreviousCharacter(fText, offset);
    bool word = IsWordByte(fText[probe]);
    size_t start = probe;
    while (start > 0) {
        size_t previous = PreviousCharacter(fText, start);
        if (IsWordByte(fText[previous]) != word)
            break;
        start = previous;
    }
    size_t end = NextCharacter(fText, probe);
    while (end < fText.size() && IsWordByte(fText[end]) == word)
        end = NextCharacter(fText, end);
    Select(static_cast<int32>(start), static_cast<int32>(end));
}

void BTextControl::KeyDown(const char* bytes, int32 numBytes)
{
    if (bytes == nullptr || numBytes <= 0 || !IsEnabled())
        return;
    int32 modifiers = CurrentModifiers();
    if ((modifiers & B_COMMAND_KEY) != 0) {
        if (numBytes == 1)
            HandleCommandKey(bytes[0]);
        return;
    }
    if (numBytes == 1 && (static_cast<uint8>(bytes[0]) < 0x20 || bytes[0] == B_DELETE)) {
        HandleEditingKey(bytes[0], (modifiers & B_SHIFT_KEY) != 0);
        return;
    }
    Insert(TypedText(bytes, numBytes));
}

bool BTextControl::IsEditingShortcut(uint32 character, uint32 modifiers)
{
    if ((modifiers & (B_SHIFT_KEY | B_OPTION_KEY)) != 0)
        return false;
    switch (character) {
    case 'a':
    case 'A':
    case 'c':
    case 'C':
    case 'x':
    case 'X':
    case 'v':
    case 'V':
        return true;
    default:
        return false;
    }
}

// The field's own command keys, and those the window's shortcuts left.
void BTextControl::HandleCommandKey(char key)
{
    switch (key) {
    case 'a':
    case 'A':
        SelectAll();
        break;
    case 'c':
    case 'C':
        Copy();
        break;
    case 'x':
    case 'X':
        if (HasSelection()) {
            Copy();
            Erase(SelectionStart(), SelectionEnd());
        }
        break;
    case 'v':
    case 'V':
        Paste();
        break;
    default:
        break;
    }
}

// Without Shift, Left and Right first collapse a selection to its edge.
void BTextControl::HandleEditingKey(char key, bool shift)
{
    switch (key) {
    case B_BACKSPACE:
        EraseSelectionOr(PreviousCharacter(fText, fCaret), fCaret);
        break;
    case B_DELETE:
        EraseSelectionOr(fCaret, NextCharacter(fText, fCaret));
        break;
    case B_LEFT_ARROW:
        if (HasSelection() && !shift)
            MoveCaret(SelectionStart());
        else
            MoveCaret(PreviousCharacter(fText, fCaret), shift);
        break;
    case B_RIGHT_ARROW:
        if (HasSelection() && !shift)
            MoveCaret(SelectionEnd());
        else
            MoveCaret(NextCharacter(fText, fCaret), shift);
        break;
    case B_HOME:
        MoveCaret(0, shift);
        break;
    case B_END:
        MoveCaret(fText.size(), shift);
        break;
    case B_ENTER:
        if (Message() != nullptr) {
            Invoke();
        } else if (Window() != nullptr && Window()->DefaultButton() != nullptr) {
            const char enter[] = { B_ENTER, 0 };
            Window()->DefaultButton()->KeyDown(enter, 1);
        }
        break;
    default:
        break;
    }
}

void BTextControl::MakeFocus(bool focus)
{
    bool had = IsFocus();
    BControl::MakeFocus(focus);
    if (IsFocus() && !had)
        MoveCaret(fText.size());
}

void BTextControl::Select(int32 start, int32 end)
{
    auto boundary = [this](int32 offset) {
        size_t at = static_cast<size_t>(std::clamp<int32>(offset, 0, int32(fText.size())));
        while (at > 0 && at < fText.size() && IsContinuation(fText[at]))
            at--;
        return at;
    };
    size_t from = boundary(std::min(start, end));
    size_t to = boundary(std::max(start, end));
    if (from == fAnchor && to == fCaret)
        return;
    fAnchor = from;
    fCaret = to;
    KeepCaretVisible();
    Invalidate();
}

void BTextControl::SelectAll()
{
    Select(0, static_cast<int32>(fText.size()));
}

void BTextControl::GetSelection(int32* start, int32* end) const
{
    if (start != nullptr)
        *start = static_cast<int32>(SelectionStart());
    if (end != nullptr)
        *end = static_cast<int32>(SelectionEnd());
}

void BTextControl::SetLabel(const char* label)
{
    BControl::SetLabel(label);
    fDivider = Label()[0] != '\0' ? std::ceil(StringWidth(Label())) + kLabelGap : 0;
    KeepCaretVisible();
}

void BTextControl::SetText(const char* text)
{
    fText = text != nullptr ? text : "";
    fCaret = fText.size();
    fAnchor = fCaret;
    fFirst = 0;
    KeepCaretVisible();
    Invalidate();
}

void BTextControl::SetAlignment(alignment label, alignment text)
{
    fLabelAlign = label;
    fTextAlign = text;
    Invalidate();
}

void BTextControl::GetAlignment(alignment* label, alignment* text) const
{
    if (label != nullptr)
        *label = fLabelAlign;
    if (text != nullptr)
        *text = fTextAlign;
}

void BTextControl::SetDivider(float divider)
{
    if (!std::isfinite(divider))
        return;
    fDivider = std::clamp(std::floor(divider), 0.0f, std::floor(Bounds().Width()));
    KeepCaretVisible();
    Invalidate();
}

void BTextControl::SetModificationMessage(BMessage* message)
{
    if (message != fModification.get())
        fModification.reset(message);
}

void BTextControl::Insert(const std::string& text)
{
    if (text.empty())
        return;
    size_t from = SelectionStart();
    fText.replace(from, SelectionEnd() - from, text);
    fCaret = from + text.size();
    fAnchor = fCaret;
    Changed();
}

void BTextControl::EraseSelectionOr(size_t from, size_t to)
{
    if (HasSelection())
        Erase(SelectionStart(), SelectionEnd());
    else
        Erase(from, to);
}

void BTextControl::Erase(size_t from, size_t to)
{
    if (to <= from)
        return;
    fText.erase(from, to - from);
    fCaret = from;
    fAnchor = from;
    Changed();
}

void BTextControl::MoveCaret(size_t offset, bool extend)
{
    offset = std::min(offset, fText.size());
    size_t anchor = extend ? fAnchor : offset;
    if (offset == fCaret && anchor == fAnchor)
        return;
    fCaret = offset;
    fAnchor = anchor;
    KeepCaretVisible();
    Invalidate();
}

void BTextControl::Changed()
{
    KeepCaretVisible();
    Invalidate();
    if (fModification != nullptr)
        Invoke(fModification.get());
}

// The clipboard is the desktop's, reached through the display that shows the
// window; a field in no shown window has none.
void BTextControl::Copy()
{
    if (!HasSelection() || Window() == nullptr || Window()->DisplayWindow() == 0)
        return;
    std::string selected = fText.substr(SelectionStart(), SelectionEnd() - SelectionStart());
    DesktopClipboard::SetText(selected);
}

// A paste is cut at kMaxPaste bytes, at a character boundary, so a huge
// clipboard cannot make the field unusable.
void BTextControl::Paste()
{
    if (Window() == nullptr || Window()->DisplayWindow() == 0)
        return;
    std::string text = DesktopClipboard::Text();
    if (text.size() > kMaxPaste) {
        size_t cut = kMaxPaste;
        while (cut > 0 && IsContinuation(text[cut]))
            cut--;
        text.resize(cut);
    }
    std::string line = OneLine(text);
    Insert(TypedText(line.c_str(), static_cast<int32>(line.size())));
}

int32 BTextControl::CurrentModifiers() const
{
    int32 modifiers = 0;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("modifiers", &modifiers);
    return modifiers;
}
