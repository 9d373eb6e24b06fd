// Feeds arbitrary bytes to BMessage::Unflatten, the reader of clipboard data that
// other processes wrote, and compares what it makes of them with a plain decoder of
// the flat form written here from the form's description, not from the codec. The
// message must accept exactly what the decoder accepts, and then answer every typed
// getter, on every value, with the value the decoder read; a getter of another type
// must refuse and leave its target alone. A refused input must leave the message
// empty; an accepted one must be exactly what Flatten writes for the message it
// became, and every value it holds must be one that AddData accepts, so that nothing
// read from outside can put a message into a state the program could not have made
// itself.

#include <Message.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Used instead of assert because it still aborts in builds that define NDEBUG. The abort is what
// the fuzzer records as a failing input.
void Check(bool condition)
{
    if (!condition)
        abort();
}

// The model: a field is a name, a type and the raw bytes of its values.
struct ModelField {
    std::string name;
    type_code type = 0;
    // Never empty once DecodeField has returned the field, since a count of zero is refused there.
    // The checks below rely on this when they ask for index 0.
    std::vector<std::string> values;
};

struct ModelMessage {
    uint32_t what = 0;
    // Kept in the order of the flat form, with no two names alike. CheckAgainstModel uses a
    // field's position here as the index for GetInfo.
    std::vector<ModelField> fields;
};

// Assembles a number from bytes in host order, one byte at a time.
uint64_t LoadHost(const unsigned char* bytes, size_t size)
{
    uint64_t value = 0;
    for (size_t i = 0; i < size; i++) {
        // The first byte is the lowest on a little-endian host and the highest on a big-endian
        // one. The bytes 01 02 00 00 give 1 + (2 << 8) = 513 on the former; on the latter the
        // first byte is shifted by 24. At most eight bytes fit, as a larger shift would pass the
        // width of the result.
        size_t shift = std::endian::native == std::endian::little ? i : size - 1 - i;
        value |= static_cast<uint64_t>(bytes[i]) << (8 * shift);
    }
    return value;
}

// Does no bounds check: the caller must know that offset + 4 bytes exist. The getters' Model
// functions may call it because HasShape has already fixed the length of each value by its type.
uint32_t LoadUInt32(const std::string& bytes, size_t offset)
{
    return static_cast<uint32_t>(
        LoadHost(reinterpret_cast<const unsigned char*>(bytes.data()) + offset, 4));
}

float LoadFloat(const std::string& bytes, size_t offset)
{
    // Reinterprets the four bytes as a float; a cast would convert the integer's numeric value
    // instead.
    return std::bit_cast<float>(LoadUInt32(bytes, offset));
}

// Walks forward over a buffer it borrows, so the input must outlive it. Each read compares the
// wanted length with what is left before touching any byte, and fLeft shrinks by exactly what
// fData advances.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size)
        : fData(data)
        , fLeft(size)
    {
    }

    std::optional<uint32_t> Number()
    {
        // A short remainder is left unconsumed, so once one Number has failed, each Number called
        // directly after it fails too. Decode depends on that.
        if (fLeft < 4)
            return std::nullopt;
        uint32_t value = static_cast<uint32_t>(LoadHost(fData, 4));
        fData += 4;
        fLeft -= 4;
        return value;
    }

    std::optional<std::string> Counted()
    {
        std::optional<uint32_t> length = Number();
        // The length is compared with what remains after its own four bytes. Comparing, rather
        // than adding it to an offset, means that a length such as 0xffffffff is refused without
        // any sum that could wrap. On this failure the length itself stays consumed, so the caller
        // must give up.
        if (!length || *length > fLeft)
            return std::nullopt;
        std::string bytes(reinterpret_cast<const char*>(fData), *length);
        fData += *length;
        fLeft -= *length;
        return bytes;
    }

    bool AtEnd() const { return fLeft == 0; }

private:
    const uint8_t* fData;
    size_t fLeft;
};

size_t CountNuls(const std::string& bytes)
{
    size_t count = 0;
    // The comparison counts as 0 or 1, so the sum is the number of NUL bytes.
    for (char c : bytes)
        count += c == '\0';
    return count;
}

