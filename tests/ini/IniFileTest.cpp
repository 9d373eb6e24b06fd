/*
 * Exercises TIniFile documents on real files in a fresh temporary folder: parsing, lookups,
 * conversion of numbers and colours, writing back, and failures while writing. A file is read into
 * an ordered list of sections, each with a comment text and ordered pairs, and Dump() flattens
 * that into one line for comparison. CurSection is the state that calls share: ChangeSection()
 * moves it, and the calls for keys, values and comments work on it. Changes stay in memory, with
 * Modified set, until Flush(), SetTo(), Unset() or the destructor writes them.
 */
#include "IniFile.h"
#include "TempFolder.h"

#include <Directory.h>
#include <Entry.h>
#include <EntryRef.h>
#include <File.h>
#include <StorageDefs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The limit in bytes for a line, name, key or value. Buffers that receive text are one byte
// larger, for the terminating null.
constexpr int32 kMaxLen = 2048;

class IniFileTest : public testing::Test {
protected:
    // An empty path means that the folder could not be made; PathOf() would then yield names
    // directly under the root directory.
    void SetUp() override { ASSERT_FALSE(fFolder.Path().empty()); }

    std::string PathOf(const char* name) const { return fFolder / name; }

    std::string MakeFile(const std::string& bytes, const char* name = "doc.ini") const
    {
        std::string path = PathOf(name);
        // ASSERT_TRUE cannot be used in a function that returns a value, so after a failed write
        // the test goes on with the path.
        EXPECT_TRUE(TempFolder::Write(path, bytes));
        return path;
    }

    static std::string Contents(const std::string& path) { return TempFolder::Read(path); }

    // The names in the folder, hidden ones included, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(fFolder.Path()))
            names.push_back(entry.path().filename().string());
        // The directory iterator gives names in no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder fFolder;
};

// The document as one line: every section as "[name]" followed by its comments
// (";text") and pairs ("key=value"), separated by "|".
std::string Dump(const TIniFile& ini)
{
    std::string out;
    for (int32 i = 0; i < ini.CountSections(); i++) {
        TIniFileSection* section = ini.SectionAt(i);
        out += std::string("[") + section->Name.get() + "]";
        for (const char* c = section->Comments.String(); *c != '\0'; c++)
            out += *c == '\n' ? std::string("|") : std::string(1, *c);
        // Each newline became one "|", so the text just added is as long as Comments, and the
        // semicolon goes in front of it. Only the first line gets one: "one\ntwo\n" becomes
        // ";one|two|".
        if (section->Comments.Length() > 0)
            out.insert(out.size() - section->Comments.Length(), ";");
        for (int32 j = 0; j < section->CountPairs(); j++) {
            TIniFilePair* pair = section->PairAt(j);
            out += std::string(pair->Key.get()) + "=" + pair->Value.get() + "|";
        }
    }
    return out;
}

struct ParseCase {
    const char* bytes;
    const char* expected;
};

TEST_F(IniFileTest, ParsesEveryLineForm)
{
    // The first equals sign splits a pair, so "k = a=b" has the value "a=b", and a line without
    // one becomes a value with an empty key. Only a semicolon starts a comment. A header that is
    // blank or lacks its closing bracket still opens a section, with an empty name, and text after
    // the bracket is dropped.
    const ParseCase cases[] = {
        { "", "[_TIniF_GlobalSec]" },
        { "a = 1\n[S]\nb=2\n", "[_TIniF_GlobalSec]a=1|[S]b=2|" },
        { "  \t[ Sec One ]  \n", "[_TIniF_GlobalSec][Sec One]" },
        { "  ;  word  \n", "[_TIniF_GlobalSec];word|" },
        { ";\n", "[_TIniF_GlobalSec];|" },
        { "k = a=b \n", "[_TIniF_GlobalSec]k=a=b|" },
        { "  just text \n", "[_TIniF_GlobalSec]=just text|" },
        { "= v\n", "[_TIniF_GlobalSec]=v|" },
        { "k=\n", "[_TIniF_GlobalSec]k=|" },
        { "[]\n[   ]\n[abc\n[x] tail=1\n", "[_TIniF_GlobalSec][][][][x]" },
        { "#x=1\n// note\n", "[_TIniF_GlobalSec]#x=1|=// note|" },
        { "\n   \n\t\nk=v", "[_TIniF_GlobalSec]k=v|" },
        { "k=1\nK=2\n", "[_TIniF_GlobalSec]k=1|K=2|" },
        { "[S]\na=1\n[s]\nb=2\n", "[_TIniF_GlobalSec][S]a=1|[s]b=2|" },
        { "\xE3\x81\x82=\xE3\x81\x84\n", "[_TIniF_GlobalSec]\xE3\x81\x82=\xE3\x81\x84|" },
    };
    for (const ParseCase& c : cases) {
        TIniFile ini(MakeFile(c.bytes).c_str(), B_READ_ONLY, kMaxLen);
        EXPECT_EQ(Dump(ini), c.expected) << c.bytes;
        // Loading must not count as a change, or closing a document would rewrite its file.
        EXPECT_FALSE(ini.Modified);
        EXPECT_EQ(ini.CurSection, ini.SectionAt(0));
    }
}

