/*
 * Tests the control panel beside the field view: its layout, the commands its buttons send, its
 * reaction to notifications, and the statistics and zoom lines it draws. SetUp points the global
 * catalogue and settings at the fixture's members, and a test then builds a window, whose panel
 * takes its texts from that catalogue. Tests that need drawing, focus or clicks show the window
 * and reach its views under its lock; the others call the panel directly and delete the window at
 * the end. In place of the real field view stands a recorder that keeps the codes it receives.
 */
#include "CtrlView.h"
#include "Common.h"
#include "WindowTest.h"

#include <Button.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TextControl.h>
#include <WindowSearch.h>

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Stands where the field view will: the panel's buttons send their commands here.
class FieldRecorder : public BView {
public:
    explicit FieldRecorder(BRect frame)
        : BView(frame, "FieldView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
    {
    }
    // Runs on the window's thread while the test reads from its own, hence the lock. Messages are
    // recorded whatever their code and are not passed on to BView.
    void MessageReceived(BMessage* message) override
    {
        std::lock_guard<std::mutex> guard(fLock);
        fCodes.push_back(message->what);
    }
    // Returns a copy made under the lock, so the caller can compare it while further messages
    // arrive.
    std::vector<uint32> Codes()
    {
        std::lock_guard<std::mutex> guard(fLock);
        return fCodes;
    }

private:
    std::mutex fLock;
    std::vector<uint32> fCodes;
};

// The panel as the main window holds it: on a background view beside a scroll view
// around the field.
class CtrlViewTest : public WindowTest {
protected:
    // Must run before the panel is built, since the labels and the initial count are read from the
    // catalogue then. The "10" set here is what the number field starts with.
    void SetUp() override
    {
        fCatalogue.Entry[LL::GoButton] = "Go";
        fCatalogue.Entry[LL::StopButton] = "Stop";
        fCatalogue.Entry[LL::StepButton] = "Step";
        fCatalogue.Entry[LL::EnblocButton] = "Advance";
        fCatalogue.Entry[LL::EnblocInitial] = "10";
        fCatalogue.Entry[LL::EnblocAfter] = "gens";
        gxLLMsg = &fCatalogue;
        gxCustomSet = &fSettings;
    }

    // The globals point into this fixture, which is destroyed after each test, so they must not
    // keep their values.
    void TearDown() override
    {
        gxLLMsg = nullptr;
        gxCustomSet = nullptr;
    }

