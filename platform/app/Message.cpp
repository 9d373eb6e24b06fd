#include "Message.h"

#include "MessageCodec.h"

#include <cstring>
#include <utility>

namespace {

template <typename T> std::string BytesOf(const T& value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
}

std::string PointBytes(BPoint point)
{
    float values[2] = { point.x, point.y };
    return BytesOf(values);
}

std::string RectBytes(BRect rect)
{
    float values[4] = { rect.left, rect.top, rect.right, rect.bottom };
    return BytesOf(values);
}

std::string RefBytes(const entry_ref& ref)
{
    std::string bytes = ref.directory;
    bytes.push_back('\0');
    bytes += ref.name;
    return bytes;
}

} // namespace

BMessage::BMessage(uint32 command)
    : what(command)
{
}

BMessage::BMessage(const BMessage& other)
    : what(other.what)
    , fFields(other.fFields)
{
}

BMessage& BMessage::operator=(const BMessage& other)
{
    what = other.what;
    fFields = other.fFields;
    return *this;
}

BMessage::~BMessage() = default;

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
    return const_cast<MessageField*>(std::as_const(*this).FindField(name));
}

status_t BMessage::AddValue(const char* name, type_code type, std::string bytes)
{
    if (name == nullptr || !MessageCodec::IsValidName(name)
        || !MessageCodec::IsValidValue(type, bytes))
        return B_BAD_VALUE;
    MessageField* field = FindField(name);
    if (field == nullptr) {
        fFields.push_back(MessageField { name, type, {} });
        field = &fFields.back();
    } else if (field->type != type) {
        return B_BAD_TYPE;
    }
    field->values.push_back(std::move(bytes));
    return B_OK;
}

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
    if (index < 0 || static_cast<size_t>(index) >= field->values.size())
        return B_BAD_INDEX;
    *bytes = &field->values[static_cast<size_t>(index)];
    return B_OK;
}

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

template <typename T>
status_t BMessage::FindFixed(const char* name, type_code type, int32 index, T* value) const
{
    const std::string* bytes;
    if (value == nullptr)
        return B_BAD_VALUE;
    status_t status = FindValue(name, type, index, &bytes);
    if (status == B_OK)
        std::memcpy(value, bytes->data(), sizeof(T));
    return status;
}

status_t BMessage::AddString(const char* name, const char* string)
{
    if (string == nullptr)
        return B_BAD_VALUE;
    return AddValue(name, B_STRING_TYPE, string);
}

status_t BMessage::AddString(const char* name, const BString& string)
{
    return AddString(name, string.String());
}

status_t BMessage::AddInt32(const char* name, int32 value)
{
    return AddValue(name, B_INT32_TYPE, BytesOf(value));
}

status_t BMessage::AddInt64(const char* name, int64 value)
{
    return AddValue(name, B_INT64_TYPE, BytesOf(value));
}

status_t BMessage::AddBool(const char* name, bool value)
{
    return AddValue(name, B_BOOL_TYPE, std::string(1, value ? 1 : 0));
}

status_t BMessage::AddFloat(const char* name, float value)
{
    return AddValue(name, B_FLOAT_TYPE, BytesOf(value));
}

status_t BMessage::AddPoint(const char* name, BPoint point)
{
    return AddValue(name, B_POINT_TYPE, PointBytes(point));
}

status_t BMessage::AddRect(const char* name, BRect rect)
{
    return AddValue(name, B_RECT_TYPE, RectBytes(rect));
}

status_t BMessage::AddRef(const char* name, const entry_ref* ref)
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    return AddValue(name, B_REF_TYPE, RefBytes(*ref));
}

status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
    if (numBytes < 0 || (data == nullptr && numBytes > 0))
        return B_BAD_VALUE;
    std::string bytes;
    if (numBytes > 0)
        bytes.assign(static_cast<const char*>(data), static_cast<size_t>(numBytes));
    return AddValue(name, type, std::move(bytes));
}