// Tells whether a value's bytes are allowed for its type. It also guards the Model functions,
// which read fixed offsets without checking the size.
bool HasShape(type_code type, const std::string& bytes)
{
    switch (type) {
    case B_BOOL_TYPE:
        // Only the single bytes 0 and 1 pass. A byte of 2 would be a second spelling of true, and
        // the input could then differ from what Flatten writes.
        return bytes == std::string(1, '\0') || bytes == std::string(1, '\1');
    case B_INT32_TYPE:
    case B_FLOAT_TYPE:
        return bytes.size() == 4;
    case B_INT64_TYPE:
    case B_POINT_TYPE:
        return bytes.size() == 8;
    case B_RECT_TYPE:
        return bytes.size() == 16;
    case B_STRING_TYPE:
        // The flat string carries no terminator, so a NUL anywhere in it is refused. A getter that
        // hands out a C string would otherwise show only the part before it.
        return CountNuls(bytes) == 0;
    case B_REF_TYPE:
        // A ref is its directory, one NUL and its name. Exactly one NUL makes the split
        // unambiguous; either half may be empty here.
        return CountNuls(bytes) == 1;
    default:
        // Types without a rule here take any bytes, including none.
        return true;
    }
}

// Reads one field: type, counted name, number of values, then each value with its own length. Any
// failure abandons the whole message, so the cursor's position after a refusal does not matter.
std::optional<ModelField> DecodeField(Cursor& cursor)
{
    ModelField field;
    std::optional<uint32_t> type = cursor.Number();
    std::optional<std::string> name = cursor.Counted();
    // The count is read only if both earlier parts were. A name with too large a length can fail
    // while bytes remain, and those would then be mistaken for the count.
    std::optional<uint32_t> count = type && name ? cursor.Number() : std::nullopt;
    // A present count implies that the type was read, so dereferencing it is valid here.
    // B_ANY_TYPE is a wildcard for queries and cannot be the type of stored data.
    if (!count || *count == 0 || *type == B_ANY_TYPE)
        return std::nullopt;
    // The limit is 255 bytes, not characters. A NUL inside the name would make lookups through
    // c_str() ask for a shorter name than the one stored.
    if (name->empty() || name->size() > 255 || CountNuls(*name) != 0)
        return std::nullopt;
    field.type = *type;
    field.name = *name;
    // The declared count is not used to reserve memory. Each value needs at least four bytes for
    // its length, so a huge count ends at the first read past the input.
    for (uint32_t i = 0; i < *count; i++) {
        std::optional<std::string> value = cursor.Counted();
        if (!value || !HasShape(field.type, *value))
            return std::nullopt;
        field.values.push_back(*value);
    }
    return field;
}

std::optional<ModelMessage> Decode(const uint8_t* data, size_t size)
{
    // The size test comes first, so that memcmp has four bytes to read and size - 4 below cannot
    // wrap.
    if (size < 4 || memcmp(data, "QMSG", 4) != 0)
        return std::nullopt;
    Cursor cursor(data + 4, size - 4);
    std::optional<uint32_t> version = cursor.Number();
    std::optional<uint32_t> total = cursor.Number();
    std::optional<uint32_t> what = cursor.Number();
    std::optional<uint32_t> count = cursor.Number();
    // A present count means that the three numbers before it were read as well. The total covers
    // the whole input, mark included: the smallest accepted input is 4 + 4 * 4 = 20 bytes, with a
    // total of 20 and a count of 0.
    if (!count || *version != 1 || *total != size)
        return std::nullopt;
    ModelMessage message;
    message.what = *what;
    for (uint32_t i = 0; i < *count; i++) {
        std::optional<ModelField> field = DecodeField(cursor);
        if (!field)
            return std::nullopt;
        // A name may appear once, even if the second field has another type, because lookups
        // identify a field by its name.
        for (const ModelField& earlier : message.fields) {
            if (earlier.name == field->name)
                return std::nullopt;
        }
        message.fields.push_back(*field);
    }
    // The total matched the input size, but the declared fields may still end early; leftover
    // bytes are refused here.
    if (!cursor.AtEnd())
        return std::nullopt;
    return message;
}

// Floats are compared by their bits, so that a NaN matches itself.
bool SameFloat(float a, float b)
{
    // The second test accepts two NaNs whose bits differ. Zeros of opposite sign do not match,
    // because their bits differ and neither is a NaN.
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b)
        || (std::isnan(a) && std::isnan(b));
}

