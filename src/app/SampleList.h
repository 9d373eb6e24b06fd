#pragma once

#include <string>
#include <vector>

// The sample patterns installed with the program: the ".rle" and ".mc" files of the
// "samples" folder beside the executable, each shown by the name its "#N" line gives.
class TSampleList {
public:
    static constexpr const char* kFolderName = "samples";
    // Names longer than this are cut, so a menu item stays of a reasonable width.
    static constexpr size_t kMaxLabel = 48;

    struct Sample {
        std::string path;
        std::string label;
    };

    // The samples beside the executable; empty when there is no such folder.
    static std::vector<Sample> Installed();
    // The ".rle" and ".mc" files of a folder, ordered by label whatever its case; a file without a
    // "#N" line is shown by its name without the extension.
    static std::vector<Sample> InFolder(const std::string& folder);

private:
    static std::string LabelOf(const std::string& path, const std::string& fallback);
};
