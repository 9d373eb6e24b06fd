/*
 * Checks BFile, mainly by comparing it with FileModel, a plain string with a position.
 * RandomFileSession applies the same random operation to both and compares answers, position and
 * size after it, and the bytes on disk at intervals. The remaining tests fix single behaviours
 * with small files: open modes and failures, copies, reopening, and seeking. Many of them look for
 * stale buffered data, which would show as old bytes, sizes or positions.
 */
#include "TempFolder.h"

#include <File.h>

#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>
#include <vector>

namespace {

// What an unbuffered file would hold and where it would stand, kept beside the real
// file so that every answer of BFile can be checked against it.
struct FileModel {
    std::string bytes;
    off_t position = 0;

    // Moves on by the bytes really got, not by those asked for, so a short read at the end stops
    // there.
    std::string Read(size_t size)
    {
        std::string got = ReadAt(position, size);
        position += got.size();
        return got;
    }
    std::string ReadAt(off_t at, size_t size) const
    {
        // A position past the end is allowed and reads nothing; substr would throw for it.
        if (at >= static_cast<off_t>(bytes.size()))
            return "";
        return bytes.substr(at, size);
    }
    void WriteAt(off_t at, const std::string& data)
    {
        // A write beyond the end fills the gap with zero bytes: "x" written at 5 into "abc" gives
        // six bytes, with zeros at 3 and 4.
        if (bytes.size() < at + data.size())
            bytes.resize(at + data.size(), '\0');
        bytes.replace(at, data.size(), data);
    }
};

// Owns the model and the random source. The model starts empty at position 0, so the file handed
// to Run has to be empty and at its start as well.
class RandomFileSession {
public:
    RandomFileSession(const std::string& path, unsigned seed)
        : fPath(path)
        , fRandom(seed)
    {
    }

    void Run(BFile& file, int steps)
    {
        for (int step = 0; step < steps; step++) {
            SCOPED_TRACE("step " + std::to_string(step));
            RunOne(file);
            // A failed ASSERT only leaves the helper it stands in. Without this check the session
            // would go on with file and model out of step and bury the first failure.
            if (HasFailure())
                return;
            ASSERT_EQ(file.Position(), fModel.position);
            off_t size = -1;
            ASSERT_EQ(file.GetSize(&size), B_OK);
            ASSERT_EQ(size, static_cast<off_t>(fModel.bytes.size()));
            // Reading the whole file back is costly, so it is done at steps 0, 500, 1000 and so
            // on. The BFile stays open meanwhile, so its writes must already be visible through
            // the path.
            if (step % 500 == 0) {
                ASSERT_EQ(TempFolder::Read(fPath), fModel.bytes);
            }
        }
        EXPECT_EQ(TempFolder::Read(fPath), fModel.bytes);
    }

private:
    static bool HasFailure() { return ::testing::Test::HasFatalFailure(); }

    // Both ends are included.
    size_t Pick(size_t low, size_t high)
    {
        return std::uniform_int_distribution<size_t>(low, high)(fRandom);
    }

    // Mostly single bytes, as the line reader asks, with now and then a block that
    // crosses or exceeds the buffer.
    size_t TransferSize()
    {
        // Six in ten transfers are one byte, three are 0 to 300 bytes, and one is a large block.
        size_t kind = Pick(0, 9);
        if (kind < 6)
            return 1;
        if (kind < 9)
            return Pick(0, 300);
        return Pick(30000, 150000);
    }

    std::string RandomBytes(size_t size)
    {
        std::string data(size, '\0');
        for (char& c : data)
            c = static_cast<char>(Pick(0, 255));
        return data;
    }

    // Up to 100 bytes past the end, so that reads there and writes leaving a gap are covered too.
    off_t SomewhereInFile() { return Pick(0, fModel.bytes.size() + 100); }

