#include "MenuWindow.h"

#include <ControlLook.h>
#include <Font.h>
#include <FontEngine.h>
#include <Framebuffer.h>

namespace {

// An item of the program's menus in both languages; a submenu's items follow
// it, one level deeper.
struct Label {
    const char* english;
    const char* japanese;
    char shortcut = 0;
    uint32 modifiers = 0;
    int32 depth = 0;
};

// View's widest item has no shortcut; Pattern's has one, and two submenus;
// the samples' names are the same in both languages. In Edit the widest
// label and the widest shortcut stand in different items.
const std::vector<std::pair<Label, std::vector<Label>>>& Menus()
{
    static const std::vector<std::pair<Label, std::vector<Label>>> menus = {
        { { "View", "表示" }, { { "Zoom In", "拡大" }, { "Zoom Out", "縮小" } } },
        { { "Edit", "編集" },
            { { "Cut", "切り取り", 'X', B_SHIFT_KEY },
                { "Select the whole field", "フィールド全体を選択する" } } },
        { { "Pattern", "パターン" },
            {
                { "Undo", "元に戻す", 'Z' },
                { "Paste Pattern Text", "パターンテキストを貼り付け", 'V', B_SHIFT_KEY },
                { "Export RLE...", "RLE 形式で書き出す…" },
                { "Samples", "サンプル" },
                { "Lightweight spaceship", "Lightweight spaceship", 0, 0, 1 },
                { "Gosper glider gun", "Gosper glider gun", 0, 0, 1 },
                { "Glider", "Glider", 0, 0, 1 },
                { "Recent Files", "最近使ったファイル" },
                { "/home/user/life/gun.rle", "/home/user/life/gun.rle", 0, 0, 1 },
                { "Stop When Settled", "安定したら停止" },
            } },
    };
    return menus;
}

// The columns of an image in which some pixel is as dark as a label's ink.
struct Ink {
    int32 left = -1;
    int32 right = -1;
    bool Any() const { return left >= 0; }
    int32 Width() const { return right - left + 1; }
};

bool IsInk(display_pixel pixel)
{
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 480;
}

// The text as the font engine draws it alone, in a menu's colours.
Ink ReferenceInk(const char* text)
{
    float width = FontEngine::Default().StringWidth(text, BFont::kPlainSize);
    Framebuffer buffer(
        static_cast<int32>(width) + 40, 40, Framebuffer::PixelFor(ControlLook::MenuColor()));
    FontEngine::Default().DrawString(buffer, text, BPoint(20, 28), BFont::kPlainSize,
        ControlLook::TextColor(ControlLook::MenuColor()), ControlLook::MenuColor(), B_OP_COPY);
    Ink ink;
    for (int32 x = 0; x < buffer.Width(); x++) {
        for (int32 y = 0; y < buffer.Height(); y++) {
            if (IsInk(buffer.GetPixel(x, y))) {
                ink.left = ink.left < 0 ? x : ink.left;
                ink.right = x;
                break;
            }
        }
    }
    return ink;
}

class MenuWidthTest : public MenuWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    const char* Text(const Label& label) const
    {
        return GetParam() ? label.japanese : label.english;
    }

    // An item followed by deeper ones opens them as its submenu.
    void Build()
    {
        for (const auto& [title, labels] : Menus()) {
            auto* menu = new BMenu(Text(title));
            for (size_t i = 0; i < labels.size(); i++) {
                const Label& label = labels[i];
                if (i + 1 == labels.size() || labels[i + 1].depth == 0) {
                    menu->AddItem(new BMenuItem(
                        Text(label), new BMessage('item'), label.shortcut, label.modifiers));
                    continue;
                }
                auto* submenu = new BMenu(Text(label));
                while (i + 1 < labels.size() && labels[i + 1].depth > 0)
                    submenu->AddItem(Item(Text(labels[++i]), 'item'));
                menu->AddItem(submenu);
            }
            fBar->AddItem(menu);
        }
    }

    // The ink of the item's row on the screen, in the columns from the
    // item's left edge plus from to plus to, in the window's coordinates.
    Ink InkOf(BMenuItem* item, float from, float to)
    {
        BRect frame = ItemFrame(item);
        BPoint local;
        display_window_id popup = OnScreen(BPoint(frame.left, frame.top), &local);
        HeadlessDisplay::Image image = fApplication.Display().WindowImage(popup);
        Ink ink;
        for (int32 x = frame.left + from; x <= frame.left + to && x <= frame.right; x++) {
            for (int32 y = frame.top; y <= frame.bottom; y++) {
                if (IsInk(image.At(local.x + x - frame.left, local.y + y - frame.top))) {
                    ink.left = ink.left < 0 ? x - frame.left : ink.left;
                    ink.right = x - frame.left;
                    break;
                }
            }
        }
        return ink;
    }

    // Every item's label is drawn whole, and what stands at its right (the
    // shortcut, whole too, or the arrow of a submenu) stands apart from it,
    // and from every other item's label, inside the item.
    void CheckItems(BMenu* menu)
    {
        int32 labelsEnd = 0;
        int32 endsStart = 10000;
        for (int32 i = 0; i < menu->CountItems(); i++) {
            BMenuItem* item = menu->ItemAt(i);
            SCOPED_TRACE(item->Label());
            Ink expected = ReferenceInk(item->Label());
            float width = ItemFrame(item).Width() + 1;
            Ink label = InkOf(item, 0, expected.Width() + 24);
            ASSERT_TRUE(label.Any());
            EXPECT_NEAR(label.Width(), expected.Width(), 1);
            labelsEnd = std::max(labelsEnd, label.right);
            Ink rest = InkOf(item, label.right + 2, width);
            EXPECT_EQ(rest.Any(), item->Submenu() != nullptr || !item->ShortcutLabel().empty());
            if (!rest.Any())
                continue;
            endsStart = std::min(endsStart, rest.left);
            EXPECT_GE(rest.left - label.right, 16);
            EXPECT_LE(rest.right, width - 4);
            if (item->Submenu() == nullptr) {
                EXPECT_NEAR(rest.Width(), ReferenceInk(item->ShortcutLabel().c_str()).Width(), 1);
            }
        }
        EXPECT_GE(endsStart - labelsEnd, 16) << "the labels reach into the shortcuts' column";
    }
};

TEST_P(MenuWidthTest, EveryLabelAndShortcutIsDrawnWholeInBothLanguages)
{
    Build();
    Show();
    for (int32 m = 0; m < fBar->CountItems(); m++) {
        BMenu* menu = fBar->ItemAt(m)->Submenu();
        SCOPED_TRACE(menu->Name());
        Click(fBar->ItemAt(m));
        ASSERT_FALSE(Hidden(menu));
        CheckItems(menu);
        for (int32 i = 0; i < menu->CountItems(); i++) {
            BMenu* submenu = menu->ItemAt(i)->Submenu();
            if (submenu == nullptr)
                continue;
            MoveOnScreen(Centre(menu->ItemAt(i)));
            ASSERT_FALSE(Hidden(submenu));
            CheckItems(submenu);
        }
        Type(B_ESCAPE);
        Type(B_ESCAPE);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuWidthTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Japanese" : "English"; });

} // namespace
