/*
 * Keeps the state of one menu entry, measures and draws it, and sends its message when it is
 * chosen. A change of state goes through Changed to the menu that holds the item, along with word
 * on whether the item's size may differ. Measuring and drawing share the same widths and the same
 * order of choices, so a change to one needs the same change in the other. Both use the menu's
 * font and layout without a null check, so they may run only while the item stands in a menu.
 */
#include "MenuItem.h"

#include "ControlLook.h"
#include "Menu.h"
#include "Window.h"

#include <AppDefs.h>
#include <Message.h>

#include <algorithm>
#include <cmath>

namespace {

// Room in a column item, left to right: the mark, the label, the gap before
// the shortcut, the shortcut or the arrow of a submenu, and the right margin.
constexpr float kMarkRoom = 22;
constexpr float kShortcutGap = 28;
constexpr float kArrowRoom = 14;
constexpr float kRightRoom = 10;
// Each side of a title in a row.
constexpr float kRowPadding = 8;

// The modifiers that tell one shortcut from another. Ctrl itself is the
// Command key, and the backends set both bits for it.
constexpr uint32 kShortcutModifiers = B_SHIFT_KEY | B_COMMAND_KEY | B_OPTION_KEY;

struct KeyName {
    char key;
    const char* name;
};

// Searched before the printable range in KeyText, which leaves out space and delete, so those two
// get their text only from here.
constexpr KeyName kKeyNames[] = {
    { B_ENTER, "Enter" },
    { B_TAB, "Tab" },
    { B_ESCAPE, "Esc" },
    { B_SPACE, "Space" },
    { B_BACKSPACE, "Backspace" },
    { B_DELETE, "Del" },
    { B_HOME, "Home" },
    { B_END, "End" },
    { B_PAGE_UP, "PgUp" },
    { B_PAGE_DOWN, "PgDn" },
    { B_LEFT_ARROW, "Left" },
    { B_RIGHT_ARROW, "Right" },
    { B_UP_ARROW, "Up" },
    { B_DOWN_ARROW, "Down" },
};

// Folds ASCII letters only: 'N' becomes 'n', and other values pass through unchanged.
uint32 FoldCase(uint32 character)
{
    return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
}

// Gives an empty string for 0 and for any key that has neither a name nor a printable ASCII
// character.
std::string KeyText(char key)
{
    for (const KeyName& name : kKeyNames) {
        if (name.key == key)
            return name.name;
    }
    if (key > ' ' && key < 0x7f)
        return std::string(1, static_cast<char>(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key));
    return std::string();
}

} // namespace

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : fLabel(label != nullptr ? label : "")
    , fShortcut(shortcut)
    , fModifiers(modifiers)
{
    SetMessage(message);
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message)
    : fSubmenu(submenu)
{
    SetMessage(message);
    if (submenu != nullptr) {
        fLabel = submenu->Name() != nullptr ? submenu->Name() : "";
        submenu->fSuperitem = this;
    }
}

// An item deleted while it stands in a menu leaves the menu first.
BMenuItem::~BMenuItem()
{
    if (fMenu != nullptr)
        fMenu->RemoveItem(this);
    // The link back is cut before the submenu is deleted, so its destructor cannot reach an item
    // that is half gone.
    if (fSubmenu != nullptr) {
        fSubmenu->fSuperitem = nullptr;
        fSubmenu.reset();
    }
}

void BMenuItem::SetLabel(const char* label)
{
    fLabel = label != nullptr ? label : "";
    // New text may need another width, so this reports a change of size; a state or a mark only
    // needs a redraw.
    Changed(true);
}

void BMenuItem::SetEnabled(bool enabled)
{
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    Changed(false);
}

bool BMenuItem::IsEnabled() const
{
    // Drawing and invoking ask this method and not the field, so an override decides for both.
    return fEnabled;
}

void BMenuItem::SetMarked(bool marked)
{
    if (marked == fMarked)
        return;
    fMarked = marked;
    Changed(false);
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
    fShortcut = shortcut;
    fModifiers = modifiers;
    Changed(true);
}

char BMenuItem::Shortcut(uint32* modifiers) const
{
    if (modifiers != nullptr)
        *modifiers = fModifiers;
    return fShortcut;
}

void BMenuItem::Changed(bool resized)
{
    if (fMenu != nullptr)
        fMenu->ItemChanged(this, resized);
}

status_t BMenuItem::Invoke(BMessage* message)
{
    if (!IsEnabled())
        return B_NOT_ALLOWED;
    if (message == nullptr)
        message = Message();
    if (message == nullptr)
        return B_BAD_VALUE;
    // Climbs from a nested submenu to the outermost menu, whose window becomes the fallback
    // target. Without a window the messenger stays unset.
    BMenu* top = fMenu;
    while (top != nullptr && top->Supermenu() != nullptr)
        top = top->Supermenu();
    BMessenger window;
    if (top != nullptr && top->Window() != nullptr)
        window = BMessenger(static_cast<BHandler*>(top->Window()));
    // The index goes into a copy, because adding it to the item's own message would pile up one
    // more value with each choice.
    BMessage copy(*message);
    copy.AddInt32("index", fMenu != nullptr ? fMenu->IndexOf(this) : -1);
    return Send(&copy, this, window);
}

