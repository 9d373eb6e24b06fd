/*
 * Keeps a message's fields as a flat list of names, each with one type code and a row of byte
 * strings, and turns C++ values into those bytes and back. The public typed calls pass through
 * AddTyped, FindTyped, ReplaceTyped or GetTyped, which pick the type code from kTypeOf and the
 * byte form from the Encode and Decode overloads. Below them, AddValue, FindValue and ReplaceValue
 * do the checking and touch the list, so the rules on names, types and indexes live there.
 * MessageCodec decides which names and values are acceptable and reads and writes the flattened
 * form.
 */
#include "Message.h"

#include "MessageCodec.h"

#include <cstring>
#include <type_traits>
#include <utility>

namespace {

// Each value type's code and the bytes it is kept as. Strings are kept without
// their NUL, refs as the folder and the name joined by one. The bytes Decode
// reads have been checked to be of the type's shape.
template <typename T> constexpr type_code kTypeOf = B_ANY_TYPE;
// Both string types share one code, so a string added from a const char* can be found as a BString
// and the other way round. A type without a line here keeps B_ANY_TYPE, which FindTyped rejects at
// compile time.
template <> constexpr type_code kTypeOf<const char*> = B_STRING_TYPE;
template <> constexpr type_code kTypeOf<BString> = B_STRING_TYPE;
template <> constexpr type_code kTypeOf<int32> = B_INT32_TYPE;
template <> constexpr type_code kTypeOf<int64> = B_INT64_TYPE;
template <> constexpr type_code kTypeOf<bool> = B_BOOL_TYPE;
template <> constexpr type_code kTypeOf<float> = B_FLOAT_TYPE;
template <> constexpr type_code kTypeOf<BPoint> = B_POINT_TYPE;
template <> constexpr type_code kTypeOf<BRect> = B_RECT_TYPE;
template <> constexpr type_code kTypeOf<entry_ref> = B_REF_TYPE;

// Numbers are kept as their own bytes.
template <typename T> std::string Encode(T value)
{
    // Stops a type without its own overload from being stored as raw memory, which for a class
    // could include pointers or padding.
    static_assert(std::is_arithmetic_v<T>);
    return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
}

template <typename T> void Decode(const std::string& bytes, T* value)
{
    static_assert(std::is_arithmetic_v<T>);
    // Copies instead of casting the pointer, because the string's buffer need not be aligned for
    // T.
    std::memcpy(value, bytes.data(), sizeof(T));
}

// A bool is one byte, and any byte but 0 reads as true.
std::string Encode(bool value)
{
    // Being an exact match and not a template, this overload wins over the one for numbers, so the
    // stored size doesn't depend on sizeof(bool).
    return std::string(1, value ? 1 : 0);
}

void Decode(const std::string& bytes, bool* value)
{
    *value = bytes[0] != 0;
}

std::string Encode(const char* string)
{
    return string;
}

// Hands out a pointer into the stored bytes without copying, which is why the string lives only as
// long as the value stays unchanged in the message. The BString overload below makes a copy that
// outlives it.
void Decode(const std::string& bytes, const char** string)
{
    *string = bytes.c_str();
}

void Decode(const std::string& bytes, BString* string)
{
    string->SetTo(bytes.c_str());
}

std::string Encode(BPoint point)
{
    // Two floats make 8 bytes, x first. The order is part of the stored form, so Decode must
    // change together with it; the same holds for the 16 bytes of a rect.
    return Encode(point.x) + Encode(point.y);
}

std::string Encode(BRect rect)
{
    return Encode(rect.left) + Encode(rect.top) + Encode(rect.right) + Encode(rect.bottom);
}

std::string Encode(const entry_ref& ref)
{
    std::string bytes = ref.directory;
    // The separator has to be pushed as a character: appending "\0" as a C string would add
    // nothing. A directory "/tmp" and a name "a" become 6 bytes, with the NUL at offset 4.
    bytes.push_back('\0');
    bytes += ref.name;
    return bytes;
}

// Floats in a row, read in the order Encode wrote them.
void DecodeFloats(const std::string& bytes, float* values, size_t count)
{
    std::memcpy(values, bytes.data(), count * sizeof(float));
}

void Decode(const std::string& bytes, BPoint* point)
{
    float values[2];
    DecodeFloats(bytes, values, 2);
    *point = BPoint(values[0], values[1]);
}

void Decode(const std::string& bytes, BRect* rect)
{
    float values[4];
    DecodeFloats(bytes, values, 4);
    *rect = BRect(values[0], values[1], values[2], values[3]);
}

void Decode(const std::string& bytes, entry_ref* ref)
{
    // The first NUL ends the directory and the rest is the name: with the NUL at offset 4, the
    // directory is bytes 0 to 3 and the name starts at 5.
    size_t separator = bytes.find('\0');
    ref->directory = bytes.substr(0, separator);
    ref->name = bytes.substr(separator + 1);
}

} // namespace

