#pragma once

#include <EntryRef.h>
#include <MessageField.h>
#include <Point.h>
#include <Rect.h>
#include <String.h>
#include <SupportDefs.h>
#include <TypeConstants.h>

#include <string>
#include <sys/types.h>
#include <vector>

class BHandler;

// A command code with named, typed fields. Each name holds one or more values of
// one type; values are kept as the bytes of their type, so a message copies,
// compares and flattens without knowing what its fields mean.
//
// Find calls return B_OK, B_BAD_VALUE (null argument), B_NAME_NOT_FOUND, B_BAD_TYPE
// or B_BAD_INDEX, and leave the target untouched unless they succeed. Strings found
// with the const char** forms stay owned by the message until it changes.
//
// Flatten writes a self-describing byte string that Unflatten reads back; it is the
// form in which messages leave the process (the clipboard), so Unflatten treats its
// input as hostile: every length is checked, and anything that is not exactly a
// message written by Flatten is refused, leaving the message empty.
class BMessage {
public:
    BMessage(uint32 what = 0);
    BMessage(const BMessage& other);
    BMessage& operator=(const BMessage& other);
    ~BMessage();

    uint32 what;

    status_t AddString(const char* name, const char* string);
    status_t AddString(const char* name, const BString& string);
    status_t AddInt32(const char* name, int32 value);
    status_t AddInt64(const char* name, int64 value);
    status_t AddBool(const char* name, bool value);
    status_t AddFloat(const char* name, float value);
    status_t AddPoint(const char* name, BPoint point);
    status_t AddRect(const char* name, BRect rect);
    status_t AddRef(const char* name, const entry_ref* ref);
    // Appends the bytes as one value of the given type. A type this class knows
    // must come with bytes of that type's shape (four bytes for B_INT32_TYPE, a
    // string without NUL bytes for B_STRING_TYPE, ...); B_ANY_TYPE is refused.
    status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes);

    status_t FindString(const char* name, const char** string) const;
    status_t FindString(const char* name, int32 index, const char** string) const;
    status_t FindString(const char* name, BString* string) const;
    status_t FindString(const char* name, int32 index, BString* string) const;
    status_t FindInt32(const char* name, int32* value) const;
    status_t FindInt32(const char* name, int32 index, int32* value) const;
    status_t FindInt64(const char* name, int64* value) const;
    status_t FindInt64(const char* name, int32 index, int64* value) const;
    status_t FindBool(const char* name, bool* value) const;
    status_t FindBool(const char* name, int32 index, bool* value) const;
    status_t FindFloat(const char* name, float* value) const;
    status_t FindFloat(const char* name, int32 index, float* value) const;
    status_t FindPoint(const char* name, BPoint* point) const;
    status_t FindPoint(const char* name, int32 index, BPoint* point) const;
    status_t FindRect(const char* name, BRect* rect) const;
    status_t FindRect(const char* name, int32 index, BRect* rect) const;
    status_t FindRef(const char* name, entry_ref* ref) const;
    status_t FindRef(const char* name, int32 index, entry_ref* ref) const;
    // B_ANY_TYPE finds a value of whatever type the name holds. The bytes stay
    // owned by the message until it changes.
    status_t FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const;
    status_t FindData(
        const char* name, type_code type, int32 index, const void** data, ssize_t* numBytes) const;

    // The first value under the name, or the default when there is none of the type.
    const char* GetString(const char* name, const char* defaultValue) const;
    int32 GetInt32(const char* name, int32 defaultValue) const;
    bool GetBool(const char* name, bool defaultValue) const;
    float GetFloat(const char* name, float defaultValue) const;
    BPoint GetPoint(const char* name, BPoint defaultValue) const;

    status_t ReplaceString(const char* name, const char* string);
    status_t ReplaceString(const char* name, int32 index, const char* string);
    status_t ReplaceInt32(const char* name, int32 value);
    status_t ReplaceInt32(const char* name, int32 index, int32 value);
    status_t ReplaceInt64(const char* name, int64 value);
    status_t ReplaceInt64(const char* name, int32 index, int64 value);
    status_t ReplaceBool(const char* name, bool value);
    status_t ReplaceBool(const char* name, int32 index, bool value);
    status_t ReplaceFloat(const char* name, float value);
    status_t ReplaceFloat(const char* name, int32 index, float value);
    status_t ReplacePoint(const char* name, BPoint point);
    status_t ReplacePoint(const char* name, int32 index, BPoint point);
    status_t ReplaceRect(const char* name, BRect rect);
    status_t ReplaceRect(const char* name, int32 index, BRect rect);
    status_t ReplaceRef(const char* name, const entry_ref* ref);
    status_t ReplaceRef(const char* name, int32 index, const entry_ref* ref);

    bool HasString(const char* name, int32 index = 0) const;
    bool HasInt32(const char* name, int32 index = 0) const;
    bool HasInt64(const char* name, int32 index = 0) const;
    bool HasBool(const char* name, int32 index = 0) const;
    bool HasFloat(const char* name, int32 index = 0) const;
    bool HasPoint(const char* name, int32 index = 0) const;
    bool HasRect(const char* name, int32 index = 0) const;
    bool HasRef(const char* name, int32 index = 0) const;
    bool HasData(const char* name, type_code type, int32 index = 0) const;

    // The type and number of values under a name.
    status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = nullptr) const;
    // The index-th name (in the order names were added) among those of the given
    // type, or of any type for B_ANY_TYPE.
    status_t GetInfo(type_code type, int32 index, const char** nameFound, type_code* typeFound,
        int32* countFound = nullptr) const;
    int32 CountNames(type_code type = B_ANY_TYPE) const;
    bool IsEmpty() const;
    status_t MakeEmpty();
    status_t RemoveName(const char* name);
    // Removes one value; a name left without values is removed.
    status_t RemoveData(const char* name, int32 index = 0);

    // The flattened size, or B_BAD_VALUE for a message too large to flatten.
    ssize_t FlattenedSize() const;
    // B_BAD_VALUE when the buffer is null or smaller than FlattenedSize().
    status_t Flatten(char* buffer, ssize_t size) const;
    status_t Flatten(std::string* bytes) const;
    // B_BAD_VALUE for a null buffer or negative size, B_BAD_DATA for bytes that
    // are not a flattened message; the message is left empty (what 0) in both cases.
    status_t Unflatten(const char* buffer, ssize_t size);
    status_t Unflatten(const std::string& bytes);

private:
    friend class BLooper;

    enum class Control { None, Quit, Wake };

    const MessageField* FindField(const char* name) const;
    MessageField* FindField(const char* name);
    status_t AddValue(const char* name, type_code type, std::string bytes);
    status_t FindValue(
        const char* name, type_code type, int32 index, const std::string** bytes) const;
    status_t ReplaceValue(const char* name, type_code type, int32 index, std::string bytes);
    // The typed calls, for every C++ type that has a type code and a byte form.
    template <typename T> status_t AddTyped(const char* name, const T& value);
    template <typename T> status_t FindTyped(const char* name, int32 index, T* value) const;
    template <typename T> status_t ReplaceTyped(const char* name, int32 index, const T& value);
    template <typename T> T GetTyped(const char* name, T defaultValue) const;

    std::vector<MessageField> fFields;

    // Delivery state, set by the looper that queues the message. It is not part of
    // the message's contents: copies and flattened forms leave it out.
    BHandler* fTarget = nullptr;
    bool fPreferredTarget = true;
    Control fControl = Control::None;
};