TEST_F(IniFileTest, CarriageReturnsGiveTheSameDocument)
{
    TIniFile lf(MakeFile("; c\n[S]\nk = v\n", "lf.ini").c_str(), B_READ_ONLY, kMaxLen);
    TIniFile crlf(MakeFile("; c\r\n[S]\r\nk = v\r\n", "crlf.ini").c_str(), B_READ_ONLY, kMaxLen);
    EXPECT_EQ(Dump(crlf), Dump(lf));
    // Pins the text as well, since two documents misread in the same way would still compare
    // equal.
    EXPECT_EQ(Dump(lf), "[_TIniF_GlobalSec];c|[S]k=v|");
}

TEST_F(IniFileTest, LinesLongerThanMaxLenAreSplit)
{
    const std::string sixteen = "abcdefghijklmnop";
    // The first line has 35 bytes and splits into 16, 16 and 3. The last has exactly 16, and its
    // newline must not yield an empty piece after it.
    TIniFile ini(
        MakeFile(sixteen + sixteen + "xyz\nk=v\n" + sixteen + "\n").c_str(), B_READ_ONLY, 16);
    EXPECT_EQ(Dump(ini),
        "[_TIniF_GlobalSec]=" + sixteen + "|=" + sixteen + "|=xyz|k=v|=" + sixteen + "|");
}

TEST_F(IniFileTest, MaxLenHoldsAtLeastTheGlobalSectionName)
{
    for (int32 maxlen : { -5, 0, 4 }) {
        // The global section's name has 16 bytes, so smaller limits are raised to 16. The line is
        // then cut after "p", and the rest, "q=1", is parsed as a line of its own.
        TIniFile ini(MakeFile("abcdefghijklmnopq=1\n").c_str(), B_READ_ONLY, maxlen);
        EXPECT_EQ(ini.MaxLen, 16);
        EXPECT_EQ(Dump(ini), "[_TIniF_GlobalSec]=abcdefghijklmnop|q=1|") << maxlen;
        EXPECT_NE(ini.CurSection, nullptr);
    }
}

TEST_F(IniFileTest, LookupsIgnoreCaseAndFindTheFirst)
{
    TIniFile ini(MakeFile("g=0\n[ExitState]\nLeft=1\nleft=2\n[EXITSTATE]\nTop=3\n").c_str(),
        B_READ_ONLY, kMaxLen);
    int32 value = -1;
    // The global section is current after loading, so its keys can be read without a
    // ChangeSection().
    EXPECT_TRUE(ini.ReadValue("G", &value));
    EXPECT_EQ(value, 0);

    EXPECT_TRUE(ini.SectionExists("exitstate"));
    EXPECT_FALSE(ini.SectionExists("exit"));
    EXPECT_TRUE(ini.ChangeSection("exitstate"));
    EXPECT_EQ(ini.CurSection, ini.SectionAt(1));
    EXPECT_TRUE(ini.KeyExists("LEFT"));
    // Top stands in the second section of that name, which a lookup by name does not reach.
    EXPECT_FALSE(ini.KeyExists("Top"));
    EXPECT_TRUE(ini.ReadValue("LEFT", &value));
    EXPECT_EQ(value, 1);

    BList sections;
    ini.EnumSections(&sections);
    ASSERT_EQ(sections.CountItems(), 3);
    // Enumeration follows file order and keeps the spelling of the file, with sections that differ
    // only in case listed separately.
    EXPECT_STREQ(static_cast<char*>(sections.ItemAt(0)), "_TIniF_GlobalSec");
    EXPECT_STREQ(static_cast<char*>(sections.ItemAt(2)), "EXITSTATE");
    BList keys;
    ini.EnumKeys(&keys);
    ASSERT_EQ(keys.CountItems(), 2);
    EXPECT_STREQ(static_cast<char*>(keys.ItemAt(1)), "left");

    // A missing section is created at the end and made current, and the call still returns true.
    // Modified stays false, so asking for a section does not by itself cause a rewrite.
    EXPECT_TRUE(ini.ChangeSection("New"));
    EXPECT_EQ(ini.CountSections(), 4);
    EXPECT_EQ(ini.CurSection, ini.SectionAt(3));
    EXPECT_FALSE(ini.Modified);
}