BMessage::BMessage(uint32 command)
    : what(command)
{
}

// Leaves the target, the preferred flag and the control code at their in-class defaults, so a copy
// of a queued message doesn't inherit its delivery. A new content member must be added here and in
// the assignment by hand.
BMessage::BMessage(const BMessage& other)
    : what(other.what)
    , fFields(other.fFields)
{
}

// The assigned message keeps its own delivery state; only the command and the fields are replaced.
BMessage& BMessage::operator=(const BMessage& other)
{
    what = other.what;
    fFields = other.fFields;
    return *this;
}

BMessage::~BMessage() = default;

// A linear search that yields null when no name matches. The name must not be null, since it is
// compared as a C string; callers check that first.
const MessageField* BMessage::FindField(const char* name) const
{
    for (const MessageField& field : fFields) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

MessageField* BMessage::FindField(const char* name)
{
    // as_const selects the const overload; without it this method would call itself forever.
    // Casting the const away is sound because this object is not const here.
    return const_cast<MessageField*>(std::as_const(*this).FindField(name));
}

status_t BMessage::AddValue(const char* name, type_code type, std::string bytes)
{
    // Everything about the value is checked before the list is touched, so a refused value can't
    // leave behind a new name with no values.
    if (name == nullptr || !MessageCodec::IsValidName(name)
        || !MessageCodec::IsValidValue(type, bytes))
        return B_BAD_VALUE;
    MessageField* field = FindField(name);
    if (field == nullptr) {
        fFields.push_back(MessageField { name, type, {} });
        // Fetched after push_back, which may move the whole list to new memory. For the same
        // reason, pointers found earlier can dangle after a new name is added.
        field = &fFields.back();
    } else if (field->type != type) {
        // The first value fixes the type of a name. Adding an int32 under a name that holds
        // strings fails here and leaves the strings alone.
        return B_BAD_TYPE;
    }
    field->values.push_back(std::move(bytes));
    return B_OK;
}

// The checks run in a fixed order, name, type, then index, so a wrong type is reported even when
// the index is out of range too. The pointer is set only on B_OK, and callers leave theirs
// uninitialized until then.
status_t BMessage::FindValue(
    const char* name, type_code type, int32 index, const std::string** bytes) const
{
    if (name == nullptr)
        return B_BAD_VALUE;
    const MessageField* field = FindField(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    if (type != B_ANY_TYPE && field->type != type)
        return B_BAD_TYPE;
    // The negative test must come before the cast, which would turn -1 into a huge unsigned
    // number.
    if (index < 0 || static_cast<size_t>(index) >= field->values.size())
        return B_BAD_INDEX;
    *bytes = &field->values[static_cast<size_t>(index)];
    return B_OK;
}

// Swaps the bytes of an existing value in place, so the order and number of values stay as they
// were. A missing name or index is an error; nothing is added.
status_t BMessage::ReplaceValue(const char* name, type_code type, int32 index, std::string bytes)
{
    const std::string* found;
    status_t status = FindValue(name, type, index, &found);
    if (status != B_OK)
        return status;
    if (!MessageCodec::IsValidValue(type, bytes))
        return B_BAD_VALUE;
    *const_cast<std::string*>(found) = std::move(bytes);
    return B_OK;
}

template <typename T> status_t BMessage::AddTyped(const char* name, const T& value)
{
    // Encode builds its own copy before AddValue changes the list, so a string found in this same
    // message may be passed in as the new value.
    return AddValue(name, kTypeOf<T>, Encode(value));
}

template <typename T> status_t BMessage::FindTyped(const char* name, int32 index, T* value) const
{
    // Decode relies on the bytes having the shape of T, and only a matching type code ensures
    // that.
    static_assert(kTypeOf<T> != B_ANY_TYPE, "B_ANY_TYPE would find a value of any type");
    const std::string* bytes;
    if (value == nullptr)
        return B_BAD_VALUE;
    status_t status = FindValue(name, kTypeOf<T>, index, &bytes);
    if (status == B_OK)
        Decode(*bytes, value);
    return status;
}

template <typename T> status_t BMessage::ReplaceTyped(const char* name, int32 index, const T& value)
{
    return ReplaceValue(name, kTypeOf<T>, index, Encode(value));
}

// The status is ignored on purpose: FindTyped writes only on success, so a missing name or one of
// another type leaves the default in place to be returned.
template <typename T> T BMessage::GetTyped(const char* name, T defaultValue) const
{
    FindTyped(name, 0, &defaultValue);
    return defaultValue;
}

status_t BMessage::AddString(const char* name, const char* string)
{
    // Must be caught before Encode, which builds a std::string from the pointer and can't take
    // null.
    if (string == nullptr)
        return B_BAD_VALUE;
    return AddTyped(name, string);
}

status_t BMessage::AddString(const char* name, const BString& string)
{
    return AddString(name, string.String());
}

status_t BMessage::AddInt32(const char* name, int32 value)
{
    return AddTyped(name, value);
}

status_t BMessage::AddInt64(const char* name, int64 value)
{
    return AddTyped(name, value);
}

status_t BMessage::AddBool(const char* name, bool value)
{
    return AddTyped(name, value);
}

status_t BMessage::AddFloat(const char* name, float value)
{
    return AddTyped(name, value);
}

status_t BMessage::AddPoint(const char* name, BPoint point)
{
    return AddTyped(name, point);
}

status_t BMessage::AddRect(const char* name, BRect rect)
{
    return AddTyped(name, rect);
}

status_t BMessage::AddRef(const char* name, const entry_ref* ref)
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    return AddTyped(name, *ref);
}

// A null pointer with a size of 0 is passed on as an empty value; whether that suits the type is
// for AddValue to decide. With a positive size, null is refused.
status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
    if (numBytes < 0 || (data == nullptr && numBytes > 0))
        return B_BAD_VALUE;
    std::string bytes;
    if (numBytes > 0)
        bytes.assign(static_cast<const char*>(data), static_cast<size_t>(numBytes));
    return AddValue(name, type, std::move(bytes));
}

