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
// ended; and the rule the field lives under. The field view hands over the numbers with each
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
        kRule,
        kRuleMore,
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
