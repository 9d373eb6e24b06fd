/*
 * Checks that TPatternFileReader splits a file into the same lines as TTOVFile, and how it ends
 * when the progress function says no, the file grows, the compressed data is damaged or too much
 * text comes out. Two helpers read one file to its end, one through each class, and hand back
 * lists that can be compared directly. The tests pass small piece sizes so that lines run across
 * pieces, and ask for Stopped and GetDamage after the reading.
 */
#include "PatternFileReader.h"
#include "Gzip.h"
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
        // Built from the length and not as a C string, so a NUL inside a line stays in the text
        // and is compared too.
        lines.emplace_back(length, std::string(buffer.data(), length));
    }
    return lines;
}

// Reads as ByLineFile does, but through the reader under test, with piece as the number of bytes
// taken from the file at a time. The damage is fetched after the loop because a fault may show as
// late as the last bytes.
Lines ByReader(
    const std::string& path, int32 size, size_t piece, TPatternFileReader::Damage* damage = nullptr)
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
    if (damage != nullptr)
        *damage = reader.GetDamage();
    return lines;
}

TEST(PatternFileReader, LinesAreThoseOfTheLineFileWhereverThePiecesEnd)
{
    TempFolder folder;
    std::mt19937 random(5);
    // The line feed is listed twice to make short and empty lines common. In the draw below,
    // sizeof alphabet - 1 drops the literal's closing NUL, while the one written out can still be
    // drawn.
    const char alphabet[] = "ab*.\n\n\r\0 ";
    for (int round = 0; round < 60; round++) {
        SCOPED_TRACE(round);
        std::string bytes;
        size_t length = random() % 200;
        for (size_t i = 0; i < length; i++)
            bytes += alphabet[random() % (sizeof alphabet - 1)];
        std::string path = folder / "lines";
        ASSERT_TRUE(TempFolder::Write(path, bytes));
        // Sizes run from 2 to 10, which allows 1 to 9 characters a read, so longer lines have to
        // be handed out in several parts.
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
    // With pieces of 4 the first line needs two of them, and the second already holds the "se" of
    // the next line. ReadWhole must still begin at byte 0.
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
                // The file has 22 bytes, so pieces of 5 end at 5, 10, 15 and 20, and the answer
                // turns to no at 20.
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
            // The third piece, bytes 10 to 14, holds the line feed and "abcd". The fourth is
            // refused, so the second line ends after 4 characters.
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
    // The reader was made before the file grew and keeps to the 3 bytes of that time. The
    // temporary stream closes at the end of the statement, so the added bytes are in the file
    // before the first read.
    std::ofstream(path, std::ios::app) << "34\n56\n";
    char line[8];
    EXPECT_EQ(reader.ReadLine(line, sizeof line), 2);
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.Size(), 3);
}

// A compressed file gives the lines and the whole text of what it holds, whichever the
// size of the pieces, and tells no damage.
TEST(PatternFileReader, CompressedFileReadsAsTheTextItHolds)
{
    TempFolder folder;
    std::mt19937 random(8);
    const char alphabet[] = "bo$3!\n\n\r\0 ";
    std::string bytes;
    for (int i = 0; i < 5000; i++)
        bytes += alphabet[random() % (sizeof alphabet - 1)];
    const std::string plain = folder / "plain";
    const std::string packed = folder / "packed.gz";
    ASSERT_TRUE(TempFolder::Write(plain, bytes));
    ASSERT_TRUE(TempFolder::Write(packed, Gzipped(bytes)));
    for (size_t piece : { size_t(1), size_t(3), size_t(1000), TPatternFileReader::kPiece }) {
        SCOPED_TRACE(piece);
        // Starts as a value the test does not expect, so kWhole must really have been written by
        // ByReader.
        TPatternFileReader::Damage damage = TPatternFileReader::kCompressedCorrupt;
        EXPECT_EQ(ByReader(packed, 9, piece, &damage), ByLineFile(plain, 9));
        EXPECT_EQ(damage, TPatternFileReader::kWhole);

        BFile file(packed.c_str(), B_READ_ONLY);
        TPatternFileReader reader(file, nullptr, piece);
        EXPECT_TRUE(reader.Compressed());
        char line[8];
        reader.ReadLine(line, sizeof line);
        std::vector<char> text;
        ASSERT_TRUE(reader.ReadWhole(&text));
        EXPECT_EQ(std::string(text.begin(), text.end()), bytes);
    }
    BFile file(plain.c_str(), B_READ_ONLY);
    EXPECT_FALSE(TPatternFileReader(file).Compressed());
}