std::string BMenuItem::ShortcutLabel() const
{
    std::string key = KeyText(fShortcut);
    // Stops here so that a key without a text does not show a bare "Ctrl+". Otherwise 's' with
    // Shift gives "Ctrl+Shift+S".
    if (key.empty())
        return key;
    std::string label = "Ctrl+";
    if ((fModifiers & B_OPTION_KEY) != 0)
        label += "Alt+";
    if ((fModifiers & B_SHIFT_KEY) != 0)
        label += "Shift+";
    return label + key;
}

bool BMenuItem::MatchesShortcut(uint32 character, uint32 modifiers) const
{
    // The cast to uint8 keeps a character above 0x7f from turning into a huge value where char is
    // signed.
    if (fShortcut == 0 || FoldCase(character) != FoldCase(static_cast<uint8>(fShortcut)))
        return false;
    // Command is implied even if the item does not name it, and the match is exact: an item with
    // no modifiers takes Ctrl+N but not Ctrl+Shift+N. Bits outside the mask, such as Caps Lock,
    // are ignored.
    uint32 wanted = (fModifiers | B_COMMAND_KEY) & kShortcutModifiers;
    return (modifiers & kShortcutModifiers) == wanted;
}

void BMenuItem::GetContentSize(float* width, float* height)
{
    *height = fMenu->ItemHeight();
    float label;
    float end;
    GetColumnWidths(&label, &end);
    if (fMenu->Layout() == B_ITEMS_IN_ROW)
        *width = label + 2 * kRowPadding;
    else
        *width = ColumnWidth(label, end);
}

void BMenuItem::GetColumnWidths(float* label, float* end)
{
    *label = std::ceil(fMenu->StringWidth(fLabel.c_str()));
    *end = 0;
    // A submenu's arrow wins over a shortcut, as it does in DrawInColumn.
    if (fSubmenu != nullptr)
        *end = kArrowRoom;
    else if (std::string shortcut = ShortcutLabel(); !shortcut.empty())
        *end = std::ceil(fMenu->StringWidth(shortcut.c_str()));
}

float BMenuItem::ColumnWidth(float label, float end)
{
    // A label of 50 and a shortcut of 40 need 22 + 50 + 28 + 40 + 10 = 150; without a shortcut or
    // arrow the gap goes too, leaving 82.
    return kMarkRoom + label + (end > 0 ? kShortcutGap + end : 0) + kRightRoom;
}

void BMenuItem::Draw()
{
    uint32 flags = 0;
    // A disabled item is not shown highlighted, even when the highlight stands on it.
    if (!IsEnabled())
        flags |= ControlLook::kDisabled;
    else if (fMenu->Highlighted() == fMenu->IndexOf(this))
        flags |= ControlLook::kHighlighted;
    if (fMarked)
        flags |= ControlLook::kMarked;
    if ((flags & ControlLook::kHighlighted) != 0)
        ControlLook::DrawMenuItemHighlight(fMenu, fFrame);
    if (fMenu->Layout() == B_ITEMS_IN_COLUMN) {
        DrawInColumn(fFrame, flags);
        return;
    }
    rgb_color background = (flags & ControlLook::kHighlighted) != 0 ? ControlLook::HighlightColor()
                                                                    : ControlLook::MenuColor();
    BRect room = fFrame.InsetByCopy(kRowPadding, 0);
    // A frame narrower than both paddings would turn the rectangle inside out.
    room.right = std::max(room.right, room.left);
    ControlLook::DrawLabel(fMenu, fLabel.c_str(), room, background, flags);
}

// The columns are those GetContentSize makes room for, pixel for pixel: the
// shortcut or arrow ends kRightRoom pixels inside the item's right edge, and
// the label ends kShortcutGap pixels before it (or where it would end).
void BMenuItem::DrawInColumn(BRect frame, uint32 flags)
{
    rgb_color background = (flags & ControlLook::kHighlighted) != 0 ? ControlLook::HighlightColor()
                                                                    : ControlLook::MenuColor();
    if (fMarked) {
        BRect mark(frame.left + 6, frame.top + 4, frame.left + kMarkRoom - 6, frame.bottom - 4);
        ControlLook::DrawCheckMark(fMenu, mark, background, flags);
    }
    BRect end(frame.right - kRightRoom, frame.top, frame.right - kRightRoom, frame.bottom);
    BRect label(frame.left + kMarkRoom, frame.top, end.right, frame.bottom);
    if (fSubmenu != nullptr) {
        end.left = end.right - kArrowRoom + 1;
        ControlLook::DrawArrow(
            fMenu, end.InsetByCopy(0, 3), background, ControlLook::kArrowRight, flags);
        label.right = end.left - kShortcutGap - 1;
    } else if (std::string shortcut = ShortcutLabel(); !shortcut.empty()) {
        // A rectangle includes its right edge, hence the + 1. In an item from 0 to 149 with a
        // shortcut 40 wide, the shortcut covers 100 to 139 and the label 22 to 71, exactly 50
        // pixels.
        end.left = end.right - std::ceil(fMenu->StringWidth(shortcut.c_str())) + 1;
        ControlLook::DrawLabel(fMenu, shortcut.c_str(), end, background, flags, B_ALIGN_RIGHT);
        label.right = end.left - kShortcutGap - 1;
    }
    // In an item too narrow for its columns the label's right edge falls before its left, and the
    // label is left out.
    if (label.right >= label.left)
        ControlLook::DrawLabel(fMenu, fLabel.c_str(), label, background, flags);
}