// One family of typed getters: its type, its calls, the value the model reads from a
// value's bytes, and a value to preset targets with, to see that a refusal leaves its
// target alone. Find is the indexed form, FindFirst the form without an index.
struct StringGetters {
    using Value = std::string;
    static constexpr type_code kType = B_STRING_TYPE;
    static status_t Find(const BMessage& m, const char* name, int32 index, Value* value)
    {
        // The pointer is preset to the same text that Sentinel returns, so a refusal that leaves
        // it alone yields a value equal to the sentinel. The two texts must stay the same. The
        // null check has to come before the copy, since a std::string cannot be built from a null
        // pointer.
        const char* found = "untouched";
        status_t status = m.FindString(name, index, &found);
        Check(found != nullptr);
        *value = found;
        return status;
    }
    static status_t FindFirst(const BMessage& m, const char* name, Value* value)
    {
        const char* found = "untouched";
        status_t status = m.FindString(name, &found);
        Check(found != nullptr);
        *value = found;
        return status;
    }
    static bool Has(const BMessage& m, const char* name, int32 index)
    {
        return m.HasString(name, index);
    }
    static Value Get(const BMessage& m, const char* name, const Value& fallback)
    {
        // The result may point into the fallback, so it is copied into the returned string while
        // the fallback is still alive.
        const char* found = m.GetString(name, fallback.c_str());
        Check(found != nullptr);
        return found;
    }
    static Value Model(const std::string& bytes) { return bytes; }
    static Value Sentinel() { return "untouched"; }
    static bool Same(const Value& a, const Value& b) { return a == b; }
};

// Runs the string checks through the BString overloads. The two functions here hide the inherited
// ones; Has, Get, Model, Sentinel and Same come from StringGetters, so the preset text must match
// its sentinel too.
struct BStringGetters : StringGetters {
    static status_t Find(const BMessage& m, const char* name, int32 index, Value* value)
    {
        BString found("untouched");
        status_t status = m.FindString(name, index, &found);
        *value = std::string(found.String(), static_cast<size_t>(found.Length()));
        return status;
    }
    static status_t FindFirst(const BMessage& m, const char* name, Value* value)
    {
        BString found("untouched");
        status_t status = m.FindString(name, &found);
        *value = std::string(found.String(), static_cast<size_t>(found.Length()));
        return status;
    }
};

struct Int32Getters {
    using Value = int32;
    static constexpr type_code kType = B_INT32_TYPE;
    static status_t Find(const BMessage& m, const char* name, int32 index, Value* value)
    {
        return m.FindInt32(name, index, value);
    }
    static status_t FindFirst(const BMessage& m, const char* name, Value* value)
    {
        return m.FindInt32(name, value);
    }
    static bool Has(const BMessage& m, const char* name, int32 index)
    {
        return m.HasInt32(name, index);
    }
    static Value Get(const BMessage& m, const char* name, Value fallback)
    {
        return m.GetInt32(name, fallback);
    }
    static Value Model(const std::string& bytes)
    {
        return static_cast<int32>(LoadUInt32(bytes, 0));
    }
    static Value Sentinel() { return 0x5a5a5a5a; }
    static bool Same(Value a, Value b) { return a == b; }
};

// Has no Get, so the requires tests in CheckRefusal and CheckFamily leave that step out for this
// family. RectGetters and RefGetters work the same way.
struct Int64Getters {
    using Value = int64;
    static constexpr type_code kType = B_INT64_TYPE;
    static status_t Find(const BMessage& m, const char* name, int32 index, Value* value)
    {
        return m.FindInt64(name, index, value);
    }
    static status_t FindFirst(const BMessage& m, const char* name, Value* value)
    {
        return m.FindInt64(name, value);
    }
    static bool Has(const BMessage& m, const char* name, int32 index)
    {
        return m.HasInt64(name, index);
    }
    static Value Model(const std::string& bytes)
    {
        return static_cast<int64>(
            LoadHost(reinterpret_cast<const unsigned char*>(bytes.data()), 8));
    }
    static Value Sentinel() { return 0x5a5a5a5a5a5a5a5aLL; }
    static bool Same(Value a, Value b) { return a == b; }
};

struct BoolGetters {
    using Value = bool;
    static constexpr type_code kType = B_BOOL_TYPE;
    static status_t Find(const BMessage& m, const char* name, int32 index, Value* value)
    {
        return m.FindBool(name, index, value);
    }
    static status_t FindFirst(const BMessage& m, const char* name, Value* value)
    {
        return m.FindBool(name, value);
    }
    static bool Has(const BMessage& m, const char* name, int32 index)
    {
        return m.HasBool(name, index);
    }
    static Value Get(const BMessage& m, const char* name, Value fallback)
    {
        return m.GetBool(name, fallback);
    }
    // HasShape let through only one byte of 0 or 1, so bytes[0] exists and anything but 1 means
    // false.
    static Value Model(const std::string& bytes) { return bytes[0] == '\1'; }
    // Both answers are possible, so a refusal is seen with each in turn (see below).
    static Value Sentinel() { return true; }
    static bool Same(Value a, Value b) { return a == b; }
};