    // The window owns the whole view tree once it is attached, so fPanel and fField are plain
    // pointers that become invalid when a test deletes the window.
    BWindow* MainWindow()
    {
        BWindow* window = NewWindow(399, 299);
        auto* background
            = new BView(BRect(0, 0, 399, 299), "QuelvoView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
        fPanel = new TCtrlView(BRect(0, 0, 100, 299));
        background->AddChild(fPanel);
        // 14 pixels are left free at the right and the bottom for the two scroll bars that
        // BScrollView places around its target.
        fField = new FieldRecorder(BRect(100, 0, 399 - 14, 299 - 14));
        background->AddChild(new BScrollView(
            "ScrollView", fField, B_FOLLOW_ALL_SIDES, 0, true, true, B_FANCY_BORDER));
        window->AddChild(background);
        return window;
    }

    // Gives null both when no view has that name and when the view is of another type, so a wrong
    // control class shows up as a missing child.
    template <class ViewType> ViewType* Child(const char* name)
    {
        return dynamic_cast<ViewType*>(fPanel->FindView(name));
    }

    // Calls the handler directly instead of posting, so the effect is complete on return. With a
    // shown window it has to run inside InWindow, as the window's thread uses the same views.
    void Notify(uint32 code)
    {
        BMessage message(code);
        fPanel->MessageReceived(&message);
    }

    TLLMsg fCatalogue;
    TCustomSet fSettings;
    TCtrlView* fPanel = nullptr;
    FieldRecorder* fField = nullptr;
};

TEST_F(CtrlViewTest, ControlsStandBelowEachOthersActualFrames)
{
    BWindow* window = MainWindow();
    auto* goStop = Child<BButton>("ButtonGoStop");
    auto* step = Child<BButton>("ButtonStep");
    auto* enbloc = Child<BButton>("ButtonEnbloc");
    auto* count = Child<BTextControl>("TxtCtrlEnbloc");
    auto* after = Child<BStringView>("StrViewEnbloc");
    ASSERT_TRUE(goStop && step && enbloc && count && after);

    EXPECT_STREQ(fPanel->Name(), "CtrlView");
    EXPECT_EQ(fPanel->ResizingMode(), uint32(B_FOLLOW_LEFT | B_FOLLOW_TOP_BOTTOM));
    ASSERT_EQ(fPanel->CountChildren(), 5);
    // The order of the children matters beyond drawing: keyboard navigation follows it.
    const BView* order[] = { goStop, step, enbloc, count, after };
    for (int32 i = 0; i < 5; i++)
        EXPECT_EQ(fPanel->ChildAt(i), order[i]) << i;

    EXPECT_EQ(goStop->Frame(), BRect(10, 10, 90, 40));
    // Positions are chained from the bottom of the previous control as it actually is, not from
    // constants, because the platform may change a control's height. With 30 pixel buttons and
    // gaps of 10 the tops are 10, 50, 90 and then 130 for the count.
    float b1 = goStop->Frame().bottom;
    EXPECT_EQ(step->Frame(), BRect(10, b1 + 10, 90, b1 + 40));
    float b2 = step->Frame().bottom;
    EXPECT_EQ(enbloc->Frame(), BRect(10, b2 + 10, 90, b2 + 40));
    float b3 = enbloc->Frame().bottom;
    BRect field = count->Frame();
    EXPECT_EQ(field.left, 10);
    EXPECT_EQ(field.right, 54);
    EXPECT_EQ(field.top, b3 + 10);
    EXPECT_GT(field.Height(), 10) << "the platform gives the field its font's height";
    // The text after the count keeps clear of the field's edge ("10 gens", not "10gens").
    BRect afterFrame = after->Frame();
    EXPECT_GE(afterFrame.left, field.right + 3);
    EXPECT_EQ(afterFrame.right, 90);
    EXPECT_EQ(afterFrame.top, field.top);
    EXPECT_EQ(afterFrame.bottom, field.bottom);
    // The fraction is cut off before the margin is added: a field ending at 151.5 gives 151 + 10 =
    // 161.
    EXPECT_EQ(fPanel->OptimumHeight(), static_cast<int32>(std::trunc(field.bottom)) + 10);

    for (BButton* button : { goStop, step, enbloc }) {
        EXPECT_EQ(button->ResizingMode(), uint32(B_FOLLOW_LEFT | B_FOLLOW_TOP));
        EXPECT_EQ(button->Flags(), uint32(B_WILL_DRAW | B_NAVIGABLE));
    }
    EXPECT_EQ(count->Flags(), uint32(B_WILL_DRAW | B_NAVIGABLE));
    EXPECT_EQ(after->Flags(), uint32(B_WILL_DRAW));

    EXPECT_STREQ(goStop->Label(), "Go");
    EXPECT_STREQ(step->Label(), "Step");
    EXPECT_STREQ(enbloc->Label(), "Advance");
    EXPECT_STREQ(count->Label(), "");
    EXPECT_STREQ(count->Text(), "10");
    EXPECT_STREQ(after->Text(), "gens");
    EXPECT_EQ(goStop->Message()->what, uint32('gost'));
    EXPECT_EQ(step->Message()->what, uint32('step'));
    EXPECT_EQ(enbloc->Message()->what, uint32('bloc'));
    // The count sends nothing, neither on Enter nor while it is edited; its value is read on
    // request through EnblocNum.
    EXPECT_EQ(count->Message(), nullptr);
    EXPECT_EQ(count->ModificationMessage(), nullptr);
    alignment label, text;
    count->GetAlignment(&label, &text);
    EXPECT_EQ(label, B_ALIGN_RIGHT);
    EXPECT_EQ(text, B_ALIGN_RIGHT);
    delete window;
}

TEST_F(CtrlViewTest, ButtonsSendTheirCommandsToTheFieldViewAndGoHasTheFocus)
{
    BWindow* window = MainWindow();
    WindowDriver& driver = Show(window);
    ASSERT_TRUE(driver.WaitForIdle());
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(window->CurrentFocus(), Child<BButton>("ButtonGoStop"));
    // The centres are collected under the lock and clicked after it is released, because the
    // window's thread needs that lock to handle the clicks.
    std::vector<BPoint> centres;
    for (const char* name : { "ButtonGoStop", "ButtonStep", "ButtonEnbloc" }) {
        BView* button = Child<BView>(name);
        centres.push_back(CentreInWindow(button, button->Bounds()));
    }
    window->Unlock();
    for (BPoint centre : centres)
        ASSERT_TRUE(driver.Click(centre));
    // The commands travel as messages, so the recorder is complete only after the window has come
    // to rest.
    ASSERT_TRUE(driver.WaitForIdle());
    EXPECT_EQ(fField->Codes(), (std::vector<uint32> { 'gost', 'step', 'bloc' }));
}

TEST_F(CtrlViewTest, EnblocNumReadsTheFirstNineCharactersAsADecimalNumber)
{
    BWindow* window = MainWindow();
    auto* count = Child<BTextControl>("TxtCtrlEnbloc");
    EXPECT_EQ(fPanel->EnblocNum(), 10);
    struct Case {
        const char* text;
        int32 number;
    };
    // The limit counts characters, not digits: a sign or a space uses up one of the nine.
    // "1234567890" loses its last digit, and "12345678 9" is cut right after the space. Nine
    // digits give at most 999999999, which fits an int32. Text without a leading number counts as
    // 0.
    const Case cases[] = {
        { "12abc", 12 },
        { "abc", 0 },
        { "", 0 },
        { " 7", 7 },
        { "-3", -3 },
        { "+5", 5 },
        { "1234567890", 123456789 },
        { "999999999", 999999999 },
        { "-99999999", -99999999 },
        { "0", 0 },
        { "12345678 9", 12345678 },
    };
    for (const Case& c : cases) {
        count->SetText(c.text);
        EXPECT_EQ(fPanel->EnblocNum(), c.number) << '"' << c.text << '"';
    }
    delete window;
}

TEST_F(CtrlViewTest, DisableShowsStopAndLeavesOnlyGoStopEnabledUntilEnable)
{
    BWindow* window = MainWindow();
    auto* goStop = Child<BButton>("ButtonGoStop");
    std::vector<BControl*> others = { Child<BControl>("ButtonStep"),
        Child<BControl>("ButtonEnbloc"), Child<BControl>("TxtCtrlEnbloc") };

    // The second round shows that enabling restores a state from which the panel can be disabled
    // again.
    for (int round = 0; round < 2; round++) {
        Notify('dctl');
        EXPECT_STREQ(goStop->Label(), "Stop");
        EXPECT_TRUE(goStop->IsEnabled());
        for (BControl* control : others)
            EXPECT_FALSE(control->IsEnabled()) << control->Name();
        Notify('ectl');
        EXPECT_STREQ(goStop->Label(), "Go");
        EXPECT_TRUE(goStop->IsEnabled());
        for (BControl* control : others)
            EXPECT_TRUE(control->IsEnabled()) << control->Name();
    }
    // Step disables twice before its run ends once.
    Notify('dctl');
    // Disabling is a state and not a count: one 'ectl' undoes two 'dctl'. With a counter the
    // controls would stay disabled after a step.
    Notify('dctl');
    Notify('ectl');
    EXPECT_TRUE(others[0]->IsEnabled());
    delete window;
}

TEST_F(CtrlViewTest, ColourReachesThePanelAndEachDirectChild)
{
    BWindow* window = MainWindow();
    WindowDriver& driver = Show(window);
    // The setting is changed after the panel was built, so the new colour can only arrive through
    // the 'cvcl' notification.
    fSettings.CtrlViewColor = { 30, 120, 200, 0 };
    BRect field;
    InWindow(window, driver, [&] {
        Notify('cvcl');
        field = Child<BView>("TxtCtrlEnbloc")->Frame();
    });
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(fPanel->ViewColor(), fSettings.CtrlViewColor);
    for (int32 i = 0; i < fPanel->CountChildren(); i++)
        EXPECT_EQ(fPanel->ChildAt(i)->ViewColor(), fSettings.CtrlViewColor) << i;
    window->Unlock();
    // The colour 30, 120, 200 in hexadecimal, one byte for each channel.
    const display_pixel panel = 0x1E78C8;
    EXPECT_EQ(driver.Pixel(4, 4), panel);
    // A point near the foot of the panel, far below the controls, shows that the background was
    // repainted there and not just around the first button.
    EXPECT_EQ(driver.Pixel(50, 290), panel);
    // The field inside the text control keeps its own colour.
    EXPECT_NE(driver.Pixel(static_cast<int32>(field.left) + 6,
                  static_cast<int32>((field.top + field.bottom) / 2)),
        panel);
}

TEST_F(CtrlViewTest, MissingTextsGiveEmptyLabelsAndACountOfZero)
{
    // Replaces the fixture's catalogue before the panel is built. It is declared before the window
    // is made and the window is deleted in the last statement, so the panel does not outlive it.
    TLLMsg empty;
    gxLLMsg = &empty;
    BWindow* window = MainWindow();
    EXPECT_STREQ(Child<BButton>("ButtonGoStop")->Label(), "");
    EXPECT_STREQ(Child<BTextControl>("TxtCtrlEnbloc")->Text(), "");
    EXPECT_STREQ(Child<BStringView>("StrViewEnbloc")->Text(), "");
    EXPECT_EQ(fPanel->EnblocNum(), 0);
    // The text for "Stop" is missing as well, so changing the label must cope with an absent entry
    // too.
    Notify('dctl');
    EXPECT_STREQ(Child<BButton>("ButtonGoStop")->Label(), "");
    delete window;
}

// The panel with the update rectangle of each of its drawings.
class DrawRecordingPanel : public TCtrlView {
public:
    using TCtrlView::TCtrlView;
    // Notes the rectangle first and then lets the panel draw as usual, so recording does not alter
    // what appears.
    void Draw(BRect update) override
    {
        fUpdates.push_back(update);
        TCtrlView::Draw(update);
    }
    std::vector<BRect> fUpdates;
};

TEST_F(CtrlViewTest, NewStatisticsRedrawOnlyTheirOwnLines)
{
    BWindow* window = NewWindow(199, 399);
    auto* panel = new DrawRecordingPanel(BRect(0, 0, 100, 399));
    window->AddChild(panel);
    WindowDriver& driver = Show(window);
    ASSERT_TRUE(driver.WaitForIdle());
    // Clears the list in the same locked step that changes the numbers, so earlier drawings do not
    // count. The redraw follows after ShowStats has returned, hence the second InWindow to fetch
    // the rectangles.
    auto drawnAfter = [&](int64 generation, int64 population) {
        InWindow(window, driver, [&] {
            panel->fUpdates.clear();
            panel->ShowStats(generation, population, false, TCtrlView::RunEnd::kNone);
        });
        std::vector<BRect> updates;
        InWindow(window, driver, [&] { updates = panel->fUpdates; });
        return updates;
    };
    // One rectangle is expected although both numbers are passed: a population of 0 is what the
    // panel holds from the start, so just the generation's line changes.
    std::vector<BRect> updates = drawnAfter(7, 0);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(panel->StatsFrame(TCtrlView::kGeneration).Contains(updates[0]));
    EXPECT_EQ(panel->StatsText(TCtrlView::kGeneration), "7");

    EXPECT_TRUE(drawnAfter(7, 0).empty()) << "nothing changed";

    updates = drawnAfter(7, 12);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(panel->StatsFrame(TCtrlView::kPopulation).Contains(updates[0]));
    // No line reaches into the controls.
    for (int32 i = 0; i < panel->CountChildren(); i++)
        EXPECT_FALSE(panel->ChildAt(i)->Frame().Intersects(updates[0])) << i;
}

// The speed during a run, from generations drawn at known moments. The first
// generation of a run comes at once and the first pulse an interval later; two
// generations drawn a moment apart must not give a rate.
TEST_F(CtrlViewTest, SpeedWaitsForGenerationsAnIntervalApart)
{
    struct Drawn {
        int64 generation;
        bigtime_t milliseconds;
        const char* speed; // the number shown, "" for none
    };
    struct Case {
        const char* name;
        int32 interval;
        std::vector<Drawn> drawn;
    };
    // The rate is the generations gained divided by the time since an earlier sample. In the
    // second case 47 ms is too short a span, so the sample at 500 ms is measured from the first:
    // (3 - 1) / 0.5 s = 4.0. The span may fall somewhat short of the interval: at 500 ms, 400 and
    // 200 are enough but 100 is not. In the last case 2000 generations in 0.2 s make 10k.
    const Case cases[] = {
        { "a run at 500 ms", 500, { { 1, 0, "" }, { 2, 500, "2.0" }, { 3, 1000, "2.0" } } },
        { "a second generation at once", 500, { { 1, 0, "" }, { 2, 47, "" }, { 3, 500, "4.0" } } },
        { "the first generation slow", 500, { { 1, 0, "" }, { 2, 400, "2.5" } } },
        { "a run at 50 ms", 50, { { 1, 0, "" }, { 2, 30, "" }, { 3, 50, "40.0" } } },
        { "generations slower than the interval", 50, { { 5, 0, "" }, { 6, 200, "5.0" } } },
        // Full speed on a small field: thousands and millions, so that the line fits.
        { "9999 a second", 50, { { 1, 0, "" }, { 10000, 1000, "9999" } } },
        { "250 thousand a second", 50, { { 1, 0, "" }, { 25001, 100, "250k" } } },
        { "1.2 million a second", 50, { { 1, 0, "" }, { 120001, 100, "1.2M" } } },
        { "12 million a second", 50, { { 1, 0, "" }, { 1200001, 100, "12M" } } },
        // Drawn at most 60 times a second, the samples span less than the interval.
        { "full speed at 500 ms", 500,
            { { 1, 0, "" }, { 1001, 100, "" }, { 2001, 200, "10k" }, { 3001, 300, "10k" } } },
    };
    BWindow* window = MainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fSettings.Interval = c.interval;
        constexpr bigtime_t kStart = 1000000000;
        // The same panel and the same start time serve all cases, so this call, with the run flag
        // false, has to end the previous run; otherwise its samples would mix with the new ones.
        fPanel->ShowStats(0, 0, false, TCtrlView::RunEnd::kNone, kStart);
        for (const Drawn& drawn : c.drawn) {
            SCOPED_TRACE(drawn.generation);
            // Times are passed in as microseconds instead of being taken from the clock, so the
            // expected rates do not depend on how fast the test runs.
            fPanel->ShowStats(drawn.generation, 3, true, TCtrlView::RunEnd::kNone,
                kStart + drawn.milliseconds * 1000);
            const std::string& shown = fPanel->StatsText(TCtrlView::kSpeed);
            // Compares just the part before the first space, leaving the unit aside. Without a
            // space, find gives npos and the whole text is compared, so an empty line matches "".
            EXPECT_EQ(shown.substr(0, shown.find(' ')), drawn.speed) << shown;
        }
    }
    delete window;
}

} // namespace

