#pragma once

#include <View.h>

#include <string>

class BButton;
class BMessage;
class BTextControl;

// The control panel along the left edge of the main window: Go/Stop, Step and Enbloc,
// and the count of generations Enbloc advances. Its buttons send their commands to the
// field view.
//
// Below the controls, outside the optimum height, the panel draws the field's
// statistics itself: the generation and the population, each as a label over its number,
// and while a run goes on its speed in generations a second, or how a run that settled
// ended, the step of runs when it is more than one generation (or how far a jump has
// come while it goes on), the field's zoom, the rule the field lives under, and the cell
// under the pointer or the file's name. The step and the second half of a long rule take
// a line only while they have a text. The field view hands over the numbers with each
// generation it draws; only the lines whose text changed are drawn again.
class TCtrlView : public BView {
public:
    // The lines of the statistics, top to bottom.
    enum StatsLine : int32 {
        kGenerationLabel,
        kGeneration,
        kPopulationLabel,
        kPopulation,
        kSpeed,
        kStep,
        // The zoom, its label at the left and its figure at the right.
        kZoom,
        kRule,
        kRuleMore,
        // Under the statistics, on one line: the cell under the pointer while it is over
        // the field, else the file last opened or saved.
        kPointerCell,
        kFileName,
        kStatsLines
    };
    // How the last run ended, when it ended by itself because the field settled.
    enum class RunEnd { kNone, kSettled, kDead };

    explicit TCtrlView(BRect frame);
    ~TCtrlView() override;

    void MessageReceived(BMessage* message) override;
    void AttachedToWindow() override;
    void AllAttached() override;
    void Draw(BRect update) override;

    int32 OptimumHeight() const;
    // The count typed into the panel: its first nine characters as a decimal number.
    int32 EnblocNum() const;
    void EnableCtrlRqtd();
    void EnableCtrl();
    void DisableCtrlRqtd();
    void DisableCtrl();
    void ChangeViewColRqtd();

    // The numbers to show. While running, the speed is measured over the last drawn
    // generations: the panel notes when each one arrived. A rate is shown only once
    // the generations measured lie most of an interval apart: the first generation of
    // a run comes at once and the next a whole interval later, and two generations
    // drawn a moment apart would give a wild figure.
    void ShowStats(int64 generation, int64 population, bool running, RunEnd end);
    // The same at the moment when (system_time()'s clock), so a measure can be checked.
    void ShowStats(int64 generation, int64 population, bool running, RunEnd end, bigtime_t when);
    // The zoom: "8:1" for blocks of 8 x 8 pixels, "8×4:1" for 8 x 4, "1:4" for 4 x 4
    // cells a pixel.
    void ShowZoom(int32 blockWidth, int32 blockHeight, int32 cellsPerPixel);
    static std::string ZoomText(int32 blockWidth, int32 blockHeight, int32 cellsPerPixel);
    // The cell under the pointer as "(x, y)", or an empty text while the pointer is off
    // the field.
    void ShowPointerCell(std::string cell);
    // The name of the file last opened or saved, cut short with an ellipsis when it is
    // wider than the panel.
    void ShowFileName(const std::string& name);
    // The generations of a pulse, 0 for full speed; nothing is shown for 1.
    void ShowStep(uint32 generations);
    // A jump of total generations has computed done of them.
    void ShowJump(uint32 done, uint32 total);
    // The rule of the generations, on a line of its own below the others ("B36/S23");
    // a rule too wide for the panel goes on two, its birth part ("B3678") on the first
    // and its survival part ("S34678") on the second.
    void ShowRule(const std::string& text);
    // The text of a statistics line, and where the panel draws it.
    const std::string& StatsText(int32 line) const;
    BRect StatsFrame(int32 line) const;

private:
    struct Sample {
        int64 generation;
        bigtime_t when;
    };
    static constexpr int32 kSamples = 16;
    static constexpr bigtime_t kSpeedPeriod = 250000;

    static bool IsLabel(int32 line);
    // The step at 1 and the second half of a short rule leave their lines out.
    static bool Collapses(int32 line);
    int32 Row(int32 line) const;
    void SetStatsText(int32 line, std::string text);
    void NoteSample(int64 generation, bigtime_t when);
    std::string SpeedText() const;
    // The shortest time over which the speed is measured: most of the run's interval.
    static bigtime_t ShortestMeasure();

    int32 fOptimumHeight = 0;
    BButton* fGoStop = nullptr;
    BButton* fStep = nullptr;
    BButton* fEnbloc = nullptr;
    BTextControl* fEnblocCount = nullptr;
    BView* fFieldView = nullptr;

    std::string fStats[kStatsLines];
    // The rule whose text the rule lines show, whole.
    std::string fRuleShown;
    // The generations drawn during this run, the last kSamples of them in a ring.
    Sample fSamples[kSamples] = {};
    int32 fSampleCount = 0;
    int32 fNextSample = 0;
    bigtime_t fSpeedShownAt = 0;
};