// The Find forms without an index read value 0 of the name, so they succeed on a name with several
// values and return the first.
status_t BMessage::FindString(const char* name, const char** string) const
{
    return FindTyped(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, const char** string) const
{
    return FindTyped(name, index, string);
}

status_t BMessage::FindString(const char* name, BString* string) const
{
    return FindTyped(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, BString* string) const
{
    return FindTyped(name, index, string);
}

status_t BMessage::FindInt32(const char* name, int32* value) const
{
    return FindTyped(name, 0, value);
}

status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
    return FindTyped(name, index, value);
}

status_t BMessage::FindInt64(const char* name, int64* value) const
{
    return FindTyped(name, 0, value);
}

status_t BMessage::FindInt64(const char* name, int32 index, int64* value) const
{
    return FindTyped(name, index, value);
}

status_t BMessage::FindBool(const char* name, bool* value) const
{
    return FindTyped(name, 0, value);
}

status_t BMessage::FindBool(const char* name, int32 index, bool* value) const
{
    return FindTyped(name, index, value);
}

status_t BMessage::FindFloat(const char* name, float* value) const
{
    return FindTyped(name, 0, value);
}

status_t BMessage::FindFloat(const char* name, int32 index, float* value) const
{
    return FindTyped(name, index, value);
}

status_t BMessage::FindPoint(const char* name, BPoint* point) const
{
    return FindTyped(name, 0, point);
}

status_t BMessage::FindPoint(const char* name, int32 index, BPoint* point) const
{
    return FindTyped(name, index, point);
}

status_t BMessage::FindRect(const char* name, BRect* rect) const
{
    return FindTyped(name, 0, rect);
}

status_t BMessage::FindRect(const char* name, int32 index, BRect* rect) const
{
    return FindTyped(name, index, rect);
}

status_t BMessage::FindRef(const char* name, entry_ref* ref) const
{
    return FindTyped(name, 0, ref);
}

status_t BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const
{
    return FindTyped(name, index, ref);
}

status_t BMessage::FindData(
    const char* name, type_code type, const void** data, ssize_t* numBytes) const
{
    return FindData(name, type, 0, data, numBytes);
}

// Returns the stored bytes as they are, so the size of a string excludes its NUL: "abc" gives 3.
status_t BMessage::FindData(
    const char* name, type_code type, int32 index, const void** data, ssize_t* numBytes) const
{
    const std::string* bytes;
    if (data == nullptr || numBytes == nullptr)
        return B_BAD_VALUE;
    status_t status = FindValue(name, type, index, &bytes);
    if (status == B_OK) {
        *data = bytes->data();
        *numBytes = static_cast<ssize_t>(bytes->size());
    }
    return status;
}

// The result points either into the message or at the caller's own default, so it is good only as
// long as both are.
const char* BMessage::GetString(const char* name, const char* defaultValue) const
{
    return GetTyped(name, defaultValue);
}

int32 BMessage::GetInt32(const char* name, int32 defaultValue) const
{
    return GetTyped(name, defaultValue);
}

bool BMessage::GetBool(const char* name, bool defaultValue) const
{
    return GetTyped(name, defaultValue);
}

float BMessage::GetFloat(const char* name, float defaultValue) const
{
    return GetTyped(name, defaultValue);
}

BPoint BMessage::GetPoint(const char* name, BPoint defaultValue) const
{
    return GetTyped(name, defaultValue);
}

// The Replace forms without an index change value 0 only; further values under the name stay.
status_t BMessage::ReplaceString(const char* name, const char* string)
{
    return ReplaceString(name, 0, string);
}

status_t BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
    if (string == nullptr)
        return B_BAD_VALUE;
    return ReplaceTyped(name, index, string);
}

