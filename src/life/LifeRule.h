#pragma once

#include <SupportDefs.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A Life-like rule: which counts of live neighbours (0 to 8) bring a dead cell to life,
// and which let a live cell survive. A dead cell that is born becomes 1; a live cell
// that survives keeps its byte, unless its count is also one of birth, when it becomes
// 1 (so Conway's rule is the field's of old: two neighbours keep a cell's byte, three
// make 1); every other cell becomes 0. The field is a torus, so a rule that gives birth
// on 0 needs no emulation: it is run as it stands.
//
// Rules are written as other Life programs write them: "B3/S23" (birth, then
// survival), "S23/B3", or the older "23/3" (survival/birth), in any case, each digit at
// most once in any order, either part possibly empty ("B2/S", "B/S23"), the slash
// optional between a "B" and an "S" part ("b3s23"). A bounded-grid suffix naming a torus
// (":T", ":T20", ":T20,30") is taken and ignored, since the field is a torus of its own
// size; any other grid (":P" plane, ":K" Klein bottle, ...), another neighbourhood ("H",
// "V"), more states ("B2/S/3") or anything else is refused.
class LifeRule {
public:
    // Conway's rule, B3/S23.
    LifeRule() = default;
    // Bit n of each mask stands for n live neighbours; bits above 8 are dropped.
    LifeRule(uint16 birth, uint16 survival);

    // The rule the text names; nothing for a text that names no rule this program runs.
    static std::optional<LifeRule> FromText(std::string_view text);

    uint16 Birth() const { return fBirth; }
    uint16 Survival() const { return fSurvival; }
    bool Born(int32 neighbours) const { return (fBirth >> neighbours & 1) != 0; }
    bool Survives(int32 neighbours) const { return (fSurvival >> neighbours & 1) != 0; }
    bool IsConway() const { return *this == LifeRule(); }
    // Whether a dead field comes to life, so that a field without live cells is no end.
    bool BirthOnZero() const { return Born(0); }

    // "B36/S23": each part's digits in rising order.
    std::string Text() const;

    bool operator==(const LifeRule& other) const = default;

    // The rules with a name of their own, offered when a rule is chosen.
    struct Preset {
        const char* name;
        const char* text;
    };
    static constexpr size_t kPresets = 7;
    static const Preset kPreset[kPresets];

private:
    static constexpr uint16 kConwayBirth = 1 << 3;
    static constexpr uint16 kConwaySurvival = 1 << 2 | 1 << 3;

    uint16 fBirth = kConwayBirth;
    uint16 fSurvival = kConwaySurvival;
};
