/*
 * Checks how BMessage stores, finds, replaces and removes typed values, and how it turns into flat
 * bytes and back. One message holding many kinds of field is built and verified by a pair of
 * helpers, then sent through copying, flattening, truncation and byte-by-byte corruption. Other
 * tests patch a small flat message at known offsets or assemble flat bytes by hand, so that
 * lengths and counts can be wrong on purpose. The rule behind the reading tests is that
 * Unflatten() either refuses the input or yields a message that flattens back to exactly the same
 * bytes.
 */
#include <AppDefs.h>
#include <Message.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

entry_ref Ref(const char* folder, const char* name)
{
    return entry_ref(folder, name);
}

// A message with every kind of field, several values per name, empty and UTF-8
// strings and a value of an unknown type.
BMessage RichMessage()
{
    BMessage message('rich');
    message.AddString("text", "");
    message.AddString("text", "Life \xe3\x83\xa9\xe3\x82\xa4\xe3\x83\x95");
    message.AddString("text", "010\n001\n");
    message.AddInt32("int32", INT32_MIN);
    message.AddInt32("int32", 7);
    message.AddInt64("int64", INT64_MAX);
    message.AddBool("bool", true);
    message.AddBool("bool", false);
    message.AddFloat("float", -2.5f);
    message.AddPoint("point", BPoint(3.5f, -4));
    message.AddRect("rect", BRect(1, 2, 30, 40));
    entry_ref first = Ref("/home/u", "a.qvf");
    entry_ref second = Ref("/tmp", "");
    message.AddRef("refs", &first);
    message.AddRef("refs", &second);
    // Holds a NUL and a byte above 0x7f, so code that treated the data as text would lose part of
    // it.
    const char raw[] = { 0, 1, 2, '\xff' };
    message.AddData("raw", 'XYZW', raw, sizeof(raw));
    return message;
}

// Mirrors RichMessage() value by value, so the two must change together; RemovingValuesAndNames
// also relies on the nine names. A failed ASSERT leaves only this function, and the calling test
// carries on.
void ExpectRich(const BMessage& message)
{
    EXPECT_EQ(message.what, uint32('rich'));
    EXPECT_EQ(message.CountNames(), 9);
    const char* text;
    ASSERT_EQ(message.FindString("text", 0, &text), B_OK);
    EXPECT_STREQ(text, "");
    ASSERT_EQ(message.FindString("text", 1, &text), B_OK);
    EXPECT_STREQ(text, "Life \xe3\x83\xa9\xe3\x82\xa4\xe3\x83\x95");
    BString string;
    ASSERT_EQ(message.FindString("text", 2, &string), B_OK);
    EXPECT_EQ(string, "010\n001\n");
    int32 value32;
    // Without an index the find reads the first value, here INT32_MIN.
    ASSERT_EQ(message.FindInt32("int32", &value32), B_OK);
    EXPECT_EQ(value32, INT32_MIN);
    ASSERT_EQ(message.FindInt32("int32", 1, &value32), B_OK);
    EXPECT_EQ(value32, 7);
    int64 value64;
    ASSERT_EQ(message.FindInt64("int64", &value64), B_OK);
    EXPECT_EQ(value64, INT64_MAX);
    bool flag;
    ASSERT_EQ(message.FindBool("bool", 0, &flag), B_OK);
    EXPECT_TRUE(flag);
    ASSERT_EQ(message.FindBool("bool", 1, &flag), B_OK);
    EXPECT_FALSE(flag);
    float number;
    ASSERT_EQ(message.FindFloat("float", &number), B_OK);
    // Exact comparison is fine because -2.5 has an exact binary representation.
    EXPECT_EQ(number, -2.5f);
    BPoint point;
    ASSERT_EQ(message.FindPoint("point", &point), B_OK);
    EXPECT_EQ(point, BPoint(3.5f, -4));
    BRect rect;
    ASSERT_EQ(message.FindRect("rect", &rect), B_OK);
    EXPECT_EQ(rect, BRect(1, 2, 30, 40));
    entry_ref ref;
    ASSERT_EQ(message.FindRef("refs", &ref), B_OK);
    EXPECT_EQ(ref, Ref("/home/u", "a.qvf"));
    ASSERT_EQ(message.FindRef("refs", 1, &ref), B_OK);
    EXPECT_EQ(ref, Ref("/tmp", ""));
    const void* data;
    ssize_t size;
    ASSERT_EQ(message.FindData("raw", 'XYZW', &data, &size), B_OK);
    ASSERT_EQ(size, 4);
    // Compared by length, since a string comparison would stop at the leading NUL.
    EXPECT_EQ(std::memcmp(data, "\0\1\2\xff", 4), 0);
}

// Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. If
// flattening fails, the failure is recorded and the caller still gets whatever the string holds.
std::string Flat(const BMessage& message)
{
    std::string bytes;
    EXPECT_EQ(message.Flatten(&bytes), B_OK);
    return bytes;
}

TEST(Message, EveryFieldTypeSurvivesCopyAndFlattening)
{
    BMessage original = RichMessage();
    ExpectRich(original);
    ExpectRich(BMessage(original));

    std::string bytes = Flat(original);
    ASSERT_EQ(ssize_t(bytes.size()), original.FlattenedSize());
    BMessage restored;
    ASSERT_EQ(restored.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
    ExpectRich(restored);
    // Flattening the restored message must give identical bytes, which also shows that the order
    // of fields and values is kept.
    EXPECT_EQ(Flat(restored), bytes);
}

TEST(Message, FlattenRefusesSmallBuffers)
{
    BMessage message = RichMessage();
    std::string buffer(size_t(message.FlattenedSize()), 'x');
    // One byte less than needed is refused, while the exact size is accepted below.
    EXPECT_EQ(message.Flatten(buffer.data(), ssize_t(buffer.size()) - 1), B_BAD_VALUE);
    // The stated size is more than this message needs, so the null pointer alone is the reason for
    // the refusal.
    EXPECT_EQ(message.Flatten(nullptr, 1000), B_BAD_VALUE);
    EXPECT_EQ(message.Flatten(buffer.data(), ssize_t(buffer.size())), B_OK);
}

TEST(Message, EveryTruncationIsRefusedAndLeavesTheMessageEmpty)
{
    std::string bytes = Flat(RichMessage());
    for (size_t length = 0; length < bytes.size(); length++) {
        // Starts with a code and a field of its own, so the checks below prove that a refused
        // Unflatten() clears old content and sets what to 0.
        BMessage message('keep');
        message.AddInt32("old", 1);
        EXPECT_EQ(message.Unflatten(bytes.data(), ssize_t(length)), B_BAD_DATA) << length;
        EXPECT_TRUE(message.IsEmpty()) << length;
        EXPECT_EQ(message.what, 0u) << length;
    }
}

TEST(Message, TrailingBytesAndBadArgumentsAreRefused)
{
    // One extra byte after a complete message. Bad content gives B_BAD_DATA, whereas a null buffer
    // or a negative size is a wrong argument and gives B_BAD_VALUE.
    std::string bytes = Flat(RichMessage()) + '\0';
    BMessage message;
    EXPECT_EQ(message.Unflatten(bytes.data(), ssize_t(bytes.size())), B_BAD_DATA);
    EXPECT_EQ(message.Unflatten(nullptr, 4), B_BAD_VALUE);
    EXPECT_EQ(message.Unflatten(bytes.data(), -1), B_BAD_VALUE);
}

// Whatever a corrupted byte turns the message into, what is accepted must be a
// message whose every value can be read and which flattens back to the same bytes.
void ExpectWellFormed(const BMessage& message, const std::string& bytes)
{
    // Equality with the input means the reader accepted nothing that it silently repaired or
    // ignored.
    EXPECT_EQ(Flat(message), bytes);
    for (int32 i = 0; i < message.CountNames(); i++) {
        const char* name;
        type_code type;
        int32 count;
        ASSERT_EQ(message.GetInfo(B_ANY_TYPE, i, &name, &type, &count), B_OK);
        // A name without values must not exist in a message, however it was read.
        ASSERT_GT(count, 0);
        for (int32 j = 0; j < count; j++) {
            const void* data;
            ssize_t size;
            // Raw access has to work for values of whatever type, including codes produced by the
            // corruption. The typed finds that follow cover bools, refs and strings.
            ASSERT_EQ(message.FindData(name, type, j, &data, &size), B_OK);
            bool flag;
            if (type == B_BOOL_TYPE) {
                ASSERT_EQ(message.FindBool(name, j, &flag), B_OK);
            }
            entry_ref ref;
            if (type == B_REF_TYPE) {
                ASSERT_EQ(message.FindRef(name, j, &ref), B_OK);
            }
            const char* text;
            if (type == B_STRING_TYPE) {
                ASSERT_EQ(message.FindString(name, j, &text), B_OK);
                // The reported size leaves out the terminating NUL, and equality also rules out a
                // NUL inside the text.
                ASSERT_EQ(std::strlen(text), size_t(size));
            }
        }
    }
}

TEST(Message, EverySingleByteCorruptionIsRefusedOrWellFormed)
{
    const std::string bytes = Flat(RichMessage());
    // These are XOR masks, not the bytes written: 0x01 turns 0x01 into 0x00, 0x80 flips the top
    // bit and 0xff inverts the whole byte.
    const unsigned char replacements[] = { 0x00, 0x01, 0x02, 0x7f, 0x80, 0xfe, 0xff };
    int accepted = 0;
    for (size_t at = 0; at < bytes.size(); at++) {
        for (unsigned char replacement : replacements) {
            std::string corrupt = bytes;
            corrupt[at] = char(static_cast<unsigned char>(corrupt[at]) ^ replacement);
            // Mask 0x00 changes nothing, and the intact message would be accepted and wrongly
            // counted as a corruption.
            if (corrupt == bytes)
                continue;
            BMessage message;
            status_t status = message.Unflatten(corrupt.data(), ssize_t(corrupt.size()));
            if (status == B_OK) {
                accepted++;
                ExpectWellFormed(message, corrupt);
            } else {
                EXPECT_EQ(status, B_BAD_DATA);
                EXPECT_TRUE(message.IsEmpty());
            }
        }
    }
    // Changes inside values (numbers, text bytes) keep a message well formed; the
    // sweep must have seen some of those as well as refusals.
    EXPECT_GT(accepted, 0);
}

TEST(Message, StructuralCorruptionsAreRefused)
{
    // Kept to two short fields, 57 bytes in all, so that each offset can be worked out by hand.
    BMessage small('smal');
    small.AddBool("b", true);
    small.AddString("s", "ab");
    const std::string bytes = Flat(small);
    // Layout: magic 0, version 4, size 8, what 12, count 16; field "b" at 20: type,
    // name length 24, name 28, value count 29, value length 33, value 37; field "s"
    // at 38: type, name length 42, name 46, value count 47, value length 51, text 55.
    uint32 any = B_ANY_TYPE;
    // The patch overwrites bytes from offset at without changing the length. A one-byte patch on a
    // 32-bit number replaces its lowest byte on a little-endian machine: at 16 the field count
    // goes from 2 to 3, and at 29 the value count goes from 1 to 0. At 46 the name "s" becomes
    // "b", which is already taken by the first field. At 56 the second letter of "ab" becomes a
    // NUL.
    struct Case {
        const char* what;
        size_t at;
        std::string patch;
    } cases[] = {
        { "magic", 0, "X" },
        { "version", 4, std::string(1, 2) },
        { "total size", 8, std::string(1, 1) },
        { "field count", 16, std::string(1, 3) },
        { "type 'any'", 20, std::string(reinterpret_cast<const char*>(&any), 4) },
        { "empty name", 24, std::string(1, 0) },
        { "duplicate name", 46, "b" },
        { "no values", 29, std::string(1, 0) },
        { "bool neither 0 nor 1", 37, std::string(1, 2) },
        { "NUL inside a string", 56, std::string(1, 0) },
    };
    for (const Case& c : cases) {
        std::string corrupt = bytes;
        corrupt.replace(c.at, c.patch.size(), c.patch);
        // Guards the table itself: a patch equal to the bytes already there would test nothing.
        ASSERT_NE(corrupt, bytes) << c.what;
        BMessage message;
        EXPECT_EQ(message.Unflatten(corrupt), B_BAD_DATA) << c.what;
    }
}

TEST(Message, FailedFindsLeaveTheTargetUntouched)
{
    BMessage message;
    message.AddInt32("number", 5);
    message.AddString("text", "t");

    // A value no field holds, so any write by one of the failing finds would show.
    int32 value = -77;
    EXPECT_EQ(message.FindInt32("missing", &value), B_NAME_NOT_FOUND);
    // An existing name of another type is told apart from a missing name, and both from an index
    // outside the values, which includes -1.
    EXPECT_EQ(message.FindInt32("text", &value), B_BAD_TYPE);
    EXPECT_EQ(message.FindInt32("number", 1, &value), B_BAD_INDEX);
    EXPECT_EQ(message.FindInt32("number", -1, &value), B_BAD_INDEX);
    EXPECT_EQ(value, -77);

    const char* text = "untouched";
    EXPECT_EQ(message.FindString("number", &text), B_BAD_TYPE);
    EXPECT_EQ(message.FindString("missing", &text), B_NAME_NOT_FOUND);
    EXPECT_STREQ(text, "untouched");
    BString string("kept");
    EXPECT_EQ(message.FindString("text", 1, &string), B_BAD_INDEX);
    EXPECT_EQ(string, "kept");

    BRect rect(1, 2, 3, 4);
    BPoint point(5, 6);
    entry_ref ref("/keep", "me");
    bool flag = true;
    EXPECT_EQ(message.FindRect("number", &rect), B_BAD_TYPE);
    EXPECT_EQ(message.FindPoint("missing", &point), B_NAME_NOT_FOUND);
    EXPECT_EQ(message.FindRef("text", &ref), B_BAD_TYPE);
    EXPECT_EQ(message.FindBool("missing", &flag), B_NAME_NOT_FOUND);
    EXPECT_EQ(rect, BRect(1, 2, 3, 4));
    EXPECT_EQ(point, BPoint(5, 6));
    EXPECT_EQ(ref, entry_ref("/keep", "me"));
    EXPECT_TRUE(flag);
    // A null name is a wrong argument, not a name that was not found.
    EXPECT_EQ(message.FindInt32(nullptr, &value), B_BAD_VALUE);
}

TEST(Message, NamesKeepOneTypeAndReplaceChecksItsArguments)
{
    BMessage message;
    ASSERT_EQ(message.AddInt32("n", 1), B_OK);
    // The first value added fixes the type of a name; later values must match it.
    EXPECT_EQ(message.AddString("n", "x"), B_BAD_TYPE);
    EXPECT_EQ(message.AddString("s", nullptr), B_BAD_VALUE);
    EXPECT_EQ(message.AddInt32(nullptr, 1), B_BAD_VALUE);
    EXPECT_EQ(message.AddInt32("", 1), B_BAD_VALUE);
    // The type dictates the size: an int32 takes four bytes, not two.
    EXPECT_EQ(message.AddData("d", B_INT32_TYPE, "ab", 2), B_BAD_VALUE);
    // B_ANY_TYPE is a wildcard for lookups, so no value can be stored under it.
    EXPECT_EQ(message.AddData("d", B_ANY_TYPE, "ab", 2), B_BAD_VALUE);

    EXPECT_EQ(message.ReplaceInt32("n", 9), B_OK);
    // Replacing does not append: "n" has one value, so index 1 is out of range.
    EXPECT_EQ(message.ReplaceInt32("n", 1, 9), B_BAD_INDEX);
    EXPECT_EQ(message.ReplaceString("n", "x"), B_BAD_TYPE);
    EXPECT_EQ(message.ReplaceFloat("missing", 1), B_NAME_NOT_FOUND);
    int32 value;
    ASSERT_EQ(message.FindInt32("n", &value), B_OK);
    EXPECT_EQ(value, 9);
    type_code type;
    int32 count;
    ASSERT_EQ(message.GetInfo("n", &type, &count), B_OK);
    EXPECT_EQ(type, type_code(B_INT32_TYPE));
    // Still one value, so neither the refused add nor the replacements left a second one behind.
    EXPECT_EQ(count, 1);
}

TEST(Message, RemovingValuesAndNames)
{
    BMessage message = RichMessage();
    // Takes out INT32_MIN; the following value, 7, moves down to index 0.
    ASSERT_EQ(message.RemoveData("int32", 0), B_OK);
    int32 value;
    ASSERT_EQ(message.FindInt32("int32", &value), B_OK);
    EXPECT_EQ(value, 7);
    // Removes the last remaining value, and the name goes with it.
    ASSERT_EQ(message.RemoveData("int32"), B_OK);
    EXPECT_FALSE(message.HasInt32("int32"));
    EXPECT_EQ(message.RemoveName("text"), B_OK);
    EXPECT_EQ(message.RemoveName("text"), B_NAME_NOT_FOUND);
    // Nine names less "int32" and "text". Counting by type also counts names: "refs" has two
    // values but counts once.
    EXPECT_EQ(message.CountNames(), 7);
    EXPECT_EQ(message.CountNames(B_REF_TYPE), 1);
    message.MakeEmpty();
    EXPECT_TRUE(message.IsEmpty());
    // MakeEmpty() drops the fields but keeps the code, unlike a refused Unflatten(), which resets
    // it to 0.
    EXPECT_EQ(message.what, uint32('rich'));
}

TEST(Message, FloatBitsSurviveFlattening)
{
    BMessage message;
    // Ordinary comparison cannot check these two: NaN is unequal to itself, and -0.0 equals 0.0.
    // Hence isnan() and signbit() below.
    message.AddFloat("nan", std::nanf(""));
    message.AddFloat("nan", -0.0f);
    BMessage restored;
    ASSERT_EQ(restored.Unflatten(Flat(message)), B_OK);
    float value;
    ASSERT_EQ(restored.FindFloat("nan", &value), B_OK);
    EXPECT_TRUE(std::isnan(value));
    ASSERT_EQ(restored.FindFloat("nan", 1, &value), B_OK);
    EXPECT_TRUE(std::signbit(value));
}

// Flat bytes put together by hand from the documented layout, so that each length and
// count can be set to a value the writer would never produce.
struct FlatValue {
    std::string name;
    uint32 type;
    // One string of raw bytes per value. FlatBytes() writes its true length in front, so value
    // lengths cannot be faked, only the name length and the value count.
    std::vector<std::string> values;
    int64 nameLength = -1; // as written; -1 for the name's own length
    int64 valueCount = -1; // as written; -1 for the number of values
};

// Copies the number in the machine's own byte order, so the hand-made bytes match the flat form
// only if that uses the same order.
std::string Put32(uint32 value)
{
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// A fieldCount of -1 means the real number of fields, and sizeChange is added to the true total.
// For one int32 field named "v" the body takes 4 + 4 + 1 + 4 + 4 + 4 = 21 bytes and the total is
// 41; a sizeChange of -1 then writes 40 in front of the same 41 bytes.
std::string FlatBytes(
    const std::vector<FlatValue>& fields, int64 fieldCount = -1, int64 sizeChange = 0)
{
    std::string body;
    for (const FlatValue& field : fields) {
        body += Put32(field.type);
        // Only the written number changes; the name itself is appended in full. A length of 1000
        // for "v" therefore points far past the end of the bytes.
        body += Put32(uint32(field.nameLength >= 0 ? field.nameLength : int64(field.name.size())));
        body += field.name;
        body
            += Put32(uint32(field.valueCount >= 0 ? field.valueCount : int64(field.values.size())));
        for (const std::string& value : field.values)
            body += Put32(uint32(value.size())) + value;
    }
    uint32 count = uint32(fieldCount >= 0 ? fieldCount : int64(fields.size()));
    // The header is five 4-byte parts: magic, version, total size, what and field count.
    size_t total = 20 + body.size();
    return "QMSG" + Put32(1) + Put32(uint32(int64(total) + sizeChange)) + Put32('edge')
        + Put32(count) + body;
}

TEST(Message, TheFlatFormAcceptsEachLimitAndRefusesOnePastIt)
{
    const std::string longest(255, 'n');
    const std::string tooLong(256, 'n');
    const FlatValue one { "v", B_INT32_TYPE, { std::string(4, '\1') } };
    // Builds a single field with one value of the given number of zero bytes, so that only the
    // size can make it wrong for its type.
    auto sized = [](uint32 type, size_t size) {
        return std::vector<FlatValue> { { "v", type, { std::string(size, '\0') } } };
    };
    // In the rows, the last two members of a FlatValue are the written name length and value
    // count: -1, 2 keeps the true name length but claims two values where one follows. Claiming
    // one field too few must fail as well, because it leaves bytes over after the last counted
    // field. The ref value gives its length of 6 explicitly, since a plain literal would end at
    // the NUL between folder and name.
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
    } cases[] = {
        { "name of one byte", FlatBytes({ one }), true },
        { "name of 255 bytes", FlatBytes({ { longest, B_INT32_TYPE, { std::string(4, '\1') } } }),
            true },
        { "name of 256 bytes", FlatBytes({ { tooLong, B_INT32_TYPE, { std::string(4, '\1') } } }),
            false },
        { "empty name", FlatBytes({ { "", B_INT32_TYPE, { std::string(4, '\1') } } }), false },
        { "name length past the end", FlatBytes({ { "v", B_INT32_TYPE, {}, 1000, 0 } }), false },
        { "no fields", FlatBytes({}), true },
        { "one field more than there are", FlatBytes({ one }, 2), false },
        { "one field fewer than there are",
            FlatBytes({ one, { "w", B_INT32_TYPE, { std::string(4, '\2') } } }, 1), false },
        { "no values", FlatBytes({ { "v", B_INT32_TYPE, {}, -1, 0 } }), false },
        { "one value more than there are",
            FlatBytes({ { "v", B_INT32_TYPE, { std::string(4, '\1') }, -1, 2 } }), false },
        { "total size one short", FlatBytes({ one }, -1, -1), false },
        { "total size one over", FlatBytes({ one }, -1, 1), false },
        { "int32 of 3 bytes", FlatBytes(sized(B_INT32_TYPE, 3)), false },
        { "int32 of 5 bytes", FlatBytes(sized(B_INT32_TYPE, 5)), false },
        { "float of 4 bytes", FlatBytes(sized(B_FLOAT_TYPE, 4)), true },
        { "int64 of 8 bytes", FlatBytes(sized(B_INT64_TYPE, 8)), true },
        { "int64 of 7 bytes", FlatBytes(sized(B_INT64_TYPE, 7)), false },
        { "point of 9 bytes", FlatBytes(sized(B_POINT_TYPE, 9)), false },
        { "rect of 16 bytes", FlatBytes(sized(B_RECT_TYPE, 16)), true },
        { "rect of 15 bytes", FlatBytes(sized(B_RECT_TYPE, 15)), false },
        { "bool of 0 bytes", FlatBytes(sized(B_BOOL_TYPE, 0)), false },
        { "bool of 2 bytes", FlatBytes(sized(B_BOOL_TYPE, 2)), false },
        { "empty string", FlatBytes(sized(B_STRING_TYPE, 0)), true },
        { "empty value of a type not known here", FlatBytes(sized('XYZW', 0)), true },
        { "ref without its NUL", FlatBytes({ { "r", B_REF_TYPE, { "/tmp" } } }), false },
        { "ref of folder and name",
            FlatBytes({ { "r", B_REF_TYPE, { std::string("/tmp\0a", 6) } } }), true },
    };
    for (const Case& c : cases) {
        BMessage message;
        EXPECT_EQ(message.Unflatten(c.bytes), c.accepted ? B_OK : B_BAD_DATA) << c.what;
        if (c.accepted) {
            // Being accepted is not enough: the message must also reproduce the input, so nothing
            // was dropped or altered while reading.
            EXPECT_EQ(Flat(message), c.bytes) << c.what;
        }
    }
}

TEST(Message, NamesUpTo255BytesAreTakenAndKeptThroughFlattening)
{
    for (size_t length : { size_t(1), size_t(254), size_t(255), size_t(256) }) {
        const std::string name(length, 'a');
        BMessage message('name');
        status_t added = message.AddInt32(name.c_str(), 7);
        // 255 bytes is the longest name. With 256 the add is refused and the message has no
        // fields, yet it still flattens and restores; the find then reports a missing name and
        // value stays 0.
        EXPECT_EQ(added, length <= 255 ? B_OK : B_BAD_VALUE) << length;
        BMessage restored;
        ASSERT_EQ(restored.Unflatten(Flat(message)), B_OK) << length;
        int32 value = 0;
        EXPECT_EQ(restored.FindInt32(name.c_str(), &value), length <= 255 ? B_OK : B_NAME_NOT_FOUND)
            << length;
        EXPECT_EQ(value, length <= 255 ? 7 : 0) << length;
    }
}

TEST(Message, ManyFieldsAndManyValuesSurviveFlattening)
{
    BMessage message('many');
    // The 2000 int32 names, "f0" to "f1999", together with "s" make the 2001 names expected below.
    for (int32 i = 0; i < 2000; i++)
        ASSERT_EQ(message.AddInt32(("f" + std::to_string(i)).c_str(), i), B_OK);
    for (int32 i = 0; i < 20000; i++)
        ASSERT_EQ(message.AddString("s", std::to_string(i).c_str()), B_OK);
    std::string bytes = Flat(message);
    BMessage restored;
    ASSERT_EQ(restored.Unflatten(bytes), B_OK);
    EXPECT_EQ(restored.CountNames(), 2001);
    int32 value;
    ASSERT_EQ(restored.FindInt32("f1999", &value), B_OK);
    EXPECT_EQ(value, 1999);
    type_code type;
    int32 count;
    ASSERT_EQ(restored.GetInfo("s", &type, &count), B_OK);
    EXPECT_EQ(count, 20000);
    const char* text;
    ASSERT_EQ(restored.FindString("s", 19999, &text), B_OK);
    EXPECT_STREQ(text, "19999");
    // Valid indexes end at 19999, so 20000 is the first one past the end.
    EXPECT_EQ(restored.FindString("s", 20000, &text), B_BAD_INDEX);
}

} // namespace