TEST_F(IniFileTest, FlushWritesTheLayout)
{
    std::string path = PathOf("new.ini");
    {
        // There is no Flush() in this block: the destructor writes the file at the closing brace,
        // before the contents are checked.
        TIniFile ini(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE, kMaxLen);
        ini.WriteComment("made by test");
        ini.ChangeSection("A");
        ini.WriteValue("k1", "v1");
        ini.WriteValue("k2", int32(2));
        ini.ChangeSection("B");
        ini.WriteValue("k3", "v3");
        ini.WriteValue("k4", "v4");
        // A second write to a key replaces the value in place, so k3 stays ahead of k4.
        ini.WriteValue("k3", " padded ");
        ini.ChangeSection("Empty");
        // An empty name makes a section of its own, written as "[  ]", and does not lead back to
        // the global one.
        ini.ChangeSection("");
        ini.WriteValue("", "no key");
    }
    // Each section ends with a blank line, and the global one is written without a header.
    EXPECT_EQ(Contents(path),
        "; made by test\n\n"
        "[ A ]\nk1 = v1\nk2 = 2\n\n"
        "[ B ]\nk3 =  padded \nk4 = v4\n\n"
        "[ Empty ]\n\n"
        "[  ]\n = no key\n\n");

    TIniFile reread(path.c_str(), B_READ_ONLY, kMaxLen);
    // Padding survives in the file but not in a reread, because parsing trims the spaces around a
    // value.
    EXPECT_EQ(Dump(reread),
        "[_TIniF_GlobalSec];made by test|[A]k1=v1|k2=2|[B]k3=padded|k4=v4|[Empty][]=no key|");
}

TEST_F(IniFileTest, ForcedFlushRewritesAnUnchangedDocument)
{
    std::string path = MakeFile("[S]\n  a=1\n\n; note\n b = 2\n\n\n");
    TIniFile ini(path.c_str(), B_READ_WRITE, kMaxLen);
    // Without force, an unchanged document is not written and the call returns false, so false
    // alone does not mean that a write failed.
    EXPECT_FALSE(ini.Flush(false));
    EXPECT_EQ(Contents(path), "[S]\n  a=1\n\n; note\n b = 2\n\n\n");
    EXPECT_TRUE(ini.Flush(true));
    // The leading newline is the empty global section's closing blank line. Within S the comment
    // moves ahead of the pairs, since the document does not record where among them it stood.
    EXPECT_EQ(Contents(path), "\n[ S ]\n; note\na = 1\nb = 2\n\n");
    EXPECT_FALSE(ini.Modified);
}

TEST_F(IniFileTest, UnchangedDocumentKeepsItsBytes)
{
    const std::string bytes = "; top\n\n[ExitState]\n  Left=1\n\n;x\n";
    std::string path = MakeFile(bytes);
    {
        // Lookups, a section created on demand and deletes that find nothing all leave Modified
        // false. The destructor then keeps the hand-made layout, which a rewrite would change to
        // "[ ExitState ]" and so on.
        TIniFile ini(path.c_str(), B_READ_WRITE, kMaxLen);
        int32 left = 0;
        EXPECT_TRUE(ini.ChangeSection("exitstate"));
        EXPECT_TRUE(ini.ReadValue("Left", &left));
        EXPECT_TRUE(ini.ChangeSection("Created"));
        EXPECT_FALSE(ini.DeleteSection("Missing"));
        EXPECT_FALSE(ini.DeleteKey("Missing"));
    }
    EXPECT_EQ(Contents(path), bytes);
}

TEST_F(IniFileTest, NumbersAndColoursAreWrittenAsText)
{
    TIniFile ini(MakeFile("big=12345\n").c_str(), B_READ_WRITE, kMaxLen);
    // The longest text read into this buffer is the smallest int64, with 20 characters.
    char text[64];
    auto written = [&](const char* key) {
        EXPECT_TRUE(ini.ReadValue(key, text));
        return std::string(text);
    };
    // The new text is shorter than the old one, so digits left over from "12345" would show.
    ini.WriteValue("big", int32(7));
    EXPECT_EQ(written("big"), "7");
    ini.WriteValue("neg", int32(-42));
    EXPECT_EQ(written("neg"), "-42");
    ini.WriteValue("long", int64(INT64_MIN));
    EXPECT_EQ(written("long"), "-9223372036854775808");

    // Floats are written with six significant digits. The exponent form starts at a million and
    // below 0.0001, so 1234567 loses its last digit for good.
    const std::pair<float, const char*> floats[] = {
        { 100.0f, "100" },
        { 0.5f, "0.5" },
        { 1234567.0f, "1.23457e+06" },
        { 1000000.0f, "1e+06" },
        { 0.0001f, "0.0001" },
        { 0.00001f, "1e-05" },
        { -2.25f, "-2.25" },
    };
    for (const auto& [number, expected] : floats) {
        ini.WriteValue("f", number);
        EXPECT_EQ(written("f"), expected);
    }
    ini.WriteValue("c", rgb_color { 0, 128, 255, 255 });
    EXPECT_EQ(written("c"), "0 128 255 255");
    // The pairs are big, neg, long, f and c; the seven floats all went into f.
    EXPECT_EQ(ini.CurSection->CountPairs(), 5);
    EXPECT_TRUE(ini.Modified);
}

