/*
 * Covers a table of interface texts and the rule that a language file replaces the built-in
 * English ones as a whole or not at all. The tests judge Load() by the texts that Text() returns
 * afterwards. A refused or absent file therefore shows as unchanged English.
 */
#include "ExtraMsg.h"

#include "TempFolder.h"

#include <Directory.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The comment and the blank line at the top do not count as texts, so entry n gets the prefix
// followed by n.
std::string Texts(int count, const char* prefix)
{
    std::string text = "// a comment\n\n";
    for (int i = 0; i < count; i++)
        text += std::string(prefix) + std::to_string(i) + "\n";
    return text;
}

TEST(ExtraMsg, EnglishIsBuiltIn)
{
    TExtraMsg texts;
    for (int32 n = 0; n < XM::Count; n++)
        EXPECT_STREQ(texts.Text(n), TExtraMsg::kEnglish[n]);
    // Count is one past the last entry; an index beyond either end gives an empty text, not a null
    // pointer.
    EXPECT_STREQ(texts.Text(XM::Count), "");
    EXPECT_STREQ(texts.Text(-1), "");
}

TEST(ExtraMsg, TheShippedFilesAreCompleteAndEnglishMatchesTheBuiltInTexts)
{
    BDirectory data(QUELVO_SOURCE_DIR "/data");
    TExtraMsg japanese;
    TExtraMsg english;
    japanese.Load(0, data);
    english.Load(1, data);
    for (int32 n = 0; n < XM::Count; n++) {
        SCOPED_TRACE(n);
        EXPECT_STREQ(english.Text(n), TExtraMsg::kEnglish[n]);
        // A refused file would leave English here, so this also proves that the Japanese file was
        // taken.
        EXPECT_STRNE(japanese.Text(n), TExtraMsg::kEnglish[n]);
        EXPECT_GT(strlen(japanese.Text(n)), 0u);
    }
}

TEST(ExtraMsg, OnlyAWholeFileReplacesTheBuiltInTexts)
{
    const struct {
        const char* name;
        std::string content;
        bool taken;
    } cases[] = {
        { "complete", Texts(XM::Count, "text ") + "@End\n", true },
        { "one text short", Texts(XM::Count - 1, "text ") + "@End\n", false },
        { "one text too many", Texts(XM::Count + 1, "text ") + "@End\n", false },
        { "no end mark", Texts(XM::Count, "text "), false },
        { "end mark with a carriage return", Texts(XM::Count, "text ") + "@End\r\n", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ASSERT_TRUE(TempFolder::Write(folder / "QuelvoEnMore.llm", c.content));
        TExtraMsg texts;
        texts.Load(1, BDirectory(folder.Path().c_str()));
        // One entry is enough to tell the outcomes apart: "text " with the entry's own number, or
        // the built-in words.
        EXPECT_STREQ(texts.Text(XM::ZoomIn),
            c.taken ? ("text " + std::to_string(XM::ZoomIn)).c_str() : "Zoom In");
    }

    TempFolder empty;
    TExtraMsg missing;
    missing.Load(0, BDirectory(empty.Path().c_str()));
    EXPECT_STREQ(missing.Text(XM::PatternMenu), "Pattern");
}

} // namespace
