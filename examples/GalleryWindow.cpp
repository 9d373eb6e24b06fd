/*
 * Builds a window with samples of the interface controls and shows what its file panels answer.
 * The constructor adds the menu bar first, since the space below it sets the size of the
 * background view, and then each group of controls is placed in that view's coordinates. Most
 * controls send a message that MessageReceived drops, while the buttons in the Windows box send
 * codes that open an alert or a panel. A panel is made on first use, kept for later, and reports
 * back to this window as a message, which ends up as text in fAnswer.
 */
#include "GalleryWindow.h"

#include <Alert.h>
#include <AppDefs.h>
#include <Application.h>
#include <Box.h>
#include <Button.h>
#include <ColorControl.h>
#include <ControlLook.h>
#include <Entry.h>
#include <FilePanel.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <RadioButton.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TextControl.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Carried by the controls that have nothing to do; MessageReceived takes it and drops it.
constexpr uint32 kNothing = 'gnop';
constexpr uint32 kColor = 'gcol';

// A view with something to scroll: a grid of numbered cells.
class GridView : public BView {
public:
    // The content measures 20 × 40 = 800 by 20 × 24 = 480 pixels. AddScrolled derives the scroll
    // ranges from the same constants, so a change here carries over to the bars.
    static constexpr int kColumns = 20;
    static constexpr int kRows = 20;
    static constexpr float kCellWidth = 40;
    static constexpr float kCellHeight = 24;

    explicit GridView(BRect frame)
        : BView(frame, "grid", B_FOLLOW_ALL, B_WILL_DRAW)
    {
    }

    // Paints the whole grid whatever part needs it and leaves it to clipping to drop what is out
    // of sight.
    void Draw(BRect) override
    {
        for (int row = 0; row < kRows; row++) {
            for (int column = 0; column < kColumns; column++)
                DrawCell(column, row);
        }
    }

private:
    void DrawCell(int column, int row)
    {
        // A BRect includes its right and bottom edges, hence the - 1: column 1 covers x from 40 to
        // 79, and column 2 starts at 80.
        BRect cell(column * kCellWidth, row * kCellHeight, (column + 1) * kCellWidth - 1,
            (row + 1) * kCellHeight - 1);
        SetHighColor(
            (row + column) % 2 == 0 ? make_color(236, 242, 250) : make_color(255, 255, 255));
        FillRect(cell);
        char text[16];
        std::snprintf(text, sizeof(text), "%d,%d", column, row);
        SetHighColor(make_color(60, 60, 60));
        SetLowColor(HighColor());
        // B_OP_OVER keeps the cell's fill visible round the digits. The mode goes back to
        // B_OP_COPY afterwards for the next cell's fill.
        SetDrawingMode(B_OP_OVER);
        DrawString(text, BPoint(cell.left + 4, cell.top + 16));
        SetDrawingMode(B_OP_COPY);
    }
};

// The frame is in the parent's coordinates, and the parent owns the box once it is added. The
// caller adds controls to the returned box, in the box's own coordinates.
BBox* NewBox(BView* parent, BRect frame, const char* label, border_style border = B_FANCY_BORDER)
{
    auto* box = new BBox(frame, nullptr, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW, border);
    box->SetLabel(label);
    parent->AddChild(box);
    return box;
}

// Each item gets a message of its own, because a BMenuItem owns and deletes the one it is given.
BMenuItem* NewItem(const char* label, char shortcut = 0)
{
    return new BMenuItem(label, new BMessage(kNothing), shortcut);
}

} // namespace

GalleryWindow::GalleryWindow()
    : BWindow(BRect(80, 80, 729, 579), "Gallery", B_TITLED_WINDOW, B_NOT_RESIZABLE)
{
    AddMenuBar();
    // The bar has its real height only after AddMenuBar has attached it, so the rest of the window
    // is measured from its frame afterwards.
    BRect rest = Bounds();
    rest.top = fMenuBar->Frame().bottom + 1;
    BView* background = new BView(rest, "background", B_FOLLOW_ALL, B_WILL_DRAW);
    background->SetViewColor(ControlLook::PanelColor());
    AddChild(background);

    AddControlPanel(background, BRect(0, 0, 100, rest.Height()));
    AddButtons(background, BRect(112, 8, 400, 100));
    AddFields(background, BRect(112, 108, 400, 240));
    AddScrolled(background, BRect(112, 250, 400, rest.Height() - 10));
    AddChoices(background, BRect(412, 8, 640, 100));
    AddTexts(background, BRect(412, 108, 640, 220));
    AddColors(background, BRect(412, 228, 640, 312));
    AddWindowButtons(background, BRect(412, 320, 640, rest.Height() - 10));
}

