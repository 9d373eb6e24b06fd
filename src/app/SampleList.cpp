/*
 * Builds the list of sample patterns by scanning a folder and labelling each file from its own
 * text. Installed finds the program's folder and hands its samples subfolder to InFolder, which
 * asks LabelOf for each label and sorts the result. Nothing is cached, so each call reads the
 * folder and the files' opening lines again.
 */
#include "SampleList.h"

#include "Common.h"

#include <Directory.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// Only the opening lines are looked at for the name.
constexpr int kHeadLines = 16;
constexpr std::streamsize kHeadLine = 256;

// Cuts text to at most size bytes without splitting a UTF-8 character.
std::string Cut(std::string text, size_t size)
{
    if (text.size() <= size)
        return text;
    size_t end = size;
    // Steps back over UTF-8 continuation bytes to the start of a character. With size 48 and a
    // two-byte character at bytes 47 and 48, end drops to 47 and the whole character goes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        end--;
    text.resize(end);
    return text;
}

// The label with ASCII letters in lower case, so that the menu's order ignores case.
std::string Folded(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

std::vector<TSampleList::Sample> TSampleList::Installed()
{
    BDirectory folder;
    if (GetAppFolder(&folder) != B_OK)
        return {};
    return InFolder(folder.FullPath() + "/" + kFolderName);
}

std::vector<TSampleList::Sample> TSampleList::InFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<Sample> samples;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if ((path.extension() != ".rle" && path.extension() != ".mc")
            || !it->is_regular_file(error))
            continue;
        samples.push_back({ path.string(), LabelOf(path.string(), path.stem().string()) });
    }
    std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) {
        std::string left = Folded(a.label);
        std::string right = Folded(b.label);
        // Equal labels fall back to the path, because the directory is read in no particular
        // order.
        return left != right ? left < right : a.path < b.path;
    });
    return samples;
}

std::string TSampleList::LabelOf(const std::string& path, const std::string& fallback)
{
    std::ifstream file(path);
    std::string line;
    for (int n = 0; n < kHeadLines && file; n++) {
        char buffer[kHeadLine];
        file.getline(buffer, kHeadLine);
        // A line that fills the buffer sets failbit, which would end the loop; clearing it lets
        // the next pass read on, so a long line uses up several of the kHeadLines passes.
        if (file.fail() && !file.eof())
            file.clear(file.rdstate() & ~std::ios::failbit);
        line = buffer;
        if (line.rfind("#N", 0) != 0)
            continue;
        size_t first = line.find_first_not_of(" \t", 2);
        size_t last = line.find_last_not_of(" \t\r");
        if (first != std::string::npos && last != std::string::npos && last >= first)
            return Cut(line.substr(first, last - first + 1), kMaxLabel);
    }
    return Cut(fallback, kMaxLabel);
}
