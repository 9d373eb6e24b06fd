// Reads a file of arbitrary bytes as a language file and checks the catalogue against
// a plain reading of the same bytes in memory: lines split at line feeds and after
// 2048 bytes, comment lines dropped, each text cut at its first NUL and its "\n"
// escapes turned into line feeds, the texts placed by the line order and the end mark
// taken from the line after them.

#include "TempFolder.h"

#include <Common.h>
#include <LLMsgFile.h>
#include <TOVFile.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        abort();
}

constexpr size_t kLineLength = 2048;

bool IsComment(const std::string& line)
{
    return line.empty() || line[0] == '\0' || line[0] == '/' || (line.size() > 1 && line[1] == '/');
}

// The texts of the file as the catalogue should hold them, in file order.
std::vector<std::string> ModelTexts(const std::string& bytes)
{
    std::vector<std::string> texts;
    size_t position = 0;
    while (position < bytes.size()) {
        std::string line;
        while (line.size() < kLineLength && position < bytes.size()) {
            char c = bytes[position++];
            if (c == '\n')
                break;
            line += c;
        }
        if (IsComment(line))
            continue;
        std::string text = line.substr(0, line.find('\0'));
        std::string unescaped;
        for (size_t i = 0; i < text.size(); i++) {
            if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
                unescaped += '\n';
                i++;
            } else {
                unescaped += text[i];
            }
        }
        texts.push_back(unescaped);
    }
    return texts;
}

const TempFolder& Folder()
{
    static TempFolder folder;
    Check(!folder.Path().empty());
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string path = Folder() / "QuelvoEn.llm";
    Check(TempFolder::Write(path, bytes));
    TTOVFile file;
    Check(file.SetTo(path.c_str(), B_READ_ONLY) == B_OK);
    TLLMsg catalogue;
    bool complete = TLLMsgFile::ReadAll(file, catalogue);

    std::vector<std::string> texts = ModelTexts(bytes);
    for (size_t line = 0; line < std::size(TLLMsgFile::kLineEntry); line++) {
        std::string expected = line < texts.size() ? texts[line] : std::string();
        const BString& text = catalogue.Entry[TLLMsgFile::kLineEntry[line]];
        Check(static_cast<size_t>(text.Length()) == expected.size());
        Check(std::memcmp(text.String(), expected.data(), expected.size()) == 0);
    }
    Check(complete == (texts.size() > 65 && texts[65] == "@End"));
    Check(std::strcmp(catalogue.Text(LL::Count), "") == 0
        && std::strcmp(catalogue.Text(-1), "") == 0);
    return 0;
}
