/*
 * Hands out a file's text as lines or whole, a piece at a time, inflating it on the way when it is
 * compressed. Lines come from a buffer that Eof refills through Fill and NextText, which takes
 * plain bytes from ReadPiece or text from InflatePiece; the latter calls ReadPiece for its own
 * input. ReadPiece and the plain loop of ReadWhole advance fDone, then ask Report whether to go
 * on. ReadWhole drops the buffered text and starts again at the first byte.
 */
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
    // Looked at without moving the file, so the reading still starts where it stood.
    unsigned char mark[2];
    fCompressed = fSize - fDone >= 2 && fFile.ReadAt(fDone, mark, sizeof mark) == 2
        && TGzipInflater::IsGzip(mark, sizeof mark);
}

TPatternFileReader::Damage TPatternFileReader::GetDamage() const
{
    if (fInflater == nullptr)
        return kWhole;
    switch (fInflater->GetState()) {
    case TGzipInflater::kTooLarge:
        return kInflatedTooLarge;
    case TGzipInflater::kCorrupt:
        return kCompressedCorrupt;
    case TGzipInflater::kTruncated:
        return kCompressedTruncated;
    case TGzipInflater::kInflating:
    case TGzipInflater::kEnded:
        break;
    }
    return kWhole;
}

void TPatternFileReader::SetInflatedLimit(off_t limit)
{
    // A negative limit would become a huge one in StartInflating's cast to uint64. An inflater
    // already made keeps the limit it was given.
    fInflatedLimit = std::max<off_t>(limit, 0);
}

void TPatternFileReader::StartInflating()
{
    fInflater = std::make_unique<TGzipInflater>(static_cast<uint64>(fInflatedLimit));
}

size_t TPatternFileReader::ReadPiece(char* out, size_t room)
{
    if (fStopped || fFailed || fDone >= fSize)
        return 0;
    size_t wanted = static_cast<size_t>(std::min<off_t>(fSize - fDone, room));
    ssize_t got = fFile.Read(out, wanted);
    if (got <= 0) {
        // The file shrank or cannot be read: what was read is all there is.
        fFailed = true;
        return 0;
    }
    // Counted before Report, so the progress function sees this piece included; if it answers
    // false, the piece is dropped although fDone has moved past it.
    fDone += got;
    if (!Report())
        return 0;
    return static_cast<size_t>(got);
}

size_t TPatternFileReader::InflatePiece(char* out, size_t room)
{
    if (fInflater == nullptr)
        StartInflating();
    // A fed piece may yield no text yet, as when it holds only gzip header bytes, and callers take
    // 0 for the end. So the loop feeds on until text comes, input runs out or the state leaves
    // kInflating.
    for (;;) {
        if (fInflater->NeedsInput()) {
            if (fInput.empty())
                fInput.resize(fPiece);
            size_t got = ReadPiece(fInput.data(), fInput.size());
            if (got == 0) {
                // A cancelled read is no damage to the file.
                if (!fStopped)
                    fInflater->EndOfInput();
                return 0;
            }
            fInflater->Feed(fInput.data(), got);
        }
        size_t made = fInflater->Inflate(out, room);
        if (made > 0)
            return made;
        if (fInflater->GetState() != TGzipInflater::kInflating)
            return 0;
    }
}

size_t TPatternFileReader::NextText(char* out, size_t room)
{
    return fCompressed ? InflatePiece(out, room) : ReadPiece(out, room);
}

bool TPatternFileReader::Report()
{
    // After a refusal the function is not asked again: fStopped stays set, and a later ReadWhole
    // fails at once.
    if (!fStopped && fProgress && !fProgress(fDone, fSize))
        fStopped = true;
    return !fStopped;
}

bool TPatternFileReader::Fill()
{
    fStart = fEnd = 0;
    if (fBuffer.empty())
        fBuffer.resize(fPiece);
    fEnd = NextText(fBuffer.data(), fBuffer.size());
    return fEnd > 0;
}

bool TPatternFileReader::Eof()
{
    // May read the file and call the progress function, since the end shows only when a refill
    // yields nothing.
    return fStart == fEnd && !Fill();
}

int32 TPatternFileReader::ReadLine(char* buffer, int32 size)
{
    if (buffer == nullptr || size < 1)
        return 0;
    size_t count = 0;
    const size_t room = static_cast<size_t>(size) - 1;
    // The room is tested first so that a full buffer starts no read. With size 4, the lines abc
    // and d come out as abc, then an empty string for the line feed left over, then d; a return of
    // 0 is therefore not the end.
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
    if (fCompressed)
        return InflateWhole(text);
    text->resize(static_cast<size_t>(fSize));
    while (fDone < fSize) {
        size_t wanted = static_cast<size_t>(std::min<off_t>(fSize - fDone, fPiece));
        ssize_t got = fFile.Read(text->data() + fDone, wanted);
        if (got < 0) {
            fFailed = true;
            return false;
        }
        // The file has become shorter than fSize; the text is cut to what came and still counts as
        // read.
        if (got == 0)
            break;
        fDone += got;
        if (!Report())
            return false;
    }
    text->resize(static_cast<size_t>(fDone));
    return true;
}

bool TPatternFileReader::InflateWhole(std::vector<char>* text)
{
    StartInflating();
    // The size the file's end gives is only a hint: it is the text's size modulo 4 GB,
    // and a damaged file may say anything. With a piece more, the text it names, or as
    // much as the limit lets through, is read without the buffer growing again.
    unsigned char end[4];
    if (fSize >= 4 && fFile.ReadAt(fSize - 4, end, sizeof end) == 4) {
        // Lowest byte first: 0, 0, 1, 0 give 1 << 16 = 65536.
        uint64 hint
            = uint64(end[0]) | uint64(end[1]) << 8 | uint64(end[2]) << 16 | uint64(end[3]) << 24;
        text->reserve(
            static_cast<size_t>(std::min(hint, static_cast<uint64>(fInflatedLimit))) + fPiece);
    }
    size_t length = 0;
    for (;;) {
        text->resize(length + fPiece);
        size_t made = InflatePiece(text->data() + length, fPiece);
        length += made;
        if (made == 0)
            break;
    }
    text->resize(length);
    // GetDamage answers kWhole for a stream still inflating too, so kEnded is asked for as well.
    return !fStopped && GetDamage() == kWhole && fInflater->GetState() == TGzipInflater::kEnded;
}
