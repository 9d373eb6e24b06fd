#include "TextControl.h"

#include "Button.h"
#include "ControlLook.h"
#include "Window.h"

#include <AppDefs.h>
#include <Looper.h>
#include <Message.h>

#include <algorithm>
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

} // namespace

BTextControl::BTextControl(BRect frame, const char* name, const char* label, const char* text,
    BMessage* message, uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
    , fText(text != nullptr ? text : "")
{
    if (Label()[0] != '\0')
        fDivider = std::ceil(StringWidth(Label())) + kLabelGap;
    fCaret = fText.size();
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
    if (IsFocus() && IsEnabled() && fCaret >= layout.first && fCaret <= layout.end) {
        float x = std::floor(layout.x + Width(layout.first, fCaret));
        x = std::min(x, rect.right);
        rgb_color high = HighColor();
        SetHighColor(ControlLook::TextColor(field));
        StrokeLine(BPoint(x, rect.top + 1), BPoint(x, rect.bottom - 1));
        SetHighColor(high);
    }
}

void BTextControl::MouseDown(BPoint where)
{
    if (!IsEnabled())
        return;
    MakeFocus(true);
    Layout layout = CurrentLayout();
    size_t best = layout.first;
    float bestDistance = std::fabs(where.x - layout.x);
    for (size_t offset = layout.first; offset < layout.end;) {
        offset = NextCharacter(fText, offset);
        float distance = std::fabs(where.x - (layout.x + Width(layout.first, offset)));
        if (distance < bestDistance) {
            best = offset;
            bestDistance = distance;
        }
    }
    MoveCaret(best);
}

void BTextControl::KeyDown(const char* bytes, int32 numBytes)
{
    if (bytes == nullptr || numBytes <= 0 || !IsEnabled() || CommandHeld())
        return;
    if (numBytes == 1 && static_cast<uint8>(bytes[0]) < 0x20) {
        switch (bytes[0]) {
        case B_BACKSPACE:
            Erase(PreviousCharacter(fText, fCaret), fCaret);
            break;
        case B_LEFT_ARROW:
            MoveCaret(PreviousCharacter(fText, fCaret));
            break;
        case B_RIGHT_ARROW:
            MoveCaret(NextCharacter(fText, fCaret));
            break;
        case B_HOME:
            MoveCaret(0);
            break;
        case B_END:
            MoveCaret(fText.size());
            break;
        case B_ENTER:
            if (Message() != nullptr) {
                Invoke();
            } else if (Window() != nullptr && Window()->DefaultButton() != nullptr) {
                Window()->DefaultButton()->KeyDown(bytes, numBytes);
            }
            break;
        default:
            break;
        }
        return;
    }
    if (numBytes == 1 && bytes[0] == B_DELETE) {
        Erase(fCaret, NextCharacter(fText, fCaret));
        return;
    }
    Insert(bytes, numBytes);
}

void BTextControl::MakeFocus(bool focus)
{
    bool had = IsFocus();
    BControl::MakeFocus(focus);
    if (IsFocus() && !had)
        MoveCaret(fText.size());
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

void BTextControl::Insert(const char* bytes, int32 numBytes)
{
    std::string typed = TypedText(bytes, numBytes);
    if (typed.empty())
        return;
    fText.insert(fCaret, typed);
    fCaret += typed.size();
    Changed();
}

void BTextControl::Erase(size_t from, size_t to)
{
    if (to <= from)
        return;
    fText.erase(from, to - from);
    fCaret = from;
    Changed();
}

void BTextControl::MoveCaret(size_t offset)
{
    offset = std::min(offset, fText.size());
    if (offset == fCaret)
        return;
    fCaret = offset;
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

bool BTextControl::CommandHeld() const
{
    int32 modifiers = 0;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        Window()->CurrentMessage()->FindInt32("modifiers", &modifiers);
    return (modifiers & B_COMMAND_KEY) != 0;
}