status_t BMessage::FindString(const char* name, const char** string) const
{
    return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, const char** string) const
{
    const std::string* bytes;
    if (string == nullptr)
        return B_BAD_VALUE;
    status_t status = FindValue(name, B_STRING_TYPE, index, &bytes);
    if (status == B_OK)
        *string = bytes->c_str();
    return status;
}

status_t BMessage::FindString(const char* name, BString* string) const
{
    return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, BString* string) const
{
    const char* text;
    if (string == nullptr)
        return B_BAD_VALUE;
    status_t status = FindString(name, index, &text);
    if (status == B_OK)
        string->SetTo(text);
    return status;
}

status_t BMessage::FindInt32(const char* name, int32* value) const
{
    return FindFixed(name, B_INT32_TYPE, 0, value);
}

status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
    return FindFixed(name, B_INT32_TYPE, index, value);
}

status_t BMessage::FindInt64(const char* name, int64* value) const
{
    return FindFixed(name, B_INT64_TYPE, 0, value);
}

status_t BMessage::FindInt64(const char* name, int32 index, int64* value) const
{
    return FindFixed(name, B_INT64_TYPE, index, value);
}

status_t BMessage::FindBool(const char* name, bool* value) const
{
    return FindBool(name, 0, value);
}

status_t BMessage::FindBool(const char* name, int32 index, bool* value) const
{
    uint8 byte;
    if (value == nullptr)
        return B_BAD_VALUE;
    status_t status = FindFixed(name, B_BOOL_TYPE, index, &byte);
    if (status == B_OK)
        *value = byte != 0;
    return status;
}

status_t BMessage::FindFloat(const char* name, float* value) const
{
    return FindFixed(name, B_FLOAT_TYPE, 0, value);
}

status_t BMessage::FindFloat(const char* name, int32 index, float* value) const
{
    return FindFixed(name, B_FLOAT_TYPE, index, value);
}

status_t BMessage::FindPoint(const char* name, BPoint* point) const
{
    return FindPoint(name, 0, point);
}

status_t BMessage::FindPoint(const char* name, int32 index, BPoint* point) const
{
    float values[2];
    if (point == nullptr)
        return B_BAD_VALUE;
    status_t status = FindFixed(name, B_POINT_TYPE, index, &values);
    if (status == B_OK)
        *point = BPoint(values[0], values[1]);
    return status;
}

status_t BMessage::FindRect(const char* name, BRect* rect) const
{
    return FindRect(name, 0, rect);
}

status_t BMessage::FindRect(const char* name, int32 index, BRect* rect) const
{
    float values[4];
    if (rect == nullptr)
        return B_BAD_VALUE;
    status_t status = FindFixed(name, B_RECT_TYPE, index, &values);
    if (status == B_OK)
        *rect = BRect(values[0], values[1], values[2], values[3]);
    return status;
}

status_t BMessage::FindRef(const char* name, entry_ref* ref) const
{
    return FindRef(name, 0, ref);
}

status_t BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const
{
    const std::string* bytes;
    if (ref == nullptr)
        return B_BAD_VALUE;
    status_t status = FindValue(name, B_REF_TYPE, index, &bytes);
    if (status == B_OK) {
        size_t separator = bytes->find('\0');
        ref->directory = bytes->substr(0, separator);
        ref->name = bytes->substr(separator + 1);
    }
    return status;
}

status_t BMessage::FindData(
    const char* name, type_code type, const void** data, ssize_t* numBytes) const
{
    return FindData(name, type, 0, data, numBytes);
}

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

const char* BMessage::GetString(const char* name, const char* defaultValue) const
{
    const char* value = defaultValue;
    FindString(name, &value);
    return value;
}

int32 BMessage::GetInt32(const char* name, int32 defaultValue) const
{
    int32 value = defaultValue;
    FindInt32(name, &value);
    return value;
}

bool BMessage::GetBool(const char* name, bool defaultValue) const
{
    bool value = defaultValue;
    FindBool(name, &value);
    return value;
}

float BMessage::GetFloat(const char* name, float defaultValue) const
{
    float value = defaultValue;
    FindFloat(name, &value);
    return value;
}