status_t BMessage::ReplaceInt32(const char* name, int32 value)
{
    return ReplaceInt32(name, 0, value);
}

status_t BMessage::ReplaceInt32(const char* name, int32 index, int32 value)
{
    return ReplaceTyped(name, index, value);
}

status_t BMessage::ReplaceInt64(const char* name, int64 value)
{
    return ReplaceInt64(name, 0, value);
}

status_t BMessage::ReplaceInt64(const char* name, int32 index, int64 value)
{
    return ReplaceTyped(name, index, value);
}

status_t BMessage::ReplaceBool(const char* name, bool value)
{
    return ReplaceBool(name, 0, value);
}

status_t BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
    return ReplaceTyped(name, index, value);
}

status_t BMessage::ReplaceFloat(const char* name, float value)
{
    return ReplaceFloat(name, 0, value);
}

status_t BMessage::ReplaceFloat(const char* name, int32 index, float value)
{
    return ReplaceTyped(name, index, value);
}

status_t BMessage::ReplacePoint(const char* name, BPoint point)
{
    return ReplacePoint(name, 0, point);
}

status_t BMessage::ReplacePoint(const char* name, int32 index, BPoint point)
{
    return ReplaceTyped(name, index, point);
}

status_t BMessage::ReplaceRect(const char* name, BRect rect)
{
    return ReplaceRect(name, 0, rect);
}

status_t BMessage::ReplaceRect(const char* name, int32 index, BRect rect)
{
    return ReplaceTyped(name, index, rect);
}

status_t BMessage::ReplaceRef(const char* name, const entry_ref* ref)
{
    return ReplaceRef(name, 0, ref);
}

status_t BMessage::ReplaceRef(const char* name, int32 index, const entry_ref* ref)
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    return ReplaceTyped(name, index, *ref);
}

bool BMessage::HasString(const char* name, int32 index) const
{
    return HasData(name, B_STRING_TYPE, index);
}

bool BMessage::HasInt32(const char* name, int32 index) const
{
    return HasData(name, B_INT32_TYPE, index);
}

bool BMessage::HasInt64(const char* name, int32 index) const
{
    return HasData(name, B_INT64_TYPE, index);
}

bool BMessage::HasBool(const char* name, int32 index) const
{
    return HasData(name, B_BOOL_TYPE, index);
}

bool BMessage::HasFloat(const char* name, int32 index) const
{
    return HasData(name, B_FLOAT_TYPE, index);
}

bool BMessage::HasPoint(const char* name, int32 index) const
{
    return HasData(name, B_POINT_TYPE, index);
}

bool BMessage::HasRect(const char* name, int32 index) const
{
    return HasData(name, B_RECT_TYPE, index);
}

bool BMessage::HasRef(const char* name, int32 index) const
{
    return HasData(name, B_REF_TYPE, index);
}

// Runs the same lookup as the Find calls and drops the bytes, so a null name or a negative index
// simply gives false. With B_ANY_TYPE it asks whether the name has a value at that index at all.
bool BMessage::HasData(const char* name, type_code type, int32 index) const
{
    const std::string* bytes;
    return FindValue(name, type, index, &bytes) == B_OK;
}

// Either output may be null when the caller doesn't need it, and neither is written on failure.
status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
    if (name == nullptr)
        return B_BAD_VALUE;
    const MessageField* field = FindField(name);
    if (field == nullptr)
        return B_NAME_NOT_FOUND;
    if (typeFound != nullptr)
        *typeFound = field->type;
    if (countFound != nullptr)
        *countFound = static_cast<int32>(field->values.size());
    return B_OK;
}

