/*
 * Checks how a rule is read from text, written back, and queried by neighbour count. Each test
 * builds a LifeRule from a string or a pair of masks and compares it through its canonical text,
 * birth digits first, or through its accessors. FromText reports a refusal as an empty optional,
 * so the tests check has_value before they use a parsed rule's text.
 */
#include <LifeRule.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(LifeRule, ReadsTheFormsRulesAreWrittenIn)
{
    // Without letters the survival digits come first: "23/3" is S23 with B3, and "/2" leaves
    // survival empty, giving B2/S. With letters either order is accepted, and the digits come out
    // ascending, so "B63/S32" becomes B36/S23.
    const struct {
        const char* text;
        const char* canonical;
    } cases[] = {
        { "B3/S23", "B3/S23" },
        { "b3/s23", "B3/S23" },
        { "b3s23", "B3/S23" },
        { "S23/B3", "B3/S23" },
        { "23/3", "B3/S23" },
        { "  B36/S23 \r\n", "B36/S23" },
        { "B63/S32", "B36/S23" },
        { "34678/3678", "B3678/S34678" },
        { "B2/S", "B2/S" },
        { "B/S23", "B/S23" },
        { "B/S", "B/S" },
        { "/2", "B2/S" },
        { "012345678/3", "B3/S012345678" },
        { "B0/S8", "B0/S8" },
        { "B012345678/S012345678", "B012345678/S012345678" },
        { "B3/S23:T", "B3/S23" },
        { "B3/S23:t100,200", "B3/S23" },
        { "B36/S23 :T50", "B36/S23" },
        // One part alone, as a Life 1.05 file's "#R B234" gives births only.
        { "B234", "B234/S" },
        { "s23", "B/S23" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<LifeRule> rule = LifeRule::FromText(c.text);
        ASSERT_TRUE(rule.has_value());
        EXPECT_EQ(rule->Text(), c.canonical);
        // The canonical text reads back as the same rule.
        EXPECT_EQ(LifeRule::FromText(rule->Text()), rule);
    }
}

TEST(LifeRule, RefusesWhatItCannotRun)
{
    // A letter is what lets one part stand alone: "s23" is accepted elsewhere, but a bare "23"
    // does not tell births from survivals. A slash must have its other part named once letters are
    // used, so "B3/" fails although "B3" alone would have its letter.
    const char* const cases[] = {
        "",
        "   ",
        "B9/S23", // no cell has nine neighbours
        "B33/S23", // a digit twice
        "23/33",
        "B3/S23H", // the hexagonal neighbourhood
        "B2/S34H",
        "B3/S23V", // von Neumann's
        "B2/S/3", // Generations: more than two states
        "23/3/2",
        "/3/2",
        "B3/",
        "S23/",
        "23",
        "B3/S23/",
        "B3//S23",
        "B3 / S23",
        "B3/B23",
        "S3/S23",
        "B2a/S12", // non-totalistic
        "B3/S23:P30,20", // a plane, not a torus
        "B3/S23:K30*,20",
        "B3/S23:T30,",
        "B3/S23:T30,20x",
        "B3/S23:",
        "Life",
        "Conway",
        "W110",
        "B3/S23 garbage",
        "B3/S23B3/S23",
        "x3/y23",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(LifeRule::FromText(text).has_value());
    }
}

TEST(LifeRule, TellsBirthAndSurvivalApart)
{
    LifeRule conway;
    EXPECT_TRUE(conway.IsConway());
    EXPECT_EQ(conway.Text(), "B3/S23");
    for (int32 n = 0; n <= 8; n++) {
        SCOPED_TRACE(n);
        EXPECT_EQ(conway.Born(n), n == 3);
        EXPECT_EQ(conway.Survives(n), n == 2 || n == 3);
    }
    std::optional<LifeRule> seeds = LifeRule::FromText("S/B2");
    ASSERT_TRUE(seeds.has_value());
    EXPECT_FALSE(seeds->IsConway());
    // Bit n of a mask stands for n neighbours, so B2 alone is 1 << 2, which is 4.
    EXPECT_EQ(seeds->Birth(), 1 << 2);
    EXPECT_EQ(seeds->Survival(), 0);
    EXPECT_FALSE(seeds->BirthOnZero());
    EXPECT_TRUE(LifeRule::FromText("B0/S")->BirthOnZero());
    // Masks beyond eight neighbours are cut to what a cell can have.
    EXPECT_EQ(LifeRule(0xFFFF, 0xFFFF).Text(), "B012345678/S012345678");
}

TEST(LifeRule, PresetsAreRulesOfTheirOwnNames)
{
    const std::set<std::string> expected
        = { "Life B3/S23", "HighLife B36/S23", "Day & Night B3678/S34678", "Seeds B2/S",
              "Life without Death B3/S012345678", "2x2 B36/S125", "Maze B3/S12345" };
    std::set<std::string> seen;
    // Each preset's text must already be canonical, since it has to come back from Text unchanged.
    // Gathering into a set leaves the table's order free, but a preset added or renamed needs the
    // same change in the expected names.
    for (const LifeRule::Preset& preset : LifeRule::kPreset) {
        std::optional<LifeRule> rule = LifeRule::FromText(preset.text);
        ASSERT_TRUE(rule.has_value()) << preset.text;
        EXPECT_EQ(rule->Text(), preset.text);
        seen.insert(std::string(preset.name) + " " + preset.text);
    }
    EXPECT_EQ(seen, expected);
}

} // namespace