BPoint BMessage::GetPoint(const char* name, BPoint defaultValue) const
{
    BPoint value = defaultValue;
    FindPoint(name, &value);
    return value;
}

status_t BMessage::ReplaceString(const char* name, const char* string)
{
    return ReplaceString(name, 0, string);
}

status_t BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
    if (string == nullptr)
        return B_BAD_VALUE;
    return ReplaceValue(name, B_STRING_TYPE, index, string);
}

status_t BMessage::ReplaceInt32(const char* name, int32 value)
{
    return ReplaceInt32(name, 0, value);
}

status_t BMessage::ReplaceInt32(const char* name, int32 index, int32 value)
{
    return ReplaceValue(name, B_INT32_TYPE, index, BytesOf(value));
}

status_t BMessage::ReplaceInt64(const char* name, int64 value)
{
    return ReplaceInt64(name, 0, value);
}

status_t BMessage::ReplaceInt64(const char* name, int32 index, int64 value)
{
    return ReplaceValue(name, B_INT64_TYPE, index, BytesOf(value));
}

status_t BMessage::ReplaceBool(const char* name, bool value)
{
    return ReplaceBool(name, 0, value);
}

status_t BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
    return ReplaceValue(name, B_BOOL_TYPE, index, std::string(1, value ? 1 : 0));
}

status_t BMessage::ReplaceFloat(const char* name, float value)
{
    return ReplaceFloat(name, 0, value);
}

status_t BMessage::ReplaceFloat(const char* name, int32 index, float value)
{
    return ReplaceValue(name, B_FLOAT_TYPE, index, BytesOf(value));
}

status_t BMessage::ReplacePoint(const char* name, BPoint point)
{
    return ReplacePoint(name, 0, point);
}

status_t BMessage::ReplacePoint(const char* name, int32 index, BPoint point)
{
    return ReplaceValue(name, B_POINT_TYPE, index, PointBytes(point));
}

status_t BMessage::ReplaceRect(const char* name, BRect rect)
{
    return ReplaceRect(name, 0, rect);
}

status_t BMessage::ReplaceRect(const char* name, int32 index, BRect rect)
{
    return ReplaceValue(name, B_RECT_TYPE, index, RectBytes(rect));
}

status_t BMessage::ReplaceRef(const char* name, const entry_ref* ref)
{
    return ReplaceRef(name, 0, ref);
}

status_t BMessage::ReplaceRef(const char* name, int32 index, const entry_ref* ref)
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    return ReplaceValue(name, B_REF_TYPE, index, RefBytes(*ref));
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

bool BMessage::HasData(const char* name, type_code type, int32 index) const
{
    const std::string* bytes;
    return FindValue(name, type, index, &bytes) == B_OK;
}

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
    return seen == 0 ? B_BAD_TYPE : B_BAD_INDEX;
}

int32 BMessage::CountNames(type_code type) const
{
    int32 count = 0;
    for (const MessageField& field : fFields) {
        if (type == B_ANY_TYPE || field.type == type)
            count++;
    }
    return count;
}

bool BMessage::IsEmpty() const
{
    return fFields.empty();
}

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
    field->values.erase(field->values.begin() + index);
    if (field->values.empty())
        RemoveName(name);
    return B_OK;
}

ssize_t BMessage::FlattenedSize() const
{
    size_t size = MessageCodec::FlattenedSize(fFields);
    if (size == SIZE_MAX)
        return B_BAD_VALUE;
    return static_cast<ssize_t>(size);
}

status_t BMessage::Flatten(char* buffer, ssize_t size) const
{
    ssize_t needed = FlattenedSize();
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
    bytes->resize(static_cast<size_t>(needed));
    MessageCodec::Write(what, fFields, bytes->data());
    return B_OK;
}

status_t BMessage::Unflatten(const char* buffer, ssize_t size)
{
    what = 0;
    fFields.clear();
    if (buffer == nullptr || size < 0)
        return B_BAD_VALUE;
    uint32 command;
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