    void RunOne(BFile& file)
    {
        // Of twenty equal chances, reads get eight, writes three, seeks, size changes and read
        // runs two, two and three, and ReadAt and WriteAt one apiece.
        switch (Pick(0, 19)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            return CheckRead(file);
        case 8:
        case 9:
        case 10:
            return CheckWrite(file);
        case 11:
            return CheckReadAt(file);
        case 12:
            return CheckWriteAt(file);
        case 13:
        case 14:
            return CheckSeek(file);
        case 15:
        case 16:
            return CheckSetSize(file);
        default:
            // Runs of single-byte reads walk through the buffer and past its end.
            for (int i = 0; i < 200; i++)
                CheckRead(file, 1);
        }
    }

    void CheckRead(BFile& file) { CheckRead(file, TransferSize()); }

    void CheckRead(BFile& file, size_t size)
    {
        // The extra byte gives even a transfer of 0 bytes a real buffer to point to.
        std::vector<char> got(size + 1);
        ssize_t count = file.Read(got.data(), size);
        std::string expected = fModel.Read(size);
        // Compared first because an error is negative and would become a huge length in the string
        // built next.
        ASSERT_EQ(count, static_cast<ssize_t>(expected.size()));
        ASSERT_EQ(std::string(got.data(), count), expected);
    }

    // The model's position stays as it is, so Run's position check fails if ReadAt moves the
    // file's own.
    void CheckReadAt(BFile& file)
    {
        off_t at = SomewhereInFile();
        size_t size = TransferSize();
        std::vector<char> got(size + 1);
        ssize_t count = file.ReadAt(at, got.data(), size);
        std::string expected = fModel.ReadAt(at, size);
        ASSERT_EQ(count, static_cast<ssize_t>(expected.size()));
        ASSERT_EQ(std::string(got.data(), count), expected);
    }

    void CheckWrite(BFile& file)
    {
        std::string data = RandomBytes(TransferSize());
        ASSERT_EQ(file.Write(data.data(), data.size()), static_cast<ssize_t>(data.size()));
        // The model follows only after BFile has accepted the whole block.
        fModel.WriteAt(fModel.position, data);
        fModel.position += data.size();
    }

    void CheckWriteAt(BFile& file)
    {
        off_t at = SomewhereInFile();
        std::string data = RandomBytes(TransferSize());
        ASSERT_EQ(file.WriteAt(at, data.data(), data.size()), static_cast<ssize_t>(data.size()));
        // Overwrites bytes that BFile may have buffered for reading; a later read of the same
        // place must return the new ones.
        fModel.WriteAt(at, data);
    }

    void CheckSeek(BFile& file)
    {
        off_t size = fModel.bytes.size();
        switch (Pick(0, 2)) {
        case 0:
            fModel.position = SomewhereInFile();
            ASSERT_EQ(file.Seek(fModel.position, SEEK_SET), fModel.position);
            break;
        case 1: {
            off_t offset = static_cast<off_t>(Pick(0, 400)) - 200;
            // Keeps the target from going below zero, then recomputes the offset to match. From
            // position 50, an offset of -120 becomes target 0 and offset -50.
            off_t target = std::max<off_t>(0, fModel.position + offset);
            offset = target - fModel.position;
            fModel.position = target;
            ASSERT_EQ(file.Seek(offset, SEEK_CUR), target);
            break;
        }
        default: {
            // The offset runs from -size to 50, so the target lies between the start and 50 bytes
            // past the end.
            off_t offset = static_cast<off_t>(Pick(0, size + 50)) - size;
            fModel.position = size + offset;
            ASSERT_EQ(file.Seek(offset, SEEK_END), fModel.position);
        }
        }
    }

    void CheckSetSize(BFile& file)
    {
        // One time in three the file shrinks or keeps its size, otherwise it grows by up to 70000
        // zero bytes. The position is left alone and may end up past the end.
        size_t size = Pick(0, 2) == 0 ? Pick(0, fModel.bytes.size())
                                      : Pick(fModel.bytes.size(), fModel.bytes.size() + 70000);
        ASSERT_EQ(file.SetSize(size), B_OK);
        fModel.bytes.resize(size, '\0');
    }

