#pragma once

#include <string>

// A private folder under $TMPDIR (or /tmp) for the files a fuzz target reads and
// writes, removed with everything in it when the process ends normally.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The path of a file of the folder; WriteFile replaces its contents as a whole.
    std::string PathOf(const char* name) const;
    void WriteFile(const char* name, const void* data, size_t size) const;
    std::string ReadFile(const char* name) const;

private:
    std::string fPath;
};
