// Feeds arbitrary bytes to BMessage::Unflatten, the reader of clipboard data that
// other processes wrote. A refused input must leave the message empty; an accepted
// one must be exactly what Flatten writes for the message it became, and every value
// it holds must be one that AddData accepts, so that nothing read from outside can
// put a message into a state the program could not have made itself.

#include <Message.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition)
        abort();
}

// Builds a second message from the values the first one answers through its public
// calls; both must flatten to the same bytes.
BMessage Rebuild(const BMessage& message)
{
    BMessage copy(message.what);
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
            Check(copy.AddData(name, type, data, size) == B_OK);
        }
        const void* data = nullptr;
        ssize_t size = -1;
        Check(message.FindData(name, type, count, &data, &size) == B_BAD_INDEX);
    }
    return copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    BMessage message('fuzz');
    if (message.Unflatten(bytes, static_cast<ssize_t>(size)) != B_OK) {
        Check(message.what == 0 && message.IsEmpty() && message.CountNames() == 0);
        return 0;
    }

    std::string flattened;
    Check(message.FlattenedSize() == static_cast<ssize_t>(size));
    Check(message.Flatten(&flattened) == B_OK);
    Check(flattened.size() == size && memcmp(flattened.data(), data, size) == 0);

    std::string rebuilt;
    Check(Rebuild(message).Flatten(&rebuilt) == B_OK);
    Check(rebuilt == flattened);

    BMessage copy(message);
    std::string copied;
    Check(copy.Flatten(&copied) == B_OK && copied == flattened);
    return 0;
}
