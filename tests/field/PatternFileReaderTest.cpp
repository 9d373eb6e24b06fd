#include "PatternFileReader.h"
#include "TempFolder.h"

#include <File.h>
#include <TOVFile.h>

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::pair<int32, std::string>>;

// Lines of at most size - 1 characters, read until the file ends, by the reader that
// the pattern files were read with before.
Lines ByLineFile(const std::string& path, int32 size)
{
    TTOVFile file;
    EXPECT_EQ(file.SetTo(path.c_str(), B_READ_ONLY), B_OK);
    Lines lines;
    std::vector<char> buffer(size);
    while (!file.Eof()) {
        int32 length = file.ReadLine(buffer.data(), size);
        lines.emplace_back(length, std::string(buffer.data(), length));
    }
    return lines;
}

Lines ByReader(const std::string& path, int32 size, size_t piece)
{
    BFile file(path.c_str(), B_READ_ONLY);
    TPatternFileReader reader(file, nullptr, piece);
    Lines lines;
    std::vector<char> buffer(size);
    while (!reader.Eof()) {
        int32 length = reader.ReadLine(buffer.data(), size);
        EXPECT_EQ(buffer[length], '\0');
        lines.emplace_back(length, std::string(buffer.data(), length));
    }
    return lines;
}

TEST(PatternFileReader, LinesAreThoseOfTheLineFileWhereverThePiecesEnd)
{
    TempFolder folder;
    std::mt19937 random(5);
    const char alphabet[] = "ab*.\n\n\r\0 ";
    for (int round = 0; round < 60; round++) {
        SCOPED_TRACE(round);
        std::string bytes;
        size_t length = random() % 200;
        for (size_t i = 0; i < length; i++)
            bytes += alphabet[random() % (sizeof alphabet - 1)];
        std::string path = folder / "lines";
        ASSERT_TRUE(TempFolder::Write(path, bytes));
        const int32 size = 2 + int32(random() % 9);
        for (size_t piece :
            { size_t(1), size_t(2), size_t(3), size_t(7), TPatternFileReader::kPiece })
            ASSERT_EQ(ByReader(path, size, piece), ByLineFile(path, size)) << size << " " << piece;
    }
}

TEST(PatternFileReader, WholeTextComesFromTheStartAfterLinesWereRead)
{
    TempFolder folder;
    std::string path = folder / "whole";
    ASSERT_TRUE(TempFolder::Write(path, "first\nsecond\nthird"));
    BFile file(path.c_str(), B_READ_ONLY);
    TPatternFileReader reader(file, nullptr, 4);
    char line[8];
    reader.ReadLine(line, sizeof line);
    EXPECT_STREQ(line, "first");
    std::vector<char> text;
    ASSERT_TRUE(reader.ReadWhole(&text));
    EXPECT_EQ(std::string(text.begin(), text.end()), "first\nsecond\nthird");
}

// The progress function hears of every piece, and a "no" ends the file at once: the
// piece it heard of is not handed out.
TEST(PatternFileReader, ProgressHearsOfEveryPieceAndStopsTheReading)
{
    TempFolder folder;
    std::string path = folder / "progress";
    ASSERT_TRUE(TempFolder::Write(path, "0123456789\nabcdefghij\n"));
    for (bool whole : { false, true }) {
        SCOPED_TRACE(whole);
        std::vector<std::pair<off_t, off_t>> heard;
        BFile file(path.c_str(), B_READ_ONLY);
        TPatternFileReader reader(
            file,
            [&](off_t done, off_t total) {
                heard.emplace_back(done, total);
                return done <= 15;
            },
            5);
        char line[32];
        if (whole) {
            std::vector<char> text;
            EXPECT_FALSE(reader.ReadWhole(&text));
        } else {
            EXPECT_EQ(reader.ReadLine(line, sizeof line), 10);
            EXPECT_STREQ(line, "0123456789");
            EXPECT_EQ(reader.ReadLine(line, sizeof line), 4);
            EXPECT_STREQ(line, "abcd");
        }
        EXPECT_TRUE(reader.Stopped());
        EXPECT_TRUE(reader.Eof());
        EXPECT_EQ(reader.ReadLine(line, sizeof line), 0);
        EXPECT_EQ(heard,
            (std::vector<std::pair<off_t, off_t>> {
                { 5, 22 }, { 10, 22 }, { 15, 22 }, { 20, 22 } }));
    }
}

TEST(PatternFileReader, NothingBeyondTheSizeAtTheStartIsRead)
{
    TempFolder folder;
    std::string path = folder / "growing";
    ASSERT_TRUE(TempFolder::Write(path, "12\n"));
    BFile file(path.c_str(), B_READ_ONLY);
    TPatternFileReader reader(file, nullptr, 2);
    std::ofstream(path, std::ios::app) << "34\n56\n";
    char line[8];
    EXPECT_EQ(reader.ReadLine(line, sizeof line), 2);
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.Size(), 3);
}

} // namespace
