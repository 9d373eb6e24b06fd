#include "IniFile.h"

#include "ReplacementFile.h"
#include "TOVString.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <memory>
#include <string>

namespace {

// Every document holds the global section, so its reserved name must fit the
// MaxLen + 1 bytes of a section name; MaxLen + 1 must also fit a signed 32-bit count.
int32 SoundMaxLen(int32 maxlen)
{
    const int32 least = static_cast<int32>(strlen(TIniFile::kGlobalSectionName));
    if (maxlen < least)
        return least;
    if (maxlen > std::numeric_limits<int32>::max() - 1)
        return std::numeric_limits<int32>::max() - 1;
    return maxlen;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* SkipBlanks(const char* text)
{
    while (IsBlank(*text))
        text++;
    return text;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads blanks, an optional sign and decimal digits from text, as a stream reads an
// integer. Digits beyond the range [min, max] give the nearest limit. Returns false,
// leaving value alone, when no digit follows; text then points where reading stopped.
bool ParseInteger(const char*& text, int64 min, int64 max, int64& value)
{
    const char* p = SkipBlanks(text);
    bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        p++;
    if (!IsDigit(*p))
        return false;
    // The largest magnitude the sign allows, computed without overflowing int64.
    uint64 limit = negative ? static_cast<uint64>(-(min + 1)) + 1 : static_cast<uint64>(max);
    uint64 magnitude = 0;
    for (; IsDigit(*p); p++) {
        uint64 digit = static_cast<uint64>(*p - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    value = negative ? static_cast<int64>(0 - magnitude) : static_cast<int64>(magnitude);
    text = p;
    return true;
}

// Length of the decimal floating-point number at the start of text: an optional
// sign, digits with an optional point and fraction (at least one digit in all), and
// an optional exponent. 0 when there is none.
size_t DecimalNumberLength(const char* text)
{
    const char* p = text;
    if (*p == '+' || *p == '-')
        p++;
    const char* digits = p;
    while (IsDigit(*p))
        p++;
    size_t count = static_cast<size_t>(p - digits);
    if (*p == '.') {
        p++;
        const char* fraction = p;
        while (IsDigit(*p))
            p++;
        count += static_cast<size_t>(p - fraction);
    }
    if (count == 0)
        return 0;
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            exponent++;
        if (IsDigit(*exponent)) {
            p = exponent;
            while (IsDigit(*p))
                p++;
        }
    }
    return static_cast<size_t>(p - text);
}

// Numbers are read with a point as the decimal separator whatever locale the
// process runs in.
float ParseFloatInCLocale(const std::string& number)
{
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtof_l(number.c_str(), nullptr, cLocale);
}

} // namespace

TIniFile::TIniFile(int32 maxlen)
{
    Init(maxlen);
}

TIniFile::TIniFile(const BFile& file, int32 maxlen)
{
    BFile::operator=(file);
    Init(maxlen);
}

TIniFile::TIniFile(const BDirectory* dir, const char* path, uint32 openMode, int32 maxlen)
{
    BFile::SetTo(dir, path, openMode);
    Init(maxlen);
}

TIniFile::TIniFile(const char* path, uint32 openMode, int32 maxlen)
{
    BFile::SetTo(path, openMode);
    Init(maxlen);
}

TIniFile::TIniFile(const BEntry* entry, uint32 openMode, int32 maxlen)
{
    BFile::SetTo(entry, openMode);
    Init(maxlen);
}

TIniFile::TIniFile(const entry_ref* ref, uint32 openMode, int32 maxlen)
{
    BFile::SetTo(ref, openMode);
    Init(maxlen);
}

TIniFile::~TIniFile()
{
    Flush(false);
    DestroyVar();
    BFile::Unset();
}

void TIniFile::Init(int32 maxlen)
{
    Modified = false;
    MaxLen = SoundMaxLen(maxlen);
    Load();
    CurSection = FindSection(kGlobalSectionName);
}

status_t TIniFile::SetTo(const entry_ref* ref, uint32 openMode, int32 maxlen)
{
    Unset();
    status_t status = BFile::SetTo(ref, openMode);
    Init(maxlen);
    return status;
}

status_t TIniFile::SetTo(const BEntry* entry, uint32 openMode, int32 maxlen)
{
    Unset();
    status_t status = BFile::SetTo(entry, openMode);
    Init(maxlen);
    return status;
}

status_t TIniFile::SetTo(const char* path, uint32 openMode, int32 maxlen)
{
    Unset();
    status_t status = BFile::SetTo(path, openMode);
    Init(maxlen);
    return status;
}

status_t TIniFile::SetTo(const BDirectory* dir, const char* path, uint32 openMode, int32 maxlen)
{
    Unset();
    status_t status = BFile::SetTo(dir, path, openMode);
    Init(maxlen);
    return status;
}

void TIniFile::Unset()
{
    Flush(false);
    DestroyVar();
    BFile::Unset();
}

void TIniFile::DestroyVar()
{
    for (int32 i = CountSections() - 1; i >= 0; i--)
        delete SectionAt(i);
    SectionList.MakeEmpty();
    CurSection = nullptr;
}

TIniFileSection* TIniFile::SectionAt(int32 index) const
{
    return static_cast<TIniFileSection*>(SectionList.ItemAt(index));
}

int32 TIniFile::CountSections() const
{
    return SectionList.CountItems();
}

void TIniFile::Load()
{
    auto line = std::make_unique<char[]>(MaxLen + 1);
    auto key = std::make_unique<char[]>(MaxLen + 1);
    auto value = std::make_unique<char[]>(MaxLen + 1);
    TIniFileSection* receiver = CreateSection(kGlobalSectionName);
    while (!Eof()) {
        ReadLine(line.get(), MaxLen + 1);
        ParseLine(line.get(), key.get(), value.get(), receiver);
    }
}

void TIniFile::ParseLine(char* line, char* key, char* value, TIniFileSection*& receiver)
{
    trimleft(line, line);
    if (line[0] == '\0')
        return;
    if (line[0] == ';') {
        trim(value, line + 1);
        receiver->AddComment(value);
        return;
    }
    if (line[0] == '[') {
        // The name ends at the first "]"; without one the name is empty.
        int32 close = instr(line, "]", 1);
        if (close > 2)
            mid(value, line, 2, close - 2);
        else
            value[0] = '\0';
        trim(value, value);
        receiver = CreateSection(value);
        return;
    }
    // A count of 0 would make mid copy to the end, so an empty key is made apart.
    int32 equals = instr(line, "=", 1);
    if (equals == 0) {
        key[0] = '\0';
        trim(value, line);
    } else {
        if (equals > 1)
            mid(key, line, 1, equals - 1);
        else
            key[0] = '\0';
        mid(value, line, equals + 1, 0);
        trim(key, key);
        trim(value, value);
    }
    receiver->CreatePair(key, value);
}

TIniFileSection* TIniFile::FindSection(const char* name) const
{
    for (int32 i = 0; i < CountSections(); i++) {
        if (IniNamesEqual(SectionAt(i)->Name.get(), name, MaxLen))
            return SectionAt(i);
    }
    return nullptr;
}

TIniFileSection* TIniFile::CreateSection(const char* name, int32 index)
{
    if (index < 0 || index > CountSections())
        index = CountSections();
    auto section = std::make_unique<TIniFileSection>(name, MaxLen);
    if (!SectionList.AddItem(section.get(), index))
        return nullptr;
    return section.release();
}

bool TIniFile::ChangeSection(const char* name)
{
    TIniFileSection* section = FindSection(name);
    if (section == nullptr)
        section = CreateSection(name);
    if (section == nullptr)
        return false;
    CurSection = section;
    return true;
}

bool TIniFile::DeleteSection(const char* name)
{
    TIniFileSection* section = FindSection(name);
    if (section == nullptr)
        return false;
    SectionList.RemoveItem(section);
    if (strcmp(section->Name.get(), kGlobalSectionName) == 0)
        CreateSection(kGlobalSectionName, 0);
    if (section == CurSection
        || (CurSection != nullptr && strcmp(CurSection->Name.get(), name) == 0))
        CurSection = SectionAt(0);
    delete section;
    Modified = true;
    return true;
}

bool TIniFile::SectionExists(const char* name)
{
    return FindSection(name) != nullptr;
}

void TIniFile::EnumSections(BList* list)
{
    for (int32 i = 0; i < CountSections(); i++)
        list->AddItem(SectionAt(i)->Name.get());
}

bool TIniFile::KeyExists(const char* key)
{
    return FindCurrentPair(key) != nullptr;
}

bool TIniFile::DeleteKey(const char* key)
{
    if (CurSection == nullptr || !CurSection->DeletePair(key))
        return false;
    Modified = true;
    return true;
}

void TIniFile::EnumKeys(BList* list)
{
    if (CurSection != nullptr)
        CurSection->EnumKeys(list);
}

bool TIniFile::Flush(bool force)
{
    if (!Modified && !force)
        return false;
    // A document whose file could not be rewritten stays modified, so that a later
    // Flush tries again and the caller learns that its changes are not on disk.
    if (InitCheck() != B_OK || !IsWritable())
        return false;
    // The document is written to a new file beside the old one, through this object's
    // own line writer, and takes the old file's place only when all of it is there.
    TReplacementFile replacement;
    if (replacement.Begin(Descriptor()) != B_OK)
        return false;
    BFile old(*this);
    BFile::operator=(replacement.File());
    if (!WriteDocument() || replacement.Commit() != B_OK) {
        BFile::operator=(old);
        return false;
    }
    for (int32 i = 0; i < CountSections(); i++)
        SectionAt(i)->CommentPos = SectionAt(i)->Comments.Length();
    Modified = false;
    return true;
}

bool TIniFile::WriteDocument()
{
    for (int32 i = 0; i < CountSections(); i++) {
        if (!WriteSection(SectionAt(i)))
            return false;
    }
    return true;
}

bool TIniFile::WriteSection(const TIniFileSection* section)
{
    if (strcmp(section->Name.get(), kGlobalSectionName) != 0) {
        if (!WriteText("[ ") || !WriteText(section->Name.get()) || !WriteTextLine(" ]"))
            return false;
    }
    // Every stored comment line ends with a line feed and is no longer than MaxLen, so
    // it is written as it stands, without the cursor that ReadComment moves.
    const char* comments = section->Comments.String();
    for (const char* end; (end = strchr(comments, '\n')) != nullptr; comments = end + 1) {
        std::string line(comments, static_cast<size_t>(end - comments));
        if (!WriteText("; ") || !WriteTextLine(line.c_str()))
            return false;
    }
    for (int32 i = 0; i < section->CountPairs(); i++) {
        TIniFilePair* pair = section->PairAt(i);
        if (!WriteText(pair->Key.get()) || !WriteText(" = ") || !WriteTextLine(pair->Value.get()))
            return false;
    }
    return WriteTextLine("");
}

bool TIniFile::WriteText(const char* text)
{
    size_t length = strlen(text);
    return Write(text, length) == static_cast<ssize_t>(length);
}

bool TIniFile::WriteTextLine(const char* text)
{
    return WriteLine(text) == static_cast<int32>(strlen(text)) + 1;
}

void TIniFile::WriteComment(const char* text)
{
    if (CurSection == nullptr)
        return;
    CurSection->AddComment(text);
    Modified = true;
}

bool TIniFile::ReadComment(char* buffer)
{
    return CurSection != nullptr && CurSection->ReadComment(buffer);
}

void TIniFile::StoreValue(const char* key, const char* text)
{
    if (CurSection == nullptr)
        return;
    TIniFilePair* pair = CurSection->FindPair(key);
    if (pair == nullptr)
        pair = CurSection->CreatePair(key, "");
    if (pair == nullptr)
        return;
    pair->Value = IniCutCopy(text, CurSection->MaxLen);
    Modified = true;
}

void TIniFile::WriteValue(const char* key, const char* value)
{
    StoreValue(key, value);
}

void TIniFile::WriteValue(const char* key, int32 value)
{
    char text[16];
    snprintf(text, sizeof text, "%" PRId32, value);
    StoreValue(key, text);
}

void TIniFile::WriteValue(const char* key, int64 value)
{
    char text[24];
    snprintf(text, sizeof text, "%" PRId64, value);
    StoreValue(key, text);
}

void TIniFile::WriteValue(const char* key, float value)
{
    char text[32];
    snprintf(text, sizeof text, "%g", static_cast<double>(value));
    StoreValue(key, text);
}

void TIniFile::WriteValue(const char* key, rgb_color value)
{
    char text[20];
    snprintf(text, sizeof text, "%u %u %u %u", value.red, value.green, value.blue, value.alpha);
    StoreValue(key, text);
}

TIniFilePair* TIniFile::FindCurrentPair(const char* key) const
{
    return CurSection != nullptr ? CurSection->FindPair(key) : nullptr;
}

// A value that is not a number of the type's range leaves the variable as it was.
template <typename Integer> bool TIniFile::ReadInteger(const char* key, Integer* value)
{
    TIniFilePair* pair = FindCurrentPair(key);
    if (pair == nullptr)
        return false;
    const char* text = pair->Value.get();
    int64 number;
    if (ParseInteger(
            text, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max(), number))
        *value = static_cast<Integer>(number);
    return true;
}

bool TIniFile::ReadValue(const char* key, char* buffer)
{
    TIniFilePair* pair = FindCurrentPair(key);
    if (pair == nullptr)
        return false;
    strcpy(buffer, pair->Value.get());
    return true;
}

bool TIniFile::ReadValue(const char* key, int32* value)
{
    return ReadInteger(key, value);
}

bool TIniFile::ReadValue(const char* key, int64* value)
{
    return ReadInteger(key, value);
}

bool TIniFile::ReadValue(const char* key, float* value)
{
    TIniFilePair* pair = FindCurrentPair(key);
    if (pair == nullptr)
        return false;
    const char* text = SkipBlanks(pair->Value.get());
    size_t length = DecimalNumberLength(text);
    if (length > 0)
        *value = ParseFloatInCLocale(std::string(text, length));
    return true;
}

bool TIniFile::ReadValue(const char* key, rgb_color* value)
{
    TIniFilePair* pair = FindCurrentPair(key);
    if (pair == nullptr)
        return false;
    // Components after the last number that could be read keep their values.
    uint8* components[] = { &value->red, &value->green, &value->blue, &value->alpha };
    const char* text = pair->Value.get();
    for (uint8* component : components) {
        int64 number;
        if (!ParseInteger(
                text, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max(), number))
            break;
        *component = static_cast<uint8>(static_cast<uint32>(number) & 0xff);
    }
    return true;
}