// Both targets start from -1, so an expected -1 means that the text held no number and the target
// was left alone.
struct IntegerCase {
    const char* text;
    int64 expected32; // what an int32 target holds afterwards, starting from -1
    int64 expected64; // what an int64 target holds afterwards, starting from -1
};

TEST_F(IniFileTest, IntegersParseLikeAStreamAndSaturate)
{
    // Parsing skips leading blanks, takes a sign and the digits right after it, and stops at the
    // first other character. Numbers out of range go to the nearest limit of the target:
    // 2147483648 becomes INT32_MAX in an int32 but fits an int64.
    const IntegerCase cases[] = {
        { "12abc", 12, 12 },
        { "abc", -1, -1 },
        { "", -1, -1 },
        { "  \t+15", 15, 15 },
        { "-0", 0, 0 },
        { "- 5", -1, -1 },
        { "2147483647", INT32_MAX, INT32_MAX },
        { "2147483648", INT32_MAX, 2147483648LL },
        { "-2147483649", INT32_MIN, -2147483649LL },
        { "99999999999999999999999", INT32_MAX, INT64_MAX },
        { "-9223372036854775808", INT32_MIN, INT64_MIN },
        { "-99999999999999999999999", INT32_MIN, INT64_MIN },
        { "00042", 42, 42 },
    };
    std::string bytes;
    for (size_t i = 0; i < std::size(cases); i++)
        bytes += "k" + std::to_string(i) + "=" + cases[i].text + "\n";
    TIniFile ini(MakeFile(bytes).c_str(), B_READ_ONLY, kMaxLen);
    for (size_t i = 0; i < std::size(cases); i++) {
        std::string key = "k" + std::to_string(i);
        int32 value32 = -1;
        int64 value64 = -1;
        // The result tells whether the key exists, not whether its text was a number: it is true
        // for "abc" too.
        EXPECT_TRUE(ini.ReadValue(key.c_str(), &value32));
        EXPECT_TRUE(ini.ReadValue(key.c_str(), &value64));
        EXPECT_EQ(value32, cases[i].expected32) << cases[i].text;
        EXPECT_EQ(value64, cases[i].expected64) << cases[i].text;
    }
    int32 untouched = 5;
    EXPECT_FALSE(ini.ReadValue("missing", &untouched));
    EXPECT_EQ(untouched, 5);
}

TEST_F(IniFileTest, FloatsParseADecimalNumber)
{
    // The longest prefix that forms a decimal number counts, so "1e" gives 1 and "-1.5e3xyz" gives
    // -1500. Words such as "inf" are not numbers here and leave the starting value of -7.
    const std::pair<const char*, float> cases[] = {
        { "100", 100.0f },
        { "  -1.5e3xyz", -1500.0f },
        { ".5", 0.5f },
        { "5.", 5.0f },
        { "1e", 1.0f },
        { "+2.5E-1", 0.25f },
        { "1.23457e+06", 1234570.0f },
        { "abc", -7.0f },
        { ".", -7.0f },
        { "inf", -7.0f },
    };
    std::string bytes;
    for (size_t i = 0; i < std::size(cases); i++)
        bytes += "k" + std::to_string(i) + "=" + cases[i].first + "\n";
    TIniFile ini(MakeFile(bytes).c_str(), B_READ_ONLY, kMaxLen);
    for (size_t i = 0; i < std::size(cases); i++) {
        float value = -7.0f;
        EXPECT_TRUE(ini.ReadValue(("k" + std::to_string(i)).c_str(), &value));
        EXPECT_EQ(value, cases[i].second) << cases[i].first;
    }
    float untouched = 3.0f;
    EXPECT_FALSE(ini.ReadValue("missing", &untouched));
    EXPECT_EQ(untouched, 3.0f);
}

TEST_F(IniFileTest, ColoursReadFourNumbersAndKeepWhatIsMissing)
{
    // Each number is reduced to its low eight bits: 256 gives 0, while -1 and 511 give 255.
    // Reading stops at the first word that is not a number, so in "1 x 3 4" only the first
    // component changes and the others keep their starting values.
    const std::pair<const char*, rgb_color> cases[] = {
        { "0 128 255 255", { 0, 128, 255, 255 } },
        { "  1 \t 2    3\t\t4 extra", { 1, 2, 3, 4 } },
        { "256 -1 511 0", { 0, 255, 255, 0 } },
        { "1 2", { 1, 2, 30, 40 } },
        { "1 x 3 4", { 1, 20, 30, 40 } },
        { "none", { 10, 20, 30, 40 } },
    };
    std::string bytes;
    for (size_t i = 0; i < std::size(cases); i++)
        bytes += "k" + std::to_string(i) + "=" + cases[i].first + "\n";
    TIniFile ini(MakeFile(bytes).c_str(), B_READ_ONLY, kMaxLen);
    for (size_t i = 0; i < std::size(cases); i++) {
        rgb_color colour = { 10, 20, 30, 40 };
        EXPECT_TRUE(ini.ReadValue(("k" + std::to_string(i)).c_str(), &colour));
        EXPECT_EQ(colour, cases[i].second) << cases[i].first;
    }
}

