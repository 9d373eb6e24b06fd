/*
 * Runs line reading and writing against real files in temporary folders, comparing return values,
 * buffer contents and the bytes left on disk. Two parameterised suites feed tables of contents and
 * expected lines through ReadLine() and ReadValidLine(), and end by checking what a call at the
 * end of the file does. The write tests provoke errors with a wrong open mode, an unopened object
 * and a lowered file size limit. Small subclasses at the end override Read(), Eof() or ReadLine()
 * to cause failures at a chosen byte and to show that the base class calls its own virtual
 * functions.
 */
#include "TempFolder.h"

#include <TOVFile.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

// A file in a fresh temporary folder, removed with the folder when the test ends.
class TempFile {
public:
    explicit TempFile(const std::string& content) { TempFolder::Write(fPath, content); }

    const char* Path() const { return fPath.c_str(); }
    std::string Content() const { return TempFolder::Read(fPath); }

private:
    TempFolder fFolder;
    // Members are initialised in the order of declaration, so fFolder has to stay above fPath,
    // which is built from it. The constructor body writes the file after both exist.
    std::string fPath = fFolder / "file";
};

struct Line {
    std::string text;
    // The expected return value: the bytes in the line without its line feed. It can exceed the
    // length of text when the line holds a zero byte.
    int32 count;
};

struct ReadLineCase {
    const char* name;
    std::string content;
    // The buffer size passed to ReadLine(), terminator included, so one call delivers at most size
    // - 1 characters.
    int32 size;
    std::vector<Line> lines;
};

class ReadLineTest : public ::testing::TestWithParam<ReadLineCase> { };

TEST_P(ReadLineTest, ReturnsEachLineThenAnEmptyOneAtTheEnd)
{
    const ReadLineCase& c = GetParam();
    TempFile file(c.content);
    TTOVFile reader;
    ASSERT_EQ(reader.SetTo(file.Path(), B_READ_ONLY), B_OK);
    EXPECT_EQ(reader.Eof(), c.content.empty());

    // One byte more than the reader is told about. It keeps its 'X' unless a call writes past the
    // given size.
    std::vector<char> buffer(c.size + 1, 'X');
    for (const Line& line : c.lines) {
        EXPECT_EQ(reader.ReadLine(buffer.data(), c.size), line.count);
        EXPECT_EQ(std::string(buffer.data()), line.text);
    }
    EXPECT_TRUE(reader.Eof());
    // Refilled so that the terminator found below must come from the call at the end of the file
    // and not from an earlier line.
    buffer.assign(c.size + 1, 'X');
    EXPECT_EQ(reader.ReadLine(buffer.data(), c.size), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[c.size], 'X') << "wrote past the given size";
}

// With size 5, "abcd" fills the buffer before its line feed is read, so the next call meets just
// that feed and returns an empty line. "abcdefghijk" comes in pieces of 4, 4 and 3, and the last
// piece has room left to take the feed. The explicit length 6 in the last case keeps the zero byte
// inside the content; the count is then 5, while the text compared stops after three bytes.
INSTANTIATE_TEST_SUITE_P(Cases, ReadLineTest,
    ::testing::Values(ReadLineCase { "EmptyFile", "", 26, {} },
        ReadLineCase { "FirstLine", "QVMD$1\n", 26, { { "QVMD$1", 6 } } },
        ReadLineCase { "CarriageReturnKept", "QVMD$1\r\n", 26, { { "QVMD$1\r", 7 } } },
        ReadLineCase { "LastLineWithoutFeed", "ab\ncd", 26, { { "ab", 2 }, { "cd", 2 } } },
        ReadLineCase { "EmptyLines", "\n\nx\n", 26, { { "", 0 }, { "", 0 }, { "x", 1 } } },
        ReadLineCase {
            "LineOfSizeMinusOne", "abcd\nxy\n", 5, { { "abcd", 4 }, { "", 0 }, { "xy", 2 } } },
        ReadLineCase { "LongLineInThreePieces", "abcdefghijk\n", 5,
            { { "abcd", 4 }, { "efgh", 4 }, { "ijk", 3 } } },
        ReadLineCase { "BytesAboveAscii", std::string("\xe3\x81\x82\0z\n", 6), 26,
            { { "\xe3\x81\x82", 5 } } }),
    [](const auto& info) { return std::string(info.param.name); });