struct FloatGetters {
    using Value = float;
    static constexpr type_code kType = B_FLOAT_TYPE;
    static status_t Find(const BMessage& m, const char* name, int32 index, Value* value)
    {
        return m.FindFloat(name, index, value);
    }
    static status_t FindFirst(const BMessage& m, const char* name, Value* value)
    {
        return m.FindFloat(name, value);
    }
    static bool Has(const BMessage& m, const char* name, int32 index)
    {
        return m.HasFloat(name, index);
    }
    static Value Get(const BMessage& m, const char* name, Value fallback)
    {
        return m.GetFloat(name, fallback);
    }
    static Value Model(const std::string& bytes) { return LoadFloat(bytes, 0); }
    static Value Sentinel() { return -1234.5f; }
    static bool Same(Value a, Value b) { return SameFloat(a, b); }
};

struct PointGetters {
    using Value = BPoint;
    static constexpr type_code kType = B_POINT_TYPE;
    static status_t Find(const BMessage& m, const char* name, int32 index, Value* value)
    {
        return m.FindPoint(name, index, value);
    }
    static status_t FindFirst(const BMessage& m, const char* name, Value* value)
    {
        return m.FindPoint(name, value);
    }
    static bool Has(const BMessage& m, const char* name, int32 index)
    {
        return m.HasPoint(name, index);
    }
    static Value Get(const BMessage& m, const char* name, Value fallback)
    {
        return m.GetPoint(name, fallback);
    }
    static Value Model(const std::string& bytes)
    {
        // The x coordinate fills bytes 0 to 3 and y bytes 4 to 7.
        return BPoint(LoadFloat(bytes, 0), LoadFloat(bytes, 4));
    }
    static Value Sentinel() { return BPoint(-1234.5f, 6789.25f); }
    static bool Same(Value a, Value b) { return SameFloat(a.x, b.x) && SameFloat(a.y, b.y); }
};

struct RectGetters {
    using Value = BRect;
    static constexpr type_code kType = B_RECT_TYPE;
    static status_t Find(const BMessage& m, const char* name, int32 index, Value* value)
    {
        return m.FindRect(name, index, value);
    }
    static status_t FindFirst(const BMessage& m, const char* name, Value* value)
    {
        return m.FindRect(name, value);
    }
    static bool Has(const BMessage& m, const char* name, int32 index)
    {
        return m.HasRect(name, index);
    }
    static Value Model(const std::string& bytes)
    {
        // The four floats lie in the order left, top, right, bottom, which is also the order of
        // the constructor's arguments.
        return BRect(
            LoadFloat(bytes, 0), LoadFloat(bytes, 4), LoadFloat(bytes, 8), LoadFloat(bytes, 12));
    }
    static Value Sentinel() { return BRect(-1.5f, -2.5f, 3.5f, 4.5f); }
    static bool Same(Value a, Value b)
    {
        return SameFloat(a.left, b.left) && SameFloat(a.top, b.top) && SameFloat(a.right, b.right)
            && SameFloat(a.bottom, b.bottom);
    }
};

struct RefGetters {
    using Value = entry_ref;
    static constexpr type_code kType = B_REF_TYPE;
    static status_t Find(const BMessage& m, const char* name, int32 index, Value* value)
    {
        return m.FindRef(name, index, value);
    }
    static status_t FindFirst(const BMessage& m, const char* name, Value* value)
    {
        return m.FindRef(name, value);
    }
    static bool Has(const BMessage& m, const char* name, int32 index)
    {
        return m.HasRef(name, index);
    }
    static Value Model(const std::string& bytes)
    {
        // HasShape guarantees one NUL, so find succeeds: "/a", NUL, "b" splits into "/a" and "b".
        // If the NUL comes last, nul + 1 equals the size and substr gives an empty name.
        size_t nul = bytes.find('\0');
        entry_ref ref;
        ref.directory = bytes.substr(0, nul);
        ref.name = bytes.substr(nul + 1);
        return ref;
    }
    static Value Sentinel() { return entry_ref("/untouched", "untouched"); }
    static bool Same(const Value& a, const Value& b)
    {
        return a.directory == b.directory && a.name == b.name;
    }
};