TEST_F(IniFileTest, ValuesRoundTripThroughTheFile)
{
    std::string path = PathOf("round.ini");
    {
        // The block ends before the second document opens, because the values reach the file only
        // when this one is destroyed.
        TIniFile ini(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE, kMaxLen);
        ini.ChangeSection("CustomSet");
        ini.WriteValue("XBlocks", int32(-20));
        ini.WriteValue("Big", int64(INT64_MAX));
        ini.WriteValue("Left", 100.0f);
        ini.WriteValue("Half", 0.5f);
        ini.WriteValue("LifeColor", rgb_color { 255, 153, 153, 0 });
        ini.WriteValue("Path", "/home/user/My Patterns");
    }
    TIniFile ini(path.c_str(), B_READ_ONLY, kMaxLen);
    ASSERT_TRUE(ini.ChangeSection("customset"));
    int32 blocks = 0;
    int64 big = 0;
    float left = 0, half = 0;
    rgb_color colour = {};
    char text[kMaxLen + 1];
    EXPECT_TRUE(ini.ReadValue("XBlocks", &blocks));
    EXPECT_TRUE(ini.ReadValue("Big", &big));
    EXPECT_TRUE(ini.ReadValue("Left", &left));
    EXPECT_TRUE(ini.ReadValue("Half", &half));
    EXPECT_TRUE(ini.ReadValue("LifeColor", &colour));
    EXPECT_TRUE(ini.ReadValue("Path", text));
    EXPECT_EQ(blocks, -20);
    EXPECT_EQ(big, INT64_MAX);
    EXPECT_EQ(left, 100.0f);
    EXPECT_EQ(half, 0.5f);
    EXPECT_EQ(colour, (rgb_color { 255, 153, 153, 0 }));
    EXPECT_STREQ(text, "/home/user/My Patterns");
}

TEST_F(IniFileTest, CommentCursorReadsEachLineOnceUntilAFlush)
{
    std::string path = MakeFile(";one\nk=v\n; two \n[S]\n;three\n");
    TIniFile ini(path.c_str(), B_READ_WRITE, kMaxLen);
    char line[kMaxLen + 1];
    ASSERT_TRUE(ini.ReadComment(line));
    EXPECT_STREQ(line, "one");
    // Each section keeps its own reading position: after a visit to S, the global section goes on
    // with "two" instead of starting again at "one".
    ini.ChangeSection("S");
    ini.ChangeSection(TIniFile::kGlobalSectionName);
    ASSERT_TRUE(ini.ReadComment(line));
    EXPECT_STREQ(line, "two");
    EXPECT_FALSE(ini.ReadComment(line));

    ini.ChangeSection("s");
    // The flush moves the position to the end of the comments, so "three" is skipped although it
    // was not read before.
    EXPECT_TRUE(ini.Flush(true));
    EXPECT_FALSE(ini.ReadComment(line));
    // A newline in the text makes two comment lines, which are read one at a time and each get
    // their own semicolon in the file.
    ini.WriteComment("four\nfive");
    ASSERT_TRUE(ini.ReadComment(line));
    EXPECT_STREQ(line, "four");
    ASSERT_TRUE(ini.ReadComment(line));
    EXPECT_STREQ(line, "five");
    EXPECT_FALSE(ini.ReadComment(line));
    EXPECT_TRUE(ini.Flush(false));
    EXPECT_EQ(Contents(path), "; one\n; two\nk = v\n\n[ S ]\n; three\n; four\n; five\n\n");
}

TEST_F(IniFileTest, FlushOfAReadOnlyDocumentFailsAndStaysModified)
{
    const std::string bytes = "k=v\n";
    std::string path = MakeFile(bytes);
    {
        TIniFile ini(path.c_str(), B_READ_ONLY, kMaxLen);
        ini.WriteValue("k", "changed");
        EXPECT_FALSE(ini.Flush(false));
        // A failed write keeps Modified set, so the change is not taken for saved.
        EXPECT_TRUE(ini.Modified);
        EXPECT_FALSE(ini.Flush(true));
        EXPECT_TRUE(ini.Modified);
    }
    EXPECT_EQ(Contents(path), bytes);

    // A document without a file accepts changes in memory but has nowhere to flush them.
    TIniFile unbound(kMaxLen);
    unbound.WriteValue("k", "v");
    EXPECT_FALSE(unbound.Flush(false));
    EXPECT_TRUE(unbound.Modified);
}

