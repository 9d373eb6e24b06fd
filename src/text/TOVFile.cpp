#include "TOVFile.h"

#include <cstring>

namespace {

// A write that stops short has met an error it could not report with the bytes it
// did write; writing the rest at once brings that error out.
status_t WriteAll(BFile& file, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t written = file.Write(data, size);
        if (written < 0)
            return static_cast<status_t>(written);
        if (written == 0)
            return B_IO_ERROR;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return B_OK;
}

} // namespace

TTOVFile::TTOVFile() = default;

TTOVFile::~TTOVFile() = default;

bool TTOVFile::Eof()
{
    off_t size;
    if (GetSize(&size) != B_OK)
        return true;
    off_t position = Position();
    return position < 0 || position >= size;
}

int32 TTOVFile::ReadLine(char* buffer, int32 size)
{
    if (buffer == nullptr || size < 1)
        return 0;
    int32 count = 0;
    while (count < size - 1 && !Eof()) {
        if (Read(buffer + count, 1) != 1) {
            Seek(0, SEEK_END);
            break;
        }
        if (buffer[count] == '\n')
            break;
        count++;
    }
    buffer[count] = '\0';
    return count;
}

int32 TTOVFile::ReadValidLine(char* buffer, int32 size)
{
    // A buffer of one byte holds no character, so no line could ever be found.
    if (buffer == nullptr || size < 2)
        return 0;
    while (!Eof()) {
        int32 count = ReadLine(buffer, size);
        bool skipped = buffer[0] == '\0' || buffer[0] == '/' || buffer[1] == '/';
        if (!skipped)
            return count;
    }
    return 0;
}

int32 TTOVFile::WriteLine(const char* text)
{
    if (text == nullptr)
        return B_BAD_VALUE;
    const size_t length = strlen(text);
    status_t status = WriteAll(*this, text, length);
    if (status == B_OK)
        status = WriteAll(*this, "\n", 1);
    return status == B_OK ? static_cast<int32>(length + 1) : status;
}
