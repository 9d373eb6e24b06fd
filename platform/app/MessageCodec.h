#pragma once

#include <MessageField.h>
#include <SupportDefs.h>

#include <cstddef>
#include <string>
#include <vector>

// The flattened form of a message, in host byte order (it never leaves the machine):
//
//   "QMSG"  uint32 version (1)  uint32 total size  uint32 what  uint32 field count
//   per field:  uint32 type  uint32 name length  name bytes  uint32 value count
//               per value:  uint32 length  value bytes
//
// Values are held as the bytes of their type, numbers in host byte order too: an int32
// or a float is 4 bytes, an int64 8; a bool is one byte, 0 or 1; a point is two floats,
// x then y; a rect four floats, left, top, right, bottom; a string is its characters
// without a NUL; a ref is the folder's path, one NUL and the file's name. Other types
// are bytes this side does not look into.
//
// A reader accepts a byte string only when it is exactly one such message: the
// total size matches, every length fits in what is left, nothing follows the last
// field, names are 1 to 255 bytes, free of NUL bytes and unique, no field has the type
// B_ANY_TYPE, every field has a value, and every value has the shape its type demands
// (see IsValidValue).
class MessageCodec {
public:
    // SIZE_MAX when the message cannot be flattened (a length beyond 32 bits).
    static size_t FlattenedSize(const std::vector<MessageField>& fields);
    // Writes exactly FlattenedSize(fields) bytes.
    static void Write(uint32 what, const std::vector<MessageField>& fields, char* out);
    // B_BAD_DATA for anything that is not a flattened message.
    static status_t Read(
        const char* data, size_t size, uint32* what, std::vector<MessageField>* fields);

    // Whether the bytes are a well-formed value of the type: fixed-size types need
    // their exact size and a bool is 0 or 1, a string holds no NUL byte, a ref is a
    // folder and a name joined by one NUL byte. Types not known here take any bytes.
    static bool IsValidValue(type_code type, const std::string& bytes);
    static bool IsValidName(const std::string& name);

    static constexpr size_t kMaxNameLength = 255;
};
