#pragma once

#include <SupportDefs.h>

#include <cstddef>
#include <memory>

// Inflates a gzip file (".rle.gz", ".mc.gz" …) handed to it in pieces of any size, so a
// reader can take the file a piece at a time and show its progress. Members written one
// after another inflate as one text, as gunzip gives them. The inflated text is bounded:
// once it would pass the limit the inflater stops with kTooLarge, having produced no more
// than the limit, so a small file that inflates to gigabytes costs no more than the
// limit to refuse. A stream that ends early, or whose bytes or check sums are wrong, stops
// it as well; text past the limit counts as too large even when damage follows it.
// Damaged data may inflate to wrong text before the check sum at the end of its member
// shows it, so a reader keeps nothing of a stream that did not end kEnded.
class TGzipInflater {
public:
    enum State {
        kInflating, // more to come, or at the end of a member and ready for another
        kEnded, // every member whole and nothing after them
        kTruncated, // the compressed bytes ended inside a member
        kCorrupt, // bytes that are no deflate stream, or a check sum that fails
        kTooLarge, // the inflated text would pass the limit
    };

    // Whether the bytes start as a gzip file does.
    static bool IsGzip(const void* bytes, size_t length);

    explicit TGzipInflater(uint64 limit);
    ~TGzipInflater();
    TGzipInflater(const TGzipInflater&) = delete;
    TGzipInflater& operator=(const TGzipInflater&) = delete;

    // True while inflating and every byte fed so far has been taken.
    bool NeedsInput() const;
    // The next compressed bytes; they must stay where they are until NeedsInput().
    void Feed(const void* bytes, size_t length);
    // Tells that no more bytes come: a member not yet ended was cut short.
    void EndOfInput();
    // Inflates into [out, out + room) and returns the bytes stored; 0 once it needs
    // input or has stopped.
    size_t Inflate(void* out, size_t room);

    State GetState() const { return fState; }
    uint64 Produced() const { return fProduced; }

private:
    struct Stream;

    std::unique_ptr<Stream> fStream;
    uint64 fLimit;
    uint64 fProduced = 0;
    State fState = kInflating;
    // Between members: the last one ended, no byte of the next has been taken.
    bool fBetween = false;
};
