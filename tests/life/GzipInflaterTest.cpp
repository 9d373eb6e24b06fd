#include "GzipInflater.h"
#include "Gzip.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

struct Outcome {
    std::string text;
    TGzipInflater::State state;
    size_t fed; // compressed bytes handed over before it stopped
};

// Feeds the bytes in pieces of the given size and inflates into rooms of another, as a
// reader taking a file a piece at a time does.
Outcome Inflate(const std::string& bytes, size_t piece, size_t room, uint64 limit = 1 << 30)
{
    TGzipInflater inflater(limit);
    Outcome outcome { std::string(), TGzipInflater::kInflating, 0 };
    std::string out(room, '\0');
    while (inflater.GetState() == TGzipInflater::kInflating) {
        if (inflater.NeedsInput()) {
            if (outcome.fed == bytes.size()) {
                inflater.EndOfInput();
                continue;
            }
            size_t now = std::min(piece, bytes.size() - outcome.fed);
            inflater.Feed(bytes.data() + outcome.fed, now);
            outcome.fed += now;
        }
        outcome.text.append(out.data(), inflater.Inflate(out.data(), out.size()));
    }
    outcome.state = inflater.GetState();
    EXPECT_EQ(inflater.Produced(), outcome.text.size());
    return outcome;
}

std::string Sample(size_t length, unsigned seed)
{
    std::mt19937 random(seed);
    const char alphabet[] = "bo$23!\n.*x = ,";
    std::string text;
    for (size_t i = 0; i < length; i++)
        text += alphabet[random() % (sizeof alphabet - 1)];
    return text;
}

TEST(GzipInflater, InflatesWhateverThePiecesAndRooms)
{
    const std::string texts[] = { "", "x = 3, y = 3\nbo$2bo$3o!\n", Sample(70000, 1) };
    for (const std::string& text : texts) {
        const std::string packed = Gzipped(text);
        ASSERT_TRUE(TGzipInflater::IsGzip(packed.data(), packed.size()));
        for (size_t piece : { size_t(1), size_t(5), size_t(4096), packed.size() })
            for (size_t room : { size_t(1), size_t(7), size_t(1 << 16) }) {
                SCOPED_TRACE(std::to_string(text.size()) + " " + std::to_string(piece) + " "
                    + std::to_string(room));
                Outcome outcome = Inflate(packed, piece, room);
                EXPECT_EQ(outcome.state, TGzipInflater::kEnded);
                EXPECT_EQ(outcome.text, text);
            }
    }
    EXPECT_FALSE(TGzipInflater::IsGzip("x = 1", 5));
    EXPECT_FALSE(TGzipInflater::IsGzip("\x1f", 1));
}

TEST(GzipInflater, MembersOneAfterAnotherInflateAsOneText)
{
    const std::string packed = Gzipped("first\n") + Gzipped("") + Gzipped("second\n");
    for (size_t piece : { size_t(1), size_t(3), packed.size() }) {
        Outcome outcome = Inflate(packed, piece, 4);
        EXPECT_EQ(outcome.state, TGzipInflater::kEnded);
        EXPECT_EQ(outcome.text, "first\nsecond\n");
    }
}

TEST(GzipInflater, CutOrDamagedStreamsAreTold)
{
    const std::string text = Sample(3000, 2);
    const std::string packed = Gzipped(text);
    // Every cut, the header's and the check sum's included, ends inside the member.
    for (size_t length = 0; length < packed.size(); length++) {
        SCOPED_TRACE(length);
        ASSERT_EQ(Inflate(packed.substr(0, length), 64, 512).state, TGzipInflater::kTruncated);
    }

    struct Case {
        const char* name;
        std::string bytes;
    };
    auto flipped = [&](size_t at) {
        std::string bytes = packed;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
        return bytes;
    };
    const Case cases[] = {
        { "compression method", flipped(2) },
        { "deflate data", flipped(packed.size() / 2) },
        { "check sum", flipped(packed.size() - 8) },
        { "length", flipped(packed.size() - 2) },
        { "bytes after the member", packed + "trailing words" },
        { "no gzip at all", std::string("\x1f\x8bno deflate here at all", 24) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Inflate(c.bytes, 100, 1000).state, TGzipInflater::kCorrupt);
    }
}

// A small file that inflates to much more than the limit is stopped once it passes it,
// having taken a small part of its bytes and given out no more than the limit.
TEST(GzipInflater, TextPastTheLimitStopsTheInflating)
{
    const std::string bomb = GzippedZeros(size_t(16) << 20);
    ASSERT_GT(bomb.size(), 10000u);
    Outcome outcome = Inflate(bomb, 256, 1 << 12, 1 << 16);
    EXPECT_EQ(outcome.state, TGzipInflater::kTooLarge);
    EXPECT_EQ(outcome.text.size(), size_t(1) << 16);
    EXPECT_LT(outcome.fed, bomb.size() / 10);

    // A text exactly at the limit is whole; one byte more is not.
    const std::string text = Sample(5000, 3);
    EXPECT_EQ(Inflate(Gzipped(text), 99, 300, text.size()).state, TGzipInflater::kEnded);
    Outcome over = Inflate(Gzipped(text), 99, 300, text.size() - 1);
    EXPECT_EQ(over.state, TGzipInflater::kTooLarge);
    EXPECT_EQ(over.text, text.substr(0, text.size() - 1));
}

} // namespace
