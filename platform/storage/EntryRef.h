#pragma once

#include <SupportDefs.h>

#include <string>

// Names a file by its folder's absolute path and its own name. The folder need
// not exist; a default-constructed ref names nothing.
struct entry_ref {
    entry_ref() = default;
    entry_ref(const char* directoryPath, const char* fileName);

    status_t set_name(const char* fileName);
    // The folder's path joined with the name, or "" for an empty ref.
    std::string FullPath() const;
    bool IsEmpty() const;

    bool operator==(const entry_ref& other) const;
    bool operator!=(const entry_ref& other) const;

    std::string directory;
    std::string name;
};