TEST(PatternFileReader, DamagedCompressedFileEndsAndTellsWhy)
{
    TempFolder folder;
    std::string text;
    for (int i = 0; i < 400; i++)
        text += "x = 3, y = 3\nbo$2bo$3o!\n" + std::to_string(i);
    const std::string packed = Gzipped(text);
    std::string flipped = packed;
    flipped[packed.size() / 2] = static_cast<char>(flipped[packed.size() / 2] ^ 0x21);
    // Cutting 5 bytes leaves part of gzip's 8-byte trailer, so the packed data is there but its
    // check is incomplete; 6 bytes are less than the 10-byte header. The text has 10690 bytes, far
    // below the 1048576 allowed in the first three cases, and the last case allows 10689, one too
    // few.
    const struct {
        const char* name;
        std::string bytes;
        off_t limit;
        TPatternFileReader::Damage damage;
    } cases[] = {
        { "cut short", packed.substr(0, packed.size() - 5), off_t(1) << 20,
            TPatternFileReader::kCompressedTruncated },
        { "cut in the header", packed.substr(0, 6), off_t(1) << 20,
            TPatternFileReader::kCompressedTruncated },
        { "damaged", flipped, off_t(1) << 20, TPatternFileReader::kCompressedCorrupt },
        { "past the limit", packed, off_t(text.size() - 1), TPatternFileReader::kInflatedTooLarge },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "damaged.gz";
        ASSERT_TRUE(TempFolder::Write(path, c.bytes));
        for (bool whole : { false, true }) {
            BFile file(path.c_str(), B_READ_ONLY);
            TPatternFileReader reader(file, nullptr, 64);
            reader.SetInflatedLimit(c.limit);
            if (whole) {
                std::vector<char> read;
                EXPECT_FALSE(reader.ReadWhole(&read));
            } else {
                char line[100];
                while (!reader.Eof())
                    reader.ReadLine(line, sizeof line);
            }
            EXPECT_EQ(reader.GetDamage(), c.damage);
            // Stopped is kept for a no from the progress function, so a caller can tell a cancel
            // from a damaged file.
            EXPECT_FALSE(reader.Stopped());
        }
    }
}

// A file that inflates far past the limit is stopped once it passes it: the progress
// hears of a small part of the file, and a cancel is no damage.
TEST(PatternFileReader, CompressedFileStopsAtTheLimitAndOnACancel)
{
    TempFolder folder;
    const std::string path = folder / "bomb.gz";
    ASSERT_TRUE(TempFolder::Write(path, GzippedZeros(size_t(16) << 20)));
    off_t furthest = 0;
    off_t size = 0;
    {
        BFile file(path.c_str(), B_READ_ONLY);
        TPatternFileReader reader(
            file,
            [&](off_t done, off_t total) {
                furthest = done;
                size = total;
                return true;
            },
            256);
        // The limit of 65536 bytes is 1/256 of the 16 MiB of zeros, so a reader that stops there
        // has no need of most of the packed file.
        reader.SetInflatedLimit(off_t(1) << 16);
        std::vector<char> text;
        EXPECT_FALSE(reader.ReadWhole(&text));
        EXPECT_EQ(reader.GetDamage(), TPatternFileReader::kInflatedTooLarge);
        EXPECT_LE(text.size(), size_t(1) << 16);
    }
    // Deflate packs about 1032 to 1 at best, so 16 MiB stays above 10000 bytes. With that size a
    // tenth is more than three pieces of 256, which gives the next check its meaning.
    EXPECT_GT(size, 10000);
    EXPECT_LT(furthest, size / 10);

    BFile file(path.c_str(), B_READ_ONLY);
    TPatternFileReader reader(
        file, [](off_t done, off_t) { return done < 2000; }, 1000);
    char line[100];
    while (!reader.Eof())
        reader.ReadLine(line, sizeof line);
    EXPECT_TRUE(reader.Stopped());
    EXPECT_EQ(reader.GetDamage(), TPatternFileReader::kWhole);
}

} // namespace