struct ValidLineCase {
    const char* name;
    std::string content;
    int32 size;
    std::vector<Line> lines; // the valid lines, in order; then 0 follows
    // Skipped lines pass through the caller's buffer too. For "//\n\n/x" the call returns 0 and
    // yet leaves "/x" behind, so a caller has to go by the count and not by the buffer.
    std::string bufferAtEnd; // what the buffer holds once 0 was returned
};

class ReadValidLineTest : public ::testing::TestWithParam<ValidLineCase> { };

TEST_P(ReadValidLineTest, SkipsEmptyAndSlashedLines)
{
    const ValidLineCase& c = GetParam();
    TempFile file(c.content);
    TTOVFile reader;
    ASSERT_EQ(reader.SetTo(file.Path(), B_READ_ONLY), B_OK);

    std::vector<char> buffer(c.size, 'X');
    // Makes the prefilled buffer a proper string, so it can be compared even when no call has
    // written to it.
    buffer.back() = '\0';
    for (const Line& line : c.lines) {
        EXPECT_EQ(reader.ReadValidLine(buffer.data(), c.size), line.count);
        EXPECT_EQ(std::string(buffer.data()), line.text);
    }
    EXPECT_EQ(reader.ReadValidLine(buffer.data(), c.size), 0);
    EXPECT_EQ(std::string(buffer.data()), c.bufferAtEnd);
}

// 25 characters, one less than the size 26 of the empty file case, whose last byte is the
// terminator.
const std::string kUntouched(25, 'X');

