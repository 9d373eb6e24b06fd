// Loads an INI document from a file of arbitrary bytes and compares it with a plain
// parser of sections, keys, values and comments written here on std::string: the
// sections that EnumSections lists, the comments ReadComment gives, the keys EnumKeys
// lists and what ReadValue answers for each key, as text and as each typed form, must
// be what the parser found, also when a name is asked for with the case of its letters
// turned round. The document is then written to a second file. The first
// input byte chooses the text limit MaxLen; the rest is the file. When MaxLen is
// larger than any line, writing must lose nothing: the written file, loaded and
// written once more, gives the same bytes.

#include "TempFolder.h"

#include <IniFile.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

void Check(bool condition)
{
    if (!condition)
        abort();
}

// The model: a section is its name, its comment lines and its pairs, in file order.
struct ModelSection {
    std::string name;
    std::vector<std::string> comments;
    std::vector<std::pair<std::string, std::string>> pairs;
};

bool IsBlank(char c)
{
    return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos;
}

std::string_view TrimLeft(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string Trim(std::string_view text)
{
    text = TrimLeft(text);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// Lines end at a line feed; a longer line comes in pieces of maxlen characters. A
// line is text up to its first NUL byte, as the document keeps it.
std::vector<std::string> SplitLines(std::string_view file, size_t maxlen)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < file.size()) {
        std::string line;
        while (line.size() < maxlen && at < file.size()) {
            char c = file[at++];
            if (c == '\n')
                break;
            line.push_back(c);
        }
        lines.push_back(line.substr(0, line.find('\0')));
    }
    return lines;
}

std::vector<ModelSection> Parse(std::string_view file, size_t maxlen)
{
    std::vector<ModelSection> sections(1);
    sections[0].name = TIniFile::kGlobalSectionName;
    for (const std::string& whole : SplitLines(file, maxlen)) {
        std::string_view line = TrimLeft(whole);
        if (line.empty())
            continue;
        if (line[0] == ';') {
            sections.back().comments.push_back(Trim(line.substr(1)));
        } else if (line[0] == '[') {
            size_t close = line.find(']');
            sections.push_back({});
            if (close != std::string_view::npos)
                sections.back().name = Trim(line.substr(1, close - 1));
        } else {
            size_t equals = line.find('=');
            if (equals == std::string_view::npos)
                sections.back().pairs.emplace_back("", Trim(line));
            else
                sections.back().pairs.emplace_back(
                    Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
        }
    }
    return sections;
}

// The name with the case of each ASCII letter turned round; lookups must not see it.
std::string SwappedCase(std::string_view text)
{
    std::string swapped(text);
    for (char& c : swapped) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    return swapped;
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
        return upper(x) == upper(y);
    });
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads blanks, a sign and decimal digits from the front of text, which it moves past
// them. Numbers beyond the type's range give its nearest limit. False when no digit.
template <typename Integer> bool ParseInteger(std::string_view& text, Integer* value)
{
    std::string_view rest = TrimLeft(text);
    bool negative = !rest.empty() && rest[0] == '-';
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+'))
        rest.remove_prefix(1);
    size_t digits = 0;
    while (digits < rest.size() && IsDigit(rest[digits]))
        digits++;
    if (digits == 0)
        return false;
    std::string_view number = rest.substr(0, digits);
    text = rest.substr(digits);
    while (number.size() > 1 && number[0] == '0')
        number.remove_prefix(1);
    // Nineteen digits always fit 64 bits; more are beyond every range here.
    uint64_t magnitude = 0;
    bool huge = number.size() > 19;
    for (size_t i = 0; i < number.size() && !huge; i++)
        magnitude = magnitude * 10 + static_cast<uint64_t>(number[i] - '0');
    const uint64_t largest = static_cast<uint64_t>(std::numeric_limits<Integer>::max());
    if (negative)
        *value = huge || magnitude > largest
            ? std::numeric_limits<Integer>::min()
            : static_cast<Integer>(-static_cast<int64_t>(magnitude));
    else
        *value = huge || magnitude > largest ? std::numeric_limits<Integer>::max()
                                             : static_cast<Integer>(magnitude);
    return true;
}

// The decimal number at the front of the text after its blanks: a sign, digits with a
// point and a fraction (one digit at least), an exponent only when it has a digit.
std::string DecimalNumber(std::string_view text)
{
    text = TrimLeft(text);
    size_t at = 0;
    auto digitsFrom = [&](size_t from) {
        size_t end = from;
        while (end < text.size() && IsDigit(text[end]))
            end++;
        return end;
    };
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        at++;
    size_t integral = digitsFrom(at);
    size_t count = integral - at;
    at = integral;
    if (at < text.size() && text[at] == '.') {
        size_t fraction = digitsFrom(at + 1);
        count += fraction - (at + 1);
        at = fraction;
    }
    if (count == 0)
        return "";
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            exponent++;
        size_t end = digitsFrom(exponent);
        if (end > exponent)
            at = end;
    }
    return std::string(text.substr(0, at));
}

