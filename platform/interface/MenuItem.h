#pragma once

// One entry of a menu: a label that sends a message when chosen, with an
// optional keyboard shortcut shown at its right edge, or the title of a
// submenu that opens from it. An item belongs to at most one menu, which
// owns it; an item owns its submenu.
//
// Changing an item (its label, state, mark or shortcut) redraws it at once
// in a menu that is open, so a menu stays true while the user looks at it.

#include <Invoker.h>
#include <Rect.h>

#include <memory>
#include <string>

class BMenu;
class BMessage;

class BMenuItem : public BInvoker {
public:
    // The shortcut is a character typed with the Command key (Ctrl) and the
    // modifiers given; 0 means none.
    BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
    // The item takes ownership of the submenu and shows its title.
    explicit BMenuItem(BMenu* submenu, BMessage* message = nullptr);
    ~BMenuItem() override;

    virtual void SetLabel(const char* label);
    const char* Label() const { return fLabel.c_str(); }
    virtual void SetEnabled(bool enabled);
    virtual bool IsEnabled() const;
    virtual void SetMarked(bool marked);
    bool IsMarked() const { return fMarked; }
    virtual void SetShortcut(char shortcut, uint32 modifiers);
    char Shortcut(uint32* modifiers = nullptr) const;

    BMenu* Submenu() const { return fSubmenu.get(); }
    // The menu the item stands in, or null.
    BMenu* Menu() const { return fMenu; }
    // Where the item stands in its menu's coordinates.
    BRect Frame() const { return fFrame; }

    // Without a target of its own the message goes to the window of the menu
    // bar the item belongs to. "index" (the item's place in its menu) is added
    // to what every invoker adds.
    status_t Invoke(BMessage* message = nullptr) override;

    // The shortcut as menus show it, such as "Ctrl+N"; empty without one.
    std::string ShortcutLabel() const;
    // Whether a key typed with the given modifiers is this item's shortcut.
    bool MatchesShortcut(uint32 character, uint32 modifiers) const;

protected:
    // The room the item needs inside its menu, drawn by Draw in Frame().
    virtual void GetContentSize(float* width, float* height);
    virtual void Draw();

private:
    friend class BMenu;

    // In a column: the widths of the label and of what stands at its right
    // (the shortcut, or the arrow of a submenu; 0 for neither), and the
    // width of an item with a label and an end that wide.
    void GetColumnWidths(float* label, float* end);
    static float ColumnWidth(float label, float end);
    void DrawInColumn(BRect frame, uint32 flags);
    void Changed(bool resized);

    std::string fLabel;
    std::unique_ptr<BMenu> fSubmenu;
    BMenu* fMenu = nullptr;
    BRect fFrame;
    char fShortcut = 0;
    uint32 fModifiers = 0;
    bool fEnabled = true;
    bool fMarked = false;
};
