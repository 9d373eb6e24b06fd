/*
 * Tests the reader of the main language file: 65 texts, one a line in a fixed order, then an end
 * mark. kLineEntry maps a line's place to the catalogue entry it fills, so tests write numbered
 * texts to a scratch folder and look for them through that map. Read() checks the parser alone,
 * while LoadAnswering() goes through the choice of file and the alert that reports a bad one. A
 * failed check does not undo anything: the entries keep what was read, and several tests depend on
 * that.
 */
#include "LLMsgFile.h"

#include "Common.h"
#include "TempFolder.h"
#include "TestCatalogue.h"

#include <AlertDriver.h>
#include <Directory.h>
#include <TOVFile.h>
#include <TestApplication.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <string>
#include <vector>

namespace {

// The 65 texts "line 1" to "line 65", one a line, in file order.
std::vector<std::string> NumberedTexts()
{
    std::vector<std::string> texts;
    for (int i = 1; i <= 65; i++)
        texts.push_back("line " + std::to_string(i));
    return texts;
}

// Ends each line, the last included, so that an end mark added afterwards stands on a line of its
// own.
std::string Join(const std::vector<std::string>& lines, const char* end = "\n")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// The entry filled from each valid line, as the file's readers rely on it.
struct Anchor {
    // Counted from 1, with comments and blank lines left out; kLineEntry is indexed from 0.
    int32 line;
    int32 entry;
};
// Does not draw on kLineEntry, so a wrong row in that table shows up here.
const Anchor kAnchors[] = { { 1, LL::ErrLanguageFile }, { 9, LL::FileMenu }, { 15, LL::EditMenu },
    { 20, LL::GeneMenu }, { 25, LL::ToolMenu }, { 29, LL::HelpMenu }, { 32, LL::EnblocMenuFormat },
    { 35, LL::CaptionHead }, { 36, LL::CaptionTail }, { 39, LL::AppName }, { 43, LL::Ok },
    { 48, LL::GoButton }, { 52, LL::EnblocInitial }, { 64, LL::Japanese }, { 65, LL::English } };

class LLMsgFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(fFolder.Path().empty());
        ASSERT_EQ(fDirectory.SetTo(fFolder.Path().c_str()), B_OK);
        UseTestCatalogue();
    }

    // Reads the contents as a language file; true when its end mark was right.
    bool Read(const std::string& contents, TLLMsg& catalogue)
    {
        std::string path = fFolder / "file.llm";
        EXPECT_TRUE(TempFolder::Write(path, contents));
        TTOVFile file;
        EXPECT_EQ(file.SetTo(path.c_str(), B_READ_ONLY), B_OK);
        return TLLMsgFile::ReadAll(file, catalogue);
    }

    // Loads the language from the scratch folder in another thread, answering the alert
    // it shows, if any; what the alert said, or "" when none came.
    std::string LoadAnswering(TLLMsg& catalogue, int32 language)
    {
        std::future<void> done = std::async(
            std::launch::async, [&] { TLLMsgFile::Load(catalogue, language, fDirectory); });
        AlertDriver::Seen seen;
        // An early return means no alert; a load still busy after a second is taken to be held up
        // by one.
        if (done.wait_for(std::chrono::seconds(1)) == std::future_status::ready)
            return std::string();
        EXPECT_TRUE(fAlerts.Answer(0, &seen));
        // Waits for the loading thread, which writes to the caller's catalogue.
        done.get();
        return seen.text;
    }

    TempFolder fFolder;
    BDirectory fDirectory;
    TestApplication fApplication;
    AlertDriver fAlerts { fApplication.Display() };
};

TEST_F(LLMsgFileTest, EachLineFillsItsOwnEntryAndEveryEntryIsFilledOnce)
{
    TLLMsg catalogue;
    ASSERT_TRUE(Read(Join(NumberedTexts()) + "@End\n", catalogue));
    for (const Anchor& anchor : kAnchors)
        EXPECT_EQ(catalogue.Entry[anchor.entry], ("line " + std::to_string(anchor.line)).c_str())
            << "entry " << anchor.entry;
    // A set drops duplicates, so 65 different texts with no empty one among them mean that each
    // line reached an entry and no entry was missed.
    std::set<std::string> seen;
    for (const BString& text : catalogue.Entry)
        seen.insert(text.String());
    EXPECT_EQ(seen.size(), 65u);
    EXPECT_EQ(seen.count(""), 0u);
}