// Defined here, where FilePanel.h is included, because destroying the unique_ptrs to the panels
// needs the complete BFilePanel type.
GalleryWindow::~GalleryWindow() = default;

// Closing the window ends the program: the application is asked to quit as well, and returning
// true lets this window go.
bool GalleryWindow::QuitRequested()
{
    be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}

void GalleryWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case kShowAlert:
        ShowAlert();
        break;
    case kShowOpenPanel:
        ShowPanel(fOpenPanel, false);
        break;
    case kShowSavePanel:
        ShowPanel(fSavePanel, true);
        break;
    // The panels' replies arrive here, because ShowPanel names this window as their target.
    case B_REFS_RECEIVED:
    case B_SAVE_REQUESTED:
    case B_CANCEL:
        ShowAnswer(message);
        break;
    case kNothing:
    case kColor:
        break;
    default:
        BWindow::MessageReceived(message);
        break;
    }
}

// The Edit menu's Paste is on only when the field has text, the way programs
// set their items' states just before a menu opens.
void GalleryWindow::MenusBeginning()
{
    // The field is found by the name AddFields gives it and the item by its label, so renaming
    // either one leaves Paste's state as it was.
    auto* field = dynamic_cast<BTextControl*>(FindView("name"));
    BMenuItem* paste = fMenuBar->FindItem("Paste");
    if (field != nullptr && paste != nullptr)
        paste->SetEnabled(field->Text()[0] != '\0');
}