// A slash in either of the first two places makes a line skipped: "//a", "/a" and "a/" all go,
// while "ab/c" with its slash in third place is returned. In the size 5 case the empty rest after
// "abcd" is skipped like an empty line, so the feed left behind goes unnoticed here.
INSTANTIATE_TEST_SUITE_P(Cases, ReadValidLineTest,
    ::testing::Values(
        ValidLineCase { "FiveLines", "\n//a\n/a\na/\nab\n", 26, { { "ab", 2 } }, "ab" },
        ValidLineCase { "SlashThirdIsValid", "ab/c\n", 26, { { "ab/c", 4 } }, "ab/c" },
        ValidLineCase {
            "EmptyRemainderSkipped", "abcd\nxy\n", 5, { { "abcd", 4 }, { "xy", 2 } }, "xy" },
        ValidLineCase { "OnlySkippedLines", "//\n\n/x", 26, {}, "/x" },
        ValidLineCase { "EmptyFile", "", 26, {}, kUntouched }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TOVFileWriteTest, WritesTextAndLineFeed)
{
    TempFile file("");
    TTOVFile writer;
    ASSERT_EQ(writer.SetTo(file.Path(), B_WRITE_ONLY | B_ERASE_FILE), B_OK);
    EXPECT_EQ(writer.WriteLine(""), 1);
    // Nine characters, the carriage return among them, plus the line feed that WriteLine() adds
    // make 10.
    EXPECT_EQ(writer.WriteLine("[ Size ]\r"), 10);
    EXPECT_EQ(file.Content(), "\n[ Size ]\r\n");
}

// A failed write gives its own code, not the sum of two codes.
TEST(TOVFileWriteTest, PassesOnTheErrorOfAFileThatCannotBeWritten)
{
    TempFile file("keep");
    TTOVFile reader;
    ASSERT_EQ(reader.SetTo(file.Path(), B_READ_ONLY), B_OK);
    EXPECT_EQ(reader.WriteLine("x"), B_PERMISSION_DENIED);
    TTOVFile closed;
    EXPECT_EQ(closed.WriteLine("x"), B_NO_INIT);
    EXPECT_EQ(file.Content(), "keep");
}

// Makes writes beyond a file size fail, as they do on a full disk, while it lives. The
// signal that would end the process is ignored, so the write reports the failure.
class ScopedFileSizeLimit {
public:
    // Lowers the soft limit and keeps the hard one, because a process without privileges could not
    // raise a lowered hard limit again. The limit holds for the whole process, so an instance
    // should live just around the write under test.
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        fSaved = getrlimit(RLIMIT_FSIZE, &fOld) == 0;
        fOldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = { bytes, fOld.rlim_max };
        fSet = fSaved && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // The limit goes back before the signal handler does, so the default action is not in force
    // while the small limit still applies.
    ~ScopedFileSizeLimit()
    {
        if (fSaved)
            setrlimit(RLIMIT_FSIZE, &fOld);
        signal(SIGXFSZ, fOldHandler);
    }
    // A copy would restore the limit and the handler a second time, possibly while another
    // instance still needs its own.
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    bool IsSet() const { return fSet; }

private:
    rlimit fOld {};
    bool fSaved = false;
    bool fSet = false;
    sighandler_t fOldHandler = SIG_DFL;
};

TEST(TOVFileWriteTest, FullDiskGivesTheFirstFailuresCode)
{
    struct Case {
        const char* what;
        rlim_t room;
        const char* kept;
    };
    const Case cases[] = {
        { "no room at all", 0, "" },
        { "room for half the text", 3, "abc" },
        { "room for the text but not the line feed", 6, "abcdef" },
    };
    // EFBIG is what a write beyond RLIMIT_FSIZE reports once SIGXFSZ is ignored. It is translated
    // here because WriteLine() answers with a status code.
    const status_t full = status_from_errno(EFBIG);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFile file("");
        TTOVFile writer;
        ASSERT_EQ(writer.SetTo(file.Path(), B_WRITE_ONLY), B_OK);
        int32 result;
        {
            // The inner block ends the limit before the results are checked, so reading the file
            // back and any test output run under the normal limit. A failed assertion inside the
            // block restores it as well.
            ScopedFileSizeLimit limit(c.room);
            ASSERT_TRUE(limit.IsSet());
            // With room for 3 bytes "abc" reaches the file and the rest fails; with room for 6 the
            // text fits and the line feed fails. Both give the error and not a count, and what was
            // written stays.
            result = writer.WriteLine("abcdef");
        }
        EXPECT_EQ(result, full);
        EXPECT_EQ(file.Content(), c.kept);
    }
}