TEST_F(LLMsgFileTest, CommentsAndBlankLinesAnywhereChangeNothing)
{
    std::vector<std::string> lines;
    lines.push_back("// Quelvo language file");
    for (const std::string& text : NumberedTexts()) {
        lines.push_back("");
        lines.push_back("/ one slash is a comment too");
        // A slash in either of the first two places makes a comment, so a text cannot have one
        // there.
        lines.push_back("x/ and so is a slash second");
        lines.push_back(text);
    }
    lines.push_back("//");
    lines.push_back("@End");
    lines.push_back("// after the end");
    TLLMsg plain, commented;
    ASSERT_TRUE(Read(Join(NumberedTexts()) + "@End\n", plain));
    ASSERT_TRUE(Read(Join(lines), commented));
    for (int32 entry = 0; entry < LL::Count; entry++)
        EXPECT_EQ(commented.Entry[entry], plain.Entry[entry]) << "entry " << entry;
}

TEST_F(LLMsgFileTest, LineBreakEscapesBecomeLineFeedsAndOtherBackslashesStay)
{
    struct Case {
        const char* line;
        const char* text;
    };
    // The C++ strings double each backslash: the file holds a backslash and an n, which become one
    // line feed. In the third case the file has two backslashes before the n; the second pairs
    // with the n and the first stays.
    const Case cases[] = {
        { "one\\ntwo\\nthree", "one\ntwo\nthree" },
        { "\\n\\n", "\n\n" },
        { "tab\\t and \\\\n", "tab\\t and \\\n" },
        { "ends in \\", "ends in \\" },
        { "N is not \\N", "N is not \\N" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> texts = NumberedTexts();
        texts[0] = c.line;
        TLLMsg catalogue;
        ASSERT_TRUE(Read(Join(texts) + "@End\n", catalogue));
        EXPECT_STREQ(catalogue.Text(LL::ErrLanguageFile), c.text);
    }
}

TEST_F(LLMsgFileTest, EndMarkMustBeExactlyTheSixtySixthValidLine)
{
    struct Case {
        const char* what;
        std::string contents;
        int32 filled; // texts that keep their own line's value
    };
    std::vector<std::string> texts = NumberedTexts();
    // With one text missing, the end mark itself is read as text 65 and nothing is left for the
    // check.
    std::vector<std::string> short64(texts.begin(), texts.end() - 1);
    std::vector<std::string> skippedText = texts;
    skippedText[9] = "/starts with a slash";
    const Case cases[] = {
        { "no end mark", Join(texts), 65 },
        { "end mark missing its last letter", Join(texts) + "@En\n", 65 },
        { "end mark in lower case", Join(texts) + "@end\n", 65 },
        { "a 66th text before the end mark", Join(texts) + "extra\n@End\n", 65 },
        { "one text short", Join(short64) + "@End\n", 64 },
        { "a text that reads as a comment", Join(skippedText) + "@End\n", 9 },
        { "empty file", "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLLMsg catalogue;
        EXPECT_FALSE(Read(c.contents, catalogue));
        for (int32 line = 1; line <= c.filled; line++)
            EXPECT_EQ(catalogue.Entry[TLLMsgFile::kLineEntry[line - 1]],
                ("line " + std::to_string(line)).c_str());
    }
}

TEST_F(LLMsgFileTest, MissingLinesLeaveTheirEntriesEmptyAndLaterTextsMoveUp)
{
    std::vector<std::string> texts = NumberedTexts();
    texts[1] = "/ a slash first: skipped";
    TLLMsg catalogue;
    EXPECT_FALSE(Read(Join(texts) + "@End\n", catalogue));
    // Line 2's entry takes line 3's text, and so on; the last entry gets "@End".
    EXPECT_EQ(catalogue.Entry[TLLMsgFile::kLineEntry[1]], "line 3");
    EXPECT_EQ(catalogue.Entry[TLLMsgFile::kLineEntry[63]], "line 65");
    EXPECT_EQ(catalogue.Entry[TLLMsgFile::kLineEntry[64]], "@End");

    // Once the file has ended, the remaining entries keep the empty text of a new catalogue.
    TLLMsg shortOne;
    EXPECT_FALSE(Read("only\ntwo\n", shortOne));
    EXPECT_EQ(shortOne.Entry[TLLMsgFile::kLineEntry[1]], "two");
    for (int32 line = 3; line <= 65; line++)
        EXPECT_STREQ(shortOne.Text(TLLMsgFile::kLineEntry[line - 1]), "") << "line " << line;
}

TEST_F(LLMsgFileTest, CarriageReturnLineEndsFailTheCheckAndStayInTheTexts)
{
    // Only the line feed ends a line, so the carriage return belongs to the text, and "@End"
    // followed by one no longer matches the end mark.
    TLLMsg catalogue;
    EXPECT_FALSE(Read(Join(NumberedTexts(), "\r\n") + "@End\r\n", catalogue));
    EXPECT_EQ(catalogue.Entry[LL::ErrLanguageFile], "line 1\r");
    EXPECT_EQ(catalogue.Entry[LL::English], "line 65\r");
}

TEST_F(LLMsgFileTest, LongLineIsSplitAfterItsFirst2048Bytes)
{
    std::vector<std::string> texts = NumberedTexts();
    // UTF-8 throughout; the remainder of the split goes on as the next text.
    std::string longText;
    // Each step adds 6 bytes, so the loop stops at 2052 and the cut to 2048 falls after 2 of a
    // character's 3 bytes. The limit thus counts bytes, not characters.
    while (longText.size() < 2048)
        longText += "ライ";
    longText.resize(2048);
    texts[0] = longText + "rest";
    TLLMsg catalogue;
    // The remainder counts as a 66th text, which pushes the end mark out of its place.
    EXPECT_FALSE(Read(Join(texts) + "@End\n", catalogue));
    EXPECT_EQ(catalogue.Entry[LL::ErrLanguageFile].Length(), 2048);
    EXPECT_EQ(catalogue.Entry[LL::ErrLanguageFile], longText.c_str());
    EXPECT_EQ(catalogue.Entry[TLLMsgFile::kLineEntry[1]], "rest");

    std::vector<std::string> fits = NumberedTexts();
    // Exactly 2048 bytes still fit, and the line end after them does not become a text of its own.
    fits[0] = longText;
    TLLMsg whole;
    EXPECT_TRUE(Read(Join(fits) + "@End\n", whole));
    EXPECT_EQ(whole.Entry[LL::ErrLanguageFile], longText.c_str());
}

TEST_F(LLMsgFileTest, ReadLLMsgLeavesTheTextAloneAtTheEnd)
{
    std::string path = fFolder / "file.llm";
    ASSERT_TRUE(TempFolder::Write(path, "first\n// only a comment follows\n"));
    TTOVFile file;
    ASSERT_EQ(file.SetTo(path.c_str(), B_READ_ONLY), B_OK);
    // The first call replaces this; the second meets only a comment and the end of the file, and
    // must not clear what the first one stored.
    BString text("kept");
    TLLMsgFile::ReadLLMsg(file, text);
    EXPECT_EQ(text, "first");
    TLLMsgFile::ReadLLMsg(file, text);
    EXPECT_EQ(text, "first");
}

TEST_F(LLMsgFileTest, LanguageChoosesTheFileAndOutOfRangeReadsTheEnglishOne)
{
    std::vector<std::string> japanese = NumberedTexts();
    // A different first text in each file shows which one was read.
    japanese[0] = "ja";
    std::vector<std::string> english = NumberedTexts();
    english[0] = "en";
    ASSERT_TRUE(TempFolder::Write(fFolder / "QuelvoJp.llm", Join(japanese) + "@End\n"));
    ASSERT_TRUE(TempFolder::Write(fFolder / "QuelvoEn.llm", Join(english) + "@End\n"));
    struct Case {
        int32 language;
        const char* text;
    };
    for (Case c : { Case { 0, "ja" }, Case { 1, "en" }, Case { 2, "en" }, Case { -1, "en" } }) {
        SCOPED_TRACE(c.language);
        TLLMsg catalogue;
        EXPECT_EQ(LoadAnswering(catalogue, c.language), "");
        EXPECT_STREQ(catalogue.Text(LL::ErrLanguageFile), c.text);
        EXPECT_STREQ(catalogue.Text(LL::English), "line 65");
    }
}

TEST_F(LLMsgFileTest, IncompleteFileIsReportedOnceWithItsNameAndKeepsItsTexts)
{
    std::vector<std::string> texts = NumberedTexts();
    // The alert expected below begins, after the caption, with this text from the incomplete file
    // itself.
    texts[0] = "Incomplete language file:";
    texts.pop_back();
    ASSERT_TRUE(TempFolder::Write(fFolder / "QuelvoJp.llm", Join(texts) + "@End\n"));
    TLLMsg catalogue;
    EXPECT_EQ(LoadAnswering(catalogue, 0), kCaption + "Incomplete language file:\nQuelvoJp.llm");
    EXPECT_EQ(catalogue.Entry[TLLMsgFile::kLineEntry[63]], "line 64");
    // 64 texts leave the last place to the end mark, which is stored like any text.
    EXPECT_EQ(catalogue.Entry[LL::English], "@End");
    EXPECT_FALSE(fAlerts.AnyShown());
}

TEST_F(LLMsgFileTest, MissingOrUnreadableFileLeavesEveryTextEmptyWithoutAlert)
{
    // A folder under the file's name cannot be read as a file.
    ASSERT_TRUE(std::filesystem::create_directory(fFolder / "QuelvoJp.llm"));
    // Language 0 meets the folder made above, language 1 a name that does not exist; both loads
    // must return without filling anything.
    for (int32 language : { 0, 1 }) {
        SCOPED_TRACE(language);
        TLLMsg catalogue;
        EXPECT_EQ(LoadAnswering(catalogue, language), "");
        for (int32 entry = 0; entry < LL::Count; entry++)
            EXPECT_STREQ(catalogue.Text(entry), "");
    }
}

} // namespace
