/*
 * Gives a menu an item that stays disabled and shows as a line when the items stand in a column;
 * in other layouts it only takes up room.
 */
#include "SeparatorItem.h"

#include "ControlLook.h"
#include "Menu.h"

namespace {

constexpr float kSeparatorHeight = 9;
constexpr float kSeparatorInset = 4;

} // namespace

BSeparatorItem::BSeparatorItem()
    : BMenuItem("", nullptr)
{
}

BSeparatorItem::~BSeparatorItem() = default;

void BSeparatorItem::SetEnabled(bool) { }

bool BSeparatorItem::IsEnabled() const
{
    return false;
}

void BSeparatorItem::GetContentSize(float* width, float* height)
{
    BMenuItem::GetContentSize(width, height);
    *width = kSeparatorHeight;
    // In other layouts the height stays what the base class measured for the empty label.
    if (Menu()->Layout() == B_ITEMS_IN_COLUMN)
        *height = kSeparatorHeight;
}

void BSeparatorItem::Draw()
{
    BRect line = Frame().InsetByCopy(kSeparatorInset, 0);
    if (Menu()->Layout() == B_ITEMS_IN_COLUMN && line.IsValid())
        ControlLook::DrawMenuSeparator(Menu(), line);
}
