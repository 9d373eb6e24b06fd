#include "GzipInflater.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

// zlib takes at most 4 GB a call; pieces this size are handed on in turn.
constexpr size_t kLargestPiece = size_t(1) << 30;

struct TGzipInflater::Stream {
    z_stream z;
    bool open = false;
    // Fed bytes not yet handed to zlib.
    const Bytef* next = nullptr;
    size_t left = 0;
    // Inflate found nothing more to do without further bytes.
    bool hungry = true;
    bool noMore = false;

    void TopUp()
    {
        if (z.avail_in != 0 || left == 0)
            return;
        size_t piece = std::min(left, kLargestPiece);
        z.next_in = const_cast<Bytef*>(next);
        z.avail_in = static_cast<uInt>(piece);
        next += piece;
        left -= piece;
    }
};

bool TGzipInflater::IsGzip(const void* bytes, size_t length)
{
    const unsigned char* b = static_cast<const unsigned char*>(bytes);
    return b != nullptr && length >= 2 && b[0] == 0x1f && b[1] == 0x8b;
}

TGzipInflater::TGzipInflater(uint64 limit)
    : fStream(std::make_unique<Stream>())
    , fLimit(limit)
{
    std::memset(&fStream->z, 0, sizeof fStream->z);
    // 16 added to the window size asks for the gzip wrapper and its check sum.
    fStream->open = inflateInit2(&fStream->z, 16 + MAX_WBITS) == Z_OK;
    if (!fStream->open)
        fState = kCorrupt;
}

TGzipInflater::~TGzipInflater()
{
    if (fStream->open)
        inflateEnd(&fStream->z);
}

bool TGzipInflater::NeedsInput() const
{
    return fState == kInflating && fStream->hungry && !fStream->noMore;
}

void TGzipInflater::Feed(const void* bytes, size_t length)
{
    if (fState != kInflating || bytes == nullptr || length == 0)
        return;
    fStream->next = static_cast<const Bytef*>(bytes);
    fStream->left = length;
    fStream->hungry = false;
}

void TGzipInflater::EndOfInput()
{
    Stream& s = *fStream;
    s.noMore = true;
    if (fState == kInflating && s.hungry)
        fState = fBetween ? kEnded : kTruncated;
}

size_t TGzipInflater::Inflate(void* out, size_t room)
{
    Stream& s = *fStream;
    if (fState != kInflating || out == nullptr || room == 0)
        return 0;
    // One byte past the limit is enough to know it is passed.
    const uint64 allowed = fLimit - fProduced;
    if (room > allowed)
        room = static_cast<size_t>(allowed + 1);
    room = std::min(room, kLargestPiece);
    s.z.next_out = static_cast<Bytef*>(out);
    s.z.avail_out = static_cast<uInt>(room);
    while (s.z.avail_out > 0 && fState == kInflating) {
        s.TopUp();
        if (fBetween) {
            if (s.z.avail_in == 0) {
                s.hungry = true;
                if (s.noMore)
                    fState = kEnded;
                break;
            }
            // Another member follows the one that ended.
            inflateReset(&s.z);
            fBetween = false;
        }
        int result = inflate(&s.z, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            fBetween = true;
        } else if (result == Z_BUF_ERROR && s.z.avail_in == 0) {
            s.hungry = true;
            if (s.noMore)
                fState = kTruncated;
            break;
        } else if (result != Z_OK) {
            fState = kCorrupt;
        }
    }
    // Text past the limit is refused as such whatever follows it, so that the outcome
    // does not hang on how far the damaged bytes behind it were looked at.
    size_t produced = room - s.z.avail_out;
    if (fState == kCorrupt && fProduced + produced <= fLimit)
        return 0;
    fProduced += produced;
    if (fProduced > fLimit) {
        produced -= static_cast<size_t>(fProduced - fLimit);
        fProduced = fLimit;
        fState = kTooLarge;
    }
    return produced;
}