// A line file whose line writes fail after a given number of successes, as a full
// disk would make them.
class FailingIniFile : public TIniFile {
public:
    FailingIniFile(const char* path, int linesThatSucceed)
        : TIniFile(path, B_READ_WRITE, kMaxLen)
        , fLeft(linesThatSucceed)
    {
    }
    // Keeps the base destructor from flushing once more. Inside that destructor the override below
    // no longer applies, so the write could succeed and change the file before the test compares
    // it.
    ~FailingIniFile() override { Modified = false; }

    int32 WriteLine(const char* text) override
    {
        if (fLeft-- > 0)
            return TIniFile::WriteLine(text);
        // An error code in place of what the base class returns is how the flush learns of the
        // failure.
        return B_DEVICE_FULL;
    }

private:
    // The number of line writes that may still succeed.
    int fLeft;
};

TEST_F(IniFileTest, FlushReportsAFailedWrite)
{
    // With 0 the first line fails; with 1 and 3 the flush breaks off after part of the document
    // has been written.
    for (int succeeding : { 0, 1, 3 }) {
        const std::string bytes = "[S]\na=1\nb=2\n";
        std::string path = MakeFile(bytes);
        {
            FailingIniFile ini(path.c_str(), succeeding);
            ini.WriteValue("c", "3");
            EXPECT_FALSE(ini.Flush(false)) << succeeding;
            EXPECT_TRUE(ini.Modified) << succeeding;
        }
        // The old contents must survive whole, and the listing below shows that no half-written
        // file stays beside them.
        EXPECT_EQ(Contents(path), bytes) << succeeding;
        EXPECT_EQ(Names(), std::vector<std::string> { "doc.ini" }) << succeeding;
    }
    // The counterpart with room enough: the same class flushes normally, so the failures above
    // come from the limit on line writes.
    FailingIniFile ini(MakeFile("[S]\na=1\n").c_str(), 100);
    ini.WriteValue("c", "3");
    EXPECT_TRUE(ini.Flush(false));
    EXPECT_FALSE(ini.Modified);
}

// Lowers the file-size limit of the process for as long as it lives; a write beyond
// it then fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        fOldHandler = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &fOld);
        struct rlimit lowered = fOld;
        // Only the soft limit is lowered. With the hard limit untouched, the destructor may raise
        // it again without special rights.
        lowered.rlim_cur = bytes;
        fSet = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal handler, so at no moment can a write hit the
        // lowered limit while SIGXFSZ has its old effect.
        setrlimit(RLIMIT_FSIZE, &fOld);
        signal(SIGXFSZ, fOldHandler);
    }
    bool IsSet() const { return fSet; }

private:
    struct rlimit fOld;
    void (*fOldHandler)(int);
    // False when the limit could not be lowered; a test must check it, or its flush would have no
    // reason to fail.
    bool fSet = false;
};

TEST_F(IniFileTest, FlushBeyondTheFileSizeLimitKeepsTheOldFile)
{
    const std::string bytes = "; kept\n[ExitState]\nLeft=1\n\n[CustomSet]\nXBlocks=20\n";
    std::string path = MakeFile(bytes, "Quelvo.ini");
    TIniFile ini(path.c_str(), B_READ_WRITE, kMaxLen);
    ini.ChangeSection("CustomSet");
    // The forty lines come to 1830 bytes, far more than the 100 bytes of room allowed below.
    for (int i = 0; i < 40; i++)
        ini.WriteValue(
            ("Key" + std::to_string(i)).c_str(), "a value long enough to pass the limit");
    {
        // The limit holds for every file the process writes, so it is confined to this block.
        FileSizeLimit limit(bytes.size() + 100);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_FALSE(ini.Flush(false));
        EXPECT_FALSE(ini.Flush(true));
    }
    EXPECT_TRUE(ini.Modified);
    EXPECT_EQ(Contents(path), bytes);
    EXPECT_EQ(Names(), std::vector<std::string> { "Quelvo.ini" });

    // The document still holds the old file and writes once there is room.
    EXPECT_TRUE(ini.Flush(false));
    EXPECT_FALSE(ini.Modified);
    std::string written = Contents(path);
    // rfind() with position 0 looks for the text only at the very start, which makes this a prefix
    // check.
    EXPECT_EQ(written.rfind(
                  "; kept\n\n[ ExitState ]\nLeft = 1\n\n[ CustomSet ]\nXBlocks = 20\nKey0 = ", 0),
        0u);
    EXPECT_NE(written.find("Key39 = a value long enough to pass the limit\n\n"), std::string::npos);
    EXPECT_EQ(Names(), std::vector<std::string> { "Quelvo.ini" });
}

