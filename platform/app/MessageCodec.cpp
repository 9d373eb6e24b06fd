/*
 * Turns a list of typed, named fields into one flat byte string and back. Writing takes two calls:
 * FlattenedSize tells the caller how large a buffer to provide, then Write fills it through a
 * cursor that the Put functions move along. Reading goes through a Reader that counts down the
 * bytes left, while ReadField puts what it takes through IsValidName and IsValidValue. The
 * caller's field list is replaced only after the whole input has passed.
 */
#include "MessageCodec.h"

#include <TypeConstants.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace {

constexpr char kMagic[4] = { 'Q', 'M', 'S', 'G' };
constexpr uint32 kVersion = 1;
// Magic, version, total size, what and field count at 4 bytes each make 20, the size of a message
// without fields.
constexpr size_t kHeaderSize = 4 + 4 + 4 + 4 + 4;

// The cursor is passed by reference so that consecutive calls write one after another. Names and
// values have any length, so the cursor may be unaligned, which memcpy allows and a uint32 store
// would not.
void PutUInt32(char*& out, uint32 value)
{
    std::memcpy(out, &value, sizeof(value));
    out += sizeof(value);
}

void PutBytes(char*& out, const std::string& bytes)
{
    PutUInt32(out, static_cast<uint32>(bytes.size()));
    std::memcpy(out, bytes.data(), bytes.size());
    out += bytes.size();
}

// Reads from a byte range that it never leaves; every read says whether the bytes
// were there.
class Reader {
public:
    Reader(const char* data, size_t size)
        : fData(data)
        , fLeft(size)
    {
    }

    bool UInt32(uint32* value)
    {
        if (fLeft < sizeof(*value))
            return false;
        std::memcpy(value, fData, sizeof(*value));
        Skip(sizeof(*value));
        return true;
    }

    bool Bytes(size_t count, std::string* bytes)
    {
        // Comparing the count with what is left, rather than adding it to the pointer, cannot
        // overflow however large the count is.
        if (fLeft < count)
            return false;
        bytes->assign(fData, count);
        Skip(count);
        return true;
    }

    bool SizedBytes(std::string* bytes)
    {
        uint32 length;
        // The length is used only after it was read: when UInt32 fails, && keeps Bytes from
        // running.
        return UInt32(&length) && Bytes(length, bytes);
    }

    size_t Left() const { return fLeft; }

private:
    void Skip(size_t count)
    {
        fData += count;
        fLeft -= count;
    }

    const char* fData;
    size_t fLeft;
};

bool ReadField(Reader& reader, MessageField* field)
{
    uint32 type;
    uint32 count;
    if (!reader.UInt32(&type) || !reader.SizedBytes(&field->name) || !reader.UInt32(&count))
        return false;
    if (!MessageCodec::IsValidName(field->name) || count == 0 || type == B_ANY_TYPE)
        return false;
    field->type = type;
    // The count comes from the input, so no memory is reserved for it. Each value takes at least
    // its 4 length bytes, so a count that is too large ends in a failed read.
    for (uint32 i = 0; i < count; i++) {
        std::string value;
        if (!reader.SizedBytes(&value) || !MessageCodec::IsValidValue(type, value))
            return false;
        field->values.push_back(std::move(value));
    }
    return true;
}

size_t FixedSize(type_code type)
{
    switch (type) {
    case B_BOOL_TYPE:
        return 1;
    case B_INT32_TYPE:
    case B_FLOAT_TYPE:
        return 4;
    case B_INT64_TYPE:
    case B_POINT_TYPE:
        return 8;
    case B_RECT_TYPE:
        return 16;
    default:
        // Zero stands for a type without a fixed size, which IsValidValue then accepts at any
        // length.
        return 0;
    }
}

} // namespace

size_t MessageCodec::FlattenedSize(const std::vector<MessageField>& fields)
{
    // Summed in 64 bits so that the check below can see a total beyond 32 bits. One int32 field
    // named "a" with one value gives 20 + (4 + 4 + 1 + 4) + (4 + 4) = 41.
    uint64 size = kHeaderSize;
    for (const MessageField& field : fields) {
        size += 4 + 4 + field.name.size() + 4;
        for (const std::string& value : field.values)
            size += 4 + value.size();
        if (size > UINT32_MAX)
            return SIZE_MAX;
    }
    return static_cast<size_t>(size);
}

void MessageCodec::Write(uint32 what, const std::vector<MessageField>& fields, char* out)
{
    std::memcpy(out, kMagic, sizeof(kMagic));
    out += sizeof(kMagic);
    PutUInt32(out, kVersion);
    PutUInt32(out, static_cast<uint32>(FlattenedSize(fields)));
    PutUInt32(out, what);
    PutUInt32(out, static_cast<uint32>(fields.size()));
    for (const MessageField& field : fields) {
        PutUInt32(out, field.type);
        PutBytes(out, field.name);
        PutUInt32(out, static_cast<uint32>(field.values.size()));
        for (const std::string& value : field.values)
            PutBytes(out, value);
    }
}

status_t MessageCodec::Read(
    const char* data, size_t size, uint32* what, std::vector<MessageField>* fields)
{
    Reader reader(data, size);
    std::string magic;
    uint32 version;
    uint32 totalSize;
    uint32 count;
    // The tests run in the order of the layout and stop at the first failure. The caller's what is
    // written on the way, so it may have changed even when B_BAD_DATA is returned.
    if (!reader.Bytes(sizeof(kMagic), &magic) || magic != std::string_view(kMagic, 4)
        || !reader.UInt32(&version) || version != kVersion || !reader.UInt32(&totalSize)
        || totalSize != size || !reader.UInt32(what) || !reader.UInt32(&count))
        return B_BAD_DATA;

    std::vector<MessageField> result;
    std::unordered_set<std::string> names;
    for (uint32 i = 0; i < count; i++) {
        MessageField field;
        // insert reports false in second for a name already seen, which rejects duplicate fields.
        if (!ReadField(reader, &field) || !names.insert(field.name).second)
            return B_BAD_DATA;
        result.push_back(std::move(field));
    }
    if (reader.Left() != 0)
        return B_BAD_DATA;
    *fields = std::move(result);
    return B_OK;
}

bool MessageCodec::IsValidValue(type_code type, const std::string& bytes)
{
    switch (type) {
    case B_ANY_TYPE:
        return false;
    case B_STRING_TYPE:
        return bytes.find('\0') == std::string::npos;
    case B_REF_TYPE: {
        // For "/a", NUL, "b" the separator is at 2 and the search from 3 finds no other, so the
        // value passes. Either part may be empty.
        size_t separator = bytes.find('\0');
        return separator != std::string::npos
            && bytes.find('\0', separator + 1) == std::string::npos;
    }
    case B_BOOL_TYPE:
        return bytes.size() == 1 && (bytes[0] == 0 || bytes[0] == 1);
    default:
        size_t size = FixedSize(type);
        return size == 0 || bytes.size() == size;
    }
}

bool MessageCodec::IsValidName(const std::string& name)
{
    return !name.empty() && name.size() <= kMaxNameLength && name.find('\0') == std::string::npos;
}
