/*
 * Turns rule text into a pair of nine-bit masks, one for births and one for survival, and back
 * into text. Parsing first cuts off a suffix that starts at a colon, then picks the lettered or
 * the numbered reader by the first character. Both readers take digits off the front of the text
 * through one digit reader and succeed only when nothing is left over. A failure in either yields
 * no rule, so half-read masks go no further than FromText.
 */
#include "LifeRule.h"

namespace {

constexpr uint16 kAllCounts = 0x1FF;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The digits 0 to 8 at the start of text, each at most once, as a mask; false for a 9
// or a digit given twice. The digits are taken off the text.
bool ReadCounts(std::string_view& text, uint16* mask)
{
    *mask = 0;
    while (!text.empty() && IsDigit(text.front())) {
        int32 count = text.front() - '0';
        if (count > 8 || (*mask >> count & 1) != 0)
            return false;
        *mask |= static_cast<uint16>(1 << count);
        text.remove_prefix(1);
    }
    // No digits at all still succeeds with a mask of 0, which is how "B2/S" gets its empty
    // survival part. Whatever stopped the loop is left for the caller to judge.
    return true;
}

// ":T", ":T20" or ":T20,30": a torus, which the field is anyway.
bool IsTorusSuffix(std::string_view suffix)
{
    if (suffix.size() < 2 || suffix[0] != ':' || Lower(suffix[1]) != 't')
        return false;
    suffix.remove_prefix(2);
    auto skipNumber = [&suffix] {
        while (!suffix.empty() && IsDigit(suffix.front()))
            suffix.remove_prefix(1);
    };
    skipNumber();
    if (!suffix.empty() && suffix.front() == ',') {
        suffix.remove_prefix(1);
        // The first number may be missing, but a comma must have a digit after it: ":T,30" passes
        // and ":T20," does not.
        if (suffix.empty() || !IsDigit(suffix.front()))
            return false;
        skipNumber();
    }
    return suffix.empty();
}

// "B3/S23", "S23/B3", "b3s23": a letter before each part.
bool ReadLettered(std::string_view text, uint16* birth, uint16* survival)
{
    char first = Lower(text.front());
    char second = first == 'b' ? 's' : 'b';
    uint16 firstMask = 0;
    uint16 secondMask = 0;
    text.remove_prefix(1);
    if (!ReadCounts(text, &firstMask))
        return false;
    bool slash = !text.empty() && text.front() == '/';
    if (slash)
        text.remove_prefix(1);
    // "B234", as Life 1.05 files give a rule of births alone, has no survival counts.
    if (!text.empty() || slash) {
        // A slash promises a second part, so "B3/" is refused here while "B3" alone passes.
        if (text.empty() || Lower(text.front()) != second)
            return false;
        text.remove_prefix(1);
        if (!ReadCounts(text, &secondMask) || !text.empty())
            return false;
    }
    *birth = first == 'b' ? firstMask : secondMask;
    *survival = first == 'b' ? secondMask : firstMask;
    return true;
}

// "23/3": survival, a slash, birth.
bool ReadNumbered(std::string_view text, uint16* birth, uint16* survival)
{
    // The masks are written as they are read, so a false return may leave them half done: "23/9"
    // sets survival to 12 before the 9 fails.
    if (!ReadCounts(text, survival) || text.empty() || text.front() != '/')
        return false;
    text.remove_prefix(1);
    return ReadCounts(text, birth) && text.empty();
}

} // namespace

const LifeRule::Preset LifeRule::kPreset[LifeRule::kPresets] = {
    { "Life", "B3/S23" },
    { "HighLife", "B36/S23" },
    { "Day & Night", "B3678/S34678" },
    { "Seeds", "B2/S" },
    { "Life without Death", "B3/S012345678" },
    { "2x2", "B36/S125" },
    { "Maze", "B3/S12345" },
};

LifeRule::LifeRule(uint16 birth, uint16 survival)
    : fBirth(birth & kAllCounts)
    , fSurvival(survival & kAllCounts)
{
}

std::optional<LifeRule> LifeRule::FromText(std::string_view text)
{
    text = Trimmed(text);
    size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        if (!IsTorusSuffix(text.substr(colon)))
            return std::nullopt;
        // Blanks may stand before the colon, so "B3/S23 :T20" needs this second trim.
        text = Trimmed(text.substr(0, colon));
    }
    if (text.empty())
        return std::nullopt;
    uint16 birth = 0;
    uint16 survival = 0;
    // front() needs a non-empty text, which the test above ensures for ReadLettered as well.
    char first = Lower(text.front());
    bool read = first == 'b' || first == 's' ? ReadLettered(text, &birth, &survival)
                                             : ReadNumbered(text, &birth, &survival);
    if (!read)
        return std::nullopt;
    return LifeRule(birth, survival);
}

std::string LifeRule::Text() const
{
    std::string text = "B";
    for (int32 count = 0; count <= 8; count++) {
        if (Born(count))
            text += static_cast<char>('0' + count);
    }
    text += "/S";
    for (int32 count = 0; count <= 8; count++) {
        if (Survives(count))
            text += static_cast<char>('0' + count);
    }
    return text;
}