// Checks that one family refuses a request with the expected status and writes nothing to its
// target. CheckFamily uses it with index 0 for a field of another type and with the value count
// for an index past the end.
template <typename Getters>
void CheckRefusal(const BMessage& message, const char* name, int32 index,
    typename Getters::Value sentinel, status_t expected)
{
    typename Getters::Value value = sentinel;
    Check(Getters::Find(message, name, index, &value) == expected);
    Check(Getters::Same(value, sentinel));
    // The forms without an index ask for the first value, so they must refuse only when index 0
    // does. For an index past the end they would rightly succeed; that index is at least 1,
    // because no field is empty.
    if (index == 0) {
        Check(Getters::FindFirst(message, name, &value) == expected);
        Check(Getters::Same(value, sentinel));
        // Passing the sentinel as the fallback shows that a refused Get returns the fallback. The
        // if constexpr drops the call for families that have no Get, which would not compile
        // otherwise.
        if constexpr (requires { Getters::Get(message, name, sentinel); })
            Check(Getters::Same(Getters::Get(message, name, sentinel), sentinel));
    }
    Check(!Getters::Has(message, name, index));
}

// Calls one family of typed getters on every value of a field, and one past the last.
template <typename Getters> void CheckFamily(const BMessage& message, const ModelField& field)
{
    using Value = typename Getters::Value;
    const char* name = field.name.c_str();
    const int32 count = static_cast<int32>(field.values.size());
    // One preset is enough for most families, as a stray write would hardly reproduce it. A bool
    // has only two values, so a refusal that wrote true would go unnoticed if true were the only
    // preset.
    std::vector<Value> sentinels = { Getters::Sentinel() };
    if constexpr (std::is_same_v<Value, bool>)
        sentinels.push_back(false);
    for (const Value& sentinel : sentinels) {
        // A wrong type must be reported as such, whatever the index. The continue goes on to the
        // next sentinel, so a bool getter is refused with both presets.
        if (field.type != Getters::kType) {
            CheckRefusal<Getters>(message, name, 0, sentinel, B_BAD_TYPE);
            continue;
        }
        for (int32 i = 0; i < count; i++) {
            const Value expected = Getters::Model(field.values[static_cast<size_t>(i)]);
            Value value = sentinel;
            Check(Getters::Find(message, name, i, &value) == B_OK);
            Check(Getters::Same(value, expected));
            Check(Getters::Has(message, name, i));
            // The calls below take no index and answer for the first value, so they are compared
            // with the model only when i is 0.
            if (i > 0)
                continue;
            value = sentinel;
            Check(Getters::FindFirst(message, name, &value) == B_OK);
            Check(Getters::Same(value, expected));
            if constexpr (requires { Getters::Get(message, name, sentinel); })
                Check(Getters::Same(Getters::Get(message, name, sentinel), expected));
        }
        // The count is the first invalid index: a field with three values answers 0 to 2 and must
        // give B_BAD_INDEX for 3.
        CheckRefusal<Getters>(message, name, count, sentinel, B_BAD_INDEX);
    }
}

// Compares one field with its model in three ways: by position and by name through GetInfo, as raw
// bytes through FindData, and through each family of typed getters.
void CheckField(const BMessage& message, int32 index, const ModelField& field)
{
    const char* name = nullptr;
    type_code type = 0;
    int32 count = 0;
    Check(message.GetInfo(B_ANY_TYPE, index, &name, &type, &count) == B_OK);
    // The null check comes first because the comparison with a std::string reads the characters
    // behind the pointer.
    Check(name != nullptr && name == field.name && type == field.type);
    Check(count == static_cast<int32>(field.values.size()));
    // Cleared so that the lookup by name cannot pass on results left over from the lookup by
    // index.
    type = 0;
    count = 0;
    Check(message.GetInfo(field.name.c_str(), &type, &count) == B_OK);
    Check(type == field.type && count == static_cast<int32>(field.values.size()));

    for (int32 i = 0; i < count; i++) {
        const std::string& bytes = field.values[static_cast<size_t>(i)];
        // The bytes must be found both under the field's exact type and under the wildcard.
        for (type_code asked : { field.type, static_cast<type_code>(B_ANY_TYPE) }) {
            const void* data = nullptr;
            ssize_t size = -1;
            Check(message.FindData(field.name.c_str(), asked, i, &data, &size) == B_OK);
            Check(size == static_cast<ssize_t>(bytes.size()));
            // An empty value may come without a usable pointer, and memcmp must not be given a
            // null one even for zero bytes, so only the size is compared then.
            Check(bytes.empty() || memcmp(data, bytes.data(), bytes.size()) == 0);
        }
        Check(message.HasData(field.name.c_str(), field.type, i));
    }

    // Each family runs on each field, whatever its type. A string field is read by the first two
    // and refused by the other seven; a field whose type has no family is refused by all nine.
    CheckFamily<StringGetters>(message, field);
    CheckFamily<BStringGetters>(message, field);
    CheckFamily<Int32Getters>(message, field);
    CheckFamily<Int64Getters>(message, field);
    CheckFamily<BoolGetters>(message, field);
    CheckFamily<FloatGetters>(message, field);
    CheckFamily<PointGetters>(message, field);
    CheckFamily<RectGetters>(message, field);
    CheckFamily<RefGetters>(message, field);
}