void GalleryWindow::AddMenuBar()
{
    // The empty frame is only a start: the bar sizes itself when it joins the window.
    fMenuBar = new BMenuBar(BRect(0, 0, 0, 0), "MenuBar");
    auto* file = new BMenu("File");
    file->AddItem(NewItem("New", 'N'));
    file->AddItem(NewItem("Open…", 'O'));
    file->AddItem(NewItem("Save", 'S'));
    file->AddSeparatorItem();
    // Unlike its neighbours this item does something: its message makes the window call
    // QuitRequested.
    file->AddItem(new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q'));
    fMenuBar->AddItem(file);

    // GalleryPng opens this menu as the bar's item 1 and points at its second entry, so its place
    // in the order matters.
    auto* edit = new BMenu("Edit");
    edit->AddItem(NewItem("Cut", 'X'));
    edit->AddItem(NewItem("Copy", 'C'));
    edit->AddItem(NewItem("Paste", 'V'));
    edit->AddSeparatorItem();
    edit->AddItem(NewItem("Select all", 'A'));
    BMenuItem* marked = NewItem("Marked item");
    marked->SetMarked(true);
    edit->AddItem(marked);
    BMenuItem* disabled = NewItem("Disabled item");
    disabled->SetEnabled(false);
    edit->AddItem(disabled);
    fMenuBar->AddItem(edit);

    auto* gene = new BMenu("Gene");
    gene->AddItem(NewItem("Go", 'G'));
    gene->AddItem(NewItem("Step", 'T'));
    gene->AddItem(NewItem("Enbloc 100 generations", 'B'));
    fMenuBar->AddItem(gene);

    auto* help = new BMenu("ヘルプ");
    help->AddItem(NewItem("ヘルプを表示"));
    help->AddItem(NewItem("About Gallery…"));
    fMenuBar->AddItem(help);
    AddChild(fMenuBar);
}

void GalleryWindow::AddButtons(BView* parent, BRect frame)
{
    BBox* box = NewBox(parent, frame, "Buttons");
    const char* labels[] = { "OK", "Cancel", "Disabled" };
    for (int i = 0; i < 3; i++) {
        // Buttons are 70 pixels wide at steps of 80, which leaves gaps of 10: 10 to 79, 90 to 159,
        // 170 to 239.
        BRect place(10 + i * 80, 22, 79 + i * 80, 51);
        auto* button = new BButton(place, labels[i], labels[i], new BMessage(kNothing));
        box->AddChild(button);
        if (i == 0)
            button->MakeDefault(true);
        if (i == 2)
            button->SetEnabled(false);
    }
    auto* focused
        = new BButton(BRect(10, 58, 160, 83), "focused", "Focused button", new BMessage(kNothing));
    box->AddChild(focused);
    // Focus belongs to a window, so this comes after the button has been added to a box that is
    // already in one.
    focused->MakeFocus(true);
}

void GalleryWindow::AddFields(BView* parent, BRect frame)
{
    BBox* box = NewBox(parent, frame, "Text controls");
    const struct {
        const char* name;
        const char* label;
        const char* text;
    } fields[] = {
        { "name", "Name", "Quelvo" },
        { "japanese", "日本語", "ライフゲーム" },
        { "number", "Interval", "500" },
        { "disabled", "Disabled", "read only" },
    };
    for (int i = 0; i < 4; i++) {
        auto* field = new BTextControl(BRect(10, 22 + i * 26, 270, 22 + i * 26), fields[i].name,
            fields[i].label, fields[i].text, nullptr);
        // The divider leaves 60 pixels for the label. GalleryPng compares each label's width with
        // it and reports one that needs more.
        field->SetDivider(60);
        box->AddChild(field);
        if (i == 2)
            field->SetAlignment(B_ALIGN_LEFT, B_ALIGN_RIGHT);
        if (i == 3)
            field->SetEnabled(false);
    }
}

// The radio buttons are exactly as tall as the font's ascent, as the
// program's settings dialog makes them.
void GalleryWindow::AddChoices(BView* parent, BRect frame)
{
    BBox* box = NewBox(parent, frame, "Radio buttons");
    font_height height;
    box->GetFontHeight(&height);
    const char* labels[] = { "English", "日本語", "Disabled" };
    float top = 20;
    for (int i = 0; i < 3; i++) {
        BRect place(10, top, 10 + box->StringWidth(labels[i]) + 30, top + height.ascent);
        auto* radio = new BRadioButton(place, labels[i], labels[i], nullptr);
        box->AddChild(radio);
        // Read from the button's frame after it was added rather than from place, so the gap of 10
        // holds even if the control changed its height.
        top = radio->Frame().bottom + 10;
        if (i == 1)
            radio->SetValue(1);
        if (i == 2)
            radio->SetEnabled(false);
    }
}

void GalleryWindow::AddTexts(BView* parent, BRect frame)
{
    BBox* plain = NewBox(parent, frame, "Plain border", B_PLAIN_BORDER);
    const struct {
        const char* text;
        alignment align;
    } lines[] = {
        { "Left aligned", B_ALIGN_LEFT },
        { "Centred", B_ALIGN_CENTER },
        { "Right aligned", B_ALIGN_RIGHT },
    };
    for (int i = 0; i < 3; i++) {
        BRect place(10, 22 + i * 20, frame.Width() - 10, 36 + i * 20);
        auto* line = new BStringView(place, nullptr, lines[i].text);
        line->SetAlignment(lines[i].align);
        plain->AddChild(line);
    }
    // Nested in the plain box, below the last line, which ends at 36 + 2 × 20 = 76.
    NewBox(plain, BRect(10, 84, frame.Width() - 10, 104), "A box without a border", B_NO_BORDER);
}

void GalleryWindow::AddColors(BView* parent, BRect frame)
{
    BBox* box = NewBox(parent, frame, "Colour control");
    auto* colors
        = new BColorControl(BPoint(10, 24), B_CELLS_32x8, 6, "colors", new BMessage(kColor));
    colors->SetValue(make_color(64, 160, 96));
    box->AddChild(colors);
}

void GalleryWindow::AddWindowButtons(BView* parent, BRect frame)
{
    BBox* box = NewBox(parent, frame, "Windows");
    // A button's message goes to its window by default, so these codes arrive in MessageReceived.
    const struct {
        const char* label;
        uint32 what;
    } buttons[] = {
        { "Alert…", kShowAlert },
        { "Open…", kShowOpenPanel },
        { "Save…", kShowSavePanel },
    };
    for (int i = 0; i < 3; i++) {
        BRect place(10 + i * 72, 24, 75 + i * 72, 53);
        box->AddChild(
            new BButton(place, buttons[i].label, buttons[i].label, new BMessage(buttons[i].what)));
    }
    // GalleryPng finds this view by its name to read the answer, and compares the text exactly.
    fAnswer
        = new BStringView(BRect(10, 64, frame.Width() - 10, 78), "answer", "Nothing chosen yet");
    box->AddChild(fAnswer);
}

void GalleryWindow::AddScrolled(BView* parent, BRect frame)
{
    // A BScrollView takes its place from its target and adds border and bars round it, so the grid
    // is made smaller than the frame by that much.
    BRect inner(frame.left + 2, frame.top + 2, frame.right - 2 - B_V_SCROLL_BAR_WIDTH,
        frame.bottom - 2 - B_H_SCROLL_BAR_HEIGHT);
    auto* grid = new GridView(inner);
    auto* scroll = new BScrollView("scroll", grid, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, true, true);
    parent->AddChild(scroll);
    float contentWidth = GridView::kColumns * GridView::kCellWidth;
    float contentHeight = GridView::kRows * GridView::kCellHeight;
    BScrollBar* horizontal = scroll->ScrollBar(B_HORIZONTAL);
    // The range ends where the last pixel column comes into view. With 271 pixels visible, Width()
    // is 270 and the end is 800 - 1 - 270 = 529, showing 529 to 799; the proportion is then 271 /
    // 800, about a third.
    horizontal->SetRange(0, contentWidth - 1 - inner.Width());
    horizontal->SetProportion((inner.Width() + 1) / contentWidth);
    BScrollBar* vertical = scroll->ScrollBar(B_VERTICAL);
    vertical->SetRange(0, contentHeight - 1 - inner.Height());
    vertical->SetProportion((inner.Height() + 1) / contentHeight);
}

// Built the way the program builds its panel: each control below the one
// before it, the field given no height so it takes the height of its font.
void GalleryWindow::AddControlPanel(BView* parent, BRect frame)
{
    auto* panel = new BView(frame, "CtrlView", B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM, B_WILL_DRAW);
    panel->SetViewColor(make_color(216, 228, 216));
    parent->AddChild(panel);
    const char* labels[] = { "Go", "Step", "Enbloc" };
    float bottom = 0;
    for (const char* label : labels) {
        auto* button = new BButton(BRect(10, bottom + 10, 90, bottom + 40), label, label,
            new BMessage(kNothing), B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
        panel->AddChild(button);
        bottom = button->Frame().bottom;
    }
    auto* count = new BTextControl(
        BRect(10, bottom + 10, 54, bottom + 10), "TxtCtrlEnbloc", nullptr, "100", nullptr);
    count->SetAlignment(B_ALIGN_RIGHT, B_ALIGN_RIGHT);
    panel->AddChild(count);
    // Taken after the field has found its height, so that the text beside it gets the same top and
    // bottom.
    BRect field = count->Frame();
    panel->AddChild(
        new BStringView(BRect(54, field.top, 90, field.bottom), "StrViewEnbloc", " gen."));
    // Runs once all children are in, to give them the panel's tint in place of their own
    // background.
    for (int32 i = 0; i < panel->CountChildren(); i++)
        panel->ChildAt(i)->SetViewColor(panel->ViewColor());
}

// Go() waits in this window's thread; the window goes on drawing meanwhile.
void GalleryWindow::ShowAlert()
{
    auto* alert = new BAlert("Gallery",
        "The pattern has changed since it was saved.\nSave it before closing?", "Cancel",
        "Don't save", "Save", B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_WARNING_ALERT);
    // The alert deletes itself when Go() returns, so the pointer must not be used after this. The
    // button chosen is ignored.
    alert->Go();
}

// The panel is passed by reference so that one method can fill either member. Folder and suggested
// name are set only when the panel is made; later calls just show it again.
void GalleryWindow::ShowPanel(std::unique_ptr<BFilePanel>& panel, bool save)
{
    if (panel == nullptr) {
        BMessenger self(this);
        panel = std::make_unique<BFilePanel>(save ? B_SAVE_PANEL : B_OPEN_PANEL, &self);
        const char* home = std::getenv("HOME");
        // A folder set on the window comes first, then HOME, then the root if HOME is unset.
        std::string folder = !fPanelFolder.empty() ? fPanelFolder : home != nullptr ? home : "/";
        panel->SetPanelDirectory(folder.c_str());
        if (save)
            panel->SetSaveText("pattern.qvf");
    }
    panel->Show();
}

// What the panels answered, as the program would hear it.
void GalleryWindow::ShowAnswer(BMessage* message)
{
    // Stands for B_CANCEL, and also for a reply that lacks the expected field. Of several chosen
    // files only the first is named, as FindRef without an index returns that one.
    std::string text = "Cancelled";
    entry_ref ref;
    const char* name = nullptr;
    if (message->what == B_REFS_RECEIVED && message->FindRef("refs", &ref) == B_OK)
        text = std::string("Open ") + ref.name;
    else if (message->what == B_SAVE_REQUESTED && message->FindString("name", &name) == B_OK)
        text = std::string("Save as ") + name;
    fAnswer->SetText(text.c_str());
}
