// Writes a few flattened messages, one per file, into the folder named on the command
// line: the seeds the message fuzzer starts from.

#include <Message.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Replaces a file of the same name; the folder must already exist, as the stream creates only the
// file.
bool WriteSeed(const std::string& folder, const char* name, const BMessage& message)
{
    std::string bytes;
    if (message.Flatten(&bytes) != B_OK)
        return false;
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // covers all three steps.
    return static_cast<bool>(out.flush());
}

BMessage EveryType()
{
    BMessage message('data');
    // Two strings under one name give a field with two items, the second empty.
    message.AddString("text/plain", "glider\nbo$2bo$3o!");
    message.AddString("text/plain", "");
    message.AddInt32("width", 3);
    message.AddInt64("generation", -1234567890123LL);
    message.AddBool("wrap", true);
    message.AddFloat("zoom", 2.5f);
    message.AddPoint("origin", BPoint(-4, 7));
    message.AddRect("frame", BRect(0, 0, 31, 15));
    entry_ref ref("/home/user/patterns", "glider.lif");
    message.AddRef("refs", &ref);
    // The first byte is NUL, so the length must come from sizeof, 5 here.
    const char raw[] = { 0, 1, 2, 3, '\xff' };
    message.AddData("raw", B_RAW_TYPE, raw, sizeof raw);
    return message;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // A failed first seed skips the second.
    bool written
        = WriteSeed(argv[1], "empty", BMessage()) && WriteSeed(argv[1], "every-type", EveryType());
    return written ? 0 : 1;
}
