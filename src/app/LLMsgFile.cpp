/*
 * Fills the text catalogue from a language file chosen by number. Load finds and opens the file,
 * and ReadAll draws its lines one by one through ReadLLMsg before it checks the end mark. The
 * texts go straight into the catalogue, so a file that fails this check has already replaced
 * entries.
 */
#include "LLMsgFile.h"

#include "Common.h"

#include <Directory.h>
#include <Entry.h>
#include <TOVFile.h>
#include <TOVString.h>

#include <memory>

namespace {

// A line holds at most this many bytes; a longer one goes on as the next line.
constexpr int32 kLineSize = 2049;

const char kEndMark[] = "@End";

int32 ValidLanguage(int32 language)
{
    return language == 0 || language == 1 ? language : 1;
}

} // namespace

const int32 TLLMsgFile::kLineEntry[65]
    = { 30, 24, 25, 56, 22, 57, 55, 59, 36, 37, 38, 39, 40, 41, 31, 32, 33, 34, 35, 42, 43, 44, 45,
          46, 50, 51, 52, 53, 47, 48, 49, 54, 62, 63, 0, 1, 58, 64, 2, 3, 12, 8, 15, 14, 21, 16, 18,
          11, 20, 19, 10, 23, 26, 6, 4, 29, 27, 5, 17, 13, 9, 28, 7, 60, 61 };

void TLLMsgFile::Load(TLLMsg& catalogue, int32 language)
{
    BDirectory folder;
    if (GetAppFolder(&folder) != B_OK)
        return;
    Load(catalogue, language, folder);
}

void TLLMsgFile::Load(TLLMsg& catalogue, int32 language, const BDirectory& folder)
{
    const char* name = LLMsgFName[ValidLanguage(language)];
    BEntry entry;
    TTOVFile file;
    if (entry.SetTo(&folder, name) != B_OK || file.SetTo(&entry, B_READ_ONLY) != B_OK)
        return;
    if (!ReadAll(file, catalogue)) {
        // Fetched after ReadAll, so the wording may already come from the file being reported.
        BString message(catalogue.Text(LL::ErrLanguageFile));
        message += "\n";
        message += name;
        AlertErr(message);
    }
    file.Unset();
}

bool TLLMsgFile::ReadAll(TTOVFile& file, TLLMsg& catalogue)
{
    for (int32 entry : kLineEntry)
        ReadLLMsg(file, catalogue.Entry[entry]);
    // Stays empty when the file runs out early, so the comparison then fails.
    BString end;
    ReadLLMsg(file, end);
    return end == kEndMark;
}

void TLLMsgFile::ReadLLMsg(TTOVFile& file, BString& text)
{
    auto line = std::make_unique<char[]>(kLineSize);
    if (file.ReadValidLine(line.get(), kLineSize) == 0)
        return;
    // Each replacement shortens the text by one byte, so it stays inside the buffer.
    while (repstr(line.get(), line.get(), "\\n", "\n", 1) > 0) { }
    text = line.get();
}
