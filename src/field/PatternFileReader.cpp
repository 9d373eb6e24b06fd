#include "PatternFileReader.h"

#include <File.h>

#include <algorithm>
#include <cstring>
#include <utility>

TPatternFileReader::TPatternFileReader(BFile& file, Progress progress, size_t piece)
    : fFile(file)
    , fProgress(std::move(progress))
    , fPiece(std::max<size_t>(piece, 1))
{
    off_t size = 0;
    if (fFile.GetSize(&size) == B_OK && size > 0)
        fSize = size;
    off_t position = fFile.Position();
    fDone = position > 0 ? std::min(position, fSize) : 0;
}

bool TPatternFileReader::Report()
{
    if (!fStopped && fProgress && !fProgress(fDone, fSize))
        fStopped = true;
    return !fStopped;
}

bool TPatternFileReader::Fill()
{
    fStart = fEnd = 0;
    if (fStopped || fFailed || fDone >= fSize)
        return false;
    if (fBuffer.empty())
        fBuffer.resize(fPiece);
    size_t wanted = static_cast<size_t>(std::min<off_t>(fSize - fDone, fPiece));
    ssize_t got = fFile.Read(fBuffer.data(), wanted);
    if (got <= 0) {
        // The file shrank or cannot be read: what was read is all there is.
        fFailed = true;
        return false;
    }
    fDone += got;
    if (!Report())
        return false;
    fEnd = static_cast<size_t>(got);
    return true;
}

bool TPatternFileReader::Eof()
{
    return fStart == fEnd && !Fill();
}

int32 TPatternFileReader::ReadLine(char* buffer, int32 size)
{
    if (buffer == nullptr || size < 1)
        return 0;
    size_t count = 0;
    const size_t room = static_cast<size_t>(size) - 1;
    while (count < room && !Eof()) {
        const char* from = fBuffer.data() + fStart;
        size_t taken = std::min(fEnd - fStart, room - count);
        const char* feed = static_cast<const char*>(std::memchr(from, '\n', taken));
        if (feed != nullptr)
            taken = static_cast<size_t>(feed - from);
        std::memcpy(buffer + count, from, taken);
        count += taken;
        fStart += taken;
        if (feed != nullptr) {
            fStart++;
            break;
        }
    }
    buffer[count] = '\0';
    return static_cast<int32>(count);
}

bool TPatternFileReader::ReadWhole(std::vector<char>* text)
{
    fStart = fEnd = 0;
    text->clear();
    if (fStopped || fFile.Seek(0, SEEK_SET) != 0)
        return false;
    fDone = 0;
    fFailed = false;
    text->resize(static_cast<size_t>(fSize));
    while (fDone < fSize) {
        size_t wanted = static_cast<size_t>(std::min<off_t>(fSize - fDone, fPiece));
        ssize_t got = fFile.Read(text->data() + fDone, wanted);
        if (got < 0) {
            fFailed = true;
            return false;
        }
        if (got == 0)
            break;
        fDone += got;
        if (!Report())
            return false;
    }
    text->resize(static_cast<size_t>(fDone));
    return true;
}