void CheckValue(TIniFile& ini, const char* key, const std::string& value, char* buffer)
{
    Check(ini.KeyExists(key));
    Check(ini.ReadValue(key, buffer) && buffer == value);

    int32 int32Value = -12345;
    int32 int32Expected = -12345;
    std::string_view text = value;
    ParseInteger(text, &int32Expected);
    Check(ini.ReadValue(key, &int32Value) && int32Value == int32Expected);

    int64 int64Value = -12345;
    int64 int64Expected = -12345;
    text = value;
    ParseInteger(text, &int64Expected);
    Check(ini.ReadValue(key, &int64Value) && int64Value == int64Expected);

    float floatValue = -12.5f;
    float floatExpected = -12.5f;
    std::string number = DecimalNumber(value);
    if (!number.empty())
        floatExpected = strtof(number.c_str(), nullptr);
    Check(ini.ReadValue(key, &floatValue));
    Check(std::bit_cast<uint32_t>(floatValue) == std::bit_cast<uint32_t>(floatExpected));

    // Components after the last number that could be read keep their values.
    uint8 expected[4] = { 11, 22, 33, 44 };
    text = value;
    for (uint8& component : expected) {
        int32 read;
        if (!ParseInteger(text, &read))
            break;
        component = static_cast<uint8>(static_cast<uint32_t>(read) & 0xff);
    }
    rgb_color color = { 11, 22, 33, 44 };
    Check(ini.ReadValue(key, &color));
    Check(color.red == expected[0] && color.green == expected[1] && color.blue == expected[2]
        && color.alpha == expected[3]);
}

void CheckSection(TIniFile& ini, const ModelSection& model, char* buffer)
{
    for (const std::string& comment : model.comments)
        Check(ini.ReadComment(buffer) && buffer == comment);
    Check(!ini.ReadComment(buffer));

    BList keys;
    ini.EnumKeys(&keys);
    Check(keys.CountItems() == static_cast<int32>(model.pairs.size()));
    for (size_t i = 0; i < model.pairs.size(); i++) {
        const char* key = static_cast<const char*>(keys.ItemAt(static_cast<int32>(i)));
        Check(key != nullptr && key == model.pairs[i].first);
        // Reads see the first pair whose key matches.
        auto first = std::find_if(model.pairs.begin(), model.pairs.end(),
            [&](const auto& pair) { return SameIgnoringCase(pair.first, key); });
        CheckValue(ini, key, first->second, buffer);
        Check(ini.ReadValue(SwappedCase(key).c_str(), buffer) && buffer == first->second);
    }
    // A key never holds a "=", so no pair can answer to one.
    strcpy(buffer, "untouched");
    Check(!ini.KeyExists("=") && !ini.ReadValue("=", buffer) && strcmp(buffer, "untouched") == 0);
}

void CheckDocument(TIniFile& ini, const std::vector<ModelSection>& model)
{
    auto buffer = std::make_unique<char[]>(ini.MaxLen + 1);
    BList names;
    ini.EnumSections(&names);
    Check(names.CountItems() == static_cast<int32>(model.size()));
    Check(ini.CountSections() == names.CountItems());
    for (size_t i = 0; i < model.size(); i++) {
        const char* name = static_cast<const char*>(names.ItemAt(static_cast<int32>(i)));
        Check(name != nullptr && name == model[i].name);
        // A section is found under the name of the first that matches it; one that
        // repeats an earlier name is read through the list itself.
        size_t found = 0;
        while (!SameIgnoringCase(model[found].name, name))
            found++;
        Check(
            ini.ChangeSection(name) && ini.CurSection == ini.SectionAt(static_cast<int32>(found)));
        Check(ini.ChangeSection(SwappedCase(name).c_str())
            && ini.CurSection == ini.SectionAt(static_cast<int32>(found)));
        ini.CurSection = ini.SectionAt(static_cast<int32>(i));
        CheckSection(ini, model[i], buffer.get());
    }
    // Reading neither adds sections nor marks the document changed.
    Check(ini.CountSections() == names.CountItems() && !ini.Modified);
}

// Every document is flushed through fsync, which on a disk costs milliseconds an input;
// on a memory file system it costs nothing, so the files live there when there is one.
const TempFolder& Folder()
{
    static bool inMemory = access("/dev/shm", W_OK) == 0 && setenv("TMPDIR", "/dev/shm", 1) == 0;
    (void)inMemory;
    static TempFolder folder;
    Check(!folder.Path().empty());
    return folder;
}

// Loads one file, compares it with the model, and writes the document to another,
// leaving the first alone.
void CopyDocument(const char* from, const char* to, int32 maxlen)
{
    const std::string contents = TempFolder::Read(Folder() / from);
    TIniFile ini((Folder() / from).c_str(), B_READ_ONLY, maxlen);
    Check(ini.InitCheck() == B_OK);
    const int32 least = static_cast<int32>(strlen(TIniFile::kGlobalSectionName));
    Check(ini.MaxLen == std::max(maxlen, least));
    CheckDocument(ini, Parse(contents, static_cast<size_t>(ini.MaxLen)));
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
    std::string_view contents(reinterpret_cast<const char*>(data + 1), size - 1);
    Check(TempFolder::Write(Folder() / "input.ini", std::string(contents)));
    CopyDocument("input.ini", "first.ini", maxlen);

    // A section that carries the global section's reserved name is written without a
    // header, so its lines join the section before it; such files do not round-trip.
    if (!roomy || contents.find(TIniFile::kGlobalSectionName) != std::string_view::npos)
        return 0;
    CopyDocument("first.ini", "second.ini", maxlen);
    Check(TempFolder::Read(Folder() / "first.ini") == TempFolder::Read(Folder() / "second.ini"));
    return 0;
}