status_t BMessage::GetInfo(type_code type, int32 index, const char** nameFound,
    type_code* typeFound, int32* countFound) const
{
    if (index < 0)
        return B_BAD_INDEX;
    int32 seen = 0;
    for (const MessageField& field : fFields) {
        if (type != B_ANY_TYPE && field.type != type)
            continue;
        // Counts only names that passed the type test. With a (int32), b (string) and c (int32),
        // asking for B_INT32_TYPE at index 1 skips a, passes over b uncounted and stops at c.
        if (seen++ < index)
            continue;
        if (nameFound != nullptr)
            *nameFound = field.name.c_str();
        if (typeFound != nullptr)
            *typeFound = field.type;
        if (countFound != nullptr)
            *countFound = static_cast<int32>(field.values.size());
        return B_OK;
    }
    // Tells "no name of this type", which includes an empty message, from "fewer names than the
    // index asks for".
    return seen == 0 ? B_BAD_TYPE : B_BAD_INDEX;
}

// Counts names, not values: a name with three int32 values adds one. The result is the upper bound
// for the index of the GetInfo call above.
int32 BMessage::CountNames(type_code type) const
{
    int32 count = 0;
    for (const MessageField& field : fFields) {
        if (type == B_ANY_TYPE || field.type == type)
            count++;
    }
    return count;
}

// Looks at the fields alone, so a message with a command but no fields is empty.
bool BMessage::IsEmpty() const
{
    return fFields.empty();
}

// Keeps the command code, unlike Unflatten, which resets it as well.
status_t BMessage::MakeEmpty()
{
    fFields.clear();
    return B_OK;
}

status_t BMessage::RemoveName(const char* name)
{
    if (name == nullptr)
        return B_BAD_VALUE;
    for (auto it = fFields.begin(); it != fFields.end(); ++it) {
        if (it->name == name) {
            fFields.erase(it);
            // Returns at once because the erase has invalidated the iterator. One match is enough,
            // as AddValue reuses an existing name instead of adding it twice.
            return B_OK;
        }
    }
    return B_NAME_NOT_FOUND;
}

status_t BMessage::RemoveData(const char* name, int32 index)
{
    const std::string* bytes;
    status_t status = FindValue(name, B_ANY_TYPE, index, &bytes);
    if (status != B_OK)
        return status;
    MessageField* field = FindField(name);
    // FindValue has already proved the index to be in range. Later values move down: removing
    // index 1 of 5, 6, 7 leaves 7 at index 1.
    field->values.erase(field->values.begin() + index);
    // Keeps the rule that a listed name has at least one value; otherwise CountNames and IsEmpty
    // would still count a name with nothing in it.
    if (field->values.empty())
        RemoveName(name);
    return B_OK;
}

ssize_t BMessage::FlattenedSize() const
{
    size_t size = MessageCodec::FlattenedSize(fFields);
    // The codec reports a message too large to flatten as SIZE_MAX, which has to become an error
    // code before the cast to a signed size.
    if (size == SIZE_MAX)
        return B_BAD_VALUE;
    return static_cast<ssize_t>(size);
}

status_t BMessage::Flatten(char* buffer, ssize_t size) const
{
    ssize_t needed = FlattenedSize();
    // The negative test is needed on its own: an error code is below any valid size, so the size
    // comparison alone would let it through to Write.
    if (needed < 0 || buffer == nullptr || size < needed)
        return B_BAD_VALUE;
    MessageCodec::Write(what, fFields, buffer);
    return B_OK;
}

status_t BMessage::Flatten(std::string* bytes) const
{
    ssize_t needed = FlattenedSize();
    if (needed < 0 || bytes == nullptr)
        return B_BAD_VALUE;
    // Sized exactly before writing, so earlier contents of the string are replaced, not appended
    // to. On failure the string is left as it was.
    bytes->resize(static_cast<size_t>(needed));
    MessageCodec::Write(what, fFields, bytes->data());
    return B_OK;
}

status_t BMessage::Unflatten(const char* buffer, ssize_t size)
{
    // Emptied first so that every failure below leaves an empty message. The buffer must therefore
    // not point into this message's own values, which are freed here.
    what = 0;
    fFields.clear();
    if (buffer == nullptr || size < 0)
        return B_BAD_VALUE;
    uint32 command;
    // Read into locals, so that fields decoded before an error turns up don't end up in the
    // message.
    std::vector<MessageField> fields;
    status_t status = MessageCodec::Read(buffer, static_cast<size_t>(size), &command, &fields);
    if (status != B_OK)
        return status;
    what = command;
    fFields = std::move(fields);
    return B_OK;
}

status_t BMessage::Unflatten(const std::string& bytes)
{
    return Unflatten(bytes.data(), static_cast<ssize_t>(bytes.size()));
}
