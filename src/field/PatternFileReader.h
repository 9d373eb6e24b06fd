#pragma once

#include "GzipInflater.h"
#include "LineSource.h"

#include <SupportDefs.h>

#include <functional>
#include <memory>
#include <vector>

class BFile;

// A pattern file read a piece at a time into a buffer of its own and handed out as
// lines, or whole, so that a file of a hundred million characters costs a few hundred
// reads rather than a call per byte. Nothing beyond the size the file had when the
// reader was made is read. After each piece the reader tells its progress function how
// far it has come; once that answers false, or a read fails, the file counts as ended
// and the piece is dropped.
//
// A file that starts with the gzip mark is inflated as it is read, and handed out as
// the text it holds; progress still counts the file's own bytes. Its text is bounded
// (SetInflatedLimit): once it passes the bound, or the compressed stream turns out cut
// short or damaged, the file counts as ended and Damage() tells why.
class TPatternFileReader : public TLineSource {
public:
    enum Damage { kWhole, kInflatedTooLarge, kCompressedTruncated, kCompressedCorrupt };

    // Bytes taken from the file so far and the file's size; false stops the reading.
    using Progress = std::function<bool(off_t done, off_t total)>;

    // Small enough that a slow disk still reports progress several times a second.
    static constexpr size_t kPiece = 256 * 1024;

    // The file is read from its current position and must outlive the reader; tests
    // choose small pieces to have lines cross their edges.
    explicit TPatternFileReader(BFile& file, Progress progress = nullptr, size_t piece = kPiece);

    off_t Size() const { return fSize; }
    // True once every byte has been handed out, or the reading stopped or failed.
    bool Eof() override;
    // As TTOVFile::ReadLine: stores at most size - 1 characters and a NUL and returns
    // the characters stored; the line feed that ends a line is consumed, not stored,
    // and one that does not fit is left for the next call.
    int32 ReadLine(char* buffer, int32 size) override;
    // The whole file from its start, whatever has been read of it already; false when
    // the reading stopped or failed.
    bool ReadWhole(std::vector<char>* text);
    // The progress function asked for the reading to end.
    bool Stopped() const { return fStopped; }

    // Whether the file is gzip-compressed.
    bool Compressed() const { return fCompressed; }
    // The most text a compressed file may inflate to; set before the first read.
    void SetInflatedLimit(off_t limit);
    // Why a compressed file's text ended early; kWhole while nothing is wrong.
    Damage GetDamage() const;

private:
    // Reads the next piece into the buffer; false at the end.
    bool Fill();
    // Reads the file's next piece into [out, out + room); 0 at its end or on a failure.
    size_t ReadPiece(char* out, size_t room);
    // Inflates the next text into [out, out + room); 0 at its end or on damage.
    size_t InflatePiece(char* out, size_t room);
    // The next text of the file, plain or inflated.
    size_t NextText(char* out, size_t room);
    void StartInflating();
    bool InflateWhole(std::vector<char>* text);
    bool Report();

    BFile& fFile;
    Progress fProgress;
    off_t fSize = 0;
    off_t fDone = 0;
    size_t fPiece;
    std::vector<char> fBuffer;
    size_t fStart = 0;
    size_t fEnd = 0;
    bool fStopped = false;
    bool fFailed = false;

    bool fCompressed = false;
    off_t fInflatedLimit = off_t(128) << 20;
    std::unique_ptr<TGzipInflater> fInflater;
    std::vector<char> fInput;
};