TEST_F(IniFileTest, FlushReplacesTheFileKeepingItsPermissionsAndLinks)
{
    std::string target = MakeFile("a=1\n", "target.ini");
    std::string link = PathOf("link.ini");
    // The link's target is relative, so it is resolved against the folder of the link and not the
    // working directory.
    ASSERT_EQ(symlink("target.ini", link.c_str()), 0);
    // Several modes are tried because a flush that gave each new file one fixed mode could match a
    // single case by chance.
    for (mode_t mode : { 0600, 0640, 0604 }) {
        ASSERT_TRUE(TempFolder::Write(target, "a=1\n"));
        ASSERT_EQ(chmod(target.c_str(), mode), 0);
        TIniFile ini(link.c_str(), B_READ_WRITE, kMaxLen);
        ini.WriteValue("a", int32(mode));
        EXPECT_TRUE(ini.Flush(false));
        struct stat st;
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        // The mode is written as a decimal number: 0600 gives "a = 384".
        EXPECT_EQ(Contents(target), "a = " + std::to_string(mode) + "\n\n");

        // The document now holds the new file: the next change replaces it in turn,
        // and what it reads back is that file.
        ini.WriteValue("b", "2");
        EXPECT_TRUE(ini.Flush(false));
        EXPECT_EQ(Contents(target), "a = " + std::to_string(mode) + "\nb = 2\n\n");
        struct stat after;
        // lstat() looks at the link itself. Had the flush put the new file under the link's own
        // name, a regular file would stand here.
        ASSERT_EQ(lstat(link.c_str(), &after), 0);
        EXPECT_TRUE(S_ISLNK(after.st_mode));
    }
    EXPECT_EQ(Names(), (std::vector<std::string> { "link.ini", "target.ini" }));
}

TEST_F(IniFileTest, FlushOfAFileWhoseNameIsGoneFails)
{
    std::string path = MakeFile("a=1\n");
    TIniFile ini(path.c_str(), B_READ_WRITE, kMaxLen);
    // The open file lives on without a name. The flush must fail and not bring the deleted name
    // back, as the empty listing below confirms.
    ASSERT_EQ(unlink(path.c_str()), 0);
    ini.WriteValue("a", "2");
    EXPECT_FALSE(ini.Flush(false));
    EXPECT_TRUE(ini.Modified);
    EXPECT_TRUE(Names().empty());
}