void CheckAgainstModel(const BMessage& message, const ModelMessage& model)
{
    Check(message.what == model.what);
    Check(message.CountNames() == static_cast<int32>(model.fields.size()));
    for (size_t i = 0; i < model.fields.size(); i++) {
        const ModelField& field = model.fields[i];
        int32 sameType = 0;
        // The field counts itself here. With two int32 fields and one string, CountNames must give
        // 2 for B_INT32_TYPE and 1 for B_STRING_TYPE.
        for (const ModelField& other : model.fields)
            sameType += other.type == field.type;
        Check(message.CountNames(field.type) == sameType);
        CheckField(message, static_cast<int32>(i), field);
    }
    // There is no name past the last one.
    Check(message.GetInfo(B_ANY_TYPE, static_cast<int32>(model.fields.size()), nullptr, nullptr)
        != B_OK);
}

// Builds a second message from the values the first one answers through its public
// calls; both must flatten to the same bytes.
BMessage Rebuild(const BMessage& message)
{
    BMessage copy(message.what);
    // Fields and values are copied in index order, because the result is compared byte for byte
    // and another order would change the flat form.
    for (int32 i = 0; i < message.CountNames(); i++) {
        const char* name = nullptr;
        type_code type = 0;
        int32 count = 0;
        Check(message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK);
        Check(count > 0);
        for (int32 j = 0; j < count; j++) {
            const void* data = nullptr;
            ssize_t size = -1;
            Check(message.FindData(name, type, j, &data, &size) == B_OK);
            // This is where each value taken from the input must also pass AddData. The calls for
            // one name build up a single field, the first creating it and later ones appending.
            Check(copy.AddData(name, type, data, size) == B_OK);
        }
        const void* data = nullptr;
        ssize_t size = -1;
        // The value loop trusted the count from GetInfo; asking for one more shows that it did not
        // stop short of values still stored.
        Check(message.FindData(name, type, count, &data, &size) == B_BAD_INDEX);
    }
    return copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    std::optional<ModelMessage> model = Decode(data, size);
    // The preset code is nonzero, so the check for a refused input can tell that Unflatten reset
    // it instead of leaving it as it was.
    BMessage message('fuzz');
    status_t status = message.Unflatten(bytes, static_cast<ssize_t>(size));
    // Catches disagreement both ways: bytes only the message accepts and bytes only the decoder
    // accepts. It also makes the dereference of the model below valid, since an accepted message
    // then has one.
    Check((status == B_OK) == model.has_value());
    if (status != B_OK) {
        Check(message.what == 0 && message.IsEmpty() && message.CountNames() == 0);
        return 0;
    }
    CheckAgainstModel(message, *model);

    std::string flattened;
    // The size is compared on its own before flattening, so a wrong prediction is caught even if
    // Flatten writes the right bytes.
    Check(message.FlattenedSize() == static_cast<ssize_t>(size));
    Check(message.Flatten(&flattened) == B_OK);
    // Compared with the raw input, not with the model, so each accepted message has just one flat
    // form. The sizes are tested first to keep memcmp within both buffers.
    Check(flattened.size() == size && memcmp(flattened.data(), data, size) == 0);

    std::string rebuilt;
    Check(Rebuild(message).Flatten(&rebuilt) == B_OK);
    Check(rebuilt == flattened);

    // The copy constructor must carry over the code, the fields and their order, or the copied
    // bytes would differ.
    BMessage copy(message);
    std::string copied;
    Check(copy.Flatten(&copied) == B_OK && copied == flattened);
    return 0;
}
