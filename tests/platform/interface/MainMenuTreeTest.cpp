/*
 * Builds the program's whole menu bar from one table, once in English and once in Japanese, and
 * checks that titles, labels and shortcuts fit a small window. The table serves both sides: it
 * creates the menus and is then walked again, index by index, as the expectation. Each menu is
 * opened by a click, measured and closed before the next.
 */
#include "MenuWindow.h"

#include <AppDefs.h>
#include <SeparatorItem.h>

namespace {

// One menu of the program's main window: its title and items, a null label
// standing for a separator, in English and in Japanese.
struct ItemText {
    const char* english;
    const char* japanese;
    char shortcut;
    // What ShortcutLabel() must return: 'N' gives "Ctrl+N", and a shortcut of 0 gives an empty
    // string, as for a separator.
    const char* shown;
};

struct MenuText {
    const char* english;
    const char* japanese;
    std::vector<ItemText> items;
};

const std::vector<MenuText>& MainMenus()
{
    // Built once on the first call and shared by reference, so both language runs see the same
    // rows in the same order.
    static const std::vector<MenuText> menus = {
        { "File", "ファイル",
            {
                { "New", "新規作成", 'N', "Ctrl+N" },
                { "Open...", "開く...", 'O', "Ctrl+O" },
                { nullptr, nullptr, 0, "" },
                { "Save", "上書き保存", 'S', "Ctrl+S" },
                { "Save As...", "名前を付けて保存...", '2', "Ctrl+2" },
                { nullptr, nullptr, 0, "" },
                { "Quit", "終了", 'Q', "Ctrl+Q" },
            } },
        { "Edit", "編集",
            {
                { "Cut", "切り取り", 'X', "Ctrl+X" },
                { "Copy", "コピー", 'C', "Ctrl+C" },
                { "Paste", "貼り付け", 'V', "Ctrl+V" },
                { nullptr, nullptr, 0, "" },
                { "Select All", "すべて選択", 'A', "Ctrl+A" },
            } },
        { "Gene", "世代",
            {
                { "Go", "開始", 'G', "Ctrl+G" },
                { "Stop", "停止", 'N', "Ctrl+N" },
                { "Step", "1 世代進める", 'T', "Ctrl+T" },
                { "Enbloc 999999999 generations", "一括で 999999999 世代進める", 'E', "Ctrl+E" },
            } },
        { "Tool", "ツール",
            {
                { "Setting...", "設定...", 'P', "Ctrl+P" },
                { "Resize To Fit", "ウィンドウを合わせる", 'F', "Ctrl+F" },
                { nullptr, nullptr, 0, "" },
                { "Random", "ランダム配置", 'R', "Ctrl+R" },
            } },
        { "Help", "ヘルプ",
            {
                { "Help", "ヘルプ", 'H', "Ctrl+H" },
                { nullptr, nullptr, 0, "" },
                { "About Quelvo", "Quelvo について", 0, "" },
            } },
    };
    return menus;
}

// The main window at its first start: 400 by 300 pixels of content.
class MainMenuTreeTest : public MenuWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    const char* Text(const char* english, const char* japanese) const
    {
        return GetParam() ? japanese : english;
    }

    void Build()
    {
        for (const MenuText& text : MainMenus()) {
            auto* menu = new BMenu(Text(text.english, text.japanese));
            for (const ItemText& item : text.items) {
                // The English label alone marks a separator, in either language, so a row needs
                // both labels or neither.
                if (item.english == nullptr)
                    menu->AddSeparatorItem();
                else
                    menu->AddItem(Item(Text(item.english, item.japanese), 'item', item.shortcut));
            }
            fBar->AddItem(menu);
        }
    }
};

TEST_P(MainMenuTreeTest, EveryTitleLabelAndShortcutFitsAtTheFirstWindowSize)
{
    Build();
    Show();
    const std::vector<MenuText>& texts = MainMenus();
    ASSERT_EQ(fBar->CountItems(), int32(texts.size()));
    // Content 400 pixels wide has columns 0 to 399, so the last title must end before the final
    // column.
    EXPECT_LT(ItemFrame(fBar->ItemAt(fBar->CountItems() - 1)).right, 399);

    for (size_t m = 0; m < texts.size(); m++) {
        SCOPED_TRACE(texts[m].english);
        BMenuItem* title = fBar->ItemAt(m);
        BMenu* menu = title->Submenu();
        ASSERT_NE(menu, nullptr);
        Click(title);
        ASSERT_FALSE(Hidden(menu));
        BRect frame;
        Locked([&] {
            // The menu's frame is taken to screen coordinates and then back by the window's
            // origin: with the window at 100, 50, a menu at 110, 70 becomes 10, 20. That makes it
            // comparable with the window's bounds.
            BPoint origin = fWindow->Frame().LeftTop();
            frame = menu->ConvertToScreen(menu->Bounds()).OffsetByCopy(-origin.x, -origin.y);
        });
        EXPECT_TRUE(fWindow->Bounds().Contains(frame));
        EXPECT_GT(frame.top, ItemFrame(title).bottom);

        ASSERT_EQ(menu->CountItems(), int32(texts[m].items.size()));
        for (int32 i = 0; i < menu->CountItems(); i++) {
            BMenuItem* item = menu->ItemAt(i);
            const ItemText& text = texts[m].items[i];
            SCOPED_TRACE(text.shown);
            // Holds both ways: a null label must give a separator, and a real label must not.
            EXPECT_EQ(dynamic_cast<BSeparatorItem*>(item) != nullptr, text.english == nullptr);
            EXPECT_EQ(item->ShortcutLabel(), text.shown);
            float room = ItemFrame(item).Width();
            float needed = 0;
            // Measured with the menu's own font, under the window's lock.
            Locked([&] {
                needed = menu->StringWidth(item->Label())
                    + menu->StringWidth(item->ShortcutLabel().c_str());
            });
            // A clear gap between the label and the shortcut, and margins.
            EXPECT_GE(room, needed + 40);
        }
        // Closes the menu, so the next title is clicked with none open.
        Type(B_ESCAPE);
    }
}

// The generator turns the bare bool into a readable test name suffix, false giving "English" and
// true "Japanese".
INSTANTIATE_TEST_SUITE_P(Languages, MainMenuTreeTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Japanese" : "English"; });

} // namespace