TEST(TOVFileTest, FileThatIsNotOpenIsAtItsEnd)
{
    TTOVFile file;
    // Filled with 'X' so that the empty string expected below proves that a terminator was
    // written.
    char buffer[8] = "XXXXXXX";
    EXPECT_TRUE(file.Eof());
    EXPECT_EQ(file.ReadLine(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(file.ReadValidLine(buffer, sizeof buffer), 0);
}

TEST(TOVFileTest, BufferOfOneByteHoldsOnlyTheTerminator)
{
    TempFile file("ab\n");
    TTOVFile reader;
    ASSERT_EQ(reader.SetTo(file.Path(), B_READ_ONLY), B_OK);
    char buffer[2] = { 'X', 'X' };
    // Size 1 leaves no room for a character, so the call must not consume one: the position stays
    // 0 and the file can still be read from its start with a larger buffer.
    EXPECT_EQ(reader.ReadLine(buffer, 1), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'X');
    EXPECT_EQ(reader.Position(), 0);
    EXPECT_EQ(reader.ReadValidLine(buffer, 1), 0);
    EXPECT_EQ(reader.ReadLine(buffer, 0), 0);
    EXPECT_EQ(reader.ReadLine(nullptr, 26), 0);
    EXPECT_EQ(reader.Position(), 0);
}

TEST(TOVFileTest, WriteOnlyFileWithContentEndsInsteadOfHanging)
{
    TempFile file("first\nsecond\n");
    TTOVFile file2;
    ASSERT_EQ(file2.SetTo(file.Path(), B_WRITE_ONLY), B_OK);
    EXPECT_FALSE(file2.Eof());
    char buffer[26];
    EXPECT_EQ(file2.ReadLine(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // The failed read has to count as the end. Otherwise a loop that reads until Eof() would go on
    // forever, since the position does not advance.
    EXPECT_TRUE(file2.Eof());

    // A second object is needed because the first one already reports its end, which would let
    // ReadValidLine() return 0 without trying to read.
    TTOVFile file3;
    ASSERT_EQ(file3.SetTo(file.Path(), B_WRITE_ONLY), B_OK);
    EXPECT_EQ(file3.ReadValidLine(buffer, sizeof buffer), 0);
    EXPECT_EQ(file.Content(), "first\nsecond\n");
}

// Fails every read once a given number of bytes has been read.
class FailingFile : public TTOVFile {
public:
    explicit FailingFile(off_t failAt)
        : fFailAt(failAt)
    {
    }
    ssize_t Read(void* buffer, size_t size) override
    {
        // Just the position before the read is looked at, so one larger read that starts below
        // fFailAt would run past it.
        if (Position() >= fFailAt)
            return B_IO_ERROR;
        return TTOVFile::Read(buffer, size);
    }

private:
    off_t fFailAt;
};

TEST(TOVFileTest, ReadFailureEndsTheLineAndTheFile)
{
    TempFile file("abcdef\nvalid\n");
    FailingFile reader(3);
    ASSERT_EQ(reader.SetTo(file.Path(), B_READ_ONLY), B_OK);
    char buffer[26];
    EXPECT_EQ(reader.ReadLine(buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_TRUE(reader.Eof());

    // "abcdef\n" takes 7 bytes, so a failure at 9 leaves "va" of the second line. This fragment is
    // still returned as a line with count 2, and the call after it gives 0.
    FailingFile validReader(9);
    ASSERT_EQ(validReader.SetTo(file.Path(), B_READ_ONLY), B_OK);
    EXPECT_EQ(validReader.ReadValidLine(buffer, sizeof buffer), 6);
    EXPECT_EQ(validReader.ReadValidLine(buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "va");
    EXPECT_EQ(validReader.ReadValidLine(buffer, sizeof buffer), 0);
}

// Reports the end after a given number of bytes and hands out fixed lines, to show
// that the reading operations reach each other through the virtual table.
class ScriptedFile : public TTOVFile {
public:
    // Ends the file at position 2 although more bytes follow. ReadLine() can stop at "ab" just by
    // asking this override.
    bool Eof() override { return Position() >= 2 || TTOVFile::Eof(); }
};

class FedLinesFile : public TTOVFile {
public:
    explicit FedLinesFile(std::vector<std::string> lines)
        : fLines(std::move(lines))
    {
    }
    bool Eof() override { return fNext >= fLines.size(); }
    // Serves lines from memory without an open file. It does not check fNext, so a caller has to
    // ask Eof() before each call. The text is cut to size - 1 characters to leave room for the
    // terminator.
    int32 ReadLine(char* buffer, int32 size) override
    {
        std::string line = fLines[fNext++].substr(0, size - 1);
        memcpy(buffer, line.c_str(), line.size() + 1);
        return static_cast<int32>(line.size());
    }

private:
    std::vector<std::string> fLines;
    size_t fNext = 0;
};

TEST(TOVFileTest, ReadingGoesThroughTheVirtualOperations)
{
    TempFile file("abcdef\n");
    ScriptedFile scripted;
    ASSERT_EQ(scripted.SetTo(file.Path(), B_READ_ONLY), B_OK);
    char buffer[26];
    EXPECT_EQ(scripted.ReadLine(buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "ab");

    FedLinesFile fed({ "//skip", "", "x/", "found" });
    // "//skip", the empty line and "x/" are passed over, and the count 5 belongs to "found". After
    // that fNext equals the number of lines, so Eof() holds and the next call returns 0.
    EXPECT_EQ(fed.ReadValidLine(buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "found");
    EXPECT_EQ(fed.ReadValidLine(buffer, sizeof buffer), 0);
}

} // namespace