TEST_F(IniFileTest, SetToAndUnsetLifeCycle)
{
    std::string first = MakeFile("[S]\nk=1\n", "first.ini");
    std::string second = MakeFile("a=2\n", "second.ini");

    TIniFile ini(kMaxLen);
    EXPECT_EQ(Dump(ini), "[_TIniF_GlobalSec]");
    // A failed open leaves an empty but usable document, with a global section that is current.
    EXPECT_EQ(ini.SetTo(PathOf("missing.ini").c_str(), B_READ_ONLY, kMaxLen), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(Dump(ini), "[_TIniF_GlobalSec]");
    EXPECT_EQ(ini.CurSection, ini.SectionAt(0));

    ASSERT_EQ(ini.SetTo(first.c_str(), B_READ_WRITE, kMaxLen), B_OK);
    ini.ChangeSection("S");
    ini.WriteValue("k", int32(9));
    // Opening another file writes the changed one first.
    ASSERT_EQ(ini.SetTo(second.c_str(), B_READ_WRITE, kMaxLen), B_OK);
    EXPECT_EQ(Contents(first), "\n[ S ]\nk = 9\n\n");
    EXPECT_FALSE(ini.Modified);
    int32 value = 0;
    EXPECT_TRUE(ini.ReadValue("a", &value));
    EXPECT_EQ(value, 2);

    ini.WriteValue("a", int32(3));
    // Unset() writes the pending change first and then drops all sections, the global one
    // included, so CurSection becomes null.
    ini.Unset();
    EXPECT_EQ(Contents(second), "a = 3\n\n");
    EXPECT_EQ(ini.CurSection, nullptr);
    EXPECT_EQ(ini.CountSections(), 0);
    EXPECT_FALSE(ini.KeyExists("a"));
    EXPECT_FALSE(ini.ReadValue("a", &value));
    EXPECT_FALSE(ini.DeleteKey("a"));
    char line[kMaxLen + 1];
    EXPECT_FALSE(ini.ReadComment(line));
    // With no current section, writes are dropped silently and do not set Modified; the reads and
    // deletes above return false.
    ini.WriteValue("a", int32(4));
    ini.WriteComment("lost");
    EXPECT_FALSE(ini.Modified);
    BList keys;
    ini.EnumKeys(&keys);
    EXPECT_EQ(keys.CountItems(), 0);

    // Opening with B_ERASE_FILE starts from an empty document, so "a = 3" is not loaded.
    ASSERT_EQ(ini.SetTo(second.c_str(), B_WRITE_ONLY | B_ERASE_FILE, kMaxLen), B_OK);
    EXPECT_EQ(Dump(ini), "[_TIniF_GlobalSec]");
    EXPECT_FALSE(ini.Modified);
}

TEST_F(IniFileTest, EveryOpeningFormLoadsTheFile)
{
    std::string path = MakeFile("[S]\nk=5\n");
    BEntry entry(path.c_str());
    entry_ref ref(fFolder.Path().c_str(), "doc.ini");
    BDirectory dir(fFolder.Path().c_str());
    BFile file(path.c_str(), B_READ_ONLY);

    // The value starts from 0, so a document that failed to load cannot pass for one that holds 5.
    auto valueOf = [](TIniFile& ini) {
        int32 value = 0;
        ini.ChangeSection("S");
        ini.ReadValue("k", &value);
        return value;
    };
    TIniFile byPath(path.c_str(), B_READ_ONLY, kMaxLen);
    TIniFile byEntry(&entry, B_READ_ONLY, kMaxLen);
    TIniFile byRef(&ref, B_READ_ONLY, kMaxLen);
    TIniFile byDir(&dir, "doc.ini", B_READ_ONLY, kMaxLen);
    // This form takes a file that is already open, and so no open mode.
    TIniFile byCopy(file, kMaxLen);
    for (TIniFile* ini : { &byPath, &byEntry, &byRef, &byDir, &byCopy })
        EXPECT_EQ(valueOf(*ini), 5);

    TIniFile reopened(kMaxLen);
    EXPECT_EQ(reopened.SetTo(&entry, B_READ_ONLY, kMaxLen), B_OK);
    EXPECT_EQ(valueOf(reopened), 5);
    EXPECT_EQ(reopened.SetTo(&ref, B_READ_ONLY, kMaxLen), B_OK);
    EXPECT_EQ(valueOf(reopened), 5);
    EXPECT_EQ(reopened.SetTo(&dir, "doc.ini", B_READ_ONLY, kMaxLen), B_OK);
    EXPECT_EQ(valueOf(reopened), 5);
}

TEST_F(IniFileTest, DeleteSectionKeepsAGlobalAndACurrentSection)
{
    TIniFile ini(MakeFile("g=1\n[A]\na=1\n[B]\nb=1\n").c_str(), B_READ_WRITE, kMaxLen);
    ini.ChangeSection("B");
    EXPECT_TRUE(ini.DeleteSection("b"));
    EXPECT_TRUE(ini.Modified);
    // Deleting the current section makes the global one current, so CurSection does not point at a
    // deleted section.
    EXPECT_EQ(ini.CurSection, ini.SectionAt(0));
    EXPECT_TRUE(ini.KeyExists("g"));

    ini.ChangeSection("A");
    EXPECT_TRUE(ini.DeleteSection("_tinif_globalsec"));
    // Deleting the global section only empties it: g is gone, but a section of that name still
    // stands first. A stays current, since it was not the one deleted.
    EXPECT_EQ(Dump(ini), "[_TIniF_GlobalSec][A]a=1|");
    EXPECT_EQ(ini.CurSection, ini.SectionAt(1));

    // Reset by hand, so that the next checks show which delete sets it again.
    ini.Modified = false;
    EXPECT_FALSE(ini.DeleteSection("B"));
    EXPECT_FALSE(ini.Modified);
    EXPECT_TRUE(ini.DeleteKey("A"));
    EXPECT_TRUE(ini.Modified);
    EXPECT_FALSE(ini.KeyExists("a"));
}

TEST_F(IniFileTest, TextsLongerThanMaxLenAreCut)
{
    const char* longText = "abcdefghijklmnopqrstuvwxyz";
    TIniFile ini(16);
    ini.ChangeSection(longText);
    EXPECT_STREQ(ini.CurSection->Name.get(), "abcdefghijklmnop");
    ini.WriteValue(longText, longText);
    // Lookups cut the key to 16 bytes as writes do, so this finds the pair just made and replaces
    // its value.
    ini.WriteValue(longText, "second");
    // Each comment line is cut on its own: the first loses "XYZ", and "xy" stays whole.
    ini.WriteComment("0123456789abcdefXYZ\nxy");
    EXPECT_EQ(Dump(ini),
        "[_TIniF_GlobalSec][abcdefghijklmnop];0123456789abcdef|xy|abcdefghijklmnop=second|");
    EXPECT_TRUE(ini.KeyExists(longText));
    EXPECT_TRUE(ini.ChangeSection(longText));
    EXPECT_EQ(ini.CountSections(), 2);

    // Unlike ChangeSection(), this adds a section even though one of that name exists, and index 0
    // puts it ahead of the global section.
    TIniFileSection* created = ini.CreateSection(longText, 0);
    EXPECT_STREQ(created->Name.get(), "abcdefghijklmnop");
    EXPECT_EQ(ini.SectionAt(0), created);
    EXPECT_STREQ(created->CreatePair("k", longText)->Value.get(), "abcdefghijklmnop");
    // An index beyond the end appends: with three sections present, the new one gets index 3.
    TIniFileSection* last = ini.CreateSection("end", 99);
    EXPECT_EQ(ini.SectionAt(3), last);
}

} // namespace
