// Drives the gzip inflater the way the pattern file reader does, with compressed bytes
// fed in pieces of random sizes and text taken in rooms of random sizes under a random
// limit, and checks it two ways. Bytes the target compresses itself, in one to three
// members at random levels, must come back whole, or cut at the limit with kTooLarge.
// Raw bytes (most behind a gzip header, so that the deflate data is reached) must give
// what zlib gives them inflated in one go over the whole buffer: the same text up to
// the limit and the same outcome, with members that follow one another read on and
// anything else after a member damage.

#include "FuzzCheck.h"

#include <GzipInflater.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Outcome {
    std::string text;
    TGzipInflater::State state;
};

Outcome Pieces(const std::string& bytes, uint64 limit, const std::vector<size_t>& pieces,
    const std::vector<size_t>& rooms)
{
    TGzipInflater inflater(limit);
    Outcome outcome { std::string(), TGzipInflater::kInflating };
    size_t fed = 0;
    size_t turn = 0;
    std::string room;
    while (inflater.GetState() == TGzipInflater::kInflating) {
        Check(++turn < 10000000);
        if (inflater.NeedsInput()) {
            if (fed == bytes.size()) {
                inflater.EndOfInput();
                continue;
            }
            size_t piece = std::min(pieces[turn % pieces.size()], bytes.size() - fed);
            inflater.Feed(bytes.data() + fed, piece);
            fed += piece;
        }
        room.resize(rooms[turn % rooms.size()]);
        size_t made = inflater.Inflate(room.data(), room.size());
        Check(made <= room.size());
        outcome.text.append(room.data(), made);
    }
    outcome.state = inflater.GetState();
    Check(inflater.Produced() == outcome.text.size());
    Check(outcome.text.size() <= limit);
    return outcome;
}

// zlib over the whole buffer at once, with room for one byte past the limit.
Outcome OneGo(const std::string& bytes, uint64 limit)
{
    z_stream z;
    std::memset(&z, 0, sizeof z);
    Check(inflateInit2(&z, 16 + MAX_WBITS) == Z_OK);
    std::string out(limit + 1, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    Outcome outcome { std::string(), TGzipInflater::kInflating };
    while (outcome.state == TGzipInflater::kInflating) {
        int result = inflate(&z, Z_NO_FLUSH);
        size_t made = out.size() - z.avail_out;
        if (made > limit)
            outcome.state = TGzipInflater::kTooLarge;
        else if (result == Z_STREAM_END && z.avail_in == 0)
            outcome.state = TGzipInflater::kEnded;
        else if (result == Z_STREAM_END)
            inflateReset(&z);
        else if (result == Z_BUF_ERROR)
            outcome.state = TGzipInflater::kTruncated;
        else if (result != Z_OK)
            outcome.state = TGzipInflater::kCorrupt;
    }
    inflateEnd(&z);
    size_t made = out.size() - z.avail_out;
    out.resize(std::min<size_t>(made, limit));
    outcome.text = out;
    return outcome;
}

std::string Compressed(const std::string& text, int level)
{
    z_stream z;
    std::memset(&z, 0, sizeof z);
    Check(deflateInit2(&z, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK);
    std::string out(deflateBound(&z, text.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    Check(deflate(&z, Z_FINISH) == Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::vector<size_t> Sizes(FuzzedDataProvider& input, size_t largest)
{
    std::vector<size_t> sizes;
    size_t count = input.ConsumeIntegralInRange<size_t>(1, 4);
    for (size_t i = 0; i < count; i++)
        sizes.push_back(input.ConsumeBool() ? input.ConsumeIntegralInRange<size_t>(1, 8)
                                            : input.ConsumeIntegralInRange<size_t>(1, largest));
    return sizes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool raw = input.ConsumeBool();
    const std::vector<size_t> pieces = Sizes(input, 5000);
    const std::vector<size_t> rooms = Sizes(input, 70000);
    const int members = input.ConsumeIntegralInRange<int>(1, 3);
    const int level = input.ConsumeIntegralInRange<int>(0, 9);
    const bool header = input.ConsumeProbability<float>() < 0.9f;
    std::string bytes = input.ConsumeRemainingBytesAsString();
    const uint64 limit
        = bytes.size() > 0 ? static_cast<uint64>(data[size / 2]) * bytes.size() / 64 : 0;

    if (raw) {
        if (header)
            bytes = std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + bytes;
        const Outcome pieced = Pieces(bytes, limit, pieces, rooms);
        const Outcome whole = OneGo(bytes, limit);
        Check(pieced.state == whole.state);
        if (pieced.state == TGzipInflater::kEnded || pieced.state == TGzipInflater::kTooLarge)
            Check(pieced.text == whole.text);
        return 0;
    }

    // The text split into members, each compressed on its own.
    std::string packed;
    size_t at = 0;
    for (int m = 0; m < members; m++) {
        size_t length = m + 1 == members ? bytes.size() - at : (bytes.size() - at) / 2;
        packed += Compressed(bytes.substr(at, length), level);
        at += length;
    }
    const Outcome outcome = Pieces(packed, limit, pieces, rooms);
    if (bytes.size() <= limit) {
        Check(outcome.state == TGzipInflater::kEnded);
        Check(outcome.text == bytes);
    } else {
        Check(outcome.state == TGzipInflater::kTooLarge);
        Check(outcome.text == bytes.substr(0, limit));
    }
    return 0;
}
