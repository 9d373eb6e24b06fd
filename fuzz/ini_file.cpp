// Loads an INI document from a file of arbitrary bytes, reads every section, key,
// value (as text and as each typed form) and comment back, and writes the document to
// a second file. The first input byte chooses the text limit MaxLen; the rest is the
// file. When MaxLen is larger than any line, writing must lose nothing: the written
// file, loaded and written once more, gives the same bytes.

#include "TempFolder.h"

#include <IniFile.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        abort();
}

const TempFolder& Folder()
{
    static TempFolder folder;
    Check(!folder.Path().empty());
    return folder;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    Check(TempFolder::Write(path, std::string(reinterpret_cast<const char*>(data), size)));
}

void ReadSection(TIniFile& ini, char* buffer)
{
    const size_t limit = static_cast<size_t>(ini.MaxLen);
    while (ini.ReadComment(buffer))
        Check(strlen(buffer) <= limit);
    BList keys;
    ini.EnumKeys(&keys);
    for (int32 i = 0; i < keys.CountItems(); i++) {
        const char* key = static_cast<const char*>(keys.ItemAt(i));
        Check(strlen(key) <= limit && ini.KeyExists(key));
        Check(ini.ReadValue(key, buffer) && strlen(buffer) <= limit);
        int32 int32Value = 0;
        int64 int64Value = 0;
        float floatValue = 0;
        rgb_color colorValue = { 0, 0, 0, 0 };
        Check(ini.ReadValue(key, &int32Value) && ini.ReadValue(key, &int64Value));
        Check(ini.ReadValue(key, &floatValue) && ini.ReadValue(key, &colorValue));
    }
}

void ReadDocument(TIniFile& ini)
{
    auto buffer = std::make_unique<char[]>(ini.MaxLen + 1);
    BList names;
    ini.EnumSections(&names);
    for (int32 i = 0; i < names.CountItems(); i++) {
        const char* name = static_cast<const char*>(names.ItemAt(i));
        Check(strlen(name) <= static_cast<size_t>(ini.MaxLen));
        Check(ini.ChangeSection(name));
        ReadSection(ini, buffer.get());
    }
    // Reading neither adds sections nor marks the document changed.
    Check(ini.CountSections() == names.CountItems() && !ini.Modified);
}

// Loads one file and writes the document to another, leaving the first alone.
void CopyDocument(const char* from, const char* to, int32 maxlen)
{
    TIniFile ini((Folder() / from).c_str(), B_READ_ONLY, maxlen);
    Check(ini.InitCheck() == B_OK);
    ReadDocument(ini);
    BFile target((Folder() / to).c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
    Check(target.InitCheck() == B_OK);
    static_cast<BFile&>(ini) = target;
    Check(ini.Flush(true));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool roomy = (data[0] & 1) == 0;
    const int32 maxlen = roomy ? static_cast<int32>(size) + 64 : data[0] >> 1;
    WriteFile(Folder() / "input.ini", data + 1, size - 1);
    CopyDocument("input.ini", "first.ini", maxlen);

    // A section that carries the global section's reserved name is written without a
    // header, so its lines join the section before it; such files do not round-trip.
    std::string_view contents(reinterpret_cast<const char*>(data + 1), size - 1);
    if (!roomy || contents.find(TIniFile::kGlobalSectionName) != std::string_view::npos)
        return 0;
    CopyDocument("first.ini", "second.ini", maxlen);
    Check(TempFolder::Read(Folder() / "first.ini") == TempFolder::Read(Folder() / "second.ini"));
    return 0;
}
