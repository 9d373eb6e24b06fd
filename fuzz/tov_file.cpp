// Reads a file of arbitrary bytes line by line with TTOVFile, with buffers from one
// byte to a few kilobytes, and checks every line against a plain reading of the same
// bytes in memory. The first input byte chooses the buffer size and the reader; the
// rest is the file.

#include "TempFolder.h"

#include <TOVFile.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        abort();
}

constexpr int32 kBufferSizes[] = { 1, 2, 3, 4, 8, 17, 64, 4096 };

// The same bytes read the way the file should read them.
class MemoryLines {
public:
    MemoryLines(const char* data, size_t size)
        : fData(data)
        , fSize(size)
    {
    }

    std::string ReadLine(int32 bufferSize)
    {
        std::string line;
        while (static_cast<int32>(line.size()) < bufferSize - 1 && fPosition < fSize) {
            char c = fData[fPosition++];
            if (c == '\n')
                break;
            line += c;
        }
        return line;
    }

    std::string ReadValidLine(int32 bufferSize)
    {
        while (bufferSize >= 2 && fPosition < fSize) {
            std::string line = ReadLine(bufferSize);
            bool skipped = line.empty() || line[0] == '\0' || line[0] == '/'
                || (line.size() > 1 && line[1] == '/');
            if (!skipped)
                return line;
        }
        return std::string();
    }

    size_t Position() const { return fPosition; }

private:
    const char* fData;
    size_t fSize;
    size_t fPosition = 0;
};

// A result of count characters must be exactly the expected line, NUL-terminated
// inside the buffer.
void CheckLine(int32 count, const char* buffer, int32 bufferSize, const std::string& expected)
{
    Check(count >= 0 && count < bufferSize);
    Check(static_cast<size_t>(count) == expected.size());
    Check(memcmp(buffer, expected.data(), expected.size()) == 0);
    Check(buffer[count] == '\0');
}

const TempFolder& Folder()
{
    static TempFolder folder;
    Check(!folder.Path().empty());
    return folder;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    Check(TempFolder::Write(path, std::string(reinterpret_cast<const char*>(data), size)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int32 bufferSize = kBufferSizes[data[0] % std::size(kBufferSizes)];
    const bool validLines = (data[0] & 0x80) != 0;
    const char* contents = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;

    WriteFile(Folder() / "lines", data + 1, length);
    TTOVFile file;
    Check(file.SetTo((Folder() / "lines").c_str(), B_READ_ONLY) == B_OK);
    MemoryLines expected(contents, length);
    // Exactly sized, so that a byte written past the end is caught.
    auto buffer = std::make_unique<char[]>(bufferSize);

    if (bufferSize == 1 && !validLines) {
        // A one-byte buffer holds no character: the line is empty and nothing is read.
        Check(file.ReadLine(buffer.get(), bufferSize) == 0 && buffer[0] == '\0');
        Check(file.Position() == 0);
        return 0;
    }
    // Every call either consumes a byte or ends the reading, so this bounds the loop.
    for (size_t calls = 0; calls <= length + 1; calls++) {
        if (file.Eof())
            break;
        if (validLines) {
            int32 count = file.ReadValidLine(buffer.get(), bufferSize);
            std::string line = expected.ReadValidLine(bufferSize);
            // No valid line is empty, so an empty one means the file ended first; the
            // buffer then holds whatever was skipped last.
            if (line.empty())
                Check(count == 0);
            else
                CheckLine(count, buffer.get(), bufferSize, line);
        } else {
            int32 count = file.ReadLine(buffer.get(), bufferSize);
            CheckLine(count, buffer.get(), bufferSize, expected.ReadLine(bufferSize));
        }
        Check(file.Position() == static_cast<off_t>(expected.Position()));
        if (bufferSize < 2)
            break;
    }
    Check(bufferSize < 2 || (file.Eof() && file.Position() == static_cast<off_t>(length)));
    return 0;
}