    std::string fPath;
    std::mt19937 fRandom;
    FileModel fModel;
};

class BFileModelTest : public ::testing::TestWithParam<unsigned> { };

TEST_P(BFileModelTest, ReadsBackExactlyWhatWasWrittenThroughEveryOperation)
{
    TempFolder folder;
    std::string path = folder / "model";
    // Erasing on open gives the empty file the model starts from.
    BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
    ASSERT_EQ(file.InitCheck(), B_OK);
    RandomFileSession(path, GetParam()).Run(file, 4000);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BFileModelTest, ::testing::Values(1u, 2u, 3u, 4u));

TEST(BFileTest, ReadsAFileLargerThanItsBufferOneByteAtATime)
{
    TempFolder folder;
    std::string path = folder / "large";
    std::string content;
    // The pattern repeats after 251 bytes, an odd length that does not line up with a power of
    // two, so a block repeated or skipped at a buffer edge changes the content.
    for (int i = 0; i < 200000; i++)
        content += static_cast<char>(i * 7 % 251);
    TempFolder::Write(path, content);

    BFile file(path.c_str(), B_READ_ONLY);
    std::string read;
    char c;
    while (file.Read(&c, 1) == 1)
        read += c;
    EXPECT_EQ(read, content);
    EXPECT_EQ(file.Position(), static_cast<off_t>(content.size()));
}

TEST(BFileTest, SeesAFileThatShrankBehindItsBack)
{
    TempFolder folder;
    std::string path = folder / "shrinking";
    TempFolder::Write(path, std::string(100, 'a'));
    BFile file(path.c_str(), B_READ_ONLY);
    // Changes the file through its path while the BFile is open, so a size remembered from opening
    // would be wrong.
    ASSERT_EQ(truncate(path.c_str(), 10), 0);

    // Seeking past the new end is allowed; the read there must give 0 bytes and not an old 'a'.
    ASSERT_EQ(file.Seek(50, SEEK_SET), 50);
    char c;
    EXPECT_EQ(file.Read(&c, 1), 0);
    off_t size = 0;
    EXPECT_EQ(file.GetSize(&size), B_OK);
    EXPECT_EQ(size, 10);
}

struct OpenFailure {
    const char* name;
    const char* path; // relative to the test's folder
    uint32 mode;
    status_t expected;
};

class BFileOpenFailureTest : public ::testing::TestWithParam<OpenFailure> { };

TEST_P(BFileOpenFailureTest, ReportsWhyAndRefusesEveryOperation)
{
    TempFolder folder;
    TempFolder::Write(folder / "existing", "content");
    ASSERT_EQ(mkdir((folder / "folder").c_str(), 0700), 0);
    // Opening a pipe for reading normally waits for a writer, so the check must also return
    // without hanging.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    const OpenFailure& failure = GetParam();

    BFile file;
    EXPECT_EQ(file.SetTo((folder / failure.path).c_str(), failure.mode), failure.expected);
    EXPECT_EQ(file.InitCheck(), failure.expected);
    char c;
    EXPECT_LT(file.Read(&c, 1), 0);
    EXPECT_LT(file.Write("x", 1), 0);
    EXPECT_LT(file.Position(), 0);
    off_t size;
    EXPECT_LT(file.GetSize(&size), 0);
    EXPECT_FALSE(file.IsReadable());
    EXPECT_FALSE(file.IsWritable());
    // A failed open must not have erased or changed the file, even where the mode asked for
    // writing.
    EXPECT_EQ(TempFolder::Read(folder / "existing"), "content");
}

// The last case passes the mask itself as the mode, which names no valid access. The function at
// the end turns the name field into the test's name.
INSTANTIATE_TEST_SUITE_P(Cases, BFileOpenFailureTest,
    ::testing::Values(
        OpenFailure { "MissingFolder", "missing/file", B_READ_ONLY, B_ENTRY_NOT_FOUND },
        OpenFailure { "MissingFolderOnCreate", "missing/file", B_WRITE_ONLY | B_CREATE_FILE,
            B_ENTRY_NOT_FOUND },
        OpenFailure { "MissingFile", "absent", B_READ_WRITE, B_ENTRY_NOT_FOUND },
        OpenFailure { "ExistingWithFailIfExists", "existing",
            B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, B_FILE_EXISTS },
        OpenFailure { "FolderForReading", "folder", B_READ_ONLY, B_IS_A_DIRECTORY },
        OpenFailure { "FolderForWriting", "folder", B_WRITE_ONLY, B_IS_A_DIRECTORY },
        OpenFailure { "NamedPipe", "pipe", B_READ_ONLY, B_BAD_TYPE },
        OpenFailure { "NoAccessMode", "existing", B_ACCESS_MODE_MASK, B_BAD_VALUE }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BFileTest, WriteOnlyFileRefusesReadsAndKeepsWrites)
{
    TempFolder folder;
    std::string path = folder / "out";
    TempFolder::Write(path, "old");
    BFile file(path.c_str(), B_WRITE_ONLY);
    ASSERT_EQ(file.InitCheck(), B_OK);
    EXPECT_FALSE(file.IsReadable());
    EXPECT_TRUE(file.IsWritable());

    char buffer[4];
    EXPECT_LT(file.Read(buffer, sizeof buffer), 0);
    // The refused read must not move the position, or "new" would not land exactly on "old".
    EXPECT_EQ(file.Position(), 0);
    EXPECT_EQ(file.Write("new", 3), 3);
    EXPECT_EQ(TempFolder::Read(path), "new");
}

TEST(BFileTest, ReadOnlyFileRefusesWritesAndResizing)
{
    TempFolder folder;
    std::string path = folder / "in";
    TempFolder::Write(path, "keep");
    BFile file(path.c_str(), B_READ_ONLY);
    EXPECT_LT(file.Write("x", 1), 0);
    EXPECT_LT(file.SetSize(0), 0);
    EXPECT_EQ(TempFolder::Read(path), "keep");
}

struct OpenMode {
    const char* name;
    uint32 mode;
    bool fileExists;
    // Holds only the content; the expected size is taken from its length.
    std::string sizeAndContentAfterWrite; // after writing "XY" at the start position
};

class BFileOpenModeTest : public ::testing::TestWithParam<OpenMode> { };

TEST_P(BFileOpenModeTest, CreatesErasesOrAppendsAsAsked)
{
    TempFolder folder;
    std::string path = folder / "file";
    if (GetParam().fileExists)
        TempFolder::Write(path, "abcdef");
    BFile file(path.c_str(), GetParam().mode);
    ASSERT_EQ(file.InitCheck(), B_OK);
    // Matters for the append case, where the write must go to the end in spite of this seek.
    ASSERT_EQ(file.Seek(0, SEEK_SET), 0);
    ASSERT_EQ(file.Write("XY", 2), 2);
    EXPECT_EQ(TempFolder::Read(path), GetParam().sizeAndContentAfterWrite);
    off_t size;
    ASSERT_EQ(file.GetSize(&size), B_OK);
    EXPECT_EQ(size, static_cast<off_t>(GetParam().sizeAndContentAfterWrite.size()));
}

// On an existing "abcdef", a write at the start replaces two bytes and keeps "cdef", unless the
// file was erased on opening or is open for appending.
INSTANTIATE_TEST_SUITE_P(Cases, BFileOpenModeTest,
    ::testing::Values(OpenMode { "Overwrite", B_READ_WRITE, true, "XYcdef" },
        OpenMode { "Erase", B_READ_WRITE | B_ERASE_FILE, true, "XY" },
        OpenMode { "CreateMissing", B_WRITE_ONLY | B_CREATE_FILE, false, "XY" },
        OpenMode { "CreateKeepsExisting", B_WRITE_ONLY | B_CREATE_FILE, true, "XYcdef" },
        OpenMode { "CreateNew", B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS, false, "XY" },
        OpenMode { "AppendIgnoresSeek", B_READ_WRITE | B_OPEN_AT_END, true, "abcdefXY" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BFileTest, EraseEmptiesTheFileAtOnce)
{
    TempFolder folder;
    std::string path = folder / "file";
    TempFolder::Write(path, "abcdef");
    BFile file(path.c_str(), B_READ_WRITE | B_ERASE_FILE);
    off_t size = -1;
    ASSERT_EQ(file.GetSize(&size), B_OK);
    // The size is 0 before anything is written, so erasing does not wait for the first write.
    EXPECT_EQ(size, 0);
    char c;
    EXPECT_EQ(file.Read(&c, 1), 0);
    EXPECT_EQ(TempFolder::Read(path), "");
}

TEST(BFileTest, CopyReadsTheSameFileWithAPositionOfItsOwn)
{
    TempFolder folder;
    std::string path = folder / "file";
    TempFolder::Write(path, "abcdef");
    // Held by pointer so that it can be destroyed while the copy is still in use.
    auto original = std::make_unique<BFile>(path.c_str(), B_READ_ONLY);
    char c;
    ASSERT_EQ(original->Read(&c, 1), 1);

    BFile copy(*original);
    ASSERT_EQ(copy.InitCheck(), B_OK);
    // The copy starts where the original stands but moves by itself: both read 'b' next, whichever
    // goes first.
    EXPECT_EQ(copy.Position(), 1);
    ASSERT_EQ(original->Read(&c, 1), 1);
    EXPECT_EQ(c, 'b');
    original.reset();
    // Works only if the copy does not depend on the original's open file, which is closed by now.
    ASSERT_EQ(copy.Read(&c, 1), 1);
    EXPECT_EQ(c, 'b');

    BFile assigned(path.c_str(), B_READ_ONLY);
    // Assigning an unset file closes the target, and a later assignment opens it again at the
    // source's position, here 2.
    assigned = BFile();
    EXPECT_EQ(assigned.InitCheck(), B_NO_INIT);
    EXPECT_LT(assigned.Read(&c, 1), 0);
    assigned = copy;
    EXPECT_EQ(assigned.Position(), 2);
    ASSERT_EQ(assigned.Read(&c, 1), 1);
    EXPECT_EQ(c, 'c');
}

TEST(BFileTest, UnsetClosesAndSetToReopens)
{
    TempFolder folder;
    std::string first = folder / "first";
    std::string second = folder / "second";
    TempFolder::Write(first, "first file");
    TempFolder::Write(second, "2");
    BFile file(first.c_str(), B_READ_ONLY);
    char buffer[16];
    // Leaves the position at 5, with more of the first file possibly buffered, so that leftovers
    // would show below.
    ASSERT_EQ(file.Read(buffer, 5), 5);

    file.Unset();
    EXPECT_EQ(file.InitCheck(), B_NO_INIT);
    EXPECT_LT(file.Read(buffer, 1), 0);

    // Nothing of the first file may survive into the second: not its position, its
    // size or its buffered bytes.
    ASSERT_EQ(file.SetTo(second.c_str(), B_READ_ONLY), B_OK);
    EXPECT_EQ(file.Position(), 0);
    off_t size;
    ASSERT_EQ(file.GetSize(&size), B_OK);
    EXPECT_EQ(size, 1);
    // Asks for 16 bytes but may get only the one byte the second file has.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 1);
    EXPECT_EQ(buffer[0], '2');
}

TEST(BFileTest, SeekRefusesPositionsBeforeTheStartAndUnknownModes)
{
    TempFolder folder;
    std::string path = folder / "file";
    TempFolder::Write(path, "abc");
    BFile file(path.c_str(), B_READ_ONLY);
    ASSERT_EQ(file.Seek(2, SEEK_SET), 2);
    // Both this and the next call aim at -1, from 2 - 3 and from 3 - 4. A refused seek leaves the
    // position at 2.
    EXPECT_EQ(file.Seek(-3, SEEK_CUR), B_BAD_VALUE);
    EXPECT_EQ(file.Seek(-4, SEEK_END), B_BAD_VALUE);
    EXPECT_EQ(file.Seek(-1, SEEK_SET), B_BAD_VALUE);
    EXPECT_EQ(file.Seek(0, 99), B_BAD_VALUE);
    EXPECT_EQ(file.Position(), 2);
    // Past the end is allowed, 3 + 10 = 13, and a read there returns 0 bytes, not an error.
    EXPECT_EQ(file.Seek(10, SEEK_END), 13);
    char c;
    EXPECT_EQ(file.Read(&c, 1), 0);
}

} // namespace