// The zoom reads as pixels to cells: 8:1 for blocks of 8 x 8 pixels, 1:4 for four cells a
// pixel each way, 8×4:1 for blocks wider than high; the panel shows it on its last line.
TEST_F(CtrlViewTest, TheZoomReadsAsPixelsToCells)
{
    struct Case {
        int32 width, height, cells;
        const char* text;
    };
    // The height is written out only where it differs from the width. The last case has the widest
    // block and so the longest text.
    const Case cases[] = {
        { 8, 8, 1, "8:1" },
        { 1, 1, 1, "1:1" },
        { 1, 1, 4, "1:4" },
        { 1, 1, 16, "1:16" },
        { 8, 4, 1, "8×4:1" },
        { 999, 1, 1, "999×1:1" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCtrlView::ZoomText(c.width, c.height, c.cells), c.text);
    BWindow* window = MainWindow();
    // Before the first ShowZoom the line is empty rather than showing a default such as 1:1.
    EXPECT_EQ(fPanel->StatsText(TCtrlView::kZoom), "");
    fPanel->ShowZoom(1, 1, 8);
    EXPECT_EQ(fPanel->StatsText(TCtrlView::kZoom), "1:8");
    EXPECT_GT(fPanel->StatsFrame(TCtrlView::kZoom).top, fPanel->StatsFrame(TCtrlView::kSpeed).top);
    delete window;
}
